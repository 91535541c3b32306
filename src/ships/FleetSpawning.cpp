/*
 * Sizes a fleet, has a fleet manager build it and turns the point's destination into unit orders
 * for the server. Control runs from spawn to sendFleet, which issues a single move within the same
 * star system and otherwise hands over to sendAlongRoute for a chain of jumps that ends in a move.
 * One order message is altered and sent again for each step, so the ship ids must be in it before
 * the first send. A point without a destination alias leaves its fleet where it was spawned.
 */
#include "ships/FleetSpawning.h"

#include "core/Logging.h"
#include "core/Utilities.h"
#include "gamedata/Faction.h"
#include "gamedata/FleetSpawnObject.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/LocalFaction.h"
#include "gamedata/RouteFinder.h"
#include "gamedata/ShipLayoutCategories.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Stargate.h"
#include "gamedata/Starlane.h"
#include "gamedata/Starsystem.h"
#include "ships/FleetSpawnServices.h"
#include "ships/Fleetmanager.h"
#include "ships/MoveUnitsMessage.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipFleet.h"
#include "ships/SpaceshipLayout.h"

namespace {
constexpr int32_t COMMAND_MOVE = 1;
constexpr int32_t COMMAND_JUMP = 2;

bool countsForStrength(const SpaceUnit& unit)
{
    return unit.unitType == SPACEUNIT_SPACESHIP || unit.unitType == SPACEUNIT_DEEPSPACESTRUCTURE ||
           unit.unitType == SPACEUNIT_STRUCTURE;
}

// Units that are not Spaceship objects, or have no layout, add 0 even when countsForStrength
// accepts their type.
float unitStrength(const SpaceUnit& unit)
{
    const auto* ship = dynamic_cast<const Spaceship*>(&unit);
    return ship && ship->getLayout() ? ship->getLayout()->getBattleStrength() : 0.0f;
}

// The sum over the reference faction's ships and structures (all of them, or those in the star system).
float referenceStrength(const FleetSpawnObject& spawnObject, const GameData& gameData, bool inStarsystem)
{
    // An id of -1 selects the local faction.
    const int32_t referenceId =
        spawnObject.strengthFactionID == -1 ? LocalFaction::getId() : spawnObject.strengthFactionID;
    const Faction* reference = gameData.getFaction(referenceId);
    if (!reference) {
        logMission("FleetSpawnobject '" + wideToUtf8(spawnObject.alias) + "' measures the missing faction " +
                   std::to_string(referenceId) + ", strength 0");
        return 0.0f;
    }
    Faction::UnitMap units;
    if (inStarsystem)
        reference->getSpaceUnitsInStarsystem(spawnObject.starsystemID, units);
    float sum = 0.0f;
    // The registered units are also checked for their owner, so one that carries another faction's
    // id is not counted; the star system's list is used as the faction returns it.
    for (const auto& entry : inStarsystem ? units : reference->getRegisteredUnits()) {
        const SpaceUnit* unit = entry.second;
        if (unit && countsForStrength(*unit) && (inStarsystem || unit->factionID == referenceId))
            sum += unitStrength(*unit);
    }
    return sum;
}
}  // namespace

void FleetSpawning::update(float) {}

float FleetSpawning::computeStrength(const FleetSpawnObject& spawnObject, const GameData& gameData)
{
    // Other types take the strength as an absolute number. Types 1 and 2 read it as a percentage
    // of the reference: 150 against a reference strength of 2000 asks for 3000.
    if (spawnObject.strengthType != 1 && spawnObject.strengthType != 2)
        return static_cast<float>(spawnObject.strength);
    const bool inStarsystem = spawnObject.strengthType == 2;
    const float result =
        static_cast<float>(spawnObject.strength) * 0.01f * referenceStrength(spawnObject, gameData, inStarsystem);
    logMission(std::string(inStarsystem ? "FleetSpawning relative to enemy units in Starsystem, rel. strength:"
                                        : "FleetSpawning relative to all enemy units, rel. strength:") +
               std::to_string(spawnObject.strength) + ", FleetSpawnStrength:" +
               std::to_string(static_cast<int64_t>(result)));
    return result;
}

void FleetSpawning::spawn(FleetSpawnObject* spawnObject)
{
    FleetSpawnServices* services = FleetSpawnServices::get();
    GameData* gameData = services ? services->getServerGameData() : nullptr;
    if (!spawnObject || !gameData)
        return;
    const std::string alias = wideToUtf8(spawnObject->alias);
    logMission("try spawnSpaceships" + alias);
    if (spawnObject->layoutCategoryName.empty()) {
        logMission("FleetSpawnobject '" + alias + "' has no layout category set");
        return;
    }
    Faction* faction = gameData->getFaction(spawnObject->factionID);
    if (!faction)
        return;
    // A point that names "pirates" needs the faction to have a category "spawner_pirates".
    const std::string categoryName = "spawner_" + spawnObject->layoutCategoryName;
    // spawnFleet would also return null for an unknown category, but without a log line.
    if (!faction->layoutCategories.findCategory(categoryName)) {
        logMission("FleetSpawnobject '" + alias + "' references an invalid layout category '" + categoryName + "'");
        return;
    }
    const float strength = computeStrength(*spawnObject, *gameData);
    // A local manager is enough, because it stores the fleet in the faction's own table.
    Fleetmanager manager(faction);
    SpaceshipFleet* fleet =
        manager.spawnFleet(categoryName, spawnObject->starsystemID, spawnObject->position, strength,
                           static_cast<float>(spawnObject->maxStrengthPerShip));
    if (!fleet || spawnObject->destinationAlias.empty())
        return;
    std::vector<Spaceship*> ships;
    fleet->collectShips(ships);
    sendFleet(*spawnObject, *faction, *gameData, *services, ships);
}

void FleetSpawning::sendFleet(const FleetSpawnObject& spawnObject, Faction& faction, GameData& gameData,
                              FleetSpawnServices& services, const std::vector<Spaceship*>& ships)
{
    const Ogre::Vector3 destination = spawnObject.getDestination();
    MoveUnitsMessage order = MoveUnitsMessage::createToPosition(services.getClientOfFaction(faction.id), false, -1,
                                                                COMMAND_MOVE, destination, -1, -1, false);
    // The ids gathered here serve each later order, and the ships join the running battles before
    // the first order goes out.
    for (Spaceship* ship : ships) {
        services.addToRunningBattles(ship);
        order.unitIds.push_back(ship->id);
    }
    if (ships.empty())
        return;
    // The first ship stands for the whole fleet, since the fleet manager creates the ships of one
    // fleet in the same location.
    const int32_t start = ships.front()->locationID;
    const int32_t goal = spawnObject.getDestinationStarsystemId();
    // A goal of -1 is treated like the fleet's own star system: the destination is approached
    // directly, without a route.
    if (goal == -1 || goal == start) {
        for (Spaceship* ship : ships) {
            ship->destination = destination;
            ship->stopping = false;
        }
        services.moveUnits(order, faction.id);
        return;
    }
    sendAlongRoute(spawnObject, faction, gameData, services, order, start, goal);
}

void FleetSpawning::sendAlongRoute(const FleetSpawnObject& spawnObject, Faction& faction, GameData& gameData,
                                   FleetSpawnServices& services, MoveUnitsMessage& order, int32_t start,
                                   int32_t goal)
{
    GalaxyData* galaxy = gameData.getGalaxy();
    Starsystem* goalSystem = galaxy ? galaxy->getStarsystem(goal) : nullptr;
    // Neither message ends the attempt here. An unknown goal leaves the route empty, so no order
    // is sent, while a goal without a usable lane is still given to the search.
    if (!goalSystem) {
        logMission("ERROR: SpawnSpaceships: unknown Starsystem " + std::to_string(goal));
    } else if (!Faction::canUseAnyStarlane(*goalSystem, faction)) {
        const std::string name =
            goalSystem->aliasName.empty() ? std::to_string(goal) : wideToUtf8(goalSystem->aliasName);
        writeLog("unknown way to Starsystem " + name + " for faction" + std::to_string(faction.id), "log.txt");
    }
    // A search of our own: the shared route is the one the galaxy map shows the player.
    RouteFinder::SystemList route;
    Starsystem* startSystem = galaxy ? galaxy->getStarsystem(start) : nullptr;
    if (startSystem && goalSystem)
        RouteFinder::getSingleton()->search(galaxy, &faction, startSystem, goalSystem, route);
    bool sent = false;
    // Each pair of neighbours is one jump: for a route A, B, C the first order targets the gate in
    // A that leads to B, the second the gate in B that leads to C. An empty route or one with a
    // single system gives no jump.
    for (auto it = route.begin(); it != route.end() && std::next(it) != route.end(); ++it) {
        Starsystem* current = *it;
        const int32_t next = (*std::next(it))->id;
        const Starlane* lane = nullptr;
        // The first lane in the table whose other end is the next system is taken.
        for (const auto& entry : current->starlanes)
            if (!lane && entry.second && entry.second->otherEnd(current->id) == next)
                lane = entry.second;
        const Stargate* gate = lane ? current->findStargateByStarlane(lane->id) : nullptr;
        if (!gate)
            continue;
        order.commandKind = COMMAND_JUMP;
        order.targetId = gate->id;
        order.targetPosition = gate->position;
        // False for the first order that goes out and true for the later ones, so the jumps line
        // up behind it instead of replacing it.
        order.queued = sent;
        services.moveUnits(order, faction.id);
        sent = true;
    }
    // Without a jump, the final move would aim at a position in a star system the fleet never
    // reaches.
    if (!sent)
        return;
    // Appended behind the jumps: sent unqueued after a single jump, the move would replace it and the fleet
    // would stay in its system.
    order.commandKind = COMMAND_MOVE;
    order.queued = true;
    order.targetId = -1;
    order.targetPosition = spawnObject.getDestination();
    services.moveUnits(order, faction.id);
}
