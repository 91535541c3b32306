#pragma once
// Waits until the planet management view is open. Takes no parameters.
// Built by the goal factory from a "WaitForOrbitManagementActive" label; owned by its flow fragment.
#include <string>

#include "missions/LabelParameters.h"
#include "missions/ScopedGoal.h"

class GoalWaitForOrbitManagementActive : public ScopedGoal {
public:
    explicit GoalWaitForOrbitManagementActive(const std::string& id);
    ~GoalWaitForOrbitManagementActive() override;

    // Builds the goal from a label; further tokens are ignored.
    static Goal* parse(const std::string& typeValue, const LabelParameters& parameters);

    bool check() override;
};
