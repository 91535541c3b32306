/*
 * Orders a planet component that is built from a module aboard the plan's ship. Planet and slot
 * binding and the completion test come from AIActionBuildStructure; this class adds the ship, its
 * command and the module lookup. prepare does not ask for the ship, which only has to be bound by
 * the time execute runs.
 */
#include "ai/planner/AIActionBuildStructureFromShipComponent.h"

#include "ai/AIAgent.h"
#include "ai/modules/AIEconomyModule.h"
#include "ai/modules/AIMapModule.h"
#include "ai/planner/AIActionBuildStructure.h"
#include "ai/planner/AIActionContext.h"
#include "ai/planner/AIBlackboard.h"
#include "ai/planner/AITask.h"

AIActionBuildStructureFromShipComponent::AIActionBuildStructureFromShipComponent()
    : AIAction(AI_ACTION_BUILD_STRUCTURE_FROM_SHIP_COMPONENT)
{
    // Slot 0 takes the values AIActionSelectShip sets as its effect, slot 2 those of
    // AIActionMoveTo, so the ship is chosen and moved before this step.
    preconditions.setSlot(0, 2, 0);
    preconditions.setSlot(2, 2, 2);
    effects.setSlot(1, 2, 1);
}

bool AIActionBuildStructureFromShipComponent::prepare(AIActionContext& context, const AIWorldState&, bool testOnly)
{
    AIBlackboard* board = context.blackboard;
    const AIEconomyModule* economy = context.agent ? context.agent->getEconomyModule() : nullptr;
    if (!board || !economy || !board->has(AIBlackboard::STRUCTURE_TYPE) || !board->has(AIBlackboard::UNIT_COMMAND) ||
        !AIActionBuildStructure::isShipComponentCommand(board->unitCommand) ||
        !board->has(AIBlackboard::STRUCTURE_NAME) || !economy->canBuildComponent(board->structureName))
        return false;
    // Binding writes to the blackboard, so a test stops before it.
    if (testOnly)
        return true;
    AIActionBuildStructure::bindPlanetAndSlot(context, *board, board->structureName);
    return board->has(AIBlackboard::SLOT);
}

bool AIActionBuildStructureFromShipComponent::execute(AIActionContext& context)
{
    AIBlackboard* board = context.blackboard;
    const uint32_t needed = AIBlackboard::STRUCTURE_TYPE | AIBlackboard::STRUCTURE_NAME | AIBlackboard::PLANET |
                            AIBlackboard::SLOT | AIBlackboard::SHIP | AIBlackboard::UNIT_COMMAND;
    // Orbital structures are refused because they go through a different order, which takes a
    // build point and layout instead of a module.
    if (!board || !context.task || !context.agent || !board->has(needed) ||
        board->structureType == AI_STRUCTURE_ORBITAL_STRUCTURE)
        return false;
    const AIMapModule* map = context.agent->getMapModule();
    const AIEconomyModule* economy = context.agent->getEconomyModule();
    if (!map || !economy)
        return false;
    const std::string module = map->shipModuleComponent(board->ship, board->unitCommand);
    // Unlike in AIActionBuildStructure, the module is mandatory: a ship without one for this
    // command fails the step.
    if (module.empty())
        return false;
    if (!AITask::orderPlanetComponent(*context.task, &module, board->planet, board->slot, board->structureName,
                                      &board->ship))
        return false;
    return economy->slotHoldsOrder(board->planet, board->structureName, board->slot, board->structureType);
}

bool AIActionBuildStructureFromShipComponent::isComplete(AIActionContext& context)
{
    return AIActionBuildStructure::structureFinished(context);
}
