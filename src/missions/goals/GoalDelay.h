#pragma once
// Waits a number of milliseconds, given as the label's type value. Always named
// automatically; takes no parameters.
// Built by the goal factory; owned by its flow fragment.
#include <string>

#include "missions/LabelParameters.h"
#include "missions/ScopedGoal.h"

class GoalDelay : public ScopedGoal {
public:
    explicit GoalDelay(const std::string& id);
    ~GoalDelay() override;

    // Builds the goal from a label; further tokens are ignored.
    static Goal* parse(const std::string& typeValue, const LabelParameters& parameters);

    bool check() override;

    int32_t delay = 0;
};
