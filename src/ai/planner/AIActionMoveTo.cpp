#include "ai/planner/AIActionMoveTo.h"

#include "ai/AIAgent.h"
#include "ai/modules/AIMapModule.h"
#include "ai/modules/AIShipGroup.h"
#include "ai/planner/AIActionContext.h"
#include "ai/planner/AIBlackboard.h"
#include "ai/planner/AITask.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/UnitCommandType.h"

namespace {
// Rounds a move may stand without any of its ships changing place before its plan gives the ships up.
const int STILL_ROUNDS_BEFORE_FAILING = 4;
// Closer than this to the last look counts as standing still. Well above one unit: in a star system where a
// hostile is in sight the round's movement steps every ship one unit and then halts it for the battle, so a
// ship that is sent again every round creeps on by one unit a round and would never count as standing.
const float STILL_DISTANCE = 20.0f;

// A queue that takes the ship somewhere: a battle's last attack or an idle order is not on the way.
bool isUnderWay(const SpaceUnit& ship)
{
    for (const UnitCommand& command : ship.getCommands())
        if (command.type == UNITCOMMAND_MOVE || command.type == UNITCOMMAND_JUMP || command.type == UNITCOMMAND_WARP)
            return true;
    return false;
}

int32_t currentRound(const AIActionContext& context)
{
    const GameData* match = context.agent ? context.agent->getGameData() : nullptr;
    return match ? match->round : -1;
}

// Once per round: whether the ships stood where they stood at the last round's look, counted in the task.
// True when they have stood still for too many rounds.
bool standsStill(AIActionContext& context, const std::vector<const SpaceUnit*>& ships)
{
    if (!context.task)
        return false;
    AITask::MoveWatch& watch = context.task->moveWatch;
    const int32_t round = currentRound(context);
    if (round == watch.round)
        return false;
    std::vector<float> where;
    for (const SpaceUnit* ship : ships) {
        where.push_back(static_cast<float>(ship->locationType));
        where.push_back(static_cast<float>(ship->locationID));
        where.push_back(ship->position.x);
        where.push_back(ship->position.y);
        where.push_back(ship->position.z);
    }
    bool same = watch.round != -1 && where.size() == watch.where.size();
    for (size_t i = 0; same && i < where.size(); i += 5)
        same = where[i] == watch.where[i] && where[i + 1] == watch.where[i + 1] &&
               Ogre::Vector3(where[i + 2], where[i + 3], where[i + 4])
                       .squaredDistance(Ogre::Vector3(watch.where[i + 2], watch.where[i + 3], watch.where[i + 4])) <
                   STILL_DISTANCE * STILL_DISTANCE;
    watch.stillRounds = same ? watch.stillRounds + 1 : 0;
    watch.round = round;
    watch.where = std::move(where);
    return watch.stillRounds >= STILL_ROUNDS_BEFORE_FAILING;
}
} // namespace

AIActionMoveTo::AIActionMoveTo() : AIAction(AI_ACTION_MOVE_TO)
{
    preconditions.setSlot(0, 2, 0);
    effects.setSlot(2, 2, 2);
}

bool AIActionMoveTo::prepare(AIActionContext&, const AIWorldState&, bool) { return true; }

bool AIActionMoveTo::execute(AIActionContext& context)
{
    if (context.task)
        context.task->moveWatch = AITask::MoveWatch();
    return sendMove(context);
}

bool AIActionMoveTo::sendMove(AIActionContext& context)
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
        // Short of the place with nothing that takes it there (a battle cleared its orders on the way, or left
        // its last attack or an idle order): the move goes again, through the server's checks as before.
        if (!isUnderWay(*ship))
            sendMove(context);
        // A ship that is refused, or stopped again and again, gives its plan up, so that its goal may plan anew.
        return standsStill(context, {ship}) ? FAILED : RUNNING;
    }
    if (board->has(AIBlackboard::GROUP)) {
        const AIShipGroup* group = map->getShipGroup(board->group);
        if (!group)
            return RUNNING;
        std::vector<const SpaceUnit*> living;
        const int32_t planet = board->has(AIBlackboard::PLANET) ? board->planet : -1;
        for (int32_t member : group->ships) {
            if (!alive(member))
                continue;
            const SpaceUnit* ship = map->findOwnShip(member);
            living.push_back(ship);
            // A member short of the place goes on by itself; the others keep their orders.
            if (!isUnderWay(*ship) && context.task && board->has(AIBlackboard::LOCATION))
                AITask::moveUnits(&member, *context.task, nullptr, board->location, planet);
        }
        if (living.empty())
            return FAILED;
        return standsStill(context, living) ? FAILED : RUNNING;
    }
    return RUNNING;
}
