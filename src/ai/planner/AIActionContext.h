#pragma once
// What every action and goal operation receives: the agent, the plan's task, the agent's facts and the
// task's blackboard. One per plan slot, owned by the slot; it owns nothing.
class AIAgent;
class AIFactStore;
class AITask;
struct AIBlackboard;

struct AIActionContext {
    AIAgent* agent = nullptr;
    AITask* task = nullptr;
    AIFactStore* facts = nullptr;
    AIBlackboard* blackboard = nullptr;
};
