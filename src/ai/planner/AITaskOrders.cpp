// The orders of AITask: unit moves, jumps and commands through the agent's unit-order interface, and the
// construction requests on its owner's construction source.
#include "ai/planner/AITask.h"

#include <cmath>
#include <iterator>

#include "ai/AIAgent.h"
#include "ai/modules/AIEconomyModule.h"
#include "ai/modules/AIMapModule.h"
#include "core/EventSource.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/NetworkCommand.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Stargate.h"
#include "gamedata/Starlane.h"
#include "gamedata/Starsystem.h"
#include "gamedata/UnitCommandType.h"
#include "ships/MoveUnitsMessage.h"

namespace {
// The construction kinds the agent orders, as the construction manager reads them.
const int32_t KIND_PLANET_COMPONENT = -1;
const int32_t KIND_ORBITAL_STRUCTURE = 4;
const int32_t KIND_SHIP = 6;
const int32_t KIND_FROM_SHIP_COMPONENT = 7;
// The routing field of a request from a client, and the channel construction requests travel on.
const int32_t ORIGIN_CLIENT = 5;
const int32_t CHANNEL_REQUEST = 1;

bool isZero(const AIFactLocation& location)
{
    // A position counts as zero when all three coordinates lie within a millionth of it. Callers
    // use this to ask for the change of system alone.
    const float epsilon = 0.000001f;
    return std::fabs(location.x) < epsilon && std::fabs(location.y) < epsilon && std::fabs(location.z) < epsilon;
}

// Fills the fields every construction order shares. The requester is the task id, by which the
// plan pool finds the task again when the answer comes. Without an agent the client id is -1.
NetworkCommand makeRequest(const AITask& task, int32_t kind, int32_t planetId, int32_t slotId)
{
    NetworkCommand command(kind, planetId, ORIGIN_CLIENT, slotId);
    command.firstId = task.agent ? task.agent->getOwnerClientId() : -1;
    command.secondId = ORIGIN_CLIENT;
    command.mConstructionType = kind;
    command.mPlanetId = planetId;
    command.mSlotId = slotId;
    command.mRequester = task.id;
    return command;
}

// True means that the request was broadcast, not that it was accepted; the outcome arrives later
// as an answer.
bool sendRequest(const AITask& task, NetworkCommand& command)
{
    EventSource* source = task.agent ? task.agent->getConstructionSource() : nullptr;
    if (!source)
        return false;
    source->broadcast(command, CHANNEL_REQUEST);
    return true;
}

void sendOrder(const AITask& task, const MoveUnitsMessage& order)
{
    if (task.agent)
        task.agent->sendUnitOrder(order);
}

int32_t clientIdOf(const AITask& task) { return task.agent ? task.agent->getOwnerClientId() : -1; }
} // namespace

bool AITask::moveUnits(const int32_t* ship, AITask& task, const int32_t* group, const AIFactLocation& location,
                       int32_t targetPlanet)
{
    AIMapModule* map = task.agent ? task.agent->getMapModule() : nullptr;
    std::vector<int32_t> units;
    // A named ship takes precedence and the group is then ignored. A group can only be resolved
    // through the map module; without it the unit list stays empty.
    if (ship)
        units.push_back(*ship);
    else if (group && map)
        if (const AIShipGroup* members = map->getShipGroup(*group))
            units = members->ships;
    bool routed = false;
    const SpaceUnit* inTargetSystem = nullptr;
    for (int32_t unitId : units) {
        const SpaceUnit* unit = map ? map->findOwnShip(unitId) : nullptr;
        // Units that are not found or not in a star system are neither routed nor used as a
        // starting point, but they stay in the list and the final move still names them.
        if (!unit || unit->locationType != LOCATION_STARSYSTEM)
            continue;
        if (unit->locationID != location.id)
            routed = routeThroughStargates(task, unitId, location.id) || routed;
        else if (!inTargetSystem)
            inTargetSystem = unit;
    }
    // Jumps ordered above have already gone out, so a zero position still brings the units to the
    // target system.
    if (isZero(location))
        return true;
    Ogre::Vector3 target(location.x, location.y, location.z);
    if (targetPlanet >= 0 && map && map->findPlanet(targetPlanet)) {
        // Approached from a ship already there, else from the given place.
        const Ogre::Vector3 from = inTargetSystem ? inTargetSystem->position : target;
        Ogre::Vector3 approach;
        // When no approach point is found, the given position stays the target.
        if (map->approachPoint(targetPlanet, approach, from))
            target = approach;
    }
    // One message serves all units, so a single routed ship makes the move queued for the whole
    // group, including ships already in the system. The unit id is -1 here because the list set
    // below names the units.
    MoveUnitsMessage order =
        MoveUnitsMessage::createToPosition(clientIdOf(task), routed, -1, UNITCOMMAND_MOVE, target, -1, -1, false);
    order.unitIds = units;
    sendOrder(task, order);
    return true;
}

// Turns a route into one jump per pair of neighbouring systems. A route A, B, C gives the pairs
// A-B and B-C: the jump from A replaces the unit's orders, the jump from B is queued behind it,
// and at C there is no next system and the walk ends.
bool AITask::routeThroughStargates(AITask& task, int32_t unitId, int32_t targetSystem)
{
    AIMapModule* map = task.agent ? task.agent->getMapModule() : nullptr;
    RouteFinder::SystemList route;
    if (!map || !map->planRoute(unitId, targetSystem, route))
        return false;
    bool first = true;
    for (auto at = route.begin(); at != route.end(); ++at) {
        auto next = std::next(at);
        if (next == route.end() || !*at || !*next)
            break;
        const Starsystem& system = **at;
        const int32_t nextId = (*next)->id;
        const Stargate* gate = nullptr;
        // The lane is chosen by its far end: the first one leading from this system to the next
        // fixes the gate to use.
        for (const auto& entry : system.starlanes)
            if (entry.second && entry.second->otherEnd(system.id) == nextId) {
                gate = system.findStargateByStarlane(entry.first);
                break;
            }
        // Jumps sent for earlier hops stand, so the unit may stop part of the way along the route.
        if (!gate)
            break;
        MoveUnitsMessage jump = MoveUnitsMessage::createToPosition(clientIdOf(task), !first, unitId,
                                                                   UNITCOMMAND_JUMP, gate->position, gate->id, -1,
                                                                   false);
        sendOrder(task, jump);
        first = false;
    }
    // True says that a route existed, even if no jump was sent. moveUnits then queues its move all
    // the same.
    return true;
}

// The result is true even when the task has no agent and nothing was sent.
bool AITask::giveUnitCommand(AITask& task, int32_t shipId)
{
    MoveUnitsMessage order(true, clientIdOf(task), shipId, UNITCOMMAND_BUILD_STRUCTURE, -1);
    sendOrder(task, order);
    return true;
}

bool AITask::orderPlanetComponent(AITask& task, const std::string* shipComponent, int32_t planetId,
                                  int32_t slotId, const std::string& component, const int32_t* shipId)
{
    // The presence of a ship component alone decides the kind. The ship id is filled in
    // separately, so either may be given without the other.
    NetworkCommand command =
        makeRequest(task, shipComponent ? KIND_FROM_SHIP_COMPONENT : KIND_PLANET_COMPONENT, planetId, slotId);
    command.mDefinitionName = component;
    if (shipId)
        command.mShipId = *shipId;
    if (shipComponent)
        command.mLayoutName = *shipComponent;
    // The result of sending is dropped: the caller gets true even without a construction source,
    // and then no answer will come back to the task.
    sendRequest(task, command);
    return true;
}

bool AITask::orderOrbitalStructure(const float buildPoint[3], int32_t planetId, AITask& task, int32_t slotId,
                                   const std::string& component, int32_t layoutId)
{
    NetworkCommand command = makeRequest(task, KIND_ORBITAL_STRUCTURE, planetId, slotId);
    command.mDefinitionName = component;
    command.mLayoutId = layoutId;
    for (int i = 0; i < 3; ++i)
        command.mPosition[i] = buildPoint[i];
    // Unlike orderPlanetComponent, this passes on whether the request could be sent.
    return sendRequest(task, command);
}

bool AITask::orderSpaceship(AITask& task, int32_t planetId, int32_t layoutId)
{
    AIEconomyModule* economy = task.agent ? task.agent->getEconomyModule() : nullptr;
    // The lookup gets a copy of the planet id, so the order below is sure to carry the id the
    // caller gave.
    int32_t planet = planetId;
    int32_t shipyardSlot = -1;
    // The slot goes into the order, so a lookup that leaves it at -1 counts as having no shipyard.
    if (!economy || !economy->findStructure(planet, shipyardSlot, AI_STRUCTURE_SHIPYARD, nullptr) ||
        shipyardSlot == -1)
        return false;
    NetworkCommand command = makeRequest(task, KIND_SHIP, planetId, shipyardSlot);
    command.mLayoutId = layoutId;
    return sendRequest(task, command);
}
