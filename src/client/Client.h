#pragma once
// The local player's participant of a match. It owns its proxy of the server (RemoteServer), through which
// every message leaves and arrives; its copy of the match is that proxy's game data. Its phase handlers
// switch screens and views and answer ready; its event handlers forward what local screens raise and apply
// what the server confirms. At most one exists (getSingleton). Created, wired to the screens and deleted by
// the application.
//
// Files: Client.cpp (construction, connection, wiring accessors), ClientPhases.cpp (phase handlers, ready,
// battle requests), ClientEvents.cpp (event handlers, connection states, leave game, match end, own orders).
#include <cstdint>
#include <string>
#include <vector>

#include "core/MessageDispatcher.h"
#include "network/GameEventSource.h"
#include "client/RemoteServer.h"
#include "network/SessionPlayer.h"

class GameData;
class MoveUnitsMessage;

class Client : public SessionPlayer {
public:
    // The seven construction steps: participant part, own members and emitter number, the singleton, the
    // audio receivers (only those published), the RemoteServer (owned), the connection-state registration,
    // the lobby channels.
    explicit Client(const std::wstring& name);
    // Hides "Battle", "StrategyStarsystem" and "MessageTicker", clears the singleton, unregisters the audio
    // receivers and the connection-state listener, then the participant part deletes the proxy.
    ~Client() override;
    static Client* getSingleton();

    // Asks the proxy to connect; logs "Client: connection started" or "!! Client: can't connect".
    virtual bool connect(const std::string& host, uint16_t port, const std::string& password);
    // The packet handler of the proxy, once per frame.
    void update(float dt) override;

    RemoteServer* getRemoteServer() const { return static_cast<RemoteServer*>(mServer); }
    // The client's copy of the match (the proxy's), null until 138.
    GameData* getGameData() const;
    int getFactionId() const { return mFactionId; }
    int getClientId() const { return mClientId; }

    // What the application wires to the screens and the view controllers.
    GameEventSource& getSceneRequestSender() { return sceneSource; }
    KeyedMessageDispatcher& getBattleSender() { return battleSource; }
    GameEventSource& getLobbyEventSender() { return lobbySource; }
    EventSource& getChatSender() { return chatSource; }
    MessageReceiver& getGameFlowReceiver() { return *static_cast<ForwardingReceiver*>(this); }
    MessageReceiver& getChatReceiver() { return *static_cast<ChatListener*>(this); }
    SubscriptionListener& getIngameMenuReceiver() { return *this; }
    MessageReceiver& getTechnologyReceiver() { return *static_cast<TechnologyListener*>(this); }
    MessageReceiver& getPlanetSliderReceiver() { return *static_cast<PlanetSliderListener*>(this); }
    MessageReceiver& getBattleReceiver() { return *static_cast<BattleListener*>(this); }
    MessageReceiver& getConstructionReceiver() { return *static_cast<NetworkCommandListener*>(this); }
    MessageReceiver& getDiplomacyReceiver() { return *static_cast<DiplomacyListener*>(this); }

    // ---- phases (ClientPhases.cpp) ----
    bool phasePregameLobby(PhaseMessage& message) override;
    bool phasePregameTechchooser(PhaseMessage& message) override;
    bool phasePregameResumeGame(PhaseMessage& message) override;
    bool phaseInitServer(PhaseMessage& message) override;
    bool phaseInitGamedata(PhaseMessage& message) override;
    bool phaseInitFinish(PhaseMessage& message) override;
    bool phaseStrategyPreUpdate(PhaseMessage& message) override;
    bool phaseStrategyPreRefresh(PhaseMessage& message) override;
    bool phaseStrategyMain(PhaseMessage& message) override;
    bool phaseStrategyPost(PhaseMessage& message) override;
    bool phaseBattlePre(PhaseMessage& message) override;
    bool phaseBattleMain(PhaseMessage& message) override;
    bool phaseBattlePost(PhaseMessage& message) override;
    bool phaseUpdate(PhaseMessage& message) override;
    bool phaseEnd(PhaseMessage& message) override;
    // The ready message: a PlayerReadyMessage with mClientId on the game-flow source, channel 0.
    void sendReady();
    // A screen's game-flow message on channel 0 that the connection-state handler did not consume.
    void onReady(GameMessage& message) override;
    // Battle requests of the star-system view; -1 means mCurrentBattle.
    void pauseBattle(int32_t battleId);
    void resumeBattle(int32_t battleId);
    // The strategy screens hidden in battle_main and when the local faction loses.
    static void hideStrategyScreens();
    // ---- end phases ----

    // ---- events (ClientEvents.cpp) ----
    void onFactionLost(int factionId) override;
    void onFactionWon(int factionId) override;
    // Once per unit of a 141 batch that the local faction owns.
    virtual void onOwnUnitsCommanded(MoveUnitsMessage& order);
    // Connection states from the proxy; false only for channel 0.
    bool consumeMessage(GameMessage& message) override;
    void onNotification3(GameMessage& message) override;  // leave game
    void onGameCreationParametersChanged(GameMessage& message) override;
    void onFactionDefinitionChanged(GameMessage& message) override;
    void onClientInfoChanged(GameMessage& message) override;
    void technologyHook(TechnologyMessage& message) override;
    void onSliderChange(PlanetSliderChangeMessage& message) override;
    bool BattleListenerNewBattle(ValueMessage& message) override;
    bool BattleListenerNoMoreBattles(ValueMessage& message) override;
    bool BattleListenerReadyToRumble(ValueMessage& message) override;
    bool BattleListenerSetParticipantFlag(ValueMessage& message) override;
    bool BattleListenerInitBattle(ValueMessage& message) override;
    bool BattleListenerStartBattle(ValueMessage& message) override;
    bool BattleListenerEndBattle(ValueMessage& message) override;
    bool BattleListenerPauseBattle(ValueMessage& message) override;
    bool BattleListenerResumeBattle(ValueMessage& message) override;
    bool BattleListenerFactionRetreated(ValueMessage& message) override;
    bool networkCommandHook(NetworkCommand& command) override;
    bool diplomacyHook(DiplomacyMessage& message) override;
    bool ChatListenerRoute(TextMessage& message) override;
    // ---- end events ----

    // Scene-change requests to the application.
    GameEventSource sceneSource;
    MessageDispatcher speechSource;
    MessageDispatcher musicSource;
    MessageDispatcher soundSource;
    int emitterNumber = 0;
    MessageDispatcher audioSystemSource;
    // Battles announced and not yet ended, in announcement order.
    std::vector<int32_t> mPendingBattles;
    // The battle whose initialisation arrived last.
    int32_t mCurrentBattle = -1;
    // The game data arrived before the client reached init_gamedata.
    bool mGameDataReceived = false;
    bool mConnectionNoticeShown = false;

private:
    // The audio receivers registered at construction (null when not published then).
    MessageReceiver* musicReceiver = nullptr;
    MessageReceiver* soundReceiver = nullptr;
    MessageReceiver* speechReceiver = nullptr;
    MessageReceiver* audioSystemReceiver = nullptr;
};
