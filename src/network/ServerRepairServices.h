#pragma once
// What the repair modules of the server's match reach at the round end: that match and the hit-point and
// docking updates to the clients through the server's front end. Owned by the server, which installs it with
// its services; it uninstalls itself when it goes.
#include "ships/RepairServices.h"

class ServerBase;

class ServerRepairServices : public RepairServices {
public:
    explicit ServerRepairServices(ServerBase& server) : server(server) {}
    ~ServerRepairServices() override;
    ServerRepairServices(const ServerRepairServices&) = delete;
    ServerRepairServices& operator=(const ServerRepairServices&) = delete;

    GameData* getServerGameData() override;
    void sendHitpointUpdate(const SpaceUnit& unit) override;
    void sendDockingUpdate(const SpaceUnit& unit, const Ogre::Vector3& position,
                           const Ogre::Quaternion& orientation) override;

private:
    ServerBase& server;
};
