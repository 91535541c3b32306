/*
 * Keeps a hashed map for finding a participant by client id and an ordered one for faction queries
 * and listings. Both hold the same ids, so an id met while walking clientFactions resolves through
 * findClient. The pointers are borrowed: a participant has to be removed before it is deleted, or
 * later lookups return a dangling pointer.
 */
#include "network/PlayerRegistry.h"

#include "network/SessionPlayer.h"

PlayerRegistry::PlayerRegistry() : clients(8) { clients.max_load_factor(1.0f); }

PlayerRegistry::~PlayerRegistry() = default;

void PlayerRegistry::removeClient(int clientId)
{
    if (clients.erase(clientId) != 0)
        clientFactions.erase(clientId);
}

void PlayerRegistry::registerPlayer(SessionPlayer* player, int factionId)
{
    if (!player)
        return;
    // Registering an id again replaces its participant and faction, so a client never has two
    // entries.
    clients[player->mClientId] = player;
    clientFactions[player->mClientId] = factionId;
}

SessionPlayer* PlayerRegistry::findClient(int clientId) const
{
    auto it = clients.find(clientId);
    return it == clients.end() ? nullptr : it->second;
}

int PlayerRegistry::getFactionOfClient(int clientId) const
{
    auto it = clientFactions.find(clientId);
    return it == clientFactions.end() ? -1 : it->second;
}

int PlayerRegistry::getClientOfFaction(int factionId) const
{
    // The map is ordered, so with clients 3 and 7 in faction 2 the answer for faction 2 is 3.
    for (const auto& entry : clientFactions)
        if (entry.second == factionId)
            return entry.first;
    return -1;
}

void PlayerRegistry::getClientsOfFaction(int factionId, std::vector<int>& out) const
{
    for (const auto& entry : clientFactions)
        if (entry.second == factionId)
            out.push_back(entry.first);
}

void PlayerRegistry::getPlayersOfFaction(int factionId, std::vector<SessionPlayer*>& out) const
{
    out.clear();
    for (const auto& entry : clientFactions)
        if (entry.second == factionId)
            out.push_back(findClient(entry.first));
}

int PlayerRegistry::countPlayersOfFaction(int factionId) const
{
    int count = 0;
    for (const auto& entry : clientFactions)
        if (entry.second == factionId)
            ++count;
    return count;
}

std::vector<SessionPlayer*> PlayerRegistry::getPlayers() const
{
    std::vector<SessionPlayer*> players;
    for (const auto& entry : clientFactions)
        players.push_back(findClient(entry.first));
    return players;
}

std::vector<int> PlayerRegistry::getClientIds() const
{
    std::vector<int> ids;
    for (const auto& entry : clientFactions)
        ids.push_back(entry.first);
    return ids;
}
