#pragma once
// Harvest the unowned asteroid field worth most for its route cost from the home star system, with a miner
// sent into it; a harvest that succeeds hands the field's fact to the agent's faction, so that it is no
// target while the faction's miner stands in its star system.
#include "ai/planner/AIGoal.h"

class AIGoalHarvestResources : public AIGoal {
public:
    AIGoalHarvestResources();
    float relevance(const AIAgent* agent) override;
    bool bind(AIActionContext& context) override;
    void release(AIActionContext& context, bool success) override;
    void desiredState(AIActionContext& context, AIWorldState& state) override;

    // The best field (value over home route cost, above 0); null when none.
    static AIFact* findTarget(AIAgent& agent);
};
