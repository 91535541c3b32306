/*
 * Takes one unit out of the mission's ship file and puts it into the server's game data under the
 * given faction. parse fills the three fields from the label's parameters, validate checks the
 * marker alias against a game data copy, and execute finds the marker, reads the file, then takes,
 * places and adds the unit. Unlike a fleet spawn, execute goes ahead when the marker is not found.
 */
#include "missions/instructions/InstructionSpawnSpaceUnit.h"

#include <memory>

#include "core/Logging.h"
#include "core/Utilities.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/Marker.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "missions/LabelValues.h"
#include "missions/MissionMatch.h"
#include "missions/MissionSpawn.h"
#include "ships/Spaceship.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<InstructionSpawnSpaceUnit>> kKeys = {
    {"unitAlias", [](InstructionSpawnSpaceUnit& i, const std::string& v) { i.unitAlias = readAlias(v); }},
    {"factionID", [](InstructionSpawnSpaceUnit& i, const std::string& v) { i.factionID = readInt(v); }},
    {"markerAlias", [](InstructionSpawnSpaceUnit& i, const std::string& v) { i.markerAlias = readAlias(v); }},
};

} // namespace

InstructionSpawnSpaceUnit::InstructionSpawnSpaceUnit() = default;

InstructionSpawnSpaceUnit::~InstructionSpawnSpaceUnit() = default;

Instruction* InstructionSpawnSpaceUnit::parse(const std::string&, const LabelParameters& parameters)
{
    auto instruction = std::make_unique<InstructionSpawnSpaceUnit>();
    if (!readParameters(*instruction, parameters, kKeys, "ERROR: SpawnSpaceUnit unknown parameter: "))
        return nullptr;
    return instruction.release();
}

void InstructionSpawnSpaceUnit::execute()
{
    GameData* server = missionServerData();
    if (!server)
        return;
    const Marker* marker = findSpawnMarker(server, markerAlias);
    MissionShipFile file;
    if (!file.read(server, "InstructionSpawnSpaceUnit"))
        return;
    SpaceUnit* unit = nullptr;
    // Several units may share the alias. The search stops at the first match, so with matches
    // under ids 4 and 9 only unit 4 enters the match.
    for (const auto& entry : file.units)
        if (entry.second && entry.second->aliasName == unitAlias) {
            unit = file.take(entry.first);
            break;
        }
    if (!unit)
        return;
    // Out of the file's groups before it enters the match; the rest goes with the file.
    file.dropFleets();
    unit->locationType = LOCATION_STARSYSTEM;
    // Without a marker the unit keeps the location id and position it already has; only the
    // location type is forced.
    if (marker) {
        unit->locationID = marker->starsystemID;
        unit->setPosition(Ogre::Vector3(marker->x, marker->y, marker->z));
    }
    unit->factionID = factionID;
    // The layout values are computed before the unit is added, because a refused unit must not be
    // touched after addSpawnedUnit.
    if (auto* ship = dynamic_cast<Spaceship*>(unit))
        ship->computeLayoutValues(server->getFaction(factionID), false);
    addSpawnedUnit(server, unit, "InstructionSpawnSpaceUnit");
}

bool InstructionSpawnSpaceUnit::validate(GameData* gameData)
{
    // An empty alias passes because the marker is optional, and without game data there is nothing
    // to check against.
    if (!gameData || markerAlias.empty() || findSpawnMarker(gameData, markerAlias))
        return true;
    logMission("ERROR: InstructionSpawnSpaceUnit uses unknown MarkerAlias: " + wideToUtf8(markerAlias));
    return false;
}
