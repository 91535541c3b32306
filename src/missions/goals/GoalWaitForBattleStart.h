#pragma once
// Waits until a battle begins. Always named automatically; takes no parameters.
// Built by the goal factory from a "WaitForBattleStart" label; owned by its flow fragment.
#include <string>

#include "missions/LabelParameters.h"
#include "missions/ScopedGoal.h"

class GoalWaitForBattleStart : public ScopedGoal {
public:
    explicit GoalWaitForBattleStart(const std::string& id);
    ~GoalWaitForBattleStart() override;

    // Builds the goal from a label; further tokens are ignored.
    static Goal* parse(const std::string& typeValue, const LabelParameters& parameters);

    bool check() override;
};
