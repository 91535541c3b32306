#pragma once
// What the miners of the server's match reach at the round end: that match, the asteroid update to the
// clients through the server's front end, and the farmed-resource statistics. Owned by the server, which
// installs it with its services; it uninstalls itself when it goes.
#include "ships/MiningServices.h"

class ServerBase;

class ServerMiningServices : public MiningServices {
public:
    explicit ServerMiningServices(ServerBase& server) : server(server) {}
    ~ServerMiningServices() override;
    ServerMiningServices(const ServerMiningServices&) = delete;
    ServerMiningServices& operator=(const ServerMiningServices&) = delete;

    GameData* getServerGameData() override;
    void sendAsteroidUpdate(Asteroid& asteroid) override;
    // Counts mined choxid and boronium for the faction in the server match's statistics.
    void recordFarmed(int32_t factionId, ResourceType type, int32_t amount) override;

private:
    ServerBase& server;
};
