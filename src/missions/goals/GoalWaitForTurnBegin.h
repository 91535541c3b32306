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

    // One turn begin: the client seen in strategy_pre_refresh, then in strategy_main.
    bool check() override;
    // The turn begins counted so far, as "count" of the fragment's element; the two-step state is not kept.
    void exchange(TiXmlElement* element, bool saving) override;

    int32_t phase = 8;
    int32_t count = 0;
    bool showCounter = false;
    std::string counterText;
    int32_t reached = 0;
};
