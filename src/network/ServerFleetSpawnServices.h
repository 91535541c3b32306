#pragma once
// What the fleet spawner reaches of this server: its match, the client of a faction, the physics of its
// running battles and its in-process handling of unit orders. Owned by the server, which installs it with
// its services; it uninstalls itself when it goes.
#include "ships/FleetSpawnServices.h"

class Server;
class SpaceUnit;

// The unit handed to the physics of every running battle of the server in its star system; the fleet
// spawner's and the missions' spawns both join battles this way.
void addUnitToRunningBattles(Server& server, SpaceUnit* unit);

class ServerFleetSpawnServices : public FleetSpawnServices {
public:
    explicit ServerFleetSpawnServices(Server& server) : server(server) {}
    ~ServerFleetSpawnServices() override;
    ServerFleetSpawnServices(const ServerFleetSpawnServices&) = delete;
    ServerFleetSpawnServices& operator=(const ServerFleetSpawnServices&) = delete;

    GameData* getServerGameData() override;
    int32_t getClientOfFaction(int32_t factionId) override;
    void addToRunningBattles(SpaceUnit* unit) override;
    void moveUnits(const MoveUnitsMessage& order, int32_t factionId) override;

private:
    Server& server;
};
