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
    const Faction* faction = server ? server->getFaction(factionID) : nullptr;
    if (!marker || !faction)
        return;
    MissionShipFile file;
    if (!file.read(server, "InstructionSpawnFleet"))
        return;
    Fleetmanager manager(file.groups, file.fleets, file.units);
    SpaceshipFleet* fleet = manager.findFleetByName(fleetID);
    if (!fleet)
        return;
    fleet->setFaction(*faction);
    fleet->setLocationTypeStarsystem();
    fleet->setLocationID(marker->starsystemID);
    fleet->setPosition(Ogre::Vector3(marker->x, marker->y, marker->z));
    std::vector<Spaceship*> ships;
    fleet->collectShips(ships);
    std::vector<SpaceUnit*> taken;
    for (Spaceship* ship : ships)
        if (SpaceUnit* unit = file.take(ship->id))
            taken.push_back(unit);
    // The file's fleet goes with the file: its ships enter the match on their own, out of its groups.
    file.dropFleets();
    for (SpaceUnit* unit : taken)
        addSpawnedUnit(server, unit, "InstructionSpawnFleet");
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
