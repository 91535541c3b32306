#pragma once
// What the missions reach of this server: its unit-visibility and deep-space progress events and its
// construction handling. Owned by the server,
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

private:
    Server& server;
};
