/*
 * Remembers save requests in call order, repeats included, and answers which battle runs in a star
 * system from a map filled through setBattle.
 */
#include "network/RemoteServer.h"

#include "core/Logging.h"
#include "network/GameMessageIds.h"

void RemoteServer::requestSaveGame(const std::string& name)
{
    saveRequests.push_back(name);
    logNetwork("RemoteServer: savegame request " + std::to_string(ID_SAVEGAME_REQUEST_MSG) + " for " + name);
}

int RemoteServer::getBattleId(int starsystem) const
{
    auto found = battles.find(starsystem);
    return found == battles.end() ? -1 : found->second;
}
