// The server's set-up and teardown around the phase machine: constructors, the work of init_finish, the unit
// notifications of the match and what the destructor releases.
#include <gtest/gtest.h>

#include <algorithm>

#include "ServerTestSupport.h"
#include "ai/AIClient.h"
#include "ai/AISystem.h"
#include "core/xml/TempProfile.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/UnitCommandType.h"
#include "network/BattleRecord.h"
#include "network/GamePhase.h"
#include "network/ServerMiningServices.h"
#include "statistics/LayoutStatistics.h"
#include "statistics/StatisticsTracker.h"

namespace {

using LifecycleTest = ServerWithOpponentLinkTest;

// The ship stands on a starlane, with -1 where ships in a star system carry the system's id.
// Adding it is therefore no arrival in a system, and the announcement test sees just the sends to
// factions that already know the id.
SpaceUnit* shipOf(int id, int faction)
{
    return new SpaceUnit(id, SPACEUNIT_SPACESHIP, faction, -1, LOCATION_STARLANE, Ogre::Vector3::ZERO);
}

// An armed ship of the computer's faction that can close in on one of an enemy's, both in star system 0 and
// at war: a battle the computer can still fight.
void armedAgainstEnemy(GameData& match, int32_t own, int32_t enemy, int32_t firstId)
{
    // Two ids are used up, firstId and the one after it: 700 gives the armed ship 700 and its
    // target 701, so both must be free in the match.
    auto* armed = new SpaceUnit(firstId, SPACEUNIT_SPACESHIP, own, 0, LOCATION_STARSYSTEM, Ogre::Vector3::ZERO);
    // The mask holds one bit per command, at the position of the command's enum value. Attack
    // alone would not do for closing in, as the target is placed 500 units away.
    armed->commandMask = (1u << UNITCOMMAND_ATTACK) | (1u << UNITCOMMAND_MOVE);
    match.addSpaceUnit(armed, false);
    match.addSpaceUnit(
        new SpaceUnit(firstId + 1, SPACEUNIT_SPACESHIP, enemy, 0, LOCATION_STARSYSTEM, Ogre::Vector3(500, 0, 0)),
        false);
    match.setDiplomacyStatus(own, enemy, 4);
}

// Compares whole lines, so a longer line that merely contains the text does not count, and neither
// order nor other lines matter. An absent line gives 0. It serves for recorded sends as well as
// for log lines.
int countLines(const std::vector<std::string>& lines, const std::string& line)
{
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

} // namespace

TEST_F(LifecycleTest, TheLobbyConstructorMakesParametersAndTheComputerOpponentSystem)
{
    {
        // The inner block bounds the server's life: its destructor has run by the time the check
        // after the block asks for the system again.
        Server server(true, false);
        EXPECT_EQ(PHASE_PREGAME_LOBBY, server.getPhase());
        ASSERT_NE(nullptr, server.getGameCreationParameters());
        EXPECT_TRUE(server.getGameCreationParameters()->multiplayer);
        EXPECT_EQ(nullptr, server.getGameData());
        EXPECT_TRUE(AISystem::exists());
    }
    EXPECT_FALSE(AISystem::exists()) << "the server destroys the system with itself";

    startMission("scenario", 8);
    Server missionServer(false, false);
    EXPECT_FALSE(AISystem::exists()) << "a mission brings its own opponents";
}

TEST_F(LifecycleTest, TheMatchsParametersRuleOnceTheMatchExists)
{
    TestServer server(false, true);
    GameCreationParameters* lobby = server.getGameCreationParameters();
    ASSERT_NE(nullptr, lobby);
    GameData* match = makeMatch({{0, 0, OCCUPIED, HUMAN}});
    // attach sets the match directly, without a phase change, so the lobby's parameters still
    // exist beside the match's and the getter has to choose between the two.
    server.attach(match);
    EXPECT_EQ(match->getCreationParameters(), server.getGameCreationParameters())
        << "even while the lobby's own parameters are still held";
    EXPECT_NE(lobby, server.getGameCreationParameters());

    RecordingPlayer player(false);
    attachPlayer(server, player, 4, 0);
    EXPECT_EQ(match->getFaction(0), player.getFaction());
    // The match holds faction 0 alone. Registering the same player again under 9 must clear the
    // faction it got from the first registration, not leave the old pointer in place.
    server.registerPlayer(&player, 9);
    EXPECT_EQ(nullptr, player.getFaction()) << "a faction the match does not have";
}

TEST_F(LifecycleTest, TheMatchConstructorTakesTheMatchAndHandsItToTheSystem)
{
    GameData* match = makeMatch({{0, 0, OCCUPIED, HUMAN}});
    Server server(match, true);
    EXPECT_EQ(PHASE_PREGAME_RESUME_GAME, server.getPhase());
    EXPECT_EQ(match, server.getGameData());
    EXPECT_EQ(match->getCreationParameters(), server.getGameCreationParameters());
    // Existence is asserted first because the next line goes through the instance.
    ASSERT_TRUE(AISystem::exists());
    EXPECT_EQ(match, AISystem::getInstance()->getGameData());
}

TEST_F(LifecycleTest, FinishInitStartsTheMonitorWithTheMatchCondition)
{
    struct Case {
        int condition;
        bool annihilation, homeworld, conqueror;
    };
    // Each condition turns on one rule, and the other two flags are checked as well, so a monitor
    // that enabled two rules at once would fail.
    const Case cases[] = {{0, true, false, false}, {1, false, true, false}, {2, false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition);
        // The third argument ends up in gameSettings.winningCondition; the 0 before it is the
        // round length. Each case gets its own server and match, so no monitor carries over from
        // the previous condition.
        TestServer server(makeMatch({{0, 0, OCCUPIED, HUMAN}}, 0, c.condition), true);
        server.runFinishInit();
        const VictoryMonitor* monitor = server.getVictoryMonitor();
        ASSERT_NE(nullptr, monitor);
        EXPECT_EQ(c.annihilation, monitor->isTotalAnnihilation());
        EXPECT_EQ(c.homeworld, monitor->isHomeworldDefender());
        EXPECT_EQ(c.conqueror, monitor->isGalacticConqueror());
    }
}

TEST_F(LifecycleTest, AnUnknownWinningConditionIsLoggedOnceAndEnablesNothing)
{
    TempProfile profile(true);
    // Conditions 0 to 2 select a rule, as the test above shows, so 5 matches none of them.
    TestServer server(makeMatch({{0, 0, OCCUPIED, HUMAN}}, 0, 5), true);
    server.runFinishInit();
    const VictoryMonitor* monitor = server.getVictoryMonitor();
    // An unknown condition still yields a monitor; it merely has all three rules off. A null
    // monitor is what a mission leads to, in the next test.
    ASSERT_NE(nullptr, monitor);
    EXPECT_FALSE(monitor->isTotalAnnihilation() || monitor->isHomeworldDefender() || monitor->isGalacticConqueror());
    EXPECT_EQ(1, countLines(TempProfile::logLines("logNetwork.txt"), "Server: unknown winning condition 5"));
}

TEST_F(LifecycleTest, AMissionDecidesItsOwnOutcome)
{
    startMission("scenario", 8);
    // makeMatch defaults to condition 0, which starts an annihilation monitor in a free game. The
    // missing monitor below is therefore due to the mission, which has to be set before finishInit
    // runs.
    TestServer server(makeMatch({{0, 0, OCCUPIED, HUMAN}}), true);
    server.runFinishInit();
    EXPECT_EQ(nullptr, server.getVictoryMonitor());
}

TEST_F(LifecycleTest, StatisticsRecordsLiveFromFinishInitToTheServersEnd)
{
    StatisticsManager* statistics = StatisticsManager::getSingleton();
    {
        // The races differ from the ids for factions 1 and 2, so the race check on faction 1's
        // record (2) cannot pass by picking up the id instead.
        TestServer server(makeMatch({{0, 0, OCCUPIED, HUMAN}, {1, 2, OCCUPIED, HUMAN}, {2, 1, OCCUPIED, HUMAN}}),
                          true);
        RecordingPlayer first, shares, other;
        attachPlayer(server, first, 0, 0);
        // Two participants share faction 0, while faction 2 gets none, which is why the lookup for
        // 2 below returns null.
        attachPlayer(server, shares, 1, 0);
        attachPlayer(server, other, 2, 1);
        // Faction 7 is not part of the match; its record exists before finishInit and must be gone
        // with the rest once the server has ended.
        statistics->createFactionStatistics(7, L"left over", 0);
        server.runFinishInit();
        EXPECT_EQ(3u, statistics->getFactionStatisticsCount()) << "one per faction that a participant plays";
        const FactionStatistics* record = statistics->getFactionStatistics(1, false);
        ASSERT_NE(nullptr, record);
        EXPECT_EQ(L"faction 1", record->factionName);
        EXPECT_EQ(2, record->racetype);
        EXPECT_EQ(nullptr, statistics->getFactionStatistics(2, false));

        // The server's match now counts for every faction, played or not, into both records.
        StatisticsTracker* tracker = server.getGameData()->getStatistics();
        ASSERT_NE(nullptr, tracker);
        EXPECT_TRUE(tracker->enabled);
        EXPECT_EQ(server.getGameData()->getFactions().size(), tracker->records.size());
        tracker->updateStatConstructedColonies(1);
        // Faction 2 has no record in the manager, so this colony can show up just in the faction's
        // own record. For faction 1 both records go from 0 to 1.
        tracker->updateStatConstructedColonies(2);
        EXPECT_EQ(1, server.getGameData()->getFaction(1)->getStatistics()->constructedColonies);
        EXPECT_EQ(1, server.getGameData()->getFaction(2)->getStatistics()->constructedColonies);
        EXPECT_EQ(1, record->constructedColonies);

        // Mined choxid and boronium reach both records, one printed line each; other resources count nothing.
        ServerMiningServices mining(server);
        testing::internal::CaptureStdout();
        // The arguments are faction, resource and amount. Resource 2 adds 6 choxid and 1 adds 4
        // boronium, each printed twice because two records are updated; resource 0 with its 9 must
        // leave no line at all.
        mining.recordFarmed(1, 2, 6);
        mining.recordFarmed(1, 1, 4);
        mining.recordFarmed(1, 0, 9);
        EXPECT_EQ("Resource(STAT-Choxid)   : : 6\nResource(STAT-Choxid)   : : 6\n"
                  "Resource(STAT-Boronium) : : 4\nResource(STAT-Boronium) : : 4\n",
                  testing::internal::GetCapturedStdout());
        EXPECT_EQ(6, record->farmedChoxid);
        EXPECT_EQ(4, server.getGameData()->getFaction(1)->getStatistics()->farmedBoronium);
    }
    // The closing brace above destroyed the server, and that empties the manager. The record
    // pointer taken inside the block must not be used from here on.
    EXPECT_EQ(0u, statistics->getFactionStatisticsCount());
}

TEST_F(LifecycleTest, UnitsAreAnnouncedOnlyAfterInitServerToTheFactionsThatKnowThem)
{
    GameData* match = makeMatch({{0, 0, OCCUPIED, HUMAN}, {1, 1, OCCUPIED, HUMAN}, {2, 2, OCCUPIED, HUMAN}});
    TestServer server(match, true);
    auto* network = new RecordingNetwork();
    server.setNetwork(network);
    // Membership is set by id before the units exist. The value 0 leaves faction 1 out of the
    // sends although it owns the ships. Faction 2 is marked before faction 0, yet the expected
    // sends name f0 first, so their order does not follow the order of marking.
    for (int unit : {50, 51, 52}) {
        match->getFaction(2)->setSpaceUnitMembership(unit, 1);
        match->getFaction(0)->setSpaceUnitMembership(unit, 1);
        match->getFaction(1)->setSpaceUnitMembership(unit, 0);
    }

    server.setPhase(PHASE_INIT_SERVER, false);
    // Unit 50 is known to factions 0 and 2 just as 51 is, so the phase alone accounts for the
    // empty list.
    ASSERT_TRUE(match->addSpaceUnit(shipOf(50, 1), true));
    EXPECT_TRUE(network->takeSends().empty());

    server.setPhase(PHASE_INIT_GAMEDATA, false);
    ASSERT_TRUE(match->addSpaceUnit(shipOf(51, 1), true));
    EXPECT_EQ((std::vector<std::string>{"139 f0 u51", "139 f2 u51"}), network->takeSends());
    ASSERT_TRUE(match->addSpaceUnit(shipOf(60, 1), true));
    EXPECT_TRUE(network->takeSends().empty()) << "a unit nobody knows";

    match->removeAndDestroySpaceUnit(51, true);
    // A removal is one message without a faction, unlike the one send per faction on arrival. The
    // final 1 is the destroyed flag.
    EXPECT_EQ((std::vector<std::string>{"140 u51 1"}), network->takeSends());
    // count reads the container without inserting a key, so checking it before and after
    // knowsSpaceUnit shows that the lookup itself adds nothing.
    EXPECT_EQ(0u, match->getFaction(1)->spaceUnitMembership.count(99)) << "never created by a lookup";
    EXPECT_FALSE(match->getFaction(1)->knowsSpaceUnit(99));
    EXPECT_EQ(0u, match->getFaction(1)->spaceUnitMembership.count(99));
}

TEST_F(LifecycleTest, AUnitArrivingInAStarSystemGoesOnceToEachFactionThatSeesIt)
{
    GameData* match = makeMatch({{0, 0, OCCUPIED, HUMAN}, {1, 1, OCCUPIED, HUMAN}});
    TestServer server(match, true);
    auto* network = new RecordingNetwork();
    server.setNetwork(network);
    server.setPhase(PHASE_STRATEGY_MAIN, false);
    // The owner's yard in star system 7.
    ASSERT_TRUE(match->addSpaceUnit(new SpaceUnit(69, SPACEUNIT_STRUCTURE, 1, 7, LOCATION_STARSYSTEM,
                                                  Ogre::Vector3::ZERO),
                                    false));
    match->getFaction(1)->setSpaceUnitMembership(69, 1);
    // A shipyard's new ship: the sight pass of its arrival announces it to its owner, and the arrival's own
    // announcement to the factions that know it then leaves the owner out.
    ASSERT_TRUE(match->addSpaceUnit(new SpaceUnit(70, SPACEUNIT_SPACESHIP, 1, 7, LOCATION_STARSYSTEM,
                                                  Ogre::Vector3::ZERO),
                                    true));
    // Taking the sends also empties the list, so the counts for unit 71 further down cover that
    // arrival alone.
    const std::vector<std::string> sends = network->takeSends();
    EXPECT_EQ(countLines(sends, "139 f1 u70"), 1) << "the owner hears of its new ship once";
    // A unit re-added under an id a faction still knows goes to it from the arrival's announcement.
    match->getFaction(0)->setSpaceUnitMembership(71, 1);
    // Both routes meet here: faction 0 is reached through its membership, faction 1 through the
    // sight its yard gives it in system 7. Each must get the unit once.
    ASSERT_TRUE(match->addSpaceUnit(new SpaceUnit(71, SPACEUNIT_SPACESHIP, 1, 7, LOCATION_STARSYSTEM,
                                                  Ogre::Vector3::ZERO),
                                    true));
    const std::vector<std::string> again = network->takeSends();
    EXPECT_EQ(countLines(again, "139 f0 u71"), 1);
    EXPECT_EQ(countLines(again, "139 f1 u71"), 1);
}

TEST_F(LifecycleTest, DecisionsAreSentToEveryFaction)
{
    TestServer server(makeMatch({{0, 0, OCCUPIED, HUMAN}}), true);
    // Without a network the call has to pass quietly, and it must not be queued either: the list
    // below holds a single loss, from the second call. Factions 3 and 4 are not in the match, so
    // the ids go out without a lookup.
    server.notifyFactionLost(3);
    auto* network = new RecordingNetwork();
    server.setNetwork(network);
    server.notifyFactionLost(3);
    server.notifyFactionWon(4);
    EXPECT_EQ((std::vector<std::string>{"201 f3", "202 f4"}), network->takeSends());
}

TEST_F(LifecycleTest, AComputerOpponentAnswersEveryPhaseAndEveryBattleStep)
{
    TestServer server(makeMatch({{0, 0, OCCUPIED, HUMAN}, {1, 1, OCCUPIED, AI_HARD}}), true);
    server.setClock(new TestClock());
    AIClient opponent(L"AIClient 1");
    EXPECT_EQ(AIClient::COMPUTER_PLAYER, opponent.mIsAI);
    attachPlayer(server, opponent, 0, 1);
    opponent.registerWithAISystem();
    ASSERT_TRUE(AISystem::exists());
    // Run outside content/: the system has no configuration, so the opponent plays without an agent.
    EXPECT_EQ(nullptr, opponent.getAgent());
    EXPECT_EQ(0, AISystem::getInstance()->getAgentCount());

    server.setPhase(PHASE_PREGAME_RESUME_GAME, true);
    EXPECT_TRUE(opponent.mReady);
    // The opponent is the one participant attached, so no human's ready mark can be what moves the
    // phases on.
    for (int i = 0; i < 4; ++i)
        server.update(0.1f);
    EXPECT_EQ(PHASE_STRATEGY_PRE_REFRESH, server.getPhase()) << "the computer faction never holds the match up";

    // The handshake: announced on a new battle (channel 2), ready (channel 3) on initialisation and on start,
    // nothing in between.
    ValueMessage newBattle(MSG_BATTLE_VALUE, -1, 3, -1, 12);
    // The last argument is the opponent's client id, 0 here and 1 in the battle tests below. The
    // middle one selects the step: 0 for a new battle, 4 for initialisation, 5 for the start.
    server.battleSource.sendToKey(newBattle, 0, 0);
    opponent.update(0.1f);
    // TestServer overrides the handler for participant flags with a counter, so battleRequests
    // counts the opponent's marks without any effect on a battle.
    EXPECT_EQ(0, server.battleRequests) << "no ready mark before the battle is set up";
    EXPECT_EQ(1, opponent.getUpdateCount());
    ValueMessage init(MSG_BATTLE_VALUE, -1, 3, -1, 12);
    server.battleSource.sendToKey(init, 4, 0);
    EXPECT_EQ(1, server.battleRequests);
    ValueMessage start(MSG_BATTLE_VALUE, -1, 3, -1, 12);
    server.battleSource.sendToKey(start, 5, 0);
    EXPECT_EQ(2, server.battleRequests);
    opponent.update(0.1f);
    EXPECT_EQ(2, server.battleRequests) << "no answers per update";
}

TEST_F(LifecycleTest, AComputerOpponentFightsOutABattleNoHumanTakesPart)
{
    TestServer server(
        makeMatch({{0, 0, OCCUPIED, HUMAN}, {1, 1, OCCUPIED, AI_HARD}, {2, 2, OCCUPIED, AI_HARD}}), true);
    server.setClock(new TestClock());
    SessionPlayer human(L"Ann", 0);
    attachPlayer(server, human, 0, 0);
    AIClient opponent(L"AIClient 1");
    attachPlayer(server, opponent, 1, 1);
    armedAgainstEnemy(*server.getGameData(), 1, 2, 700);
    BattleRecord* alone = server.addBattle(0, {1, 2});
    BattleRecord* withHuman = server.addBattle(0, {0, 1});
    for (BattleRecord* battle : {alone, withHuman}) {
        ValueMessage told(MSG_BATTLE_VALUE, -1, 3, -1, battle->id);
        server.battleSource.sendToKey(told, 0, 1);
    }
    ASSERT_EQ(2u, opponent.getBattles().size());

    // Started paused: only the computers' own battle is resumed, and only in battle_main.
    alone->state = BattleRecord::STATE_PAUSED;
    // Nothing in this test advances a battle by itself, so the test sets state and elapsed time by
    // hand and then lets the opponent look at them in update.
    withHuman->state = BattleRecord::STATE_PAUSED;
    server.setPhase(PHASE_BATTLE_PRE, true);
    opponent.update(0.1f);
    // The same update that resumes the battle in the next phase must leave it paused here.
    EXPECT_EQ(BattleRecord::STATE_PAUSED, alone->state);
    server.setPhase(PHASE_BATTLE_MAIN, true);
    EXPECT_TRUE(opponent.isHoldingReady()) << "a ready now would end the phase with the battles unfought";
    EXPECT_FALSE(opponent.mReady);
    opponent.update(0.1f);
    EXPECT_EQ(BattleRecord::STATE_RUNNING, alone->state);
    EXPECT_EQ(BattleRecord::STATE_PAUSED, withHuman->state) << "the human resumes its own battle";

    // Running: no ready mark that would end the computers' battle at once. Once the human's battle runs, this
    // side is done there once (the mark stays while it runs), so the human's own "done" ends it.
    const int requests = server.battleRequests;
    // The count taken before serves as the baseline, so marks from earlier steps do not disturb
    // the checks that follow.
    opponent.update(0.1f);
    EXPECT_EQ(requests, server.battleRequests);
    EXPECT_TRUE(opponent.isHoldingReady());
    withHuman->state = BattleRecord::STATE_RUNNING;
    opponent.update(0.1f);
    // The second update finds the same running battle and must not repeat the mark: two updates,
    // one request.
    opponent.update(0.1f);
    EXPECT_EQ(requests + 1, server.battleRequests);

    // After its full time the computers' side is done too, once.
    alone->elapsed = AIClient::BATTLE_DONE_SECONDS;
    opponent.update(0.1f);
    opponent.update(0.1f);
    EXPECT_EQ(requests + 2, server.battleRequests);

    // Both over: the held ready goes out.
    alone->state = BattleRecord::STATE_ENDED;
    withHuman->state = BattleRecord::STATE_ENDED;
    opponent.update(0.1f);
    // The ready is released in the opponent's update once no battle is left to wait for, not at
    // the moment a battle ends.
    EXPECT_FALSE(opponent.isHoldingReady());
    EXPECT_TRUE(opponent.mReady);
}

TEST_F(LifecycleTest, AComputerOpponentsBattleLastsTheMatchsCombatTurn)
{
    struct Case {
        int combatTurnLength;
        float fullTime;
    };
    // A set combat turn length is used as it is, 180 or 60 seconds; 0 means no length is set and
    // falls back to the opponent's own constant.
    for (const Case& c : {Case{180, 180.0f}, Case{60, 60.0f}, Case{0, AIClient::BATTLE_DONE_SECONDS}}) {
        SCOPED_TRACE("combat turn " + std::to_string(c.combatTurnLength));
        TestServer server(makeMatch({{1, 1, OCCUPIED, AI_HARD}, {2, 2, OCCUPIED, AI_HARD}}), true);
        server.setClock(new TestClock());
        // The server already has its match, so this changes the match's parameters, and it must
        // happen before the opponent works out the full time.
        server.getGameCreationParameters()->gameSettings.combatTurnLength = c.combatTurnLength;
        AIClient opponent(L"AIClient 1");
        attachPlayer(server, opponent, 1, 1);
        armedAgainstEnemy(*server.getGameData(), 1, 2, 700);
        BattleRecord* battle = server.addBattle(0, {1, 2});
        ValueMessage told(MSG_BATTLE_VALUE, -1, 3, -1, battle->id);
        server.battleSource.sendToKey(told, 0, 1);
        server.setPhase(PHASE_BATTLE_MAIN, true);
        battle->state = BattleRecord::STATE_RUNNING;
        EXPECT_EQ(c.fullTime, opponent.battleDoneSeconds());

        const int requests = server.battleRequests;
        // The limit is inclusive: with a turn of 60, an elapsed 59.5 brings no mark and exactly 60
        // brings one.
        battle->elapsed = c.fullTime - 0.5f;
        opponent.update(0.1f);
        EXPECT_EQ(requests, server.battleRequests) << "done before the battle's full time";
        battle->elapsed = c.fullTime;
        opponent.update(0.1f);
        EXPECT_EQ(requests + 1, server.battleRequests);
    }
}
