// The whole match of the tiny disc (two systems, one lane): the lobby listed on the stand-in master, the host's
// initial ships cross the lane to the other faction's home planet, round by round with equal views on the
// server and the clients, and fight one battle there through the battle handshake; the next round end's
// autosave holds the match and restarts as a single-player game. The other faction is played once by a computer slot (which
// answers its phases and battles on the server's side) and once by the headless player in a child process.
// While both fleets stay, the next battle there sends the host no unit it already holds.
// The host's frames are counted, never timed; a wait on the child ends with the child's own frame budget.
#include <gtest/gtest.h>

#include "e2e/E2eMatchTest.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "client/Client.h"
#include "client/RemoteServer.h"
#include "core/MessageDispatcher.h"
#include "e2e/support/AutosaveCheck.h"
#include "e2e/support/BattleScript.h"
#include "e2e/support/E2eEnvironment.h"
#include "e2e/support/BattlesOnlyOpponents.h"
#include "e2e/support/E2eHost.h"
#include "e2e/support/HeadlessPlayerProcess.h"
#include "e2e/support/MasterListing.h"
#include "e2e/support/ViewDigest.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameCreationParameters.h"
#include "gamedata/GameData.h"
#include "gamedata/Planet.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Stargate.h"
#include "gamedata/Starlane.h"
#include "gamedata/Starsystem.h"
#include "gamedata/UnitCommandType.h"
#include "missions/MissionManager.h"
#include "network/GameMessageIds.h"
#include "network/GameStatePayloads.h"
#include "network/GamePhase.h"
#include "network/RakNetServer.h"
#include "network/Server.h"
#include "network/SessionPlayer.h"
#include "ships/BattleRecord.h"
#include "ships/MoveUnitsMessage.h"
#include "ships/MovableSpaceUnit.h"
#include "ships/UnitCommandListener.h"
#include "statistics/StatisticsManager.h"
#include "support/TestFiles.h"
#include "transport/BitStream.h"
#include "transport/TransportMessageIds.h"
#include "transport/TransportPeer.h"

namespace {

constexpr int PHASE_BUDGET = 400;  // frames a phase may stay unchanged (20 simulated seconds)
// A battle phase runs the fight itself: the battle's give-up time and the handshake on top.
constexpr int BATTLE_BUDGET = static_cast<int>(BattleScript::GIVE_UP_SECONDS / E2eHost::FRAME_SECONDS) + 800;
constexpr int ROUND_SECONDS = 3600;
constexpr float ROUND_TRAVEL_SECONDS = 5.0f;
constexpr int GALAXY_DISC = 2;
constexpr int GALAXY_TINY = 0;
const char* const PASSWORD = "scenario-a";
// The child plays this many rounds before it leaves: more than the crossing and the battle take.
constexpr int CHILD_ROUNDS = 12;
// Backstop of a wait on the child; its own frame budget ends it first.
constexpr long WAIT_FOR_CHILD_FRAMES = 8000000;
constexpr int AUTOSAVE_BUDGET = BATTLE_BUDGET + 4000;  // frames from the round button to the autosave

// The kind and id of the unit a unit message (139) carries; -1 for other messages.
struct CarriedUnit {
    int32_t kind = -1;
    int32_t id = -1;
};

// The ids of what the host's client sends and receives, in order, each with the round it fell in; a unit
// message also with the unit it carries.
class MessageLog {
public:
    void note(bool sent, uint8_t id, int round, CarriedUnit unit = {}) { entries.push_back({sent, id, round, unit}); }
    // The ids of one round, sent ones written with a leading '>'.
    std::string describe(int round) const
    {
        std::string text;
        for (const Entry& entry : entries)
            if (entry.round == round)
                text += (text.empty() ? "" : " ") + std::string(entry.sent ? ">" : "") + std::to_string(entry.id);
        return text;
    }
    int count(bool sent, uint8_t id, int round) const
    {
        return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](const Entry& entry) {
            return entry.sent == sent && entry.id == id && entry.round == round;
        }));
    }
    // The units of the received unit messages from index `from` up to, not including, `to`.
    std::vector<CarriedUnit> unitsReceivedBetween(int from, int to) const
    {
        std::vector<CarriedUnit> units;
        for (int i = std::max(from, 0); i < std::min(to, static_cast<int>(entries.size())); ++i) {
            const Entry& entry = entries[static_cast<size_t>(i)];
            if (!entry.sent && entry.id == ID_SPACEUNIT_MSG)
                units.push_back(entry.unit);
        }
        return units;
    }
    // Where the first such message of the round stands in the log; -1 when it is not there.
    int indexOf(bool sent, uint8_t id, int round, int from = 0) const
    {
        for (size_t i = static_cast<size_t>(std::max(from, 0)); i < entries.size(); ++i)
            if (entries[i].sent == sent && entries[i].id == id && entries[i].round == round)
                return static_cast<int>(i);
        return -1;
    }

private:
    struct Entry {
        bool sent;
        uint8_t id;
        int round;
        CarriedUnit unit;
    };
    std::vector<Entry> entries;
};

// The unit a received unit message (139) carries: its kind, then the unit's own fields, its id first.
CarriedUnit unitCarried(const TransportPacket& packet)
{
    CarriedUnit unit;
    if (packet.data.empty())
        return unit;
    BitStream in(packet.data.data(), packet.data.size());
    // A time-stamped message has the stamp's id and eight bytes before its own id.
    constexpr size_t STAMP_BYTES = 9;
    if (packet.data[0] == ID_TIMESTAMP && !in.setReadOffset(STAMP_BYTES * 8))
        return unit;
    int32_t kind = -1;
    int32_t id = -1;
    if (GameStatePayloads::readSpaceUnitKind(in, kind) && in.readInt32(id))
        unit = {kind, id};
    return unit;
}

// Where the host's fleet goes: the gate of the lane out of its home system, the other faction's home planet.
struct Route {
    int32_t enemyFaction = -1;
    int32_t homeSystem = -1;
    int32_t targetSystem = -1;
    const Stargate* gate = nullptr;
    const Planet* targetPlanet = nullptr;
    float laneLength = 0.0f;
};

class ScenarioAMatch : public E2eMatchTest {
protected:
    void describeFailure() override
    {
        std::cout << "  phases: " << (host ? host->describePhases() : "(no host)") << "\n";
        std::cout << "  messages of round " << round() << ": " << messages.describe(round()) << "\n";
        if (child)
            std::cout << "  child stderr: " << child->errorOutput() << "\n";
    }
    void releaseMatch() override
    {
        child.reset();
        if (host && host->getClient())
            host->getClient()->getRemoteServer()->setSendObserver(nullptr);
    }

    int round() const { return host ? host->timesSeen(PHASE_STRATEGY_MAIN) : 0; }
    Client& client() { return *host->getClient(); }
    GameData& serverMatch() { return *host->getServer()->getGameData(); }
    GameData& clientMatch() { return *host->getClientGameData(); }
    std::string where() { return "round " + std::to_string(round()) + ", phases: " + host->describePhases(); }

    // The host on the tiny disc with the remote faction as a computer slot or as a second human slot for the
    // child; the client's messages are logged from the start.
    void startHost(bool childRemote)
    {
        host = std::make_unique<E2eHost>(environment);
        // The computer slot stays home and only fights: its agent's colonies and new ships would change the
        // second battle this scenario checks.
        if (!childRemote)
            BattlesOnlyOpponents::install();
        E2eLobbySetup setup;
        setup.humanSlots = childRemote ? 2 : 1;
        setup.computerSlots = childRemote ? 0 : 1;
        setup.galaxyType = GALAXY_DISC;
        setup.galaxySize = GALAXY_TINY;
        ASSERT_TRUE(host->host(PASSWORD, setup)) << host->error();
        battles = std::make_unique<BattleScript>(client());
        RemoteServer* proxy = client().getRemoteServer();
        // Sent messages still go out, to the one connection the client has.
        proxy->setSendObserver([this, proxy](const BitStream& stream) {
            messages.note(true, getMessageId(stream.getData(), stream.getNumberOfBytesUsed()), round());
            if (proxy->getPeer() && proxy->isConnected())
                proxy->getPeer()->sendToAll(stream);
        });
    }

    // One frame; the client's packets are taken here first so that each id is logged.
    void frame()
    {
        RemoteServer* proxy = client().getRemoteServer();
        TransportPacket packet;
        while (proxy->getPeer() && proxy->getPeer()->receive(packet)) {
            const uint8_t id = getMessageId(&packet);
            if (id == ID_BATTLE_NEW_MSG)
                hitPointsBefore = hitPointsIn(battleSystem);
            messages.note(false, id, round(), id == ID_SPACEUNIT_MSG ? unitCarried(packet) : CarriedUnit{});
            proxy->handlePacket(packet);
            if (id == ID_BATTLE_END_MSG)
                compareBattleShips(battleSystem);
        }
        host->frame();
        afterHostFrame();
    }
    // What follows each host frame: the child's share of time, the master's listing, the battle view.
    void afterHostFrame()
    {
        if (child)
            std::this_thread::yield();  // the child runs in real time beside the host
        if (listed)
            listing.poll();
        noteRemoteView();
        if (client().mPhase == PHASE_BATTLE_MAIN) {
            battles->act(E2eHost::FRAME_SECONDS);
            inBattle = true;
        } else if (inBattle) {
            battles->reset();
            inBattle = false;
        }
        noteBattleStates();
    }

    // Frames until the condition holds; false when the phase stays unchanged for `budget` frames. While the
    // child plays, its own budget and its exit end a wait instead, and a cap on the frames backs both.
    bool runUntil(const std::function<bool()>& done, int budget)
    {
        if (child) {
            for (long frames = 0; frames < WAIT_FOR_CHILD_FRAMES; ++frames) {
                if (done())
                    return true;
                if (!child->running())
                    return done();
                frame();
            }
            return false;
        }
        int unchanged = 0;
        size_t known = host->phasesSeen().size();
        while (!done()) {
            if (!host->getClient() || unchanged >= budget)
                return false;
            frame();
            unchanged = host->phasesSeen().size() == known ? unchanged + 1 : 0;
            known = host->phasesSeen().size();
        }
        return true;
    }
    bool runUntilPhase(int phase, int budget = PHASE_BUDGET)
    {
        return runUntil([&] { return client().mPhase == phase; }, budget);
    }
    // The round button, then frames until the next round's strategy_main.
    bool playRound()
    {
        const int next = round() + 1;
        host->pressReadyButton();
        return runUntil([&] { return round() == next; }, BATTLE_BUDGET);
    }

    // The client's battle record states as they change: paused, running.
    void noteBattleStates()
    {
        for (const auto& entry : client().getRemoteServer()->getBattles()) {
            if (!entry.second)
                continue;
            std::vector<int>& states = battleStates[entry.first];
            if (states.empty() || states.back() != entry.second->state)
                states.push_back(entry.second->state);
        }
    }

    // The server's view of the remote faction at each strategy_main the host reaches, as the child takes its
    // own there.
    void noteRemoteView()
    {
        if (!child || round() == 0 || serverRemoteViews.count(round()) || !host->getServer()->getGameData())
            return;
        if (remoteFaction == -1)
            for (SessionPlayer* player : host->getServer()->getPlayers())
                if (player && player->mIsAI == 0 && player->mClientId != client().getClientId())
                    remoteFaction = player->mFactionId;
        serverRemoteViews[round()] = viewDigest(serverMatch(), remoteFaction);
    }

    // The child's view of every round it wrote equals the server's; without shields in the round given.
    void expectEqualRemoteViews(int withoutShieldsRound)
    {
        const std::vector<std::string> views = child->digests();
        EXPECT_GE(views.size(), static_cast<size_t>(withoutShieldsRound + 1)) << "the child's rounds";
        for (size_t i = 0; i < views.size(); ++i) {
            const int at = static_cast<int>(i) + 1;
            if (!serverRemoteViews.count(at))
                continue;
            std::string expected = serverRemoteViews[at];
            std::string actual = views[i];
            if (at == withoutShieldsRound) {
                expected = withoutShields(expected);
                actual = withoutShields(actual);
            }
            EXPECT_TRUE(expected == actual) << "the remote's round " << at << ": "
                                            << describeDigestDifference(expected, actual);
        }
    }

    // The view of the host's faction is the same on the server and in the host's client; without shield
    // energy when `withShields` is false.
    void expectEqualViews(const std::string& when, bool withShields)
    {
        const int32_t faction = client().getFactionId();
        std::string expected = viewDigest(serverMatch(), faction);
        std::string actual = viewDigest(clientMatch(), faction);
        if (!withShields) {
            expected = withoutShields(expected);
            actual = withoutShields(actual);
        }
        EXPECT_FALSE(expected.empty() && !actual.empty()) << when;
        EXPECT_TRUE(expected == actual) << when << ": " << describeDigestDifference(expected, actual);
    }

    // The digest with every float (a token of eight hex digits) as the savegame writes floats, six decimals:
    // what a match loaded from the autosave can hold.
    static std::string atSavegamePrecision(const std::string& digest)
    {
        std::istringstream in(digest);
        std::string text;
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            std::string separator;
            for (std::string word; words >> word; separator = " ") {
                if (word.size() == 8 && word.find_first_not_of("0123456789abcdef") == std::string::npos) {
                    const uint32_t pattern = static_cast<uint32_t>(std::stoul(word, nullptr, 16));
                    float value = 0.0f;
                    std::memcpy(&value, &pattern, sizeof(value));
                    char decimals[64];
                    std::snprintf(decimals, sizeof(decimals), "%f", static_cast<double>(value));
                    word = decimals;
                }
                text += separator + word;
            }
            text += "\n";
        }
        return text;
    }

    // The digest's lines cut before their shield energy.
    static std::string withoutShields(const std::string& digest)
    {
        std::istringstream in(digest);
        std::string text;
        for (std::string line; std::getline(in, line);)
            text += line.substr(0, line.find(" shield ")) + "\n";
        return text;
    }

    // Right after 159 (the client has handled it): every ship of the battle's system has the same hit points
    // and destroyed flag on the server and in the client's copy.
    void compareBattleShips(int32_t starsystemId)
    {
        ++battleEndsSeen;
        for (const auto& entry : serverMatch().getSpaceUnits()) {
            const SpaceUnit* ship = entry.second;
            if (!ship || ship->unitType != SPACEUNIT_SPACESHIP || ship->locationID != starsystemId ||
                ship->locationType != LOCATION_STARSYSTEM)
                continue;
            ++shipsCompared;
            const SpaceUnit* copy = clientMatch().getSpaceUnit(ship->id);
            std::ostringstream line;
            if (!copy)
                line << "ship " << ship->id << " missing in the client's copy";
            else if (copy->hitpoints != ship->hitpoints || copy->destroyed != ship->destroyed)
                line << "ship " << ship->id << ": server hp " << ship->hitpoints << " destroyed " << ship->destroyed
                     << ", client hp " << copy->hitpoints << " destroyed " << copy->destroyed;
            if (!line.str().empty())
                battleShipDifferences.push_back(line.str());
        }
    }

    // Hit points of the ships in the star system, by id.
    std::map<int32_t, int32_t> hitPointsIn(int32_t starsystemId)
    {
        std::map<int32_t, int32_t> points;
        for (const auto& entry : serverMatch().getSpaceUnits())
            if (entry.second && entry.second->unitType == SPACEUNIT_SPACESHIP &&
                entry.second->locationType == LOCATION_STARSYSTEM && entry.second->locationID == starsystemId)
                points[entry.first] = entry.second->hitpoints;
        return points;
    }

    // The battle of the round: announced to the host, the handshake in order, the fight on the wire, equal
    // ships at its end.
    void expectOneBattle(int battleRound, int32_t starsystemId)
    {
        const std::string seen = "round " + std::to_string(battleRound) + " messages: " + messages.describe(battleRound);
        EXPECT_EQ(messages.count(false, ID_BATTLE_NEW_MSG, battleRound), 1) << seen;
        EXPECT_EQ(messages.count(false, ID_NO_MORE_BATTLES_MSG, battleRound), 1) << seen;
        // 157 -> 158 -> 160 -> 161, then 177 paused -> resume -> 177 running.
        const std::vector<std::pair<bool, uint8_t>> handshake = {
            {false, ID_BATTLE_NEW_MSG},  {false, ID_NO_MORE_BATTLES_MSG}, {true, ID_BATTLE_READY_MSG},
            {false, ID_BATTLE_INIT_MSG}, {true, ID_BATTLE_FACTION_READY_MSG}, {false, ID_BATTLE_START_MSG},
            {false, ID_BATTLE_MSG},      {true, ID_BATTLE_MSG},               {false, ID_BATTLE_MSG},
            {false, ID_UNIT_SYNC_MSG},   {false, ID_BULLET_HIT_MSG},          {true, ID_BATTLE_FACTION_READY_MSG},
            {false, ID_BATTLE_END_MSG}};
        int at = 0;
        for (const auto& step : handshake) {
            at = messages.indexOf(step.first, step.second, battleRound, at);
            ASSERT_NE(at, -1) << (step.first ? ">" : "") << int(step.second) << " missing in order; " << seen;
            ++at;
        }
        EXPECT_GT(messages.count(false, ID_BULLET_FIRED_MSG, battleRound) +
                      messages.count(false, ID_BEAM_MSG, battleRound),
                  0)
            << seen;
        ASSERT_EQ(battleStates.size(), 1u);
        const std::vector<int>& states = battleStates.begin()->second;
        const auto paused = std::find(states.begin(), states.end(), BattleRecord::STATE_PAUSED);
        EXPECT_NE(paused, states.end()) << "the client's record was paused";
        EXPECT_NE(std::find(paused, states.end(), BattleRecord::STATE_RUNNING), states.end())
            << "and running after the resume";
        EXPECT_EQ(battles->resumesSent(), 1);
        EXPECT_GT(battles->attackOrders(), 0);
        EXPECT_EQ(messages.count(true, ID_MOVE_UNITS_MSG, battleRound), battles->attackOrders());
        EXPECT_EQ(battles->battlesDone(), 1);

        bool hit = false;
        const std::map<int32_t, int32_t> after = hitPointsIn(starsystemId);
        for (const auto& entry : hitPointsBefore) {
            const auto now = after.find(entry.first);
            hit = hit || now == after.end() || now->second < entry.second;
        }
        EXPECT_TRUE(hit) << "at least one hit lands";
        EXPECT_EQ(battleEndsSeen, 1);
        EXPECT_GT(shipsCompared, 0);
        for (const std::string& difference : battleShipDifferences)
            ADD_FAILURE() << "after 159: " << difference;
    }

    std::vector<SpaceUnit*> shipsOf(GameData& match, int32_t faction) const
    {
        std::vector<SpaceUnit*> ships;
        for (const auto& entry : match.getSpaceUnits())
            if (entry.second && entry.second->unitType == SPACEUNIT_SPACESHIP && entry.second->factionID == faction)
                ships.push_back(entry.second);
        return ships;
    }

    // An order as the strategy views give it: through the client's server proxy (141).
    void order(MoveUnitsMessage& message)
    {
        MessageDispatcher view;
        view.addReceiver(static_cast<UnitCommandListener*>(client().getRemoteServer()), false);
        sendMessage(message, view);
    }

    // Steps 2 and 3 of the match, with the remote faction played by a computer slot or by the child.
    void playScenario(bool childRemote);
    // Step 2 and the battle of step 3: the lane crossed round by round and the one battle at the other faction's
    // home (its round in firstBattleRound).
    void crossAndFight(bool childRemote);
    void expectRemoteTookPart(int32_t enemyFaction, int battleRound);
    void autosaveAndRestart();

    MessageLog messages;
    std::unique_ptr<BattleScript> battles;
    std::unique_ptr<HeadlessPlayerProcess> child;
    MasterListing listing;
    bool listed = false;
    int32_t remoteFaction = -1;
    std::map<int, std::string> serverRemoteViews;
    bool inBattle = false;
    std::map<int32_t, std::vector<int>> battleStates;
    // Where the battle is expected, and what was seen of its end.
    int32_t battleSystem = -1;
    std::map<int32_t, int32_t> hitPointsBefore;
    int battleEndsSeen = 0;
    int shipsCompared = 0;
    std::vector<std::string> battleShipDifferences;
    int firstBattleRound = -1;
    Route route;
};

void ScenarioAMatch::crossAndFight(bool childRemote)
{
    if (childRemote) {
        // The multiplayer server announces itself to the master from its start on.
        ASSERT_TRUE(listing.start()) << "the stand-in master did not start";
        listed = true;
    }
    ASSERT_NO_FATAL_FAILURE(startHost(childRemote));
    ASSERT_TRUE(runUntilPhase(PHASE_PREGAME_LOBBY)) << where();
    if (childRemote) {
        ASSERT_TRUE(runUntil([&] { return !listing.listedCounts().empty(); }, PHASE_BUDGET))
            << "the lobby was never listed; " << where();
        auto* network = dynamic_cast<RakNetServer*>(host->getServer()->getNetwork());
        ASSERT_NE(network, nullptr);
        child = std::make_unique<HeadlessPlayerProcess>();
        ASSERT_TRUE(child->start("127.0.0.1", network->getBoundPort(), PASSWORD, CHILD_ROUNDS));
        // The host's screen sends its whole copy of the settings, so only once it lists the remote: a copy
        // without the join would reopen the remote's slot.
        ASSERT_TRUE(runUntil([&] { return client().getRemoteServer()->getPlayers().size() >= 2; }, PHASE_BUDGET))
            << "the remote never joined; " << where();
    }
    ASSERT_TRUE(host->setRoundTime(ROUND_SECONDS));
    GameCreationParameters& lobby = *host->getServer()->getGameCreationParameters();
    // The server passes the settings on to the others, not back to their sender.
    ASSERT_TRUE(runUntil([&] { return lobby.gameSettings.tacticalTurnLength == ROUND_SECONDS; }, PHASE_BUDGET))
        << "the server takes the round time (136); messages: " << messages.describe(0);
    EXPECT_EQ(messages.count(true, ID_GAMECREATIONPARAMETERS_MSG, 0), 1);
    EXPECT_EQ(lobby.galaxyCreationParameters.type, GALAXY_DISC) << "the client's copy sent back unchanged";
    host->pressReadyButton();
    ASSERT_TRUE(runUntilPhase(PHASE_STRATEGY_MAIN)) << where();
    ASSERT_EQ(round(), 1);
    if (childRemote) {  // one open slot in the lobby, none once the remote took it
        EXPECT_EQ(listing.listedCounts(), (std::vector<int32_t>{1, 0})) << "listed: " << listing.describe();
    }

    // The map: two systems, one lane, each faction at home.
    const GalaxyData& galaxy = *serverMatch().getGalaxy();
    ASSERT_EQ(galaxy.getStarsystemMap().size(), 2u);
    ASSERT_EQ(galaxy.getStarlanes().size(), 1u);
    const int32_t own = client().getFactionId();
    for (const auto& entry : serverMatch().getFactions())
        if (entry.first != own && entry.second && entry.second->homePlanetID >= 0)
            route.enemyFaction = entry.first;
    ASSERT_NE(route.enemyFaction, -1) << "the remote faction has a home";
    const Faction& enemy = *serverMatch().getFaction(route.enemyFaction);
    route.homeSystem = serverMatch().getFaction(own)->homeSystemID;
    route.targetSystem = enemy.homeSystemID;
    route.targetPlanet = galaxy.findPlanet(enemy.homePlanetID);
    ASSERT_NE(route.homeSystem, route.targetSystem);
    ASSERT_NE(route.targetPlanet, nullptr);
    const Starlane& lane = *galaxy.getStarlanes().begin()->second;
    for (const Stargate* gate : galaxy.getStarsystem(route.homeSystem)->stargates)
        if (gate && gate->starlaneID == lane.id)
            route.gate = gate;
    ASSERT_NE(route.gate, nullptr) << "the lane's gate in the host's home system";
    route.laneLength = galaxy.getStarsystem(route.homeSystem)->position.distance(
        galaxy.getStarsystem(route.targetSystem)->position);

    std::vector<SpaceUnit*> fleet = shipsOf(serverMatch(), own);
    ASSERT_FALSE(fleet.empty()) << "the host's initial ships";
    ASSERT_FALSE(shipsOf(serverMatch(), route.enemyFaction).empty()) << "the remote's initial ships";
    float impulse = 1e9f;
    std::vector<int32_t> fleetIds;
    for (SpaceUnit* ship : fleet) {
        fleetIds.push_back(ship->id);
        if (auto* movable = dynamic_cast<MovableSpaceUnit*>(ship))
            impulse = std::min(impulse, movable->impulse);
    }
    ASSERT_GT(impulse, 0.0f);
    battleSystem = route.targetSystem;
    const int maxRounds = static_cast<int>(std::ceil(route.laneLength / (impulse * ROUND_TRAVEL_SECONDS))) + 2;

    // The galaxy map's orders: the jump through the gate, then on to the planet, appended.
    MoveUnitsMessage jump = MoveUnitsMessage::createToPosition(client().getClientId(), false, -1, UNITCOMMAND_JUMP,
                                                               route.gate->position, route.gate->id, -1, false);
    jump.unitIds = fleetIds;
    order(jump);
    MoveUnitsMessage onwards = MoveUnitsMessage::createToPosition(
        client().getClientId(), true, -1, UNITCOMMAND_MOVE, route.targetPlanet->position, route.targetPlanet->id,
        -1, false);
    onwards.unitIds = fleetIds;
    order(onwards);
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_EQ(messages.count(true, ID_MOVE_UNITS_MSG, 1), 2) << messages.describe(1);

    auto arrived = [&] {
        for (int32_t id : fleetIds) {
            const SpaceUnit* ship = serverMatch().getSpaceUnit(id);
            if (ship && (ship->locationType != LOCATION_STARSYSTEM || ship->locationID != route.targetSystem))
                return false;
        }
        return true;
    };
    while (!arrived()) {
        ASSERT_LT(round(), 1 + maxRounds) << "the fleet has not arrived after " << maxRounds << " rounds; " << where();
        const int played = round();
        ASSERT_TRUE(playRound()) << where() << "; messages: " << messages.describe(played);
        if (messages.count(false, ID_BATTLE_NEW_MSG, played) > 0) {
            firstBattleRound = played;
            // The step in which a shield refills never reaches the clients: shields wait for the next round.
            expectEqualViews("after the battle of round " + std::to_string(played), false);
        } else {
            expectEqualViews("after round " + std::to_string(played), true);
        }
    }
    ASSERT_NE(firstBattleRound, -1) << "the fleet arrived without a battle; " << where();
    ASSERT_EQ(firstBattleRound, round() - 1) << "the battle comes with the arrival";
    expectOneBattle(firstBattleRound, route.targetSystem);
}

void ScenarioAMatch::playScenario(bool childRemote)
{
    ASSERT_NO_FATAL_FAILURE(crossAndFight(childRemote));
    // The next round's digest holds the shields again: the round end refills them on both sides (192).
    ASSERT_TRUE(playRound()) << where() << "; messages: " << messages.describe(firstBattleRound + 1);
    EXPECT_GT(messages.count(false, ID_SHIELD_MSG, firstBattleRound + 1), 0)
        << messages.describe(firstBattleRound + 1);
    expectEqualViews("the round after the battle", true);
    if (childRemote) {
        ASSERT_NO_FATAL_FAILURE(expectRemoteTookPart(route.enemyFaction, firstBattleRound));
    }
    autosaveAndRestart();
}

void ScenarioAMatch::expectRemoteTookPart(int32_t enemyFaction, int battleRound)
{
    const int32_t remoteClient = host->getServer()->getClientOfFaction(enemyFaction);
    // The remote took part in the battle from its own process, and saw its faction as the server did.
    int remoteReady = 0;
    for (const std::string& line : logFileLines("logNetwork.txt"))
        if (line.find("SERVER: READY_TO_RUMBLE event received from client: " + std::to_string(remoteClient) +
                      " for battle") != std::string::npos)
            ++remoteReady;
    EXPECT_GE(remoteReady, 1) << "the remote's ready-to-rumble (157)";
    // The child writes a round's view once it has drained its packets: wait for the last one compared.
    const size_t wanted = static_cast<size_t>(round());
    ASSERT_TRUE(runUntil([&] { return child->digests().size() >= wanted; }, PHASE_BUDGET))
        << "the child wrote " << child->digests().size() << " rounds; " << where();
    expectEqualRemoteViews(battleRound + 1);
}

// The round button, the round (with the battles that come again while both fleets stay), and the server
// update right after endRound writes the autosave: the match then is the file; loaded and written again it
// is the same; restarted as a single-player game, the host's client sees its faction as it was saved.
void ScenarioAMatch::autosaveAndRestart()
{
    const int32_t hostFaction = client().getFactionId();
    const std::string file = skirmishAutosavePath();
    const int played = round();
    host->pressReadyButton();
    std::vector<int> phases;
    ASSERT_TRUE(runUntilAutosave(*host, file, AUTOSAVE_BUDGET, phases, [this] { afterHostFrame(); }))
        << "no autosave at " << file << " after round " << played << "; " << where() << " "
        << describePhaseList(phases);
    GameData& match = serverMatch();
    EXPECT_EQ(match.round, played + 1) << "the autosave of round " << played << "'s end";
    EXPECT_EQ(compareMatchWithSaveGame(match, file), "") << "the autosave against the match right after it";
    const std::string savedView = viewDigest(match, hostFaction);
    EXPECT_EQ(compareLoadAndRewrite(file, match), "") << "the autosave loaded and written again";

    // The remote is done here; the single-player restart takes the host's process alone.
    if (child)
        child->finish();
    listed = false;
    const SinglePlayerRestart restart = restartSinglePlayer(*host, file, PHASE_BUDGET);
    ASSERT_TRUE(restart.reachedRound) << restart.error;
    EXPECT_EQ(restart.factionId, hostFaction) << "the single-player slot choice gives the host its faction";
    const std::vector<int>& resumed = SINGLE_PLAYER_RESUME_PHASES;
    EXPECT_EQ(restart.serverPhases, resumed) << "server phases: " << describePhaseList(restart.serverPhases);
    const std::string reloadedView = viewDigest(serverMatch(), hostFaction);
    EXPECT_EQ(describeDigestDifference(atSavegamePrecision(savedView), atSavegamePrecision(reloadedView)), "")
        << "the reloaded server's view of the host faction against the one at the autosave";
    EXPECT_EQ(describeDigestDifference(reloadedView, restart.digest), "")
        << "the reloaded client's view against the reloaded server's";
    EXPECT_EQ(describeDigestDifference(atSavegamePrecision(savedView), atSavegamePrecision(restart.digest)), "")
        << "the reloaded client's view against the host faction's at the autosave";
}

TEST_F(ScenarioAMatch, TheHostsFleetCrossesTheLaneAndFightsTheComputerSlot)
{
    playScenario(false);
}

TEST_F(ScenarioAMatch, TheHostsFleetCrossesTheLaneAndFightsTheRemotePlayer)
{
    playScenario(true);
}

// While both fleets stay, the next round brings a battle in the same system again: the host's client already
// holds every unit of it, so that battle's start sends none of them again (139), and the client never fails
// to read a unit it was sent. What the battle itself brings is new: the wrecks of ships lost in it, each
// announced once.
TEST_F(ScenarioAMatch, ASecondBattleInTheSameSystemSendsNoUnitAgain)
{
    ASSERT_NO_FATAL_FAILURE(crossAndFight(false));
    int secondRound = -1;
    for (int tries = 0; tries < 3 && secondRound == -1; ++tries) {
        const int played = round();
        ASSERT_TRUE(playRound()) << where() << "; messages: " << messages.describe(played);
        if (messages.count(false, ID_BATTLE_NEW_MSG, played) > 0)
            secondRound = played;
    }
    ASSERT_NE(secondRound, -1) << "no battle again while both fleets stay; " << where();
    const int start = messages.indexOf(false, ID_BATTLE_NEW_MSG, secondRound);
    const int end = messages.indexOf(false, ID_BATTLE_END_MSG, secondRound, start);
    ASSERT_NE(end, -1) << "the second battle ends in its round; " << messages.describe(secondRound);
    SCOPED_TRACE("round " + std::to_string(secondRound) + " messages: " + messages.describe(secondRound));
    std::set<int32_t> before;
    for (const CarriedUnit& unit : messages.unitsReceivedBetween(0, start))
        before.insert(unit.id);
    std::set<int32_t> announced;
    for (const CarriedUnit& unit : messages.unitsReceivedBetween(start, end)) {
        EXPECT_EQ(unit.kind, SPACEUNIT_SHIPWRECK) << "unit " << unit.id << " sent in the second battle";
        EXPECT_EQ(before.count(unit.id), 0u) << "unit " << unit.id << " the client already held, sent again";
        EXPECT_TRUE(announced.insert(unit.id).second) << "unit " << unit.id << " sent twice in the second battle";
    }
    int unreadable = 0;
    for (const std::string& line : logFileLines("logNetwork.txt"))
        unreadable += line.find("Error extracting spaceunit from stream") != std::string::npos;
    EXPECT_EQ(unreadable, 0) << "units the client could not read";
}

} // namespace
