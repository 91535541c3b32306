/*
 * Gives the plan's ship its unit command through AITask, then watches the map for the deep-space
 * structure at the blackboard's location. prepare asks only for component type and location; the
 * ship is checked in execute, so an earlier step can still bind it.
 */
#include "ai/planner/AIActionBuildSpaceStructure.h"

#include "ai/AIAgent.h"
#include "ai/modules/AIMapModule.h"
#include "ai/planner/AIActionContext.h"
#include "ai/planner/AIBlackboard.h"
#include "ai/planner/AITask.h"

AIActionBuildSpaceStructure::AIActionBuildSpaceStructure() : AIAction(AI_ACTION_BUILD_SPACE_STRUCTURE)
{
    preconditions.setSlot(2, 2, 2);
    effects.setSlot(1, 2, 1);
}

bool AIActionBuildSpaceStructure::prepare(AIActionContext& context, const AIWorldState&, bool)
{
    return context.blackboard && context.blackboard->has(AIBlackboard::COMPONENT_TYPE | AIBlackboard::LOCATION);
}

bool AIActionBuildSpaceStructure::execute(AIActionContext& context)
{
    const AIBlackboard* board = context.blackboard;
    if (!board || !context.task || !board->has(AIBlackboard::SHIP))
        return false;
    return AITask::giveUnitCommand(*context.task, board->ship);
}

bool AIActionBuildSpaceStructure::isComplete(AIActionContext& context)
{
    const AIBlackboard* board = context.blackboard;
    // Missing fields count as complete, while a missing map below keeps the step open.
    if (!board || !board->has(AIBlackboard::COMPONENT_TYPE | AIBlackboard::LOCATION))
        return true;
    const AIMapModule* map = context.agent ? context.agent->getMapModule() : nullptr;
    return map && map->deepSpaceStructureState(board->location) == 1;
}
