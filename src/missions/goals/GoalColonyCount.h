#pragma once
// Waits until a faction's number of colonies in the scope lies within a range.
// Built by the goal factory from a "ColonyCount" label; owned by its flow fragment.
#include <string>

#include "missions/LabelParameters.h"
#include "missions/ScopedGoal.h"

class GoalColonyCount : public ScopedGoal {
public:
    explicit GoalColonyCount(const std::string& id);
    ~GoalColonyCount() override;

    // Builds the goal from a label's type value and parameters; none after an unknown key.
    static Goal* parse(const std::string& typeValue, const LabelParameters& parameters);

    bool check() override;

    int32_t min = 1;
    int32_t max = -1;
};
