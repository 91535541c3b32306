#pragma once
// Reinforce (a ship that attacks) and BuildColonizer (a ship that colonises): serve the first open ship need
// of the goal's command with a layout of the faction that can perform it. Their relevance is 1.0 or 0
// whatever is configured; each goal numbers its needs by a process-wide request counter of its own.
#include "ai/planner/AIGoal.h"

class AIGoalShipNeed : public AIGoal {
public:
    // AI_GOAL_REINFORCE or AI_GOAL_BUILD_COLONIZER (any other index serves colonising).
    explicit AIGoalShipNeed(int index);
    float relevance(const AIAgent* agent) override;
    bool bind(AIActionContext& context) override;
    void release(AIActionContext& context, bool success) override;
    void desiredState(AIActionContext& context, AIWorldState& state) override;

    int32_t getCommand() const { return command; }
    // The id this goal's next bind hands out.
    int32_t nextRequestId() const;
    // The first unused ship need of the command; null when none.
    static AIFact* findNeed(AIFactStore& facts, int32_t command);

private:
    int32_t chooseLayout(AIAgent& agent) const;

    int32_t command;
};
