/*
 * Runs a match as a phase machine. update takes in packets and, once TICK_SECONDS have piled up,
 * runTick lets the computer opponents act, checks the round's time limit and calls advancePhase if
 * everyone is ready. setPhase clears the ready marks, so a new phase waits for new answers. Until
 * a match exists the slots are the faction definitions in mGameCreationParameters, afterwards the
 * factions of mGameData. addClient and removeParticipant keep registry, slots and listener
 * channels in step. The server can run without a network, so mNetwork is tested before use.
 */
#include "network/Server.h"

#include <random>
#include <string>

#include "core/Globals.h"
#include "core/Logging.h"
#include "core/PhaseMessage.h"
#include "core/TextMessage.h"
#include "gamedata/DiplomacyManager.h"
#include "gamedata/EconomyManager.h"
#include "gamedata/MissionQuery.h"
#include "ships/ShipComponentInstance.h"
#include "ships/Spaceship.h"
#include "gamedata/Faction.h"
#include "gamedata/GameCreationParameters.h"
#include "gamedata/GameData.h"
#include "gamedata/PlanetConstructionManager.h"
#include "gamedata/SaveGameFile.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/TEchnologyManager.h"
#include "missions/MissionManager.h"
#include "network/BattleRecord.h"
#include "network/ComputerOpponentLink.h"
#include "network/GameInfoRecord.h"
#include "network/GamePhase.h"
#include "network/LanBroadcast.h"
#include "network/MatchFounder.h"
#include "network/RakNetServer.h"
#include "network/ServerClock.h"
#include "network/ServerFleetSpawnServices.h"
#include "network/ServerMissionServices.h"
#include "network/ServerMiningServices.h"
#include "network/ServerRepairServices.h"
#include "network/ServerNetwork.h"
#include "network/SessionPlayer.h"
#include "network/VictoryMonitor.h"
#include "statistics/StatisticsManager.h"
#include "statistics/StatisticsTracker.h"
#include "transport/BitStream.h"

namespace {

const int SLOT_CLOSED = 0;
const int SLOT_OPEN = 1;
const int SLOT_OCCUPIED = 2;
const int PLAYER_TYPE_HUMAN = 0;

// The ready test over a slot table (the match's factions or the lobby's definitions, keyed by faction id).
template <class SlotTable>
bool slotsReady(const SlotTable& slots, const PlayerRegistry& registry, int phase)
{
    // The lobby is stricter than the later phases. With faction 0 occupied by a ready player and
    // faction 1 an open human slot, the lobby is not ready; the same table in a later phase is,
    // because a slot without players holds nothing up there.
    const bool lobby = phase == PHASE_PREGAME_LOBBY;
    bool anyOccupied = false;
    std::vector<SessionPlayer*> players;
    for (const auto& entry : slots) {
        const auto& slot = entry.second;
        if (!slot || slot->slotStatus == SLOT_CLOSED)
            continue;
        registry.getPlayersOfFaction(entry.first, players);
        if (slot->slotStatus == SLOT_OCCUPIED)
            anyOccupied = true;
        // A human slot still waits for its player.
        if (lobby && slot->playerType == PLAYER_TYPE_HUMAN && slot->slotStatus == SLOT_OPEN)
            return false;
        for (const SessionPlayer* player : players)
            if (player && !player->mReady)
                return false;
    }
    // Nobody objected, but a lobby without a single occupied slot must not start by itself.
    return !(lobby && !anyOccupied);
}

// The match's stream holds only a faction's own units; the foreign ships it already sees (a loaded match's
// battle, say) were marked known while the visibility was computed, before the client had the match that
// visibility refers to. They follow the stream one by one, then their visibility again.
void sendKnownForeignShips(ServerNetwork& network, const GameData& match, const Faction& faction)
{
    std::vector<UnitVisibilityRecord> records;
    for (const auto& entry : match.getSpaceUnits()) {
        const SpaceUnit* unit = entry.second;
        // Foreign units the faction does not know are left out as well, or its player would learn
        // of ships it has never seen.
        if (!unit || unit->factionID == faction.id || !faction.knowsSpaceUnit(unit->id))
            continue;
        if (unit->unitType == SPACEUNIT_SPACESHIP || unit->unitType == SPACEUNIT_STRUCTURE ||
            unit->unitType == SPACEUNIT_DEEPSPACESTRUCTURE) {
            network.sendSpaceUnit(faction.id, *unit);
            records.push_back({unit->id, -1, true});
        }
    }
    // Sent after the loop, so the client has received the units before a record refers to them.
    if (!records.empty())
        network.sendUnitVisibility(faction.id, records);
}

// One component below its maximum is enough; a ship without components counts as whole.
bool hasWornComponent(const Spaceship& ship)
{
    for (const auto& entry : ship.getInstances())
        if (entry.second && entry.second->hitpoints < entry.second->maxHitpoints)
            return true;
    return false;
}

// From the system's entropy source, never the game's seeded generator: a player must not guess it.
int64_t makeHostToken()
{
    std::random_device source;
    int64_t token = 0;
    // The first draw fills the upper 32 bits and the second the lower 32. A result of 0 is drawn
    // again, so a token is never 0.
    while (token == 0)
        token = (static_cast<int64_t>(source()) << 32) ^ static_cast<int64_t>(source());
    return token;
}

} // namespace

Server::Server(bool multiplayer, bool isLanGame)
    : mRoundTimer(nullptr), mIsLanGame(isLanGame), mClock(std::make_unique<ServerClock>())
{
    // The timer is built without a clock and gets it here, when mClock is sure to exist. That
    // keeps the constructor independent of the order in which the two members are declared.
    mRoundTimer.setClock(mClock.get());
    mLastAnnounce = mClock->getSeconds();
    mHostToken = makeHostToken();
    mGameCreationParameters = new GameCreationParameters();
    mGameCreationParameters->multiplayer = multiplayer;
    createComputerOpponentSystem();
    // Set without a broadcast: nobody can have registered with a server that is still being built.
    setPhase(PHASE_PREGAME_LOBBY, false);
}

// Starts from an existing match, which the server owns from here on and deletes in its destructor.
// Lobby and technology choice are skipped, as advancePhase goes from the resume phase straight to
// init_server.
Server::Server(GameData* match, bool isLanGame)
    : mRoundTimer(nullptr), mIsLanGame(isLanGame), mClock(std::make_unique<ServerClock>())
{
    mRoundTimer.setClock(mClock.get());
    mLastAnnounce = mClock->getSeconds();
    mHostToken = makeHostToken();
    attachMatch(match);
    adoptMatchParameters();
    createComputerOpponentSystem();
    ComputerOpponentLink* link = ComputerOpponentLink::get();
    if (link && link->systemExists())
        link->setGameData(mGameData);
    setPhase(PHASE_PREGAME_RESUME_GAME, false);
}

double Server::clockMicroseconds() const { return mClock ? mClock->getMicroseconds() : 0.0; }

Server::~Server()
{
    // No remote player's proxy may outlive the server it is wired to.
    if (mNetwork)
        mNetwork->dropRemoteClients();
    // Reads the registry for client and faction ids, so it has to run before
    // deleteComputerOpponents takes the opponents out of it.
    releaseStatistics();
    for (auto& entry : mBattles)
        delete entry.second;
    mBattles.clear();
    // The opponents go first, then the system they were registered with.
    deleteComputerOpponents();
    ComputerOpponentLink* link = ComputerOpponentLink::get();
    if (link && link->systemExists())
        link->destroySystem();
    // The sender was built on *mNetwork, so it goes before the network does.
    mShipSender.reset();
    delete mNetwork;
    mNetwork = nullptr;
    if (mGameData) {
        // Both links are cut before the match is deleted: later hits no longer look it up, and its
        // teardown is not reported to a server that is itself half gone.
        Spaceship::setImmunityGameData(nullptr);
        mGameData->setObserver(nullptr);
        delete mGameData;
        mGameData = nullptr;
    }
    // Parameters the lobby never handed to a match would be lost otherwise.
    delete mGameCreationParameters;
    mGameCreationParameters = nullptr;
    destroyServices();
    delete mAnnouncer;
    mAnnouncer = nullptr;
    delete mVictoryMonitor;
    mVictoryMonitor = nullptr;
    delete mDiplomacyManager;
    mDiplomacyManager = nullptr;
}

void Server::destroyServices()
{
    // All three are null until initServices has run. A server that never got past the lobby leaves
    // the shared singletons alone.
    if (!mConstructionManager && !mResearchService && !mEconomyService)
        return;
    PlanetConstructionManager::destroySingleton();
    TEchnologyManager::destroySingleton();
    EconomyManager::destroySingleton();
    mConstructionManager = nullptr;
    mResearchService = nullptr;
    mEconomyService = nullptr;
}

void Server::attachMatch(GameData* match)
{
    mGameData = match;
    if (mGameData) {
        mGameData->setName("Server");
        mGameData->setObserver(this);
    }
}

void Server::adoptMatchParameters()
{
    // A loaded match's factions become the lobby's slots.
    if (mGameData && mGameData->getCreationParameters())
        mGameData->getCreationParameters()->applyToGameData(*mGameData);
}

void Server::createComputerOpponentSystem()
{
    // An existing system is kept, and none is made while a mission runs. That is why later steps
    // ask systemExists again before they use it.
    ComputerOpponentLink* link = ComputerOpponentLink::get();
    if (link && !link->systemExists() && !missionRunning())
        link->createSystem();
}

bool Server::missionRunning() const { return MissionManager::getSingleton()->isMissionActive(); }

void Server::releaseStatistics()
{
    // At shutdown the application may have destroyed the manager already: nothing is left to release then.
    StatisticsManager* statistics = StatisticsManager::getSingletonPtr();
    if (!statistics)
        return;
    // The records are kept by faction, so each participant's goes with its faction id. Only ids are read: a
    // participant may already be gone while the server goes.
    for (int clientId : getClientIds())
        statistics->removeFactionStatistics(getFactionOfClient(clientId));
    statistics->clear();
}

void Server::deleteComputerOpponents()
{
    for (SessionPlayer* opponent : mAIClients) {
        // The registry entry is removed only if the id still leads to this very object. An
        // opponent that addClient refused, or that has left since, has an id but no entry, and is
        // just deleted.
        if (findClient(opponent->mClientId) == opponent)
            PlayerRegistry::removeClient(opponent->mClientId);
        delete opponent;
    }
    mAIClients.clear();
}

void Server::setNetwork(ServerNetwork* network)
{
    // Without this return, setting the same network again would delete it and then go on using it.
    if (network == mNetwork)
        return;
    // The server owns its network and deletes the old one here, the sender built on it first. A
    // null network is allowed and leaves the server without a sender.
    mShipSender.reset();
    delete mNetwork;
    mNetwork = network;
    if (mNetwork) {
        mShipSender = std::make_unique<NetworkSpaceshipSender>(*mNetwork);
        mShipSender->install();
    }
}

void Server::setClock(ServerClock* clock)
{
    // The server takes ownership, and null brings a new ServerClock, so mClock is not left empty.
    // reset has deleted the old clock, while the round timer and the victory monitor keep plain
    // pointers to it; both need the new one before their next reading.
    mClock.reset(clock ? clock : new ServerClock());
    mRoundTimer.setClock(mClock.get());
    if (mVictoryMonitor)
        mVictoryMonitor->setClock(mClock.get());
}

void Server::update(float dt)
{
    // Packets come first, so a ready message that arrives in this frame can already count in this
    // frame's tick.
    if (mNetwork)
        mNetwork->receivePackets();
    updateLanSessionInfo();
    if (mVictoryMonitor)
        mVictoryMonitor->tick();
    // The match's time played, once its statistics run.
    if (StatisticsTracker* statistics = mGameData ? mGameData->getStatistics() : nullptr)
        statistics->updateStatTimePlayed(dt);
    // Frame times are summed and the whole sum goes into one tick, with nothing carried over. If
    // TICK_SECONDS were 0.1, frames of 0.04 would tick on the third, with 0.12. A very long frame
    // gives one long tick, not several short ones.
    mTickAccumulator += dt;
    if (mTickAccumulator < TICK_SECONDS)
        return;
    const float tickSeconds = mTickAccumulator;
    mTickAccumulator = 0.0f;
    runTick(tickSeconds);
}

void Server::runTick(float tickSeconds)
{
    // A copy: an opponent's step may make the server take on or drop opponents.
    const std::vector<SessionPlayer*> opponents = mAIClients;
    for (SessionPlayer* opponent : opponents)
        opponent->update(tickSeconds);
    // Comes before the ready test on purpose: a timeout goes through setPhase, which clears the
    // marks, so marks given for the strategy phase cannot carry the next phase along in the same
    // tick.
    checkRoundTimer();
    // Asked once a tick, so even players who are ready at once are taken through the phases step
    // by step.
    if (allPlayersReady())
        advancePhase();
    runBattles(tickSeconds);
}

void Server::checkRoundTimer()
{
    // While a mission runs the round has no time limit.
    const int length = missionRunning() ? 0 : roundLength();
    // A length of 0 or less means no limit. The comparison is strict: with a length of 60 the
    // round ends on the first tick that finds more than 60 seconds gone.
    if (length > 0 && mPhase == PHASE_STRATEGY_MAIN && roundSecondsElapsed() > static_cast<double>(length))
        setPhase(PHASE_STRATEGY_POST, true);
}

void Server::advancePhase()
{
    // Does the closing work of the current phase and picks the next one. Work placed before
    // setPhase is done when the players hear of the new phase; work placed after it relies on
    // their having heard. A round runs from strategy_pre_update through refresh, main, post,
    // update and the three battle phases, then begins again.
    switch (mPhase) {
    case PHASE_PREGAME_LOBBY: setPhase(PHASE_PREGAME_TECHCHOOSER, true); break;
    case PHASE_PREGAME_TECHCHOOSER:
        // Returns nothing: a refusal is reported through mStartRefused, which is cleared below so
        // that the next attempt starts afresh.
        startGame();
        if (mStartRefused) {
            // The host picks a larger galaxy or fewer factions and starts again.
            mStartRefused = false;
            setPhase(PHASE_PREGAME_LOBBY, true);
            break;
        }
        setPhase(PHASE_INIT_SERVER, true);
        break;
    case PHASE_PREGAME_RESUME_GAME: setPhase(PHASE_INIT_SERVER, true); break;
    case PHASE_INIT_SERVER:
        initServices();
        // The players learn the phase before their data arrives.
        setPhase(PHASE_INIT_GAMEDATA, true);
        sendInitialGameData();
        break;
    case PHASE_INIT_GAMEDATA: setPhase(PHASE_INIT_FINISH, true); break;
    case PHASE_INIT_FINISH:
        finishInit();
        enterInitialPhase();
        break;
    case PHASE_STRATEGY_PRE_UPDATE:
        endRound();
        setPhase(PHASE_STRATEGY_PRE_REFRESH, true);
        break;
    case PHASE_STRATEGY_PRE_REFRESH:
        setPhase(PHASE_STRATEGY_MAIN, true);
        // Follows the phase change, so the players are in the main phase when the remaining time
        // reaches them.
        restartRoundTimer();
        break;
    case PHASE_STRATEGY_MAIN: setPhase(PHASE_STRATEGY_POST, true); break;
    case PHASE_STRATEGY_POST:
        updateBeforeBattle();
        setPhase(PHASE_UPDATE, true);
        break;
    case PHASE_UPDATE:
        setPhase(PHASE_BATTLE_PRE, true);
        startBattlePhase();
        break;
    case PHASE_BATTLE_PRE: setPhase(PHASE_BATTLE_MAIN, true); break;
    case PHASE_BATTLE_MAIN:
        // Also raises the round counter. As setPhase reads that counter for its message, the
        // battle_post announcement already carries the next round's number.
        clearBattles();
        setPhase(PHASE_BATTLE_POST, true);
        break;
    case PHASE_BATTLE_POST: setPhase(PHASE_STRATEGY_PRE_UPDATE, true); break;
    default: break;  // unknown/unset and end wait forever
    }
}

void Server::enterInitialPhase()
{
    // The running mission may name the first phase. A value out of range is replaced, not refused,
    // so the match starts anyway.
    int phase = MissionManager::getSingleton()->getInitialPhase();
    // Phases 0 and 15 would stall the machine, 1 to 6 would run the start again.
    if (phase < PHASE_STRATEGY_PRE_UPDATE || phase > PHASE_UPDATE) {
        logNetwork("Server: invalid initial phase " + std::to_string(phase) + ", using strategy_pre_refresh");
        phase = PHASE_STRATEGY_PRE_REFRESH;
    }
    setPhase(phase, true);
}

void Server::setPhase(int phase, bool notify)
{
    logNetwork("Server: phase changed to " + gamePhaseName(phase));
    mPhase = phase;
    // Has to come before the broadcast: a listener may answer ready while it is being told, and
    // clearing afterwards would wipe that answer out.
    clearReadyMarks();
    if (!notify)
        return;
    // Round -1 tells the listeners that there is no match yet. The phase itself travels as the
    // channel of the broadcast.
    PhaseMessage message(mGameData ? mGameData->round : -1);
    phaseSource.broadcast(message, phase);
}

void Server::clearReadyMarks()
{
    for (SessionPlayer* player : getPlayers())
        if (player)
            player->mReady = false;
}

bool Server::allPlayersReady() const
{
    // A server without players stays in its phase, whatever its slots say.
    if (!hasPlayers())
        return false;
    // As soon as there is a match its factions are the slot table; findSlot, findOpenSlot and
    // countOpenSlots choose in the same order.
    if (mGameData)
        return slotsReady(mGameData->getFactions(), *this, mPhase);
    if (mGameCreationParameters)
        return slotsReady(mGameCreationParameters->getFactionDefinitions(), *this, mPhase);
    return mPhase != PHASE_PREGAME_LOBBY;
}

void Server::onReady(GameMessage& message) { onClientReady(message); }

void Server::onClientReady(GameMessage& message)
{
    const int clientId = message.firstId;
    // The id may belong to a player who has just been removed, so an unknown one is logged and
    // changes nothing.
    SessionPlayer* player = findClient(clientId);
    if (!player) {
        logNetwork("SERVER: ignored ready of unknown client: " + std::to_string(clientId));
        return;
    }
    logNetwork("SERVER: client ready: " + std::to_string(clientId));
    // The mark alone moves nothing on; the next runTick evaluates it through allPlayersReady.
    player->mReady = true;
    if (mNetwork)
        mNetwork->sendReadyState(clientId, true);
}

int Server::roundLength() const
{
    const GameCreationParameters* parameters = getGameCreationParameters();
    // 0, also the answer without parameters, means a round without a time limit.
    return parameters ? parameters->gameSettings.tacticalTurnLength : 0;
}

double Server::roundSecondsElapsed() const { return mRoundTimer.getElapsedMicroseconds() / 1000000.0; }

int Server::getRoundTimeLeft()
{
    // With a length of 60 and 12.7 seconds gone the answer is 60 - 12 = 48; after 61.5 seconds it
    // is -1. A 0 can mean no limit as well as a limit just reached.
    const int length = roundLength();
    if (length <= 0)
        return 0;
    // Whole seconds, the fraction cut off; an overrun round goes negative.
    return length - static_cast<int>(roundSecondsElapsed());
}

void Server::restartRoundTimer()
{
    // Started before the remaining time is worked out, so the players are sent the new round's
    // time and not what was left of the old one.
    mRoundTimer.start();
    if (mNetwork)
        mNetwork->sendRoundTimer(getRoundTimeLeft());
}

void Server::clearBattles()
{
    for (auto& entry : mBattles) {
        // A battle still running when its phase closes never gets the step that takes its hulks out.
        removeBattleHulks(*entry.second);
        delete entry.second;
    }
    mBattles.clear();
    // The round is counted here, when the battle phase closes, whether or not a battle was fought.
    if (mGameData)
        ++mGameData->round;
}

void Server::finishInit()
{
    ComputerOpponentLink* link = ComputerOpponentLink::get();
    if (link && link->systemExists())
        link->setGameData(mGameData);
    // A mission runs without this monitor, which is one reason why update tests the pointer before
    // it ticks.
    if (!missionRunning())
        startVictoryMonitor();
    startStatistics();
}

void Server::startVictoryMonitor()
{
    delete mVictoryMonitor;
    // Replaces any earlier monitor. It reads the server's clock through a plain pointer, which
    // setClock renews.
    mVictoryMonitor = new VictoryMonitor(mClock.get());
    mVictoryMonitor->start(this);
    const GameCreationParameters* parameters = getGameCreationParameters();
    const int condition = parameters ? parameters->gameSettings.winningCondition : 0;
    // Conditions 0 to 2 are accepted, and 0 is used when there are no parameters. With any other
    // value the monitor stays, but no condition is enabled here.
    if (condition < 0 || condition > 2) {
        logNetwork("Server: unknown winning condition " + std::to_string(condition));
        return;
    }
    mVictoryMonitor->enable(condition);
}

void Server::startStatistics()
{
    if (!mGameData)
        return;
    StatisticsManager* statistics = StatisticsManager::getSingleton();
    for (int clientId : getClientIds()) {
        // A client whose faction is not in the match gets no record.
        const Faction* faction = mGameData->getFaction(getFactionOfClient(clientId));
        if (faction)
            statistics->createFactionStatistics(faction->id, faction->name, faction->race);
    }
    // From here on the server's match counts; a client's copy never does.
    if (StatisticsTracker* tracker = mGameData->getStatistics()) {
        tracker->enabled = true;
        tracker->registerFactions();
    }
}

void Server::spaceUnitAdded(SpaceUnit* unit)
{
    // The sight pass of the arrival ran just before: what it sent does not go out a second time.
    const std::set<std::pair<int32_t, int32_t>> sent = std::move(mSentOnArrival);
    // Emptied before the tests below, so that an early return also forgets the pairs; left over,
    // they would hold back a later arrival.
    mSentOnArrival.clear();
    // Up to init_server nothing is sent for single units, because sendInitialGameData delivers the
    // whole match afterwards.
    if (!unit || mPhase <= PHASE_INIT_SERVER || !mNetwork || !mGameData)
        return;
    // Only factions that know the unit are told, and a pair of faction id and unit id already sent
    // by the sight pass is skipped.
    for (const auto& entry : mGameData->getFactions()) {
        const Faction* faction = entry.second;
        if (faction && faction->knowsSpaceUnit(unit->id) && !sent.count({faction->id, unit->id}))
            mNetwork->sendSpaceUnit(faction->id, *unit);
    }
}

void Server::spaceUnitRemoved(int32_t unitId, bool destroyed)
{
    if (mNetwork)
        mNetwork->sendRemoveSpaceUnit(unitId, destroyed);
}

void Server::notifyFactionLost(int32_t factionId)
{
    if (mNetwork)
        mNetwork->sendFactionLost(factionId);
}

void Server::notifyFactionWon(int32_t factionId)
{
    if (mNetwork)
        mNetwork->sendFactionWon(factionId);
}

void Server::onUnitVisibility(const std::map<int32_t, SpaceUnit*>& unitsInStarsystem)
{
    sendUnitVisibility(unitsInStarsystem, true);
}

void Server::onSpaceUnitAdded(SpaceUnit* unit) { spaceUnitAdded(unit); }

void Server::onSpaceUnitRemoved(int32_t id, bool destroyed) { spaceUnitRemoved(id, destroyed); }

void Server::placeholder(int) {}

// ---- networking and announcing ----------------------------------------------------------------------------

int Server::start(const std::string* password)
{
    // setNetwork takes ownership; the typed pointer is kept because start is called on the
    // RakNetServer itself, and its result is what the caller gets.
    auto* network = new RakNetServer(this);
    setNetwork(network);
    const GameCreationParameters* parameters = getGameCreationParameters();
    // Only a multiplayer match gets an announcer. Otherwise mAnnouncer stays null and
    // updateLanSessionInfo returns at once.
    if (parameters && parameters->multiplayer)
        startAnnouncer();
    return network->start(mIsLanGame, password, mProfile);
}

void Server::startAnnouncer()
{
    mLastAnnounce = mClock->getSeconds();
    delete mAnnouncer;
    mAnnouncer = new LanBroadcast();
    Globals* globals = Globals::getSingleton();
    const std::string host = globals->lookupString("network", "connection", "remotehost");
    const float port = globals->getNumberOrZero("network", "connection", "remoteport");
    // Only values strictly between 0 and 65536 are cast, so the result fits 16 bits. 0, -5 and
    // 70000 all become 0.
    const uint16_t remotePort = port > 0.0f && port < 65536.0f ? static_cast<uint16_t>(port) : 0;
    mAnnouncer->setParameters(host, remotePort);
    if (mAnnouncer->StartUp())
        updateLanSessionInfo();
}

int Server::countOpenSlots() const
{
    int open = 0;
    if (mGameData) {
        for (const auto& entry : mGameData->getFactions())
            if (entry.second && entry.second->slotStatus == SLOT_OPEN)
                ++open;
    } else if (mGameCreationParameters) {
        for (const auto& entry : mGameCreationParameters->getFactionDefinitions())
            if (entry.second && entry.second->slotStatus == SLOT_OPEN)
                ++open;
    }
    return open;
}

void Server::updateLanSessionInfo()
{
    if (!mAnnouncer)
        return;
    const GameCreationParameters* parameters = getGameCreationParameters();
    // Rebuilt on each call, and update calls this every frame, so the open slots shown follow
    // players who join or leave. Without parameters a default set is described.
    GameInfoRecord record = GameInfoRecord::forGame(countOpenSlots(), parameters ? *parameters : GameCreationParameters());
    // Only a RakNetServer can name its bound address and port. With another network, or none,
    // bound keeps its default value.
    const auto* frontEnd = dynamic_cast<const RakNetServer*>(mNetwork);
    SystemAddress bound;
    if (frontEnd) {
        bound.fromString(frontEnd->getServerAddress());
        bound.port = frontEnd->getBoundPort();
    }
    record.mBoundAddress = bound;
    record.mHostAddress = SystemAddress(0, bound.port);
    if (mNetwork) {
        BitStream stream;
        record.write(stream);
        mNetwork->setLanResponse(stream);
    }
    // A LAN game is not published through the announcer; it is described only by the response
    // handed to the network above.
    if (!mIsLanGame)
        mAnnouncer->publishGame(bound, record);
    mLastAnnounce = mClock->getSeconds();
    mAnnouncer->update();
}

// ---- participants and slots ---------------------------------------------------------------------------------

FactionDefinition* Server::findSlot(int factionId) const
{
    // The slot is borrowed from the match or the parameters. loadSaveGame deletes both, so the
    // pointer must not be kept across such a call.
    if (mGameData)
        return mGameData->getFaction(factionId);
    if (mGameCreationParameters)
        return mGameCreationParameters->getFactionDefinition(factionId).get();
    return nullptr;
}

int Server::findOpenSlot() const
{
    if (mGameData)
        return PlayerRegistry::findOpenSlot(mGameData->getFactions());
    if (mGameCreationParameters)
        return PlayerRegistry::findOpenSlot(mGameCreationParameters->getFactionDefinitions());
    return -1;
}

int Server::lowestHumanFaction() const
{
    // Walks the ids upward from 0 and stops at the first one without a faction, so it relies on
    // ids without gaps. The answer is -1 when no human faction comes before that, or when there is
    // no match.
    for (int id = 0;; ++id) {
        const Faction* faction = mGameData ? mGameData->getFaction(id) : nullptr;
        if (!faction)
            return -1;
        if (faction->playerType == PLAYER_TYPE_HUMAN)
            return id;
    }
}

bool Server::hostRegistered() const
{
    for (const SessionPlayer* player : getPlayers())
        if (player && player->mIsHost)
            return true;
    return false;
}

int Server::chooseSlot(const SessionPlayer& player) const
{
    // A faction asked for beforehand wins. Next, the host of a match that is not multiplayer gets
    // the lowest human faction, whatever its slot status; everyone else gets an open slot. Whether
    // the faction exists is left to addClient.
    if (player.mFactionId != -1)
        return player.mFactionId;
    const GameCreationParameters* parameters = getGameCreationParameters();
    if (mGameData && !(parameters && parameters->multiplayer) && player.mIsHost) {
        writeLog("Server: no Multiplayer, player slot defined in gamedata, using faction 0", "log.txt");
        return lowestHumanFaction();
    }
    const int open = findOpenSlot();
    if (open == -1)
        logNetwork("Server: addClient(): no open slot available");
    return open;
}

int Server::addClient(SessionPlayer* player)
{
    if (!player)
        return -1;
    // Set before any test can refuse the player. After a -1 the player therefore has a server and
    // an id, but is neither registered nor connected to a channel.
    player->mServer = this;
    // Ids are never reused, not even one a participant was registered under by hand.
    do
        ++mNextClientId;
    while (findClient(mNextClientId));
    player->mClientId = mNextClientId;
    // The host is the participant the front end found holding the host token; there is only one.
    if (player->mIsAI != 0 || hostRegistered())
        player->mIsHost = false;
    // Nobody joins a match that has started sending its data; a computer opponent may still take over.
    if (player->mIsAI == 0 && mPhase > PHASE_INIT_SERVER)
        return -1;
    const bool asked = player->mFactionId != -1;
    const int factionId = chooseSlot(*player);
    if (factionId == -1 && !asked)
        return -1;
    // A faction the player asked for is checked here only for being in the table, not for being
    // open.
    FactionDefinition* slot = findSlot(factionId);
    if (!slot) {
        logNetwork("Server: addClient(): faction " + std::to_string(factionId) + " not in slot table");
        return -1;
    }
    // Connected only now that no refusal can follow, so a player who was turned away never becomes
    // a receiver.
    player->connectLobbyChannels();
    // Counted before the registration, or the player would count itself. Only the first player of
    // a faction names the slot; a second one leaves the name as it is.
    const bool firstOfFaction = countPlayersOfFaction(factionId) == 0;
    registerPlayer(player, factionId);
    player->mFactionId = factionId;
    // mIsAI doubles as the player type, where 0 is a human.
    slot->playerType = player->mIsAI;
    if (firstOfFaction)
        slot->name = player->mName;
    // Only a human occupies the slot and has to report ready anew. A computer opponent leaves the
    // slot's status as it found it.
    if (player->mIsAI == 0) {
        slot->slotStatus = SLOT_OCCUPIED;
        player->mReady = false;
    }
    player->connectGameChannels();
    return player->mClientId;
}

void Server::removeClient(int clientId) { removeParticipant(clientId, true); }

// Without a takeover the faction is left with an open slot and no computer opponent, whatever the
// phase.
void Server::removeDroppedClient(int clientId) { removeParticipant(clientId, false); }

void Server::removeParticipant(int clientId, bool allowTakeover)
{
    // The player object is not deleted here: it only loses its battles, slot, channels and
    // registry entry. It has to stay alive until this call is over.
    SessionPlayer* player = findClient(clientId);
    if (!player) {
        logNetwork("!ERROR: Server: Tried to remove unknown client: " + std::to_string(clientId));
        return;
    }
    // A player who goes is told nothing more about its battles.
    const auto memberships = mBattleMemberships.find(clientId);
    if (memberships != mBattleMemberships.end()) {
        for (int battleId : memberships->second)
            if (BattleRecord* battle = findBattle(battleId))
                for (auto it = battle->clients.begin(); it != battle->clients.end(); ++it)
                    if (*it == clientId) {
                        battle->clients.erase(it);
                        // erase has made the iterator invalid, so the loop has to end here; one
                        // entry is taken out per battle.
                        break;
                    }
        mBattleMemberships.erase(memberships);
    }
    const int factionId = getFactionOfClient(clientId);
    bool reopened = false;
    // The leaving player is still registered, so a count of 1 means it is the last. With two
    // players on the faction the count is 2 and the slot stays taken.
    if (factionId != -1 && countPlayersOfFaction(factionId) == 1) {
        if (FactionDefinition* slot = findSlot(factionId)) {
            slot->slotStatus = SLOT_OPEN;
            slot->playerType = PLAYER_TYPE_HUMAN;
            reopened = true;
        }
    }
    // Statistics are kept per faction: they go only with a faction nobody plays any more, before the match
    // has started; later a computer opponent plays on and the record stays.
    if (reopened && mPhase < PHASE_INIT_SERVER)
        if (StatisticsManager* statistics = StatisticsManager::getSingletonPtr())
            statistics->removeFactionStatistics(factionId);
    player->disconnectGameChannels();
    player->disconnectLobbyChannels();
    // Done before the takeover: only when the faction is empty does addClient see the opponent as
    // its first player and put its name on the slot.
    PlayerRegistry::removeClient(clientId);
    if (reopened && allowTakeover && mPhase > PHASE_PREGAME_RESUME_GAME) {
        // The opponent hears the phase in progress, as the player it replaces did: the phase waits for its answer.
        if (SessionPlayer* opponent = findClient(addAIClient(factionId))) {
            PhaseMessage current(mGameData ? mGameData->round : -1);
            // Set by hand, since this message bypasses the broadcast. It goes to the new opponent
            // alone; a broadcast would tell everyone else the same phase twice.
            current.channel = mPhase;
            static_cast<PhaseListener*>(opponent)->handleMessage(current);
        }
    }
}

void Server::onNotification3(GameMessage& message) { onLeaveGame(message); }

void Server::onLeaveGame(GameMessage& message)
{
    const int clientId = message.firstId;
    // The client with this id cannot be taken out by a leave message.
    if (clientId == mKeptClientId)
        return;
    SessionPlayer* player = findClient(clientId);
    // Done while the id still leads to the player, as removeClient drops the registry entry. An
    // unknown id skips this, and removeParticipant logs it.
    if (player) {
        clientNotificationSource.removeEverywhere(static_cast<ClientNotificationListener*>(player));
        leaveGameSource.removeEverywhere(static_cast<SubscriptionListener*>(player));
        phaseSource.removeReceiver(static_cast<PhaseListener*>(player));
        technologySource.removeReceiver(static_cast<TechnologyListener*>(player));
        constructionSource.removeReceiver(static_cast<NetworkCommandListener*>(player));
    }
    removeClient(clientId);
}

int Server::addAIClient(int factionId)
{
    ComputerOpponentLink* link = ComputerOpponentLink::get();
    SessionPlayer* opponent = link ? link->createClient(L"AIClient " + std::to_wstring(factionId)) : nullptr;
    if (!opponent) {
        logNetwork("Server: no computer opponent for faction " + std::to_string(factionId));
        return -1;
    }
    // Listed before addClient can refuse it, so deleteComputerOpponents frees it in either case.
    mAIClients.push_back(opponent);
    opponent->mServer = this;
    // With the faction set beforehand, chooseSlot returns it instead of looking for an open slot.
    opponent->mFactionId = factionId;
    if (link->systemExists())
        link->registerClient(opponent);
    return addClient(opponent);
}

void Server::changeClientFaction(int clientId, int factionId)
{
    SessionPlayer* player = findClient(clientId);
    if (!player)
        return;
    // A factionId of -1 means leaving every slot. The tests all come before the first change, so a
    // refused request leaves slots and registry as they were.
    const int oldFaction = player->mFactionId;
    // A faction takes at most two players.
    if (factionId != -1 && countPlayersOfFaction(factionId) >= 2)
        return;
    FactionDefinition* oldSlot = oldFaction != -1 ? findSlot(oldFaction) : nullptr;
    FactionDefinition* newSlot = factionId != -1 ? findSlot(factionId) : nullptr;
    // Leaving every slot is always possible: after a savegame load the old faction may no longer exist.
    if ((oldFaction != -1 && !oldSlot && factionId != -1) || (factionId != -1 && !newSlot))
        return;
    if (newSlot && newSlot->slotStatus == SLOT_CLOSED)
        return;
    // Reopened only if this client was the faction's last player. A lone player who picks its own
    // faction again has the slot opened here and occupied again just below.
    if (oldSlot && countPlayersOfFaction(oldFaction) == 1 && getClientOfFaction(oldFaction) == clientId) {
        oldSlot->slotStatus = SLOT_OPEN;
        oldSlot->playerType = PLAYER_TYPE_HUMAN;
    }
    // Joining a slot that is already occupied, as its second player, leaves type and name alone.
    if (newSlot && newSlot->slotStatus == SLOT_OPEN) {
        newSlot->slotStatus = SLOT_OCCUPIED;
        newSlot->playerType = PLAYER_TYPE_HUMAN;
        // The name moves along from the old slot. After a savegame load there is no old slot, so
        // the player's own name is used.
        newSlot->name = oldSlot ? oldSlot->name : player->mName;
    }
    // The registry counts clients by faction, so the player is taken out and registered again
    // under the new one. The client id stays the same.
    PlayerRegistry::removeClient(clientId);
    registerPlayer(player, factionId);
    player->mFactionId = factionId;
    if (mNetwork)
        mNetwork->sendClientInfo(clientId, factionId);
}

bool Server::loadSaveGame(const std::string& fileName)
{
    if (mPhase != PHASE_PREGAME_LOBBY) {
        logNetwork("SERVER: ignored load savegame request due to invalid phase");
        return false;
    }
    // Loaded before anything is deleted, so a file that cannot be read leaves the lobby as it was.
    GameData* loaded = loadSaveGameFile(fileName, true);
    if (!loaded)
        return false;
    if (mGameData) {
        // Cut first, so that the teardown of the old match is not reported to the server as units
        // being removed.
        mGameData->setObserver(nullptr);
        delete mGameData;
    }
    delete mGameCreationParameters;
    mGameCreationParameters = nullptr;
    // From here on the loaded match is the slot table. startGame finds it later and returns at
    // once, so no new match is built over it.
    attachMatch(loaded);
    adoptMatchParameters();
    // Every player leaves its slot and chooses again among the savegame's factions.
    for (int clientId : getClientIds())
        changeClientFaction(clientId, -1);
    return true;
}

// ---- the match start ----------------------------------------------------------------------------------------

void Server::startGame()
{
    if (mGameData)
        return;
    // Noted now, because the pointer is cleared before the test that needs to know.
    const bool haveParameters = mGameCreationParameters != nullptr;
    auto* match = new GameData(mGameCreationParameters, "Server");
    // The match owns the parameters from now on.
    mGameCreationParameters = nullptr;
    if (!match->isInitialised())
        logNetwork("Server: the new match could not be set up completely");
    if (!match->isInitialised() && haveParameters) {
        // More factions than home systems: a match in which nobody has an empire is no match.
        refuseStart(match);
        return;
    }
    attachMatch(match);
    MatchFounder founder(*match);
    // The match is attached by now. While a mission runs it gets the starting technologies, but no
    // colonies or ships from here.
    founder.grantStartingTechnologies();
    if (missionRunning())
        return;
    founder.foundColonies();
    founder.loadInitialSpaceships();
}

void Server::refuseStart(GameData* match)
{
    // Room and parameters have to be taken out before the delete, because the match owns both. It
    // was never attached, so mGameData stays null and the definitions serve as the lobby's slots
    // again.
    const size_t room = match->getHomeSystemRoom();
    mGameCreationParameters = match->releaseCreationParameters();
    delete match;
    // Read by advancePhase, which then goes back to the lobby instead of on to init_server.
    mStartRefused = true;
    const std::wstring text = L"[GALAXY_HAS_ROOM_FOR] " + std::to_wstring(room) + L" [FACTIONS_ONLY]";
    for (SessionPlayer* player : getPlayers()) {
        if (!player || !player->mIsHost)
            continue;
        TextMessage line(3, RakNetServer::SYSTEM_CHAT_CHANNEL, -1, -1, text);
        MessageReceiver* receiver = static_cast<ChatListener*>(player);
        // A host listening on the chat source is reached through it, as its only receiver. One
        // that is not gets the line handed over directly, so the reason for the refusal is not
        // lost.
        if (chatSource.hasReceiver(receiver))
            chatSource.sendTo(line, line.channel, receiver);
        else
            receiver->handleMessage(line);
    }
}

void Server::initServices()
{
    // The managers are wired both ways: they receive orders through the server's sources, and the
    // server is added as a receiver of what they report. Each gets the match before it is
    // connected, so no order can reach it without one.
    mConstructionManager = PlanetConstructionManager::getSingleton();
    mConstructionManager->setGameData(mGameData);
    constructionSource.addReceiver(static_cast<NetworkCommandListener*>(mConstructionManager), false);
    mConstructionManager->addReceiver(static_cast<NetworkCommandListener*>(this), false);
    mResearchService = TEchnologyManager::getSingleton();
    mResearchService->setGameData(mGameData);
    technologySource.addReceiver(static_cast<TechnologyListener*>(mResearchService), false);
    mResearchService->addReceiver(static_cast<TechnologyListener*>(this), false);
    // The game rules ask whether a mission runs (command points, computer factions' lanes).
    MissionQuery::install([] { return MissionManager::getSingleton()->isMissionActive(); });
    // Hits on ships of an immune faction are looked up in the server's own match.
    Spaceship::setImmunityGameData(mGameData);
    mEconomyService = EconomyManager::getSingleton();
    mEconomyService->setGameData(mGameData);
    planetSliderSource.addReceiver(static_cast<PlanetSliderListener*>(mEconomyService), false);
    mEconomyService->addReceiver(static_cast<PlanetSliderListener*>(this), false);
    // install gets a bare pointer, so the member has to keep the object alive for as long as it is
    // installed. The three services below work the same way.
    mMiningServices = std::make_shared<ServerMiningServices>(*this);
    MiningServices::install(mMiningServices.get());
    mRepairServices = std::make_shared<ServerRepairServices>(*this);
    RepairServices::install(mRepairServices.get());
    mFleetSpawnServices = std::make_shared<ServerFleetSpawnServices>(*this);
    FleetSpawnServices::install(mFleetSpawnServices.get());
    mMissionServices = std::make_shared<ServerMissionServices>(*this);
    MissionServerServices::install(mMissionServices.get());
    delete mDiplomacyManager;
    mDiplomacyManager = new DiplomacyManager(mGameData);
    diplomacySource.addReceiver(static_cast<DiplomacyListener*>(mDiplomacyManager), false);
    mDiplomacyManager->addReceiver(static_cast<DiplomacyListener*>(this), false);
    ComputerOpponentLink* link = ComputerOpponentLink::get();
    if (link && link->systemExists())
        link->setGameData(mGameData);
    if (!mGameData)
        return;
    // Collected first, so the faction table is not walked while addAIClient registers participants
    // and changes slots.
    std::vector<int> computerFactions;
    for (const auto& entry : mGameData->getFactions())
        // A faction someone plays already gets no second opponent.
        if (entry.second && entry.second->playerType >= 1 && entry.second->playerType <= 3 &&
            countPlayersOfFaction(entry.first) == 0)
            computerFactions.push_back(entry.first);
    for (int factionId : computerFactions)
        addAIClient(factionId);
}

void Server::sendInitialGameData()
{
    // Runs first, and even without a network: it marks which units each faction knows, and
    // sendKnownForeignShips reads those marks below.
    if (mGameData)
        sendUnitVisibility(mGameData->getSpaceUnits(), false);
    if (!mNetwork || !mGameData)
        return;
    logNetwork("Server: Sending initial gamedata");
    // The parameters go to everyone before any faction's match data.
    mNetwork->sendGameCreationParametersToAll();
    for (const auto& entry : mGameData->getFactions()) {
        const Faction* faction = entry.second;
        // Only human factions are sent data. The computer opponents' system was given the server's
        // own match through setGameData.
        if (!faction || faction->playerType != PLAYER_TYPE_HUMAN)
            continue;
        // The match comes first, as the foreign ships, technologies and known star systems that
        // follow refer to it.
        mNetwork->sendGameData(*mGameData, faction->id);
        sendKnownForeignShips(*mNetwork, *mGameData, *faction);
        mNetwork->sendFactionTechData(*faction);
        mNetwork->sendKnownStarsystems(*faction);
        // The match's stream carries no economy: without this a loaded match's players would hold the
        // settings' starting stock until the first round end.
        mNetwork->sendRoundEndFaction(*faction);
    }
    // A ship's stream rebuilds its components whole; a worn shield generator holds less than that.
    for (const auto& entry : mGameData->getSpaceUnits())
        if (const auto* ship = dynamic_cast<const Spaceship*>(entry.second))
            if (ship->getShield() && hasWornComponent(*ship))
                sendShieldUpdate(*ship);
}
