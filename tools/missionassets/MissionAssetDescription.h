#pragma once
// What tools/missionassets/missions.xml says of each shipped scenario's galaxy: star systems, planets, lanes,
// factions with their wars, ships by initial layout, markers, waypoint lists and fleet spawn points. Read
// once by the tool and by the content test; the writer builds the game data from it.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <OgreVector.h>

struct AssetSystem {
    int32_t id = -1;
    std::wstring name, alias;
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
};

struct AssetPlanet {
    int32_t id = -1, system = -1, faction = -1;
    std::wstring name, alias;
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    // Empty building slots on the surface, for scenarios that ask the player to build there.
    int32_t surfaceSlots = 0;
};

struct AssetLane {
    int32_t id = -1, from = -1, to = -1;
    // The aliases of the lane's gates at its two ends; empty: none.
    std::wstring fromGateAlias, toGateAlias;
};

struct AssetFaction {
    int32_t id = -1;
    std::wstring name;
    std::string race;       // "humans", "xor", "arthrox"
    int32_t playerType = 0; // 0 a player, 1 the computer
    int32_t homeSystem = -1, homePlanet = -1;
    // The stock it starts with: (resource name, amount) from "stock", "ore:1000 race1:2000 ...".
    std::vector<std::pair<std::string, float>> stock;
};

// A ship of the faction's race made from one of its initial layouts, by the layout's name.
struct AssetShip {
    int32_t id = -1, faction = -1, system = -1;
    std::wstring name, alias;
    std::string layout;
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
};

// A file of units the mission spawns ("<name>.xml" beside the graph file). Form "ships": the mission ship file
// ("spaceships" with the units, then "fleets": one fleet per fleet name, its ships in one group, placed by
// their x y z as formation places). Form "factions": one "faction" element (with "id") per faction of its
// ships, in the order first named, each with its units; their x y z are places in their system.
struct AssetSpawnFile {
    std::string name;
    bool byFaction = false;
    std::vector<AssetShip> ships;
    std::vector<std::wstring> fleetOfShip;  // beside ships; empty: in no fleet
};

struct AssetMarker {
    std::wstring alias;
    int32_t system = -1;
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
};

struct AssetWaypoint {
    bool active = true;
    int32_t system = -1;
    float radius = 100.0f;
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
};

struct AssetWaypointList {
    std::string name;
    bool ordered = false;
    std::vector<AssetWaypoint> waypoints;
};

struct AssetSpawnPoint {
    int32_t id = -1, system = -1, faction = -1;
    std::wstring alias, destinationAlias;
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    int32_t interval = 60;
    bool intervalInRounds = false;
    int32_t strength = 10, maxStrengthPerShip = 10;
    std::string layoutCategory;
    // The faction's initial layout (by name) its category "spawner_<layoutCategory>" holds; with a ship count
    // the strengths are set so that each spawn makes that many ships of it.
    std::string layout;
    int32_t ships = 0;
};

struct AssetScenario {
    std::string campaign;  // empty: a single mission
    std::string id;
    float galaxyRadius = 500.0f;
    int32_t firstGateId = 10100;
    std::vector<AssetSystem> systems;
    std::vector<AssetPlanet> planets;
    std::vector<AssetLane> lanes;
    std::vector<AssetFaction> factions;
    std::vector<std::pair<int32_t, int32_t>> wars;
    std::vector<AssetShip> ships;
    std::vector<AssetMarker> markers;
    std::vector<AssetWaypointList> waypointLists;
    std::vector<AssetSpawnPoint> spawnPoints;
    std::vector<AssetSpawnFile> spawnFiles;

    // The scenario's folder below the content root: "data/missions/<campaign or single_missions>/<id>/".
    std::string folder() const;
    // The galaxy file below the content root: "data/missions/<campaign or single_missions>/<id>/galaxies/<id>.xml".
    std::string galaxyFile() const;
};

class MissionAssetDescription {
public:
    // False with the reason in error: no file, no "missionassets" root, a scenario without a usable id or a
    // reference to a system or faction it does not have.
    bool read(const std::string& path, std::string& error);

    std::vector<AssetScenario> scenarios;
};
