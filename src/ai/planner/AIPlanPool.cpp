/*
 * Gives each goal a slot to be planned and run in, and keeps those slots moving. A goal goes
 * through search, start and a first advance within one call; after that advanceAll carries the
 * plan on, and both paths report through the same advance. Construction answers arrive separately
 * and only mark the blackboard of the task whose id they carry, which leaves the plan's own step
 * to notice the result. A slot is never removed before the pool dies, so a task id stays findable
 * for as long as the pool lives.
 */
#include "ai/planner/AIPlanPool.h"

#include "ai/planner/AIPlanOutcomeReceiver.h"
#include "ai/planner/AIPlanner.h"
#include "gamedata/NetworkCommand.h"

AIPlanPool::AIPlanPool(AIAgent* agent, AIFactStore* facts) : agent(agent), facts(facts) {}

AIPlanPool::~AIPlanPool()
{
    // Popping from the back fixes the order of destruction, which the vector's own destructor does
    // not promise.
    while (!slots.empty())
        slots.pop_back();
}

AIPlanPool::Attempt AIPlanPool::planForGoal(AIGoal& goal, AIPlanner& planner)
{
    AIPlanSlot* slot = nullptr;
    for (const std::unique_ptr<AIPlanSlot>& each : slots)
        if (!each->getPlan().getGoal()) {
            slot = each.get();
            break;
        }
    if (!slot) {
        // Capacity grows by eight places at a time. The vector holds pointers, so growing it moves
        // no slot and a slot reference held elsewhere stays valid.
        if (slots.size() == slots.capacity())
            slots.reserve(slots.size() + 8);
        slots.emplace_back(new AIPlanSlot(agent, facts));
        slot = slots.back().get();
    }
    // A reused slot still carries the last pursuit's working state, and the search reads that
    // state, so the reset has to come first.
    slot->getTask().reset();
    if (!planner.search(goal, slot->getContext(), slot->getPlan()))
        return NO_PLAN;
    if (!slot->getPlan().start(&goal, slot->getContext()))
        return FAILED_AT_START;
    switch (advance(*slot)) {
    case AIPlan::COMPLETED:
        return COMPLETED;
    case AIPlan::FAILED:
        return FAILED;
    default:
        return RUNNING;
    }
}

int AIPlanPool::advance(AIPlanSlot& slot)
{
    // Read before the step, so that the report names the goal the plan was pursuing when the step
    // began.
    const int goalIndex = slot.getPlan().goalIndex();
    if (goalIndex == -1)
        return AIPlan::NOTHING_TO_DO;
    const int code = slot.getPlan().step(slot.getContext());
    if ((code == AIPlan::COMPLETED || code == AIPlan::FAILED) && slot.getTask().blackboard)
        for (AIPlanOutcomeReceiver* receiver : receivers)
            if (receiver)
                receiver->planFinished(agent, goalIndex, *slot.getTask().blackboard, code == AIPlan::COMPLETED);
    return code;
}

void AIPlanPool::advanceAll()
{
    // The index is signed because the loop ends at -1; with no slots it starts there and does
    // nothing.
    for (int i = static_cast<int>(slots.size()) - 1; i >= 0; --i)
        advance(*slots[i]);
}

AIPlanSlot* AIPlanPool::findTask(int32_t taskId)
{
    for (const std::unique_ptr<AIPlanSlot>& slot : slots)
        if (slot->getTask().id == taskId)
            return slot.get();
    return nullptr;
}

void AIPlanPool::onConstructionDone(const NetworkCommand& answer)
{
    // A success answer must name both the task and the new object; with either missing the
    // blackboard stays untouched.
    if (answer.mRequester == -1 || answer.mUnitId == -1)
        return;
    AIPlanSlot* slot = findTask(answer.mRequester);
    if (slot && slot->getTask().blackboard) {
        slot->getTask().blackboard->mask |= AIBlackboard::PRODUCTION_RESULT;
        slot->getTask().blackboard->productionResult = answer.mUnitId;
    }
}

void AIPlanPool::onConstructionFailed(const NetworkCommand& answer)
{
    if (answer.mRequester == -1)
        return;
    AIPlanSlot* slot = findTask(answer.mRequester);
    if (slot && slot->getTask().blackboard) {
        slot->getTask().blackboard->mask |= AIBlackboard::PRODUCTION_RESULT;
        // The same mask bit announces success and failure, so a reader tells them apart by this
        // value.
        slot->getTask().blackboard->productionResult = -2;
    }
}

void AIPlanPool::setOutcomeReceivers(const std::vector<AIPlanOutcomeReceiver*>& newReceivers)
{
    receivers = newReceivers;
}
