#include "client/RemoteServer.h"

#include "client/ClientHost.h"
#include "gamedata/GameCreationParameters.h"
#include "gamedata/GameData.h"
#include "network/SessionPlayer.h"
#include "ships/BattleRecord.h"
#include "transport/TransportPeer.h"

RemoteServer::RemoteServer(Client* localClient)
    : ownParameters(std::make_unique<GameCreationParameters>()), localClient(localClient)
{
    mGameCreationParameters = ownParameters.get();
}

RemoteServer::~RemoteServer()
{
    for (auto& entry : mBattles)
        delete entry.second;
    mBattles.clear();
    if (ownsGameData)
        delete mGameData;
    mGameData = nullptr;
    if (peer)
        peer->shutdown(500);
}

bool RemoteServer::connect(const std::string&, uint16_t, const std::string&) { return false; }
void RemoteServer::gameFlowClientReady(GameMessage&) {}
bool RemoteServer::requestSaveGame(const std::string&) { return false; }
bool RemoteServer::uploadSaveGame(const std::string&) { return false; }
void RemoteServer::sendSelfDestruct(int32_t) {}
void RemoteServer::sendAddShipLayout(SpaceshipLayout*, const std::string&, int32_t, const std::string&) {}
void RemoteServer::sendRemoveShipLayout(int32_t, int32_t) {}
void RemoteServer::removeClient(int clientId) { PlayerRegistry::removeClient(clientId); }
int RemoteServer::addClient(SessionPlayer*) { return -1; }
int RemoteServer::getRoundTimeLeft() { return 0; }
void RemoteServer::advanceFactionCounters() {}
void RemoteServer::onShipLayoutAdded(SpaceshipLayout* layout, const std::string& category, int32_t factionId,
                                     const std::string& replacedId)
{
    sendAddShipLayout(layout, category, factionId, replacedId);
}
void RemoteServer::onShipLayoutRemoved(int32_t layoutId, int32_t factionId) { sendRemoveShipLayout(layoutId, factionId); }
void RemoteServer::onNotification3(GameMessage&) {}
void RemoteServer::onReady(GameMessage& message) { gameFlowClientReady(message); }
void RemoteServer::onLobbyEvent(GameMessage&) {}
void RemoteServer::technologyHook(TechnologyMessage&) {}
void RemoteServer::onSliderChange(PlanetSliderChangeMessage&) {}
bool RemoteServer::BattleListenerReadyToRumble(ValueMessage&) { return false; }
bool RemoteServer::BattleListenerSetParticipantFlag(ValueMessage&) { return false; }
bool RemoteServer::BattleListenerPauseBattle(ValueMessage&) { return false; }
bool RemoteServer::BattleListenerResumeBattle(ValueMessage&) { return false; }
bool RemoteServer::networkCommandHook(NetworkCommand&) { return false; }
void RemoteServer::onUnitCommand(GameMessage&) {}
bool RemoteServer::diplomacyHook(DiplomacyMessage&) { return false; }
bool RemoteServer::ChatListenerRoute(TextMessage&) { return false; }

bool RemoteServer::sendToServer(const BitStream& stream)
{
    if (sendObserver) {
        sendObserver(stream);
        return true;
    }
    if (!peer || !connected)
        return false;
    return peer->send(stream, serverConnection);
}

Scene* RemoteServer::getCurrentScene() const
{
    ClientHost* host = ClientHost::get();
    return host ? host->getCurrentScene() : nullptr;
}

void RemoteServer::reportConnectionState(int, float) {}

void RemoteServer::setGameData(GameData* data, bool owned)
{
    if (mGameData != data && ownsGameData)
        delete mGameData;
    mGameData = data;
    ownsGameData = owned;
}
