/*
 * Numbers each task from a shared counter and manages its working state and blackboard. A new
 * task's working state defines no slot until reset runs, so reset belongs before a search.
 */
#include "ai/planner/AITask.h"

int32_t plannerSearchSerial = 0;

void resetPlannerSearchSerial() { plannerSearchSerial = 0; }

AITask::AITask(AIAgent* agent)
    : agent(agent), id(plannerSearchSerial++), worldState(new AIWorldState()), blackboard(new AIBlackboard())
{
}

AITask::~AITask() { release(); }

void AITask::reset()
{
    if (worldState) {
        worldState->setSlot(0, 3, -1);
        worldState->setSlot(1, 4, -1);
        worldState->setSlot(2, 5, -1);
    }
    if (blackboard)
        blackboard->mask = 0;
}

void AITask::fillFromWorkingState(AIWorldState& state, const AIWorldState& requirement) const
{
    for (int i = 0; i < AIWorldState::SLOT_COUNT; ++i) {
        // A slot the state already defines is kept, so effects projected by the search are not
        // overwritten by the present.
        if (!requirement.defines(i) || state.defines(i))
            continue;
        if (worldState && worldState->defines(i))
            state.setSlotFrom(i, &worldState->slots[i]);
        else
            state.setSlot(i, -1, 0);
    }
}

void AITask::release()
{
    blackboard.reset();
    worldState.reset();
}
