#pragma once
// Colonise the first unowned planet the economy module gave a role: with an own colony ship's module, else
// the component the ship-component groups offer for colonising, on a slot the economy module chooses.
#include "ai/planner/AIGoal.h"

class AIGoalColonizePlanet : public AIGoal {
public:
    AIGoalColonizePlanet();
    float relevance(const AIAgent* agent) override;
    bool bind(AIActionContext& context) override;
    void release(AIActionContext& context, bool success) override;
    void desiredState(AIActionContext& context, AIWorldState& state) override;
    // No longer once another faction has settled the planet first: the plan gives its ship back.
    bool stillWanted(AIActionContext& context) override;

    // The first unused planet fact without owner that has a location, an id and a role; null when none.
    static AIFact* findCandidate(AIFactStore& facts);
};
