#pragma once
// Build the planet component the most valuable open need asks for: a default component for a need of a
// structure type, a component of the category the economy module chooses for a need of a class. Needs are
// numbered by one process-wide request counter; a need is removed once its plan ends.
#include "ai/planner/AIGoal.h"

class AIGoalCreateInfrastructure : public AIGoal {
public:
    AIGoalCreateInfrastructure();
    float relevance(const AIAgent* agent) override;
    bool bind(AIActionContext& context) override;
    void release(AIActionContext& context, bool success) override;
    void desiredState(AIActionContext& context, AIWorldState& state) override;

    // The unused planet-component need with an id, a value and a type or a class of the highest value.
    static AIFact* findTarget(AIFactStore& facts);
    // The id the next bind hands out.
    static int32_t nextRequestId();
};
