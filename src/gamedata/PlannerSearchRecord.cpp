/*
 * Creates, resets and frees the planner's record for one goal, numbering records from a
 * process-wide counter.
 */
#include "gamedata/PlannerSearchRecord.h"

#include <new>

int32_t plannerSearchSerial = 0;

void resetPlannerSearchSerial()
{
    plannerSearchSerial = 0;
}

// Allocation without exceptions can leave either pointer null, hence the checks in reset.
PlannerSearchRecord::PlannerSearchRecord(AIAgent* agent)
    : agent(agent),
      serial(plannerSearchSerial++),
      worldState(new (std::nothrow) AIWorldState()),
      parameters(new (std::nothrow) SearchParameters())
{
}

PlannerSearchRecord::~PlannerSearchRecord()
{
    release();
}

void PlannerSearchRecord::reset()
{
    if (worldState) {
        worldState->setSlot(0, 3, -1);
        worldState->setSlot(1, 4, -1);
        worldState->setSlot(2, 5, -1);
    }
    if (parameters)
        parameters->presentFields = 0;
}

void PlannerSearchRecord::release()
{
    delete parameters;
    // Nulling the pointers makes the destructor harmless after an explicit release.
    parameters = nullptr;
    delete worldState;
    worldState = nullptr;
}
