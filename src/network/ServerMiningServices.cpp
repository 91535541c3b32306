/*
 * Connects mining to one server: asteroid changes go to its network front end, mined amounts to
 * its match's statistics.
 */
#include "network/ServerMiningServices.h"

#include "gamedata/Asteroid.h"
#include "gamedata/GameData.h"
#include "network/ServerBase.h"
#include "network/ServerNetwork.h"
#include "statistics/StatisticsTracker.h"

ServerMiningServices::~ServerMiningServices()
{
    // The check keeps services installed later by another server in place.
    if (MiningServices::get() == this)
        MiningServices::install(nullptr);
}

GameData* ServerMiningServices::getServerGameData() { return server.getGameData(); }

void ServerMiningServices::sendAsteroidUpdate(Asteroid& asteroid)
{
    // Without a front end there are no clients to tell, and mining goes on.
    if (ServerNetwork* network = server.getNetwork())
        network->sendAsteroidUpdate(asteroid);
}

// Resource 2 is choxid, 1 boronium; the miners farm nothing else that is counted.
void ServerMiningServices::recordFarmed(int32_t factionId, ResourceType type, int32_t amount)
{
    // With no match or no statistics the amount is simply not counted.
    GameData* match = server.getGameData();
    StatisticsTracker* tracker = match ? match->getStatistics() : nullptr;
    if (!tracker)
        return;
    if (type == 2)
        tracker->updateStatFarmedChoxid(factionId, amount);
    else if (type == 1)
        tracker->updateStatFarmedBoronium(factionId, amount);
}
