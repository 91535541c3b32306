#pragma once
// What every participant sees of the server: the player registry, one event source and one listener per kind
// of game event, and the match (the lobby's creation parameters, the game data, the network front end and the
// running battles). The hosting process's Server and a joining process's proxy derive from it.
#include <cstdint>
#include <map>
#include <string>

#include "core/BattleListener.h"
#include "core/ChatListener.h"
#include "core/DiplomacyListener.h"
#include "gamedata/ForwardingReceiver.h"
#include "gamedata/PlanetSliderListener.h"
#include "gamedata/SubscriptionListener.h"
#include "gamedata/TechnologyListener.h"
#include "network/LobbyListener.h"
#include "network/NetworkCommandListener.h"
#include "network/PlayerRegistry.h"
#include "network/ServerEventSources.h"
#include "ships/UnitCommandListener.h"

class BattleRecord;
class GameCreationParameters;
class GameData;
class ServerNetwork;
class SessionPlayer;
class SpaceUnit;
class SpaceshipLayout;

class ServerBase : public PlayerRegistry,
                   public ServerEventSources,
                   public SubscriptionListener,  // leave game
                   public ForwardingReceiver,    // game flow
                   public LobbyListener,
                   public TechnologyListener,
                   public PlanetSliderListener,
                   public BattleListener,
                   public NetworkCommandListener,
                   public UnitCommandListener,
                   public DiplomacyListener,
                   public ChatListener {
public:
    using BattleMap = std::map<int, BattleRecord*>;

    ServerBase();
    ~ServerBase() override;

    virtual void spaceUnitAdded(SpaceUnit* unit);
    virtual void spaceUnitRemoved(int32_t unitId, bool destroyed);
    virtual void killUnit(int32_t unitId);
    // The new client id, or -1 (the base registers nobody).
    virtual int addClient(SessionPlayer* player);
    // Whole seconds left in the strategic round; 0 here.
    virtual int getRoundTimeLeft();
    virtual void advanceFactionCounters();
    virtual void onShipLayoutAdded(SpaceshipLayout* layout, const std::string& category, int32_t factionId,
                                   const std::string& replacedId);
    virtual void onShipLayoutRemoved(int32_t layoutId, int32_t factionId);
    virtual void update(float dt) = 0;
    virtual void notifyFactionLost(int32_t factionId);
    virtual void notifyFactionWon(int32_t factionId);

    // Those of the game data once a match exists, else the lobby's own.
    GameCreationParameters* getGameCreationParameters() const;
    GameData* getGameData() const { return mGameData; }
    ServerNetwork* getNetwork() const { return mNetwork; }
    const BattleMap& getBattles() const { return mBattles; }

protected:
    GameCreationParameters* mGameCreationParameters = nullptr;
    GameData* mGameData = nullptr;
    ServerNetwork* mNetwork = nullptr;
    // The records are deleted by the holder before this base goes.
    BattleMap mBattles;
};
