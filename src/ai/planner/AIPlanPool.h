#pragma once
// An agent's running pursuits: a growing list of plan slots, an idle plan marking a reusable one. Plans a
// goal into the first idle slot and starts it, advances every slot once per think step, reports each
// finished plan to the outcome receivers, and hands construction answers to the task that sent the order.
// Owned by the agent; it owns its slots.
#include <memory>
#include <vector>

#include "ai/planner/AIPlanSlot.h"

class AIGoal;
class AIPlanOutcomeReceiver;
class AIPlanner;
class NetworkCommand;

class AIPlanPool {
public:
    // What came of one planForGoal.
    enum Attempt {
        NO_PLAN,          // the search found nothing (or the goal refused to bind)
        FAILED_AT_START,  // the first step did not start: the goal was released with false, nothing reported
        RUNNING,          // a step is under way
        COMPLETED,        // every step completed within the call (reported)
        FAILED            // a later step did not start within the call (reported)
    };

    AIPlanPool(AIAgent* agent, AIFactStore* facts);
    // Slots go from the last to the first; no goal is released.
    ~AIPlanPool();
    AIPlanPool(const AIPlanPool&) = delete;
    AIPlanPool& operator=(const AIPlanPool&) = delete;

    Attempt planForGoal(AIGoal& goal, AIPlanner& planner);
    // Every slot, from the last to the first.
    void advanceAll();
    // The answer's request id names the task: done stores the new object's id, failed -2, in its blackboard.
    void onConstructionDone(const NetworkCommand& answer);
    void onConstructionFailed(const NetworkCommand& answer);

    // Told of every finished plan, in the order given (not owned).
    void setOutcomeReceivers(const std::vector<AIPlanOutcomeReceiver*>& receivers);

    int getSlotCount() const { return static_cast<int>(slots.size()); }
    AIPlanSlot& getSlot(int index) { return *slots[index]; }

private:
    // The step's result code; 3 and 4 are reported.
    int advance(AIPlanSlot& slot);
    AIPlanSlot* findTask(int32_t taskId);

    AIAgent* agent;
    AIFactStore* facts;
    std::vector<std::unique_ptr<AIPlanSlot>> slots;
    std::vector<AIPlanOutcomeReceiver*> receivers;
};
