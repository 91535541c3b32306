#pragma once
// Attack with the largest own gathering of ships once there are enough attack-capable ones and some foreign
// ship is known: its relevance is 1.0 or 0 whatever is configured.
#include "ai/planner/AIGoal.h"

class AIGoalAttack : public AIGoal {
public:
    static constexpr int MIN_ATTACKERS = 6;
    static constexpr int MAX_SHIP_COUNT = 10;
    // The bind refuses a best star system with this many own ships or fewer.
    static constexpr int MIN_GATHERED = 2;
    static constexpr int FACTION_COUNT = 8;

    AIGoalAttack();
    float relevance(const AIAgent* agent) override;
    bool bind(AIActionContext& context) override;
    void release(AIActionContext& context, bool success) override;
    void desiredState(AIActionContext& context, AIWorldState& state) override;
};
