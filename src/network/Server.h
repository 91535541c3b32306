#pragma once
// The authoritative game server of a match hosted in this process: its phase machine, round timer, computer
// opponents and victory monitor, driven by update once per frame. Owned by the application; it owns its match
// state, network front end, battle records, computer opponents and victory monitor.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gamedata/GameDataObserver.h"
#include "network/RoundTimer.h"
#include "network/ServerBase.h"

class DiplomacyManager;
class EconomyManager;
class FactionDefinition;
class LanBroadcast;
class PlanetConstructionManager;
class PlayerProfile;
class ServerClock;
class SpaceUnit;
class Starsystem;
class TEchnologyManager;
class VictoryMonitor;

class Server : public ServerBase, public GameDataObserver {
public:
    // Frame time collected before the phase machine, the computer opponents and the battles run once.
    static constexpr float TICK_SECONDS = 0.1f;

    // A new match that starts in the lobby; without arguments a single-player one that announces nothing.
    explicit Server(bool multiplayer = false, bool isLanGame = true);
    // A match that exists already (a savegame or a campaign scenario); takes the match.
    Server(GameData* match, bool isLanGame);
    ~Server() override;
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Receive, announce and the victory tick every frame; the rest once per collected tick.
    void update(float dt) override;
    int getRoundTimeLeft() override;
    void spaceUnitAdded(SpaceUnit* unit) override;
    void spaceUnitRemoved(int32_t unitId, bool destroyed) override;
    void notifyFactionLost(int32_t factionId) override;
    void notifyFactionWon(int32_t factionId) override;
    // Kept for the slot order of the server interface; does nothing.
    virtual void placeholder(int value);
    virtual void changeClientFaction(int clientId, int factionId);

    // Creates the network front end, starts the announcer of a multiplayer match and starts the front end:
    // 0, 5 when the port is in use, or another failure code. Null or empty: no password.
    int start(const std::string* password);
    // The local player's profile, which gives the port of a multiplayer game; not owned.
    void setPlayerProfile(const PlayerProfile* profile) { mProfile = profile; }
    // The secret that makes a joining participant the host; the application hands it to its own client.
    int64_t getHostToken() const { return mHostToken; }

    // Participants: ids count up from 0 and are never reused; -1 refuses the participant.
    int addClient(SessionPlayer* player) override;
    void removeClient(int clientId) override;
    // As removeClient, but no computer opponent takes the faction over (the server is going).
    void removeDroppedClient(int clientId);
    void onLeaveGame(GameMessage& message);
    void onNotification3(GameMessage& message) override;
    int addAIClient(int factionId);
    // Lobby only: replaces the match by the savegame's and sends every player back to choosing a slot.
    bool loadSaveGame(const std::string& fileName);
    // The slot of a faction: the match's faction when a match exists, else the lobby's definition.
    FactionDefinition* findSlot(int factionId) const;
    // A self-destruction request of a player; acted on by the command handlers.
    virtual void handleSelfDestruct(int32_t unitId, int clientId);

    void startAnnouncer();
    LanBroadcast* getAnnouncer() const { return mAnnouncer; }
    DiplomacyManager* getDiplomacyManager() const { return mDiplomacyManager; }
    const std::vector<SessionPlayer*>& getAIClients() const { return mAIClients; }

    void setPhase(int phase, bool notify);
    bool allPlayersReady() const;
    void onClientReady(GameMessage& message);
    void restartRoundTimer();
    void clearBattles();

    int getPhase() const { return mPhase; }
    VictoryMonitor* getVictoryMonitor() const { return mVictoryMonitor; }
    // The old front end is deleted; null removes it.
    void setNetwork(ServerNetwork* network);
    // Tests put their own clock here; the server owns it. Null restores the real clocks.
    void setClock(ServerClock* clock);
    ServerClock* getClock() const { return mClock.get(); }

protected:
    // The work of the phases, filled by the set-up, movement and battle code without touching update.
    virtual void startGame();
    virtual void initServices();
    virtual void sendInitialGameData();
    virtual void finishInit();
    virtual void startStatistics();
    virtual void endRound();
    virtual void updateBeforeBattle();
    virtual void startBattlePhase();
    virtual void runBattles(float tickSeconds);
    virtual void updateLanSessionInfo();
    // The visibility of every unit of the match, sent to each faction; comes with the visibility rules.
    virtual void sendUnitVisibility(bool notify);

    // ---- battles (ServerBattles.cpp) ----
    // ---- end battles ----

    // ---- battle detection (ServerBattleDetection.cpp) ----
    // Resolves the movement inside every star system and records the battles of this cycle.
    virtual void detectBattles();
    // Puts a unit whose first command is a jump onto the lane of the target stargate.
    virtual void enterStarlane(Starsystem& starsystem, SpaceUnit& unit);
    // ---- end battle detection ----

    // ---- round end (ServerRound.cpp) ----
    // 198, 199, 200 to the human participants; after a round and after a battle.
    virtual void sendStatistics();
    // ---- end round end ----

    // ---- command handlers (ServerCommands.cpp) ----
    // ---- end command handlers ----

    // The ready operation of the game-flow listener.
    void onReady(GameMessage& message) override;

    // What the server's own match state tells it.
    void onUnitVisibility(const std::map<int32_t, SpaceUnit*>& unitsInStarsystem) override;
    void onSpaceUnitAdded(SpaceUnit* unit) override;
    void onSpaceUnitRemoved(int32_t id, bool destroyed) override;

    int mPhase = 0;
    RoundTimer mRoundTimer;
    float mTickAccumulator = 0.0f;
    // Created by the server, in creation order; owned.
    std::vector<SessionPlayer*> mAIClients;
    VictoryMonitor* mVictoryMonitor = nullptr;

    int mNextClientId = -1;
    int mKeptClientId = 0;
    int64_t mLastAnnounce = 0;
    bool mIsLanGame;
    // The match's services, set at init_server; single instances, destroyed with the server.
    PlanetConstructionManager* mConstructionManager = nullptr;
    TEchnologyManager* mResearchService = nullptr;
    EconomyManager* mEconomyService = nullptr;
    DiplomacyManager* mDiplomacyManager = nullptr;
    LanBroadcast* mAnnouncer = nullptr;
    const PlayerProfile* mProfile = nullptr;
    int64_t mHostToken = 0;

private:
    void createComputerOpponentSystem();
    void attachMatch(GameData* match);
    void adoptMatchParameters();
    void runTick(float tickSeconds);
    void checkRoundTimer();
    void advancePhase();
    void enterInitialPhase();
    void startVictoryMonitor();
    double roundSecondsElapsed() const;
    int roundLength() const;
    void clearReadyMarks();
    bool missionRunning() const;
    void releaseStatistics();
    void deleteComputerOpponents();
    void removeParticipant(int clientId, bool allowTakeover);
    int chooseSlot(const SessionPlayer& player) const;
    int lowestHumanFaction() const;
    int findOpenSlot() const;
    bool hostRegistered() const;
    int countOpenSlots() const;
    void destroyServices();

    std::unique_ptr<ServerClock> mClock;
};
