#include "ai/planner/AIActionMoveTo.h"

#include "ai/AIAgent.h"
#include "ai/modules/AIMapModule.h"
#include "ai/modules/AIShipGroup.h"
#include "ai/planner/AIActionContext.h"
#include "ai/planner/AIBlackboard.h"
#include "ai/planner/AITask.h"
#include "gamedata/SpaceUnit.h"

AIActionMoveTo::AIActionMoveTo() : AIAction(AI_ACTION_MOVE_TO)
{
    preconditions.setSlot(0, 2, 0);
    effects.setSlot(2, 2, 2);
}

bool AIActionMoveTo::prepare(AIActionContext&, const AIWorldState&, bool) { return true; }

bool AIActionMoveTo::execute(AIActionContext& context)
{
    AIBlackboard* board = context.blackboard;
    if (!board || !context.task || !board->has(AIBlackboard::LOCATION) ||
        !(board->has(AIBlackboard::SHIP) || board->has(AIBlackboard::GROUP)))
        return false;
    const int32_t* ship = board->has(AIBlackboard::SHIP) ? &board->ship : nullptr;
    const int32_t* group = board->has(AIBlackboard::GROUP) ? &board->group : nullptr;
    const int32_t planet = board->has(AIBlackboard::PLANET) ? board->planet : -1;
    return AITask::moveUnits(ship, *context.task, group, board->location, planet);
}

bool AIActionMoveTo::isComplete(AIActionContext& context)
{
    const AIBlackboard* board = context.blackboard;
    if (!board)
        return false;
    const bool hasShip = board->has(AIBlackboard::SHIP);
    if (!hasShip && !board->has(AIBlackboard::GROUP))
        return false;
    if (!board->has(AIBlackboard::MOVE_MODE))
        return true;
    const AIMapModule* map = context.agent ? context.agent->getMapModule() : nullptr;
    if (!map)
        return false;
    switch (board->moveMode) {
    case 0:
        return board->has(AIBlackboard::PLANET) && hasShip && map->isShipNearPlanet(board->ship, board->planet);
    case 1: {
        if (!board->has(AIBlackboard::LOCATION) || board->location.type != 0)
            return false;
        if (hasShip)
            return map->getShipSystem(board->ship) == board->location.id;
        const AIShipGroup* group = const_cast<AIMapModule*>(map)->getShipGroup(board->group);
        if (!group)
            return false;
        for (int32_t member : group->ships)
            if (map->getShipSystem(member) == board->location.id)
                return true;
        return false;
    }
    case 2:
        return board->has(AIBlackboard::INDEX) && hasShip && map->isShipInAsteroidField(board->ship, board->index);
    default:
        return false;
    }
}

AIAction::Completion AIActionMoveTo::completion(AIActionContext& context)
{
    if (isComplete(context))
        return COMPLETE;
    const AIBlackboard* board = context.blackboard;
    AIMapModule* map = context.agent ? context.agent->getMapModule() : nullptr;
    if (!board || !map)
        return RUNNING;
    // A ship that is gone never arrives: without this the plan would hold its target and its goal for ever.
    const auto alive = [map](int32_t shipId) {
        const SpaceUnit* ship = map->findOwnShip(shipId);
        return ship && !ship->destroyed;
    };
    if (board->has(AIBlackboard::SHIP)) {
        const SpaceUnit* ship = map->findOwnShip(board->ship);
        if (!ship || ship->destroyed)
            return FAILED;
        // Standing idle short of the place: a battle cleared its orders on the way. The move goes again,
        // through the server's checks as before; a ship that is refused stays where it is.
        if (ship->getCommands().empty())
            execute(context);
        return RUNNING;
    }
    if (board->has(AIBlackboard::GROUP)) {
        const AIShipGroup* group = map->getShipGroup(board->group);
        if (!group)
            return RUNNING;
        bool anyAlive = false;
        const int32_t planet = board->has(AIBlackboard::PLANET) ? board->planet : -1;
        for (int32_t member : group->ships) {
            if (!alive(member))
                continue;
            anyAlive = true;
            // A member a battle left idle on the way goes on by itself; the others keep their orders.
            if (map->findOwnShip(member)->getCommands().empty() && context.task && board->has(AIBlackboard::LOCATION))
                AITask::moveUnits(&member, *context.task, nullptr, board->location, planet);
        }
        return anyAlive ? RUNNING : FAILED;
    }
    return RUNNING;
}
