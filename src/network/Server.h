#pragma once
// The authoritative game server of a match hosted in this process: its phase machine, round timer, computer
// opponents and victory monitor, driven by update once per frame. Owned by the application; it owns its match
// state, network front end, battle records, computer opponents and victory monitor.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/EventSource.h"
#include "gamedata/GameDataObserver.h"
#include "network/NetworkSpaceshipSender.h"
#include "network/RefusalLog.h"
#include "network/RoundTimer.h"
#include "network/ServerBase.h"

class DeepSpaceConstructionTracker;
class DiplomacyManager;
class EconomyManager;
class FleetSpawnServices;
class MissionServerServices;
class ComponentPlacement;
class Faction;
class FactionDefinition;
class LanBroadcast;
class MiningServices;
class MoveUnitsMessage;
class MovableSpaceUnit;
class PlanetConstructionManager;
class PlayerProfile;
class ShipHull;
class RepairServices;
class ServerClock;
class SpaceUnit;
class Spaceship;
class SpaceshipLayout;
class Starlane;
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
    // Where the lines about refused player messages go (on the server clock).
    RefusalLog& getRefusalLog() const { return mRefusals; }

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
    // Which faction sees which of the units (id -> unit): 189 to every faction, 139 for units it newly sees.
    // notify is true for the units of one star system when a unit appears there: nothing is lost from sight.
    virtual void sendUnitVisibility(const std::map<int32_t, SpaceUnit*>& units, bool notify);

    // ---- battles (ServerBattles.cpp) ----
public:
    // The missions' source of sightings: each pass sends, on channel 1, one pair message (221) per sighting
    // of another faction's unit, naming the seen unit first and the seeing unit second; nothing while none
    // listens.
    EventSource& getUnitVisibilitySource() { return mUnitVisibilitySource; }
    // The mission instruction's pause (true) or resume of every paused or running battle; the clients of
    // each battle are told on channel 7 or 8.
    void pauseAllBattles(bool pause);
    // Client id -> ids of the battles that client announced itself ready for; emptied at each battle phase.
    const std::unordered_map<int, std::vector<int>>& getBattleMemberships() const { return mBattleMemberships; }

protected:
    // A new record of this cycle for the star system: the next battle id, the running mission's battle
    // settings and a battle log; entered into the battle map, which owns it. The battle detection calls it.
    BattleRecord* addBattle(int32_t starsystemId, const std::set<int32_t>& participants);
    // The three steps the battle run drives. A participant in this process may take the battle away (channel
    // 6) while it is told: after telling the clients, these never touch the record they were given.
    virtual void initBattle(BattleRecord& battle);
    virtual void startBattle(BattleRecord& battle);
    virtual void endBattle(BattleRecord& battle);
    // A unit hit to death leaves a battle in the step after; a battle that ends or goes before that step would
    // leave the hulk in the match, at a pose its clients were never sent. Takes them out as that step would.
    static void removeBattleHulks(BattleRecord& battle);

    // The battle events the participants send, by channel.
    bool BattleListenerReadyToRumble(ValueMessage& message) override;       // 2
    bool BattleListenerSetParticipantFlag(ValueMessage& message) override;  // 3
    bool BattleListenerEndBattle(ValueMessage& message) override;           // 6
    bool BattleListenerPauseBattle(ValueMessage& message) override;         // 7
    bool BattleListenerResumeBattle(ValueMessage& message) override;        // 8
    bool BattleListenerFactionRetreated(ValueMessage& message) override;    // 9
    void onReadyToRumble(ValueMessage& message);
    void onFactionReady(ValueMessage& message);
    void onBattleRemoved(ValueMessage& message);
    void onFactionRetreated(ValueMessage& message);

    // Null when no battle has the id.
    BattleRecord* findBattle(int battleId) const;

    std::unordered_map<int, std::vector<int>> mBattleMemberships = std::unordered_map<int, std::vector<int>>(8);

private:
    // False (with a log line) for a network request whose sender's faction does not take part in the battle.
    bool acceptsBattleRequest(const ValueMessage& message) const;
    void advanceBattle(int battleId);
    void stepBattlePhysics(int battleId, float tickSeconds);
    void sendToBattleClients(int battleId, int channel);
    void sendToBattlePlayers(int battleId, ValueMessage& message, int channel);
    void sendUnknownUnits(const BattleRecord& battle);
    void leaveOtherBattles(int clientId, int factionId, int battleId);
    void leaveBattle(int clientId, int battleId);

protected:
    // ---- end battles ----

    // ---- battle detection (ServerBattleDetection.cpp) ----
public:
    // Movement passes one star system may take in a cycle; a unit walks one unit of distance per pass. About
    // five times the widest generated system (gate to gate some 8,400 units), so no real order is cut short.
    static constexpr int32_t DETECTION_PASS_LIMIT = 40000;

protected:
    // Resolves the movement inside every star system and records the battles of this cycle.
    virtual void detectBattles();
    // Puts a unit whose first command is a jump onto the lane of the target stargate. A gate the system does
    // not have, or one whose lane leads nowhere, costs the unit its jump (logged); it stays where it is.
    virtual void enterStarlane(Starsystem& starsystem, SpaceUnit& unit);
    // What the last detectBattles did, summed over the star systems: movement passes and sight tests.
    int64_t detectionPasses = 0;
    int64_t detectionSightTests = 0;
    // Of those, the ones that had to measure the distance: the rest lay too far apart on the sight grid.
    int64_t detectionDistanceTests = 0;
    // ---- end battle detection ----

    // ---- round end (ServerRound.cpp) ----
    // 198, 199, 200 to the human participants; after a round and after a battle.
    virtual void sendStatistics();
public:
    // The deep-space structures under construction; made on first request, kept for the match.
    DeepSpaceConstructionTracker& getStructureTracker();

protected:
    // The autosave's name below the savegames folder for the mission manager's campaign and scenario
    // ("null": none); empty (logged) when a name could reach outside its folder.
    static std::string autosaveName(const std::string& campaign, const std::string& scenario);
    // Builders whose first order is to build become deep-space structures; the builder is used up.
    void convertBuilders(const std::vector<int32_t>& builderIds);
    void advancePlanets();
    void sendRoundEndState();
    void writeAutosave();
    void updateSettlements();
    // The travel of one convoy along its lane; arrived units are appended in arrival order.
    void moveConvoy(const std::vector<MovableSpaceUnit*>& convoy, const Starlane& lane, Starsystem& target,
                    std::vector<SpaceUnit*>& moved, std::vector<SpaceUnit*>& arrived);
    void arriveConvoy(const std::vector<MovableSpaceUnit*>& convoy, const Starlane& lane, Starsystem& target,
                      std::vector<SpaceUnit*>& arrived);
    // The next jump of a unit that arrived with one queued; true when its route changed.
    bool reorderJump(SpaceUnit& unit);
    std::shared_ptr<DeepSpaceConstructionTracker> mStructureTracker;
    // What miners reach of this server at the round end; installed with the services.
    std::shared_ptr<MiningServices> mMiningServices;
    // What repair modules reach of this server at the round end; installed with the services.
    std::shared_ptr<RepairServices> mRepairServices;
    // What the fleet spawner reaches of this server; installed with the services.
    std::shared_ptr<FleetSpawnServices> mFleetSpawnServices;
    // What the missions reach of this server; installed with the services.
    std::shared_ptr<MissionServerServices> mMissionServices;
    EventSource mUnitVisibilitySource;
    // ---- end round end ----

    // ---- command handlers (ServerCommands.cpp) ----
public:
    // A mission's construction order, handled in this process as the faction's own: the construction manager
    // checks it as that faction's like any player's order (planet, slot, costs). False without a manager.
    bool handleMissionConstruction(NetworkCommand& order, int32_t factionId);
    // The most units one order may list; more come only from a broken or hostile sender.
    static constexpr size_t MAX_ORDER_UNITS = 1024;
    // A player's order (141): only the sender's own living units whose queue takes the kind keep it. Unqueued
    // moves and jumps become the group placement's orders alone; unqueued builds and repairs follow them.
    virtual void handleMoveUnits(const MoveUnitsMessage& order, int clientId);
    // The same for an order the server itself gives the units of one faction (spawned fleets).
    void handleFactionMoveUnits(const MoveUnitsMessage& order, int32_t factionId);
    // Puts the order into the queues of the listed units that take it and sends it as 141.
    void forwardMoveUnits(const MoveUnitsMessage& order);
    // Origin 1 (a service's result) goes on to the players, origin 5 (a player's request) to the service;
    // every other origin is ignored.
    void handleNetworkCommand(NetworkCommand& command);
    void handleTechnologyEvent(TechnologyMessage& event);
    void handlePlanetSlider(PlanetSliderChangeMessage& event);
    void handleGuildMessage(DiplomacyMessage& message);
    // To the recipients of the chat channel, never back to the sender.
    void handleChatMessage(TextMessage& message);
    // The most layouts a faction holds: far above what designing by hand ever stores, low enough that a
    // flood of layouts cannot grow the match and every savegame after it without end.
    static constexpr size_t MAX_STORED_LAYOUTS = 500;
    // A layout whose hull or a component is unknown, not in play or not yet researched is refused; so is any
    // layout past MAX_STORED_LAYOUTS.
    void onShipLayoutAdded(SpaceshipLayout* layout, const std::string& category, int32_t factionId,
                           const std::string& replacedId) override;
    void onShipLayoutRemoved(int32_t layoutId, int32_t factionId) override;
    // Destroys the unit as a hit of "KILL_TORVEX" would and shows every system the hit (167).
    void killUnit(int32_t unitId) override;
    void sendLockStargateForFaction(int32_t stargateId, int32_t factionId, bool locked, bool second);
    // 172, 173, 191 and 192 to the factions knowing the unit.
    void sendHitpointUpdate(const SpaceUnit& unit);
    void sendDockingUpdate(const SpaceUnit& unit);
    void sendAsteroidUpdate(const SpaceUnit& asteroid);
    void sendShieldUpdate(const Spaceship& ship);

    // The listener hooks that lead to the handlers above; all let the broadcast go on.
    void onUnitCommand(GameMessage& message) override;
    bool networkCommandHook(NetworkCommand& command) override;
    void technologyHook(TechnologyMessage& message) override;
    void onSliderChange(PlanetSliderChangeMessage& message) override;
    bool diplomacyHook(DiplomacyMessage& message) override;
    bool ChatListenerRoute(TextMessage& message) override;

protected:
    // The placement of an unqueued order: groupShipsForMove splits the ships into groups, placeMoveGroup
    // plans one group's orders (kind 1 or 2), which reach forwardMoveUnits through this server.
    virtual void groupShipsForMove(const std::vector<Spaceship*>& ships, std::vector<std::vector<Spaceship*>>& groups);
    virtual void placeMoveGroup(const std::vector<Spaceship*>& group, int32_t kind, const MoveUnitsMessage& order,
                                SpaceUnit* target, int32_t senderId);

private:
    // Accepts the units of the faction; senderId is the requesting client (-1 for the server's own orders).
    void acceptMoveUnits(const MoveUnitsMessage& order, int32_t factionId, int32_t senderId);
    bool isOrderAcceptable(const MoveUnitsMessage& order, int32_t factionId, int32_t senderId) const;
    bool unitTakesOrder(const SpaceUnit* unit, int32_t factionId, int32_t kind) const;
    bool gateLockedFor(int32_t gateId, int32_t factionId) const;
    // The shared save check; a refusal is logged with its reason.
    bool isLayoutAllowed(const SpaceshipLayout& layout, const Faction& faction, const std::string& category) const;
    bool battleHoldsUnit(int32_t unitId) const;
    // A destroyed unit leaves the match as a battle hit takes it out (wrecks, 140): a running battle's next
    // step does it; a battle in any other state, or no battle, at once.
    void removeDestroyedUnit(SpaceUnit& unit);
    void collectChatRecipients(const TextMessage& message, std::vector<SessionPlayer*>& recipients) const;
    void addPlayersOfTeam(int32_t teamId, std::vector<SessionPlayer*>& recipients) const;

protected:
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
    // Set by a start that was refused; the phase machine then stays in the lobby.
    bool mStartRefused = false;

private:
    void createComputerOpponentSystem();
    void attachMatch(GameData* match);
    // A new match that could not be made: the parameters go back to the lobby and the host hears why.
    void refuseStart(GameData* match);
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

    // The units the sight pass of an arrival has just sent, with the faction each went to: the arrival's own
    // announcement to the factions that know the unit leaves these out, so a new ship goes out once.
    std::set<std::pair<int32_t, int32_t>> mSentOnArrival;
    std::unique_ptr<ServerClock> mClock;
    double clockMicroseconds() const;
    mutable RefusalLog mRefusals{[this] { return clockMicroseconds(); }};
    // Speaks for the ships through the front end while there is one.
    std::unique_ptr<NetworkSpaceshipSender> mShipSender;
};
