#pragma once
// One participant of a match: its identity (client id, faction, name, phase, host, ready and accepted flags),
// an event source and a listener for every kind of game event, and the operations that attach it to a server
// interface pairwise and detach it again. The local client, the computer opponents and the server's proxies of
// remote players derive from it; whoever created a participant deletes it.
#include <string>

#include "core/BattleListener.h"
#include "core/ChatListener.h"
#include "core/DiplomacyListener.h"
#include "core/PhaseListener.h"
#include "gamedata/ForwardingReceiver.h"
#include "gamedata/PlanetSliderListener.h"
#include "gamedata/SubscriptionListener.h"
#include "gamedata/TechnologyListener.h"
#include "network/ClientNotificationListener.h"
#include "network/LobbyListener.h"
#include "network/NetworkCommandListener.h"
#include "network/PlayerEventSources.h"

class Faction;
class ServerBase;
class SessionObserver;

class SessionPlayer : public PlayerEventSources,
                      public ClientNotificationListener,
                      public ForwardingReceiver,    // game flow
                      public SubscriptionListener,  // leave game
                      public LobbyListener,
                      public TechnologyListener,
                      public PlanetSliderListener,
                      public BattleListener,
                      public NetworkCommandListener,
                      public PhaseListener,
                      public DiplomacyListener,
                      public ChatListener {
public:
    SessionPlayer(const std::wstring& name, int isAI);
    // Detaches from the server (game channels, then lobby channels); deletes the server when it owns it.
    ~SessionPlayer() override;

    virtual void update(float dt);
    virtual void onFactionLost(int factionId);
    virtual void onFactionWon(int factionId);

    // The four lobby connections with mServer: lobby and game-flow sources to the server, the server's phase
    // and lobby sources to this player. Nothing without a server.
    void connectLobbyChannels();
    // The game connections with mServer: construction, battle (the server's listener under key -1, this
    // player's under mClientId), technology, planet slider, chat, diplomacy, leave game and the per-client
    // notifications (both under mClientId). Nothing without a server.
    void connectGameChannels();
    // Remove exactly the connections the connect operations made.
    void disconnectLobbyChannels();
    void disconnectGameChannels();

    // The faction registered for mClientId in the server's game data; null when either is missing.
    Faction* getFaction() const;

    // Observers are not owned; one is held once.
    void addObserver(SessionObserver* observer);
    void removeObserver(SessionObserver* observer);

    int mClientId = 0;
    int mFactionId = -1;
    int mPhase = 0;
    ServerBase* mServer = nullptr;
    bool mOwnsServer = false;
    std::wstring mName;
    int mIsAI;
    bool mIsHost = false;
    int mAgentId = 0;
    bool mAccepted = true;
    bool mReady = false;
};
