#pragma once
// Waits for the beginning of a number of rounds (the phase strategy_pre_refresh),
// optionally with a countdown panel.
// Built by the goal factory; owned by its flow fragment.
#include <string>

#include "missions/LabelParameters.h"
#include "missions/ScopedGoal.h"

class GoalWaitForTurnBegin : public ScopedGoal {
public:
    explicit GoalWaitForTurnBegin(const std::string& id);
    ~GoalWaitForTurnBegin() override;

    // Builds the goal from a label's type value and parameters; none after an unknown key.
    static Goal* parse(const std::string& typeValue, const LabelParameters& parameters);

    bool check() override;

    int32_t phase = 8;
    int32_t count = 0;
    bool showCounter = false;
    std::string counterText;
};
