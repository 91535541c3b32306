#pragma once
// Waits until the player has repaired a unit. Takes no parameters.
// Built by the goal factory from a "Repair" label; owned by its flow fragment.
#include <string>

#include "missions/LabelParameters.h"
#include "missions/ScopedGoal.h"

class GoalRepair : public ScopedGoal {
public:
    explicit GoalRepair(const std::string& id);
    ~GoalRepair() override;

    // Builds the goal from a label; further tokens are ignored.
    static Goal* parse(const std::string& typeValue, const LabelParameters& parameters);

    bool check() override;
};
