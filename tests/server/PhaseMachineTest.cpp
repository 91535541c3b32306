// The server's phase machine: the cycle of a new and of a loaded match, the tick, the round timer, the ready
// rule and the mission's initial phase.
#include <gtest/gtest.h>

#include <algorithm>

#include "ServerTestSupport.h"
#include "core/xml/TempProfile.h"
#include "network/GamePhase.h"

namespace {

// Drives the server's phase machine by calling update and compares the phases, network lines and
// log lines that follow. A tick moves on by at most one phase, and in these cases it does so when
// the players that count are ready or the round time has run out. Changing the phase clears the
// ready marks, so tests set them after setPhase. Players made without arguments answer a new phase
// with ready on their own and keep the cycle running; those made with false stay silent until
// told. The mission is a singleton, so tests that start one destroy it again.
bool contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Builds a new match at each call, so it can serve as a loaded match or be handed to the server as
// the function that creates one.
GameData* twoFactionMatch() { return makeMatch({{0, 0, OCCUPIED, HUMAN}, {1, 1, OCCUPIED, HUMAN}}); }

class PhaseMachineTest : public ServerCoreTest {
protected:
    // One update of 0.1 seconds is enough for a tick. The phase is noted after each update, so a
    // machine that stalls shows the same number twice.
    std::vector<int> tick(TestServer& server, int count)
    {
        std::vector<int> phases;
        for (int i = 0; i < count; ++i) {
            server.update(0.1f);
            phases.push_back(server.getPhase());
        }
        return phases;
    }
};

} // namespace

TEST_F(PhaseMachineTest, ANewMatchRunsTheCycleOneStepPerTick)
{
    TempProfile profile(true);
    TestServer server(false, true);
    server.setClock(new TestClock());
    server.makeMatch = twoFactionMatch;
    setLobbySlots(server, {{0, 0, OCCUPIED, HUMAN}, {1, 1, OCCUPIED, HUMAN}});
    RecordingPlayer first;
    RecordingPlayer second;
    attachPlayer(server, first, 0, 0);
    attachPlayer(server, second, 1, 1);
    EXPECT_EQ(PHASE_PREGAME_LOBBY, server.getPhase());
    EXPECT_TRUE(first.phases.empty()) << "the first phase is set before anybody listens";

    // Only the lobby needs these calls; afterwards the players answer the phases themselves.
    first.sayReady();
    second.sayReady();
    // Phases 2 to 6 occur once, then the cycle runs 8, 9, 10, 14, 11, 12, 13, 7 and returns to 8.
    // The numbers are not in running order: 14 stands between 10 and 11, and 7 closes the round.
    const std::vector<int> expected = {2, 4, 5, 6, 8, 9, 10, 14, 11, 12, 13, 7, 8};
    EXPECT_EQ(expected, tick(server, 13));
    // Both players hear the same list the server went through, so no phase is skipped or announced
    // twice.
    EXPECT_EQ(expected, first.phaseList());
    EXPECT_EQ(expected, second.phaseList());

    // No match before the tech chooser's work; the round goes up between battle_main and battle_post.
    const std::vector<int> rounds = {-1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2};
    std::vector<int> seen;
    for (const auto& entry : first.phases)
        seen.push_back(entry.second);
    // Lined up with the phases, 2 carries -1, 4 to 12 carry round 1, and 13 is the first with
    // round 2.
    EXPECT_EQ(rounds, seen);

    const auto lines = TempProfile::logLines("logNetwork.txt");
    EXPECT_TRUE(contains(lines, "Server: phase changed to pregame_lobby"));
    EXPECT_TRUE(contains(lines, "Server: phase changed to strategy_pre_refresh"));
    EXPECT_TRUE(contains(lines, "SERVER: client ready: 0"));
    EXPECT_TRUE(contains(lines, "SERVER: client ready: 1"));
}

// A server built with a match skips the lobby and the tech chooser and goes from resume_game
// straight to phase 4. Faction 1 is occupied but has no registered player, and that does not hold
// the start up.
TEST_F(PhaseMachineTest, ALoadedMatchStartsWithResumeGame)
{
    TestServer server(twoFactionMatch(), true);
    server.setClock(new TestClock());
    RecordingPlayer first;
    attachPlayer(server, first, 0, 0);
    EXPECT_EQ(PHASE_PREGAME_RESUME_GAME, server.getPhase());
    first.sayReady();
    EXPECT_EQ((std::vector<int>{4, 5, 6, 8}), tick(server, 4));
    // The round is already 1 in the first phase heard, because the match exists from the
    // beginning.
    EXPECT_EQ(std::make_pair(4, 1), first.phases.front());
}

// The scenario's phase is taken as it is for 7, 8, 9 and 14. The other values tried, 0, 3, 15 and
// -2, lead to phase 8 and leave a log line; a scenario that asks for 8 itself leaves none.
TEST_F(PhaseMachineTest, TheScenarioNamesThePhaseAfterInitFinish)
{
    struct Case {
        int initPhase;
        int entered;
        bool logged;
    };
    const Case cases[] = {{9, 9, false}, {8, 8, false}, {14, 14, false}, {7, 7, false},
                          {0, 8, true},  {15, 8, true}, {3, 8, true},    {-2, 8, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.initPhase);
        TempProfile profile(true);
        startMission("scenario", c.initPhase);
        TestServer server(twoFactionMatch(), true);
        auto* network = new RecordingNetwork();
        server.setNetwork(network);
        RecordingPlayer player;
        attachPlayer(server, player, 0, 0);
        player.sayReady();
        // Three ticks pass through 4, 5 and 6, and the fourth enters the scenario's phase. Where
        // that is 8, the timer would restart only on leaving it, one tick later.
        tick(server, 4);
        EXPECT_EQ(c.entered, server.getPhase());
        EXPECT_EQ(c.logged, contains(TempProfile::logLines("logNetwork.txt"),
                                     "Server: invalid initial phase " + std::to_string(c.initPhase) +
                                         ", using strategy_pre_refresh"));
        // Going straight into strategy_main skips the timer restart and its message.
        EXPECT_FALSE(contains(network->sends, "146 0"));
        // Without this the mission would live on into the next case or test, where it would change
        // the initial phase and keep rounds from ending by time.
        MissionManager::destroySingleton();
    }
}

TEST_F(PhaseMachineTest, StrategyPreRefreshRestartsTheRoundTimer)
{
    TestServer server(twoFactionMatch(), true);
    auto* network = new RecordingNetwork();
    server.setNetwork(network);
    RecordingPlayer player;
    attachPlayer(server, player, 0, 0);
    // Announcing the phase makes the player say ready, which lets the next tick leave it. The
    // lines sent so far are then dropped, so only those of the tick are compared.
    server.setPhase(PHASE_STRATEGY_PRE_REFRESH, true);
    network->takeSends();
    tick(server, 1);
    EXPECT_EQ(PHASE_STRATEGY_MAIN, server.getPhase());
    // The player's answer to strategy_main comes before the timer message, so the timer restarts
    // after the phase has been announced. The match was made without a round length, hence the 0.
    EXPECT_EQ((std::vector<std::string>{"178 c0", "146 0"}), network->takeSends());
}

TEST_F(PhaseMachineTest, FramesCollectIntoOneTickWhileReceiveAndVictoryRunEveryFrame)
{
    TestServer server(makeMatch({{0, 0, OCCUPIED, HUMAN}, {1, 1, OCCUPIED, HUMAN}}), true);
    auto* clock = new TestClock();
    server.setClock(clock);
    auto* network = new RecordingNetwork();
    server.setNetwork(network);
    auto* monitor = new VictoryMonitor(clock);
    monitor->start(&server);
    monitor->enable(VictoryMonitor::CONDITION_TOTAL_ANNIHILATION);
    server.installMonitor(monitor);
    clock->advance(0.0, 5);

    // 0.04 seconds are too few for a tick, yet messages are received and the victory conditions
    // are checked in this frame.
    server.update(0.04f);
    EXPECT_EQ(1, network->receives);
    EXPECT_TRUE(server.ticks.empty());
    // Neither faction owns a planet: the first is lost, which leaves the second.
    EXPECT_EQ((std::vector<std::string>{"201 f0", "202 f1"}), network->takeSends());

    server.update(0.07f);
    EXPECT_EQ(2, network->receives);
    ASSERT_EQ(1u, server.ticks.size());
    // The tick gets all the collected time, 0.04 + 0.07 = 0.11, and not a fixed step.
    EXPECT_FLOAT_EQ(0.11f, server.ticks[0]);
    // If the 0.11 were kept, this frame would bring it to 0.16 and cause a second tick.
    server.update(0.05f);
    EXPECT_EQ(1u, server.ticks.size()) << "the collected time starts again after a tick";
}

TEST_F(PhaseMachineTest, TheRoundTimerEndsStrategyMainPastTheRoundLength)
{
    TestServer server(makeMatch({{0, 0, OCCUPIED, HUMAN}}, 60), true);
    auto* clock = new TestClock();
    server.setClock(clock);
    auto* network = new RecordingNetwork();
    server.setNetwork(network);
    // A silent player never becomes ready, so the timer is the only way out of strategy_main.
    RecordingPlayer silent(false);
    attachPlayer(server, silent, 0, 0);
    server.setPhase(PHASE_STRATEGY_MAIN, true);
    server.restartRoundTimer();
    EXPECT_EQ((std::vector<std::string>{"146 60"}), network->takeSends());

    // The clock has two readings, microseconds and whole seconds, and both move by one minute
    // here.
    clock->advance(60.0e6, 60);
    tick(server, 1);
    EXPECT_EQ(PHASE_STRATEGY_MAIN, server.getPhase()) << "exactly the round length is not past it";
    EXPECT_EQ(0, server.getRoundTimeLeft());
    // Only the microseconds move, by half a second, and the round ends: the finer reading decides,
    // although the whole seconds still stand at 60.
    clock->advance(0.5e6, 0);
    tick(server, 1);
    EXPECT_EQ(PHASE_STRATEGY_POST, server.getPhase());
    clock->advance(1.0e6, 1);
    EXPECT_EQ(-1, server.getRoundTimeLeft()) << "an overrun round is not clamped";
}

// After 1000 seconds the round is still running in a mission despite its length of 60, and also
// with a length of zero or below.
TEST_F(PhaseMachineTest, NoRoundEndsByTimeInAMissionOrWithoutALength)
{
    struct Case {
        const char* what;
        int length;
        bool mission;
    };
    const Case cases[] = {{"mission", 60, true}, {"length 0", 0, false}, {"negative length", -5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.mission)
            startMission("scenario", 8);
        TestServer server(makeMatch({{0, 0, OCCUPIED, HUMAN}}, c.length), true);
        auto* clock = new TestClock();
        server.setClock(clock);
        RecordingPlayer silent(false);
        attachPlayer(server, silent, 0, 0);
        server.setPhase(PHASE_STRATEGY_MAIN, true);
        server.restartRoundTimer();
        clock->advance(1000.0e6, 1000);
        tick(server, 1);
        EXPECT_EQ(PHASE_STRATEGY_MAIN, server.getPhase());
        // Without a usable length the time left is 0, neither the negative length nor the overrun.
        if (c.length <= 0) {
            EXPECT_EQ(0, server.getRoundTimeLeft());
        }
        MissionManager::destroySingleton();
    }
}

// In the lobby the slot decides: an open human slot blocks the start, an open computer slot does
// not, and a closed slot is ignored even if an unready player is registered for it. In
// strategy_main the registered player decides: an unready one blocks even on an open slot, and a
// slot without a player holds nobody up.
TEST_F(PhaseMachineTest, EveryPlayerThatCountsMustBeReady)
{
    struct Case {
        const char* what;
        int phase;
        int slotStatus;
        int playerType;
        bool hasPlayer;
        bool ready;
        bool expected;
    };
    // Slot 1 is always occupied by a ready player; slot 0 varies.
    const Case cases[] = {
        {"lobby, occupied, ready", PHASE_PREGAME_LOBBY, OCCUPIED, HUMAN, true, true, true},
        {"lobby, occupied, not ready", PHASE_PREGAME_LOBBY, OCCUPIED, HUMAN, true, false, false},
        {"lobby, open human slot", PHASE_PREGAME_LOBBY, OPEN, HUMAN, false, false, false},
        {"lobby, open computer slot", PHASE_PREGAME_LOBBY, OPEN, AI_HARD, false, false, true},
        {"lobby, closed slot with a waiting player", PHASE_PREGAME_LOBBY, CLOSED, HUMAN, true, false, true},
        {"strategy, open human slot", PHASE_STRATEGY_MAIN, OPEN, HUMAN, false, false, true},
        {"strategy, open slot with a waiting player", PHASE_STRATEGY_MAIN, OPEN, AI_HARD, true, false, false},
        {"strategy, occupied, not ready", PHASE_STRATEGY_MAIN, OCCUPIED, HUMAN, true, false, false},
        {"strategy, occupied, nobody registered", PHASE_STRATEGY_MAIN, OCCUPIED, HUMAN, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestServer server(false, true);
        setLobbySlots(server, {{0, 0, c.slotStatus, c.playerType}, {1, 1, OCCUPIED, HUMAN}});
        RecordingPlayer zero(false);
        RecordingPlayer one(false);
        if (c.hasPlayer)
            attachPlayer(server, zero, 0, 0);
        attachPlayer(server, one, 1, 1);
        server.setPhase(c.phase, false);
        // The marks have to follow setPhase, which would clear them; set earlier, the ready cases
        // would fail.
        zero.mReady = c.ready;
        one.mReady = true;
        EXPECT_EQ(c.expected, server.allPlayersReady());
    }
}

// In the lobby a ready participant is not enough, since at least one slot must be occupied. The
// same slots and player pass in strategy_main, where that condition does not apply.
TEST_F(PhaseMachineTest, TheLobbyNeedsAParticipantAndAnOccupiedSlot)
{
    TestServer server(false, true);
    setLobbySlots(server, {{0, 0, OPEN, AI_HARD}, {1, 1, CLOSED, HUMAN}});
    EXPECT_FALSE(server.allPlayersReady()) << "nobody registered";
    RecordingPlayer computer(false, 3);
    attachPlayer(server, computer, 0, 0);
    computer.mReady = true;
    EXPECT_FALSE(server.allPlayersReady()) << "no slot is occupied";
    server.setPhase(PHASE_STRATEGY_MAIN, false);
    // Marked again because the phase change has just cleared it.
    computer.mReady = true;
    EXPECT_TRUE(server.allPlayersReady());
}

// The lobby table lists only faction 1, whose player is ready, and would allow the start. The
// match also has faction 0 as an open human slot, which blocks in the lobby, so false shows that
// the match is asked.
TEST_F(PhaseMachineTest, TheMatchsFactionsAreTheSlotTableOnceItExists)
{
    TestServer server(makeMatch({{0, 0, OPEN, HUMAN}, {1, 1, OCCUPIED, HUMAN}}), true);
    setLobbySlots(server, {{1, 1, OCCUPIED, HUMAN}});
    RecordingPlayer one(false);
    attachPlayer(server, one, 1, 1);
    server.setPhase(PHASE_PREGAME_LOBBY, false);
    one.mReady = true;
    EXPECT_FALSE(server.allPlayersReady()) << "faction 0 of the match still waits for its player";
}

TEST_F(PhaseMachineTest, ReadyMessagesMarkOnlyRegisteredParticipants)
{
    TempProfile profile(true);
    TestServer server(twoFactionMatch(), true);
    auto* network = new RecordingNetwork();
    server.setNetwork(network);
    RecordingPlayer player(false);
    attachPlayer(server, player, 0, 0);

    // Two messages that must not mark anybody: a ready for client 7, who is not registered, and
    // one for the registered client 0 on channel 5 instead of 0. Neither is passed on to the
    // network.
    PlayerReadyMessage stranger(7);
    player.gameFlowSource.broadcast(stranger, 0);
    PlayerReadyMessage connectionEvent(0);
    player.gameFlowSource.broadcast(connectionEvent, 5);
    EXPECT_FALSE(player.mReady);
    EXPECT_TRUE(network->takeSends().empty());

    player.sayReady();
    EXPECT_TRUE(player.mReady);
    EXPECT_EQ((std::vector<std::string>{"178 c0"}), network->takeSends());
    EXPECT_TRUE(contains(TempProfile::logLines("logNetwork.txt"), "SERVER: client ready: 0"));
    EXPECT_FALSE(contains(TempProfile::logLines("logNetwork.txt"), "SERVER: client ready: 7"));

    server.setPhase(PHASE_INIT_GAMEDATA, false);
    EXPECT_FALSE(player.mReady) << "every phase change clears every ready mark";
}

TEST_F(PhaseMachineTest, PhaseNamesReadAndWriteExactly)
{
    EXPECT_EQ("strategy_main", gamePhaseName(9));
    EXPECT_EQ("unknown/unset", gamePhaseName(0));
    EXPECT_EQ("end", gamePhaseName(15));
    EXPECT_EQ("invalid value", gamePhaseName(16));
    EXPECT_EQ("invalid value", gamePhaseName(-1));
    // Names and numbers convert both ways for 1 to 15. 0 is left out because it is also the answer
    // for text that names no phase.
    for (int phase = 1; phase <= 15; ++phase)
        EXPECT_EQ(phase, parseGamePhase(gamePhaseName(phase)));
    // The match is exact: a capital letter or a trailing space is enough to give 0.
    for (const char* text : {"Strategy_Main", "", "unknown/unset", "strategy_main "})
        EXPECT_EQ(0, parseGamePhase(text)) << text;
}
