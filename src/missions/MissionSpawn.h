#pragma once
// What the spawning instructions share: the current mission's folder, the checks on the files they read from
// it (names from labels, sizes, unit counts) and the entry of a spawned unit into the server's match. Free
// functions; lines go to "logMission.txt".
#include <cstddef>
#include <cstdint>
#include <string>

#include "ships/Fleetmanager.h"

class GameData;
struct Marker;
class SpaceUnit;
class SpaceshipFleet;

// Spawn files above this size, or with more units than the count, are refused before anything is added.
constexpr std::size_t MAX_MISSION_SPAWN_FILE_BYTES = 16u * 1024u * 1024u;
constexpr std::size_t MAX_MISSION_SPAWN_UNITS = 4096;

// The loaded mission's folder (where its graph file lies, with its closing backslash); empty without a
// mission. A scenario is found by its folder, so the folder is used rather than names built from ids.
std::string currentMissionFolder();
// The marker of the copy's galaxy with the alias; null for an empty alias or without a galaxy.
const Marker* findSpawnMarker(const GameData* data, const std::wstring& alias);
// The path of a file of the mission's folder, or empty (with one line naming the instruction) when the name
// from the label could lead out of the folder, when the file is larger than the cap, or without a mission.
// A missing file gives its path: reading it then finds nothing, as for any mission.
std::string missionSpawnFilePath(const std::string& fileName, const std::string& instruction);
// The unit entered into the server's match with its announcement; a refused one (a taken id, a missing
// faction) is logged "ERROR: <instruction> refused unit <id>", taken out of its group, deleted and false is
// returned.
bool addSpawnedUnit(GameData* server, SpaceUnit* unit, const std::string& instruction);

// The mission's ship file ("spaceships.xml" of its folder) read into loose tables: the units, created but in
// no match, and the fleets. What is not taken out is deleted with the object (the fleets first, so their
// groups let go of their ships).
class MissionShipFile {
public:
    MissionShipFile() = default;
    ~MissionShipFile();
    MissionShipFile(const MissionShipFile&) = delete;
    MissionShipFile& operator=(const MissionShipFile&) = delete;

    // False when there is no file (or no mission), or it is refused (size, unit count; logged).
    bool read(GameData* server, const std::string& instruction);
    // The unit taken out of the table (the caller owns it); null when the id is not there.
    SpaceUnit* take(int32_t id);
    // The fleets deleted now; their ships stay in the unit table, in no group.
    void dropFleets();
    // The fleet taken out of the table (the caller owns it, with its groups); null when the id is not there.
    SpaceshipFleet* takeFleet(int id);

    Fleetmanager::GroupTable groups;
    Fleetmanager::FleetTable fleets;
    Fleetmanager::UnitTable units;
};
