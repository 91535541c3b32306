#pragma once
// One place in an agent's plan pool: a plan, its task and the context every call of that plan receives.
// Owned by the pool; it owns all three, and a slot keeps its task (and its id) for its whole life.
#include <memory>

#include "ai/planner/AIActionContext.h"
#include "ai/planner/AIPlan.h"
#include "ai/planner/AITask.h"

class AIFactStore;

class AIPlanSlot {
public:
    AIPlanSlot(AIAgent* agent, AIFactStore* facts);
    // The plan's steps go first (no goal is released), then the context, then the task.
    ~AIPlanSlot();
    AIPlanSlot(const AIPlanSlot&) = delete;
    AIPlanSlot& operator=(const AIPlanSlot&) = delete;

    AITask& getTask() { return *task; }
    AIActionContext& getContext() { return *context; }
    AIPlan& getPlan() { return *plan; }

private:
    std::unique_ptr<AITask> task;
    std::unique_ptr<AIActionContext> context;
    std::unique_ptr<AIPlan> plan;
};
