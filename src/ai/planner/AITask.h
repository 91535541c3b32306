#pragma once
// One pursuit's own data: its id (the request id its orders carry), its working state — the plan's picture
// of the present, from which the search fills the slots a node lacks — and its blackboard. Owned by its
// plan slot; it owns the working state and the blackboard. Not copied.
#include <cstdint>
#include <memory>

#include "ai/planner/AIBlackboard.h"
#include "ai/planner/AIWorldState.h"

class AIAgent;

// Process-wide counter of task ids; 0 at start and again after resetPlannerSearchSerial.
extern int32_t plannerSearchSerial;
// Called when the computer-opponent system is destroyed.
void resetPlannerSearchSerial();

class AITask {
public:
    explicit AITask(AIAgent* agent);
    ~AITask();
    AITask(const AITask&) = delete;
    AITask& operator=(const AITask&) = delete;

    // Defines slots 0-2 as (3, -1), (4, -1), (5, -1) and clears the blackboard's mask.
    void reset();
    // For each slot the requirement defines and the state does not: the working state's pair, or (-1, 0)
    // when the working state leaves it undefined.
    void fillFromWorkingState(AIWorldState& state, const AIWorldState& requirement) const;
    // Frees the blackboard, then the working state; missing ones are passed over. Safe to call twice.
    void release();

    AIAgent* agent;
    int32_t id;
    std::unique_ptr<AIWorldState> worldState;
    std::unique_ptr<AIBlackboard> blackboard;
};
