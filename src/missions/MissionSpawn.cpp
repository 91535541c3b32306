/*
 * Locates and reads the files a mission spawns units from, and hands the units over to the match.
 * MissionShipFile reads the mission's ships into maps it owns; take and takeFleet move single
 * entries out to the caller, and addSpawnedUnit gives a unit to the server or deletes it. What
 * nobody took is deleted with the MissionShipFile.
 */
#include "missions/MissionSpawn.h"

#include <filesystem>
#include <system_error>

#include "core/Logging.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnit.h"
#include "missions/Mission.h"
#include "missions/MissionManager.h"
#include "platform/Paths.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipFleet.h"
#include "ships/SpaceshipGroup.h"

std::string currentMissionFolder()
{
    const Mission* mission = MissionManager::getSingleton()->getMission();
    return mission ? mission->directory : std::string();
}

const Marker* findSpawnMarker(const GameData* data, const std::wstring& alias)
{
    const GalaxyData* galaxy = data ? data->getGalaxy() : nullptr;
    return galaxy && !alias.empty() ? galaxy->findMarkerByAlias(alias) : nullptr;
}

std::string missionSpawnFilePath(const std::string& fileName, const std::string& instruction)
{
    // Checked before the name is joined to the mission's directory, so a refused name is not
    // looked up on disk.
    if (!isUsableMissionFileName(fileName)) {
        logMission("ERROR: " + instruction + " refuses the file name '" + fileName + "'");
        return std::string();
    }
    const Mission* mission = MissionManager::getSingleton()->getMission();
    if (!mission)
        return std::string();
    const std::string path = mission->directory + fileName;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(toPosixPath(path), error);
    // A file of exactly the limit is accepted. When the size can't be read, as for a missing file,
    // the path is still returned and opening it is left to the reader.
    if (!error && size > MAX_MISSION_SPAWN_FILE_BYTES) {
        logMission("ERROR: " + instruction + " refuses '" + path + "': " + std::to_string(size) +
                   " bytes, more than " + std::to_string(MAX_MISSION_SPAWN_FILE_BYTES));
        return std::string();
    }
    return path;
}

bool addSpawnedUnit(GameData* server, SpaceUnit* unit, const std::string& instruction)
{
    if (!unit)
        return false;
    // On success the unit stays with the server's match. After false the caller must not touch it
    // again, as it has been deleted.
    if (server && server->addSpaceUnit(unit, true))
        return true;
    logMission("ERROR: " + instruction + " refused unit " + std::to_string(unit->id));
    // A ship of the file's fleets leaves its group first, or the group would later let go of a deleted ship.
    if (auto* ship = dynamic_cast<Spaceship*>(unit))
        if (ship->group)
            ship->group->removeShip(ship->id);
    delete unit;
    return false;
}

MissionShipFile::~MissionShipFile()
{
    // Fleets and groups go before the units, so that no group outlives the ships it may still
    // refer to.
    dropFleets();
    for (auto& entry : groups)
        delete entry.second;
    for (auto& entry : units)
        delete entry.second;
}

void MissionShipFile::dropFleets()
{
    for (auto& entry : fleets)
        delete entry.second;
    fleets.clear();
}

bool MissionShipFile::read(GameData* server, const std::string& instruction)
{
    const std::string path = missionSpawnFilePath("spaceships.xml", instruction);
    if (path.empty())
        return false;
    Fleetmanager manager(groups, fleets, units);
    if (!manager.readSpaceshipsFile(path, server))
        return false;
    if (units.size() > MAX_MISSION_SPAWN_UNITS) {
        logMission("ERROR: " + instruction + " refuses '" + path + "': more than " +
                   std::to_string(MAX_MISSION_SPAWN_UNITS) + " units");
        dropFleets();
        for (auto& entry : units)
            delete entry.second;
        units.clear();
        return false;
    }
    return true;
}

SpaceUnit* MissionShipFile::take(int32_t id)
{
    auto it = units.find(id);
    if (it == units.end())
        return nullptr;
    SpaceUnit* unit = it->second;
    // Removing the entry passes ownership to the caller: the destructor no longer deletes the
    // unit, and a second call with the same id gives null.
    units.erase(it);
    return unit;
}

SpaceshipFleet* MissionShipFile::takeFleet(int id)
{
    auto it = fleets.find(id);
    if (it == fleets.end())
        return nullptr;
    SpaceshipFleet* fleet = it->second;
    fleets.erase(it);
    return fleet;
}
