#include "missions/instructions/InstructionSpawnFleet.h"

#include <memory>
#include <vector>

#include "core/Logging.h"
#include "core/Utilities.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/Marker.h"
#include "missions/LabelValues.h"
#include "missions/MissionMatch.h"
#include "missions/MissionSpawn.h"
#include "ships/Fleetmanager.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipGroup.h"
#include "ships/SpaceshipFleet.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<InstructionSpawnFleet>> kKeys = {
    {"fleetID", [](InstructionSpawnFleet& i, const std::string& v) { i.fleetID = readAlias(v); }},
    {"factionID", [](InstructionSpawnFleet& i, const std::string& v) { i.factionID = readInt(v); }},
    {"markerAlias", [](InstructionSpawnFleet& i, const std::string& v) { i.markerAlias = readAlias(v); }},
};

} // namespace

InstructionSpawnFleet::InstructionSpawnFleet() = default;

InstructionSpawnFleet::~InstructionSpawnFleet() = default;

Instruction* InstructionSpawnFleet::parse(const std::string&, const LabelParameters& parameters)
{
    auto instruction = std::make_unique<InstructionSpawnFleet>();
    if (!readParameters(*instruction, parameters, kKeys, "ERROR: SpawnFleet unknown parameter: "))
        return nullptr;
    return instruction.release();
}

void InstructionSpawnFleet::execute()
{
    GameData* server = missionServerData();
    const Marker* marker = findSpawnMarker(server, markerAlias);
    // A fleet nobody in the match owns would be refused ship by ship.
    Faction* faction = server ? server->getFaction(factionID) : nullptr;
    if (!marker || !faction)
        return;
    MissionShipFile file;
    if (!file.read(server, "InstructionSpawnFleet"))
        return;
    Fleetmanager manager(file.groups, file.fleets, file.units);
    const SpaceshipFleet* found = manager.findFleetByName(fleetID);
    std::unique_ptr<SpaceshipFleet> fleet(found ? file.takeFleet(found->id) : nullptr);
    if (!fleet)
        return;
    fleet->setFaction(*faction);
    fleet->setLocationTypeStarsystem();
    fleet->setLocationID(marker->starsystemID);
    fleet->setPosition(Ogre::Vector3(marker->x, marker->y, marker->z));
    std::vector<Spaceship*> ships;
    fleet->collectShips(ships);
    for (Spaceship* ship : ships) {
        // A refused ship leaves its group as it is deleted; the fleet keeps those the match took.
        if (SpaceUnit* unit = file.take(ship->id))
            addSpawnedUnit(server, unit, "InstructionSpawnFleet");
        else if (ship->group)
            ship->group->removeShip(ship->id);
    }
    ships.clear();
    fleet->collectShips(ships);
    if (ships.empty())
        return;
    // The faction's fleet table owns the fleet from now on. The file's id may be one of the faction's own
    // fleets already (the same fleet spawned twice, say): entering it there would delete that fleet.
    if (faction->fleets.count(fleet->id)) {
        fleet->id = SpaceshipFleet::getIdCounter() + 1;
        SpaceshipFleet::setIdCounter(fleet->id);
    }
    const int id = fleet->id;
    faction->fleets[id] = fleet.release();
}

bool InstructionSpawnFleet::validate(GameData* gameData)
{
    if (!gameData)
        return true;
    bool result = true;
    if (!findSpawnMarker(gameData, markerAlias)) {
        logMission("ERROR: InstructionSpawnFleet uses unknown MarkerAlias: " + wideToUtf8(markerAlias));
        result = false;
    }
    if (!gameData->getFaction(factionID)) {
        logMission("ERROR: InstructionSpawnFleet uses unknown FactionID: " + intToString(factionID));
        result = false;
    }
    return result;
}
