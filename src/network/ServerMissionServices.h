#pragma once
// What the missions reach of this server: its unit-visibility and deep-space progress events, its
// construction handling, its kill, its battles' pause, its stargate locks and its running battles. Owned by the server,
// which installs it with its services; it uninstalls itself when it goes.
#include "missions/MissionServerServices.h"

class Server;

class ServerMissionServices : public MissionServerServices {
public:
    explicit ServerMissionServices(Server& server) : server(server) {}
    ServerMissionServices(const ServerMissionServices&) = delete;
    ServerMissionServices& operator=(const ServerMissionServices&) = delete;

    MessageDispatcher* getUnitVisibilitySource() override;
    MessageDispatcher* getStructureProgressSource() override;
    bool orderConstruction(NetworkCommand& order, int32_t factionId) override;
    void moveUnitsForFaction(const MoveUnitsMessage& order, int32_t factionId) override;
    void killUnit(int32_t unitId) override;
    void pauseAllBattles(bool pause) override;
    void sendLockStargateForFaction(int32_t stargateId, int32_t factionId, bool locked, bool visible) override;
    void addToRunningBattles(SpaceUnit* unit) override;

private:
    Server& server;
};
