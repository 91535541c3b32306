/*
 * Wires a participant to its server and takes the wiring down again. Most channels run both ways:
 * the server listens to the participant's source, and the participant to the server's. Lobby and
 * game channels are connected separately, and each connection has its counterpart in the matching
 * disconnect method, so the two must be changed together. All of them go through mServer, which
 * therefore has to stay valid until the destructor has disconnected.
 */
#include "network/SessionPlayer.h"

#include <algorithm>

#include "gamedata/GameData.h"
#include "network/ServerBase.h"

SessionPlayer::SessionPlayer(const std::wstring& name, int isAI) : mName(name), mIsAI(isAI) {}

SessionPlayer::~SessionPlayer()
{
    // Disconnecting reaches into the server's sources, so it has to come before the server may be
    // deleted below.
    disconnectGameChannels();
    disconnectLobbyChannels();
    // A participant that does not own its server leaves it alive.
    if (mOwnsServer) {
        delete mServer;
        mServer = nullptr;
    }
}

void SessionPlayer::update(float) {}

void SessionPlayer::onFactionLost(int) {}

void SessionPlayer::onFactionWon(int) {}

void SessionPlayer::connectLobbyChannels()
{
    ServerBase* server = mServer;
    if (!server)
        return;
    // The casts choose which of the receiver interfaces is registered, and the removal has to name
    // the same one.
    lobbySource.addReceiver(static_cast<LobbyListener*>(server), false);
    gameFlowSource.addReceiver(static_cast<ForwardingReceiver*>(server), false);
    server->phaseSource.addReceiver(static_cast<PhaseListener*>(this), false);
    server->lobbySource.addReceiver(static_cast<LobbyListener*>(this), false);
}

void SessionPlayer::connectGameChannels()
{
    ServerBase* server = mServer;
    if (!server)
        return;
    constructionSource.addReceiver(static_cast<NetworkCommandListener*>(server), false);
    server->constructionSource.addReceiver(static_cast<NetworkCommandListener*>(this), false);
    battleSource.addReceiver(static_cast<BattleListener*>(server), -1);
    // The client id is read at this moment, so mClientId must be set before the game channels are
    // connected.
    server->battleSource.addReceiver(static_cast<BattleListener*>(this), mClientId);
    technologySource.addReceiver(static_cast<TechnologyListener*>(server), false);
    server->technologySource.addReceiver(static_cast<TechnologyListener*>(this), false);
    planetSliderSource.addReceiver(static_cast<PlanetSliderListener*>(server), false);
    server->planetSliderSource.addReceiver(static_cast<PlanetSliderListener*>(this), false);
    chatSource.addReceiver(static_cast<ChatListener*>(server), false);
    server->chatSource.addReceiver(static_cast<ChatListener*>(this), false);
    server->diplomacySource.addReceiver(static_cast<DiplomacyListener*>(this), false);
    diplomacySource.addReceiver(static_cast<DiplomacyListener*>(server), false);
    // This source and the next file their listeners under the client id.
    server->leaveGameSource.add(static_cast<SubscriptionListener*>(this), mClientId);
    server->clientNotificationSource.add(static_cast<ClientNotificationListener*>(this), mClientId);
}

void SessionPlayer::disconnectLobbyChannels()
{
    ServerBase* server = mServer;
    if (!server)
        return;
    lobbySource.removeReceiver(static_cast<LobbyListener*>(server));
    gameFlowSource.removeReceiver(static_cast<ForwardingReceiver*>(server));
    server->phaseSource.removeReceiver(static_cast<PhaseListener*>(this));
    server->lobbySource.removeReceiver(static_cast<LobbyListener*>(this));
}

void SessionPlayer::disconnectGameChannels()
{
    ServerBase* server = mServer;
    if (!server)
        return;
    constructionSource.removeReceiver(static_cast<NetworkCommandListener*>(server));
    server->constructionSource.removeReceiver(static_cast<NetworkCommandListener*>(this));
    battleSource.removeReceiver(static_cast<BattleListener*>(server));
    server->battleSource.removeReceiver(static_cast<BattleListener*>(this));
    technologySource.removeReceiver(static_cast<TechnologyListener*>(server));
    server->technologySource.removeReceiver(static_cast<TechnologyListener*>(this));
    planetSliderSource.removeReceiver(static_cast<PlanetSliderListener*>(server));
    server->planetSliderSource.removeReceiver(static_cast<PlanetSliderListener*>(this));
    chatSource.removeReceiver(static_cast<ChatListener*>(server));
    server->chatSource.removeReceiver(static_cast<ChatListener*>(this));
    server->diplomacySource.removeReceiver(static_cast<DiplomacyListener*>(this));
    diplomacySource.removeReceiver(static_cast<DiplomacyListener*>(server));
    // Takes no client id, so the removal does not depend on mClientId still being the one used
    // when connecting.
    server->leaveGameSource.removeEverywhere(static_cast<SubscriptionListener*>(this));
    server->clientNotificationSource.removeEverywhere(static_cast<ClientNotificationListener*>(this));
}

// Looked up on each call, so a change of faction shows at once. The result is null without a
// server, without a match or while the client has no faction (-1).
Faction* SessionPlayer::getFaction() const
{
    if (!mServer || !mServer->getGameData())
        return nullptr;
    const int factionId = mServer->getFactionOfClient(mClientId);
    if (factionId == -1)
        return nullptr;
    return mServer->getGameData()->getFaction(factionId);
}

// Null and repeated entries are ignored, so an observer is listed once and a single removal is
// enough.
void SessionPlayer::addObserver(SessionObserver* observer)
{
    if (observer && std::find(observers.begin(), observers.end(), observer) == observers.end())
        observers.push_back(observer);
}

// Erases the pointer and does not delete the observer; one that is not listed is ignored.
void SessionPlayer::removeObserver(SessionObserver* observer)
{
    auto it = std::find(observers.begin(), observers.end(), observer);
    if (it != observers.end())
        observers.erase(it);
}
