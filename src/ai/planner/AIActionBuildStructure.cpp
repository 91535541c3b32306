/*
 * Turns a wanted structure on the blackboard into a build order for a planet slot. prepare settles
 * the component name, checks that it can be built and, outside test mode, writes planet, slot and
 * orbit point to the blackboard. execute reads those fields back and sends either an orbital or a
 * planet order, so it depends on a committed prepare or on fields filled beforehand. Completion is
 * polled by asking the economy module for the structure in that slot.
 */
#include "ai/planner/AIActionBuildStructure.h"

#include <OgreVector.h>

#include "ai/AIAgent.h"
#include "ai/modules/AIEconomyModule.h"
#include "ai/modules/AIMapModule.h"
#include "ai/planner/AIActionContext.h"
#include "ai/planner/AIBlackboard.h"
#include "ai/planner/AITask.h"
#include "gamedata/UnitCommandType.h"

AIActionBuildStructure::AIActionBuildStructure() : AIAction(AI_ACTION_BUILD_STRUCTURE)
{
    effects.setSlot(1, 2, 1);
}

bool AIActionBuildStructure::isShipComponentCommand(int32_t command)
{
    return command == UNITCOMMAND_XENORESEARCH || command == UNITCOMMAND_COLONIZE || command == UNITCOMMAND_INVADE;
}

void AIActionBuildStructure::bindPlanetAndSlot(AIActionContext& context, AIBlackboard& board,
                                               const std::string& component)
{
    const AIEconomyModule* economy = context.agent ? context.agent->getEconomyModule() : nullptr;
    if (!economy)
        return;
    if (!board.has(AIBlackboard::PLANET)) {
        // Starts at -1 so that an unfilled planet can be told apart after the call. Planet and
        // slot are written together or not at all, which leaves the blackboard unchanged when no
        // place is found.
        int32_t planet = -1;
        const int32_t slot = economy->chooseComponentSlot(planet, component);
        if (planet == -1 || slot == -1)
            return;
        board.planet = planet;
        board.slot = slot;
        board.mask |= AIBlackboard::PLANET | AIBlackboard::SLOT;
    } else if (!board.has(AIBlackboard::SLOT)) {
        // A local copy goes into the call, so the planet already bound on the blackboard stays as
        // it is.
        int32_t planet = board.planet;
        const int32_t slot = economy->chooseComponentSlot(planet, component);
        if (slot == -1)
            return;
        board.slot = slot;
        board.mask |= AIBlackboard::SLOT;
    }
}

bool AIActionBuildStructure::prepare(AIActionContext& context, const AIWorldState&, bool testOnly)
{
    AIBlackboard* board = context.blackboard;
    const AIEconomyModule* economy = context.agent ? context.agent->getEconomyModule() : nullptr;
    if (!board || !economy || !board->has(AIBlackboard::STRUCTURE_TYPE))
        return false;
    // These commands belong to AIActionBuildStructureFromShipComponent, whose prepare requires
    // exactly what is refused here, so the two actions never both accept the same blackboard.
    if (board->has(AIBlackboard::UNIT_COMMAND) && isShipComponentCommand(board->unitCommand))
        return false;
    const bool named = board->has(AIBlackboard::STRUCTURE_NAME);
    std::string name = board->structureName;
    if (!named) {
        // Without a name only these four types can be resolved, through the economy's default
        // component; other types need a name on the blackboard.
        switch (board->structureType) {
        case AI_STRUCTURE_ORBITALCANON:
        case AI_STRUCTURE_SHIPYARD:
        case AI_STRUCTURE_TRADECENTER:
        case AI_STRUCTURE_REPAIRDOCK:
            name = economy->defaultComponentForType(board->structureType);
            break;
        default:
            return false;
        }
        if (name.empty())
            return false;
    }
    if (!economy->canBuildComponent(name))
        return false;
    // Test mode ends before the first write, so a trial leaves the blackboard untouched.
    if (testOnly)
        return true;
    // The type is rewritten along with the name. A shipyard request, for example, becomes an
    // orbital structure carrying the default shipyard component's name, and execute then takes the
    // orbital branch and completion looks for that type.
    if (!named) {
        board->structureName = name;
        board->structureType = AI_STRUCTURE_ORBITAL_STRUCTURE;
        board->mask |= AIBlackboard::STRUCTURE_NAME;
    }
    bindPlanetAndSlot(context, *board, name);
    if (!board->has(AIBlackboard::SLOT))
        return false;
    if (board->structureType == AI_STRUCTURE_ORBITAL_STRUCTURE) {
        const AIMapModule* map = context.agent->getMapModule();
        Ogre::Vector3 point;
        // No orbit point is not a failure here; execute refuses the orbital order when BUILD_POINT
        // is unset.
        if (map && board->has(AIBlackboard::PLANET) && map->orbitPoint(board->planet, point)) {
            board->buildPoint[0] = point.x;
            board->buildPoint[1] = point.y;
            board->buildPoint[2] = point.z;
            board->mask |= AIBlackboard::BUILD_POINT;
        }
    }
    return true;
}

bool AIActionBuildStructure::execute(AIActionContext& context)
{
    AIBlackboard* board = context.blackboard;
    const uint32_t needed =
        AIBlackboard::STRUCTURE_NAME | AIBlackboard::PLANET | AIBlackboard::SLOT | AIBlackboard::STRUCTURE_TYPE;
    if (!board || !context.task || !context.agent || !board->has(needed))
        return false;
    const AIEconomyModule* economy = context.agent->getEconomyModule();
    if (!economy)
        return false;
    if (board->structureType == AI_STRUCTURE_ORBITAL_STRUCTURE) {
        if (!board->has(AIBlackboard::BUILD_POINT))
            return false;
        if (!AITask::orderOrbitalStructure(board->buildPoint, board->planet, *context.task, board->slot,
                                           board->structureName,
                                           economy->orbitalStructureLayout(board->structureName)))
            return false;
    } else {
        std::string module;
        const bool withShip = board->has(AIBlackboard::SHIP);
        // The module is looked up only when both ship and command are bound. An empty result is
        // passed on as null, so the order can go out without a module.
        if (withShip && board->has(AIBlackboard::UNIT_COMMAND))
            if (const AIMapModule* map = context.agent->getMapModule())
                module = map->shipModuleComponent(board->ship, board->unitCommand);
        if (!AITask::orderPlanetComponent(*context.task, module.empty() ? nullptr : &module, board->planet,
                                          board->slot, board->structureName, withShip ? &board->ship : nullptr))
            return false;
    }
    // An accepted order is not enough: the step succeeds only if the economy module finds it in
    // the slot.
    return economy->slotHoldsOrder(board->planet, board->structureName, board->slot, board->structureType);
}

bool AIActionBuildStructure::structureFinished(AIActionContext& context)
{
    const AIBlackboard* board = context.blackboard;
    const uint32_t needed =
        AIBlackboard::STRUCTURE_TYPE | AIBlackboard::STRUCTURE_NAME | AIBlackboard::PLANET | AIBlackboard::SLOT;
    if (!board || !board->has(needed))
        return true;
    const AIEconomyModule* economy = context.agent ? context.agent->getEconomyModule() : nullptr;
    // Without an economy module nothing can be confirmed, so the step stays unfinished.
    if (!economy)
        return false;
    int32_t planet = board->planet;
    int32_t slot = board->slot;
    return economy->findStructure(planet, slot, board->structureType, &board->structureName);
}

bool AIActionBuildStructure::isComplete(AIActionContext& context) { return structureFinished(context); }
