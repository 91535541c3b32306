#pragma once
// The local player's client: its copy of the match and its faction, the proxy of the server, and the
// senders and receivers the application wires to the screens and view controllers. Owned by the
// application. The network side is a stand-in: `connect` only decides whether a connection can be
// started (an IPv4 address or "localhost" and a port), so tests can make it succeed and fail.
#include <cstdint>
#include <string>
#include <vector>

#include "core/BattleListener.h"
#include "core/ChatListener.h"
#include "core/DiplomacyListener.h"
#include "core/EventSource.h"
#include "core/KeyedMessageDispatcher.h"
#include "gamedata/NetworkCommandListener.h"
#include "gamedata/PlanetSliderListener.h"
#include "gamedata/SubscriptionListener.h"
#include "gamedata/TechnologyListener.h"
#include "network/ClientGameFlow.h"
#include "network/RemoteServer.h"

class GameData;
class PlayerProfile;
class VardaneApp;

class Client {
public:
    Client() = default;
    // The player profile's data (name, race) the client announces; not owned.
    explicit Client(const PlayerProfile* profile) : profile(profile) {}
    virtual ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // Starts the connection to host:port; false when it cannot be started. The password is never logged.
    virtual bool connect(const std::string& host, uint16_t port, const std::string& password);
    bool isConnecting() const { return connecting; }
    virtual void update(float dt);

    GameData* getGameData() const { return gameData; }
    int getFactionId() const { return factionId; }
    int getClientId() const { return clientId; }
    const PlayerProfile* getProfile() const { return profile; }
    // The proxy works on the client's copy of the match.
    RemoteServer* getRemoteServer()
    {
        remoteServer.setGameData(gameData);
        return &remoteServer;
    }

    // What the application wires to the screens and the view controllers.
    EventSource& getSceneRequestSender() { return sceneRequestSender; }
    std::vector<VardaneApp*>& getOwners() { return owners; }
    KeyedMessageDispatcher& getBattleSender() { return battleSender; }
    EventSource& getLobbyEventSender() { return lobbyEventSender; }
    ClientGameFlow& getGameFlowReceiver() { return gameFlow; }
    ChatListener& getChatReceiver() { return chat; }
    SubscriptionListener& getIngameMenuReceiver() { return ingameMenu; }
    TechnologyListener& getTechnologyReceiver() { return technology; }
    PlanetSliderListener& getPlanetSliderReceiver() { return planetSliders; }
    BattleListener& getBattleReceiver() { return battle; }
    NetworkCommandListener& getConstructionReceiver() { return construction; }
    DiplomacyListener& getDiplomacyReceiver() { return diplomacy; }

protected:
    GameData* gameData = nullptr;
    int factionId = -1;
    int clientId = -1;

private:
    const PlayerProfile* profile = nullptr;
    bool connecting = false;
    RemoteServer remoteServer;
    EventSource sceneRequestSender;
    std::vector<VardaneApp*> owners;
    KeyedMessageDispatcher battleSender;
    EventSource lobbyEventSender;
    ClientGameFlow gameFlow;
    ChatListener chat;
    SubscriptionListener ingameMenu;
    TechnologyListener technology;
    PlanetSliderListener planetSliders;
    BattleListener battle;
    NetworkCommandListener construction;
    DiplomacyListener diplomacy;
};
