#include "network/ServerMiningServices.h"

#include "gamedata/Asteroid.h"
#include "network/ServerBase.h"
#include "network/ServerNetwork.h"

ServerMiningServices::~ServerMiningServices()
{
    if (MiningServices::get() == this)
        MiningServices::install(nullptr);
}

GameData* ServerMiningServices::getServerGameData() { return server.getGameData(); }

void ServerMiningServices::sendAsteroidUpdate(Asteroid& asteroid)
{
    if (ServerNetwork* network = server.getNetwork())
        network->sendAsteroidUpdate(asteroid);
}

void ServerMiningServices::recordFarmed(int32_t, ResourceType, int32_t) {}
