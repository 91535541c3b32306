#pragma once
// What the fleet spawner reaches of the hosting server: its match, its participants, its running battles and
// its handling of unit orders. The server installs one implementation; without one (a process that only
// joins) the spawner does nothing. Process-wide slot, main thread only; the installer owns the object.
#include <cstdint>

class GameData;
class MoveUnitsMessage;
class SpaceUnit;

class FleetSpawnServices {
public:
    virtual ~FleetSpawnServices() = default;

    // Null when no match runs on this process's server.
    virtual GameData* getServerGameData() = 0;
    // The first client playing the faction, -1 when none.
    virtual int32_t getClientOfFaction(int32_t factionId) = 0;
    // Hands a new unit to the physics of every running battle of its star system.
    virtual void addToRunningBattles(SpaceUnit* unit) = 0;
    // Places, accepts (by faction id, not by a connection) and forwards the order inside the server.
    virtual void moveUnits(const MoveUnitsMessage& order, int32_t factionId) = 0;

    // Null uninstalls.
    static void install(FleetSpawnServices* services);
    static FleetSpawnServices* get();
};
