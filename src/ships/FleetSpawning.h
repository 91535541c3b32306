#pragma once
// The fleet spawner's work for one spawn point: sizes a new fleet (fixed, or relative to another faction's
// ships), builds it from the point's layout category and sends it towards the point's destination with
// ordinary move orders, all against the hosting server's match. The manager derives from it.
#include <cstdint>
#include <vector>

#include <OgreVector.h>

class Faction;
class FleetSpawnObject;
class FleetSpawnServices;
class GameData;
class MoveUnitsMessage;
class Spaceship;

class FleetSpawning {
public:
    virtual ~FleetSpawning() = default;
    // The per-frame step; nothing here.
    virtual void update(float dt);

    // Spawns one fleet for the point now; every failure ends the attempt after its log line.
    void spawn(FleetSpawnObject* spawnObject);

    // The strength the point asks for in this match (its relative types measured now).
    static float computeStrength(const FleetSpawnObject& spawnObject, const GameData& gameData);

private:
    static void sendFleet(const FleetSpawnObject& spawnObject, Faction& faction, GameData& gameData,
                          FleetSpawnServices& services, const std::vector<Spaceship*>& ships);
    // Kind-2 orders through the stargates of the route, then the kind-1 order when a gate order went out.
    static void sendAlongRoute(const FleetSpawnObject& spawnObject, Faction& faction, GameData& gameData,
                               FleetSpawnServices& services, MoveUnitsMessage& order, int32_t start,
                               int32_t goal);
};
