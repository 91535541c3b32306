#pragma once
// Hears how each plan of an agent ended (the agent's world modules): the goal's index, the plan's
// blackboard and whether its last step completed. Not owned by the plan pool that calls it.
class AIAgent;
struct AIBlackboard;

class AIPlanOutcomeReceiver {
public:
    virtual ~AIPlanOutcomeReceiver() = default;
    virtual void planFinished(AIAgent* agent, int goalIndex, AIBlackboard& blackboard, bool success) = 0;
};
