#pragma once
// Guard the own planet worth most for its route cost from the home star system with the best-armed own
// ship, placed at the guard point the map module computes.
#include "ai/planner/AIGoal.h"

class AIGoalProtect : public AIGoal {
public:
    AIGoalProtect();
    float relevance(const AIAgent* agent) override;
    bool bind(AIActionContext& context) override;
    void release(AIActionContext& context, bool success) override;
    void desiredState(AIActionContext& context, AIWorldState& state) override;

    // The unused own ship with the most weapon components (at least one); null when none.
    static AIFact* findProtector(AIAgent& agent);
};
