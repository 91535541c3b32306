#pragma once
// What the missions reach of this server: the source of its unit-visibility events. Owned by the server,
// which installs it with its services; it uninstalls itself when it goes.
#include "missions/MissionServerServices.h"

class Server;

class ServerMissionServices : public MissionServerServices {
public:
    explicit ServerMissionServices(Server& server) : server(server) {}
    ServerMissionServices(const ServerMissionServices&) = delete;
    ServerMissionServices& operator=(const ServerMissionServices&) = delete;

    MessageDispatcher* getUnitVisibilitySource() override;

private:
    Server& server;
};
