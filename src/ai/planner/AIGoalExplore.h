#pragma once
// Send the best-armed own ship to the unexplored star system fewest jumps away along routes the faction
// may travel.
#include "ai/planner/AIGoal.h"

class AIGoalExplore : public AIGoal {
public:
    AIGoalExplore();
    float relevance(const AIAgent* agent) override;
    bool bind(AIActionContext& context) override;
    void release(AIActionContext& context, bool success) override;
    void desiredState(AIActionContext& context, AIWorldState& state) override;

    // The explorer (weapons, plus 1 when it can attack; best above 0) and its target; false without both.
    static bool choose(AIAgent& agent, AIFact*& explorer, AIFact*& target);
};
