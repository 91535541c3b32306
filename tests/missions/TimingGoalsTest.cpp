// The goals that wait for time, phases, variables, battles and videos, against a fake mission host (client
// phase, client round, video playback), a recording GUI access and a stepped test clock.
#include <gtest/gtest.h>

#include <memory>

#include <tinyxml.h>

#include "core/HighResTimer.h"
#include "core/MessageReceiver.h"
#include "gamedata/GameData.h"
#include "gamedata/GamePhase.h"
#include "missions/Mission.h"
#include "missions/MissionGuiAccess.h"
#include "missions/MissionHost.h"
#include "missions/MissionManager.h"
#include "missions/MissionStep.h"
#include "missions/goals/GoalBoolSet.h"
#include "missions/goals/GoalDelay.h"
#include "missions/goals/GoalVideo.h"
#include "missions/goals/GoalWaitForBattleStart.h"
#include "missions/goals/GoalWaitForPhase.h"
#include "missions/goals/GoalWaitForTurnBegin.h"

namespace {

// The time that the fake clock reports. Tests move it by hand, so one millisecond of goal time is
// 1000.0 here and nothing depends on how fast the test runs.
double gClock = 0.0;  // microseconds
double steppedClock() { return gClock; }

struct FakeHost : MissionHost {
    GameData* getClientGameData() const override { return data.get(); }
    int getClientPhase() const override { return phase; }
    bool playMissionVideo(const std::string& name, const std::string&, int, int) override
    {
        // The name is recorded before the result is known, so played lists each request, including
        // one answered with false because the file is meant to be missing.
        played.push_back(name);
        return videoExists;
    }
    std::unique_ptr<GameData> data = std::make_unique<GameData>("client");
    int phase = PHASE_STRATEGY_MAIN;
    bool videoExists = true;
    std::vector<std::string> played;
};

struct ScreensGui : MissionGuiAccess {
    void showOverlay(const std::string&) override {}
    void hideOverlay(const std::string&) override {}
    bool isScreenActive(const std::string& name) const override { return name == active; }
    void hideScreen(const std::string&) override {}
    void showMissionText(const std::string&, const std::string&) override {}
    void hideMissionText(const std::string&) override {}
    std::string active;
};

class TimingGoalsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // gClock is a global and keeps its value between tests, so it goes back to zero before the
        // clock is installed and before a goal can start a stopwatch on it.
        gClock = 0.0;
        HighResTimer::setTestClock(&steppedClock);
        MissionHost::set(&host);
    }
    void TearDown() override
    {
        // The global pointers are cleared while host still exists; a GUI access installed by a
        // test is a local of its body and has already ended. Destroying the manager last drops the
        // mission and its variables, so the next test starts with a new one.
        MissionHost::set(nullptr);
        MissionManager::setGuiAccess(nullptr);
        HighResTimer::setTestClock(nullptr);
        MissionManager::destroySingleton();
    }
    // The client moves into the phase, in the round given (-1: the round stays).
    void enter(int phase, int round = -1)
    {
        // This changes only what the host reports. A goal notices nothing until its next check(),
        // so a phase entered and left between two checks is never seen.
        host.phase = phase;
        if (round >= 0)
            host.data->round = round;
    }

    FakeHost host;
};

TEST_F(TimingGoalsTest, DelayIsFulfilledOnlyStrictlyAfterItsMilliseconds)
{
    // The comparison is strict: 999,999 microseconds are 999.999 ms and too few, 1,000,000 are
    // exactly 1000 ms and still too few, and 1,000,001 are the first value that passes.
    GoalDelay delay("d");
    delay.delay = 1000;
    EXPECT_FALSE(delay.check()) << "not activated: no stopwatch";
    delay.start();
    gClock = 999'999.0;
    EXPECT_FALSE(delay.check());
    gClock = 1'000'000.0;
    EXPECT_FALSE(delay.check()) << "1000.0 ms is not more than 1000";
    gClock = 1'000'001.0;
    EXPECT_TRUE(delay.check());

    // stop() drops the stopwatch together with the elapsed time. resume() then measures from the
    // current clock value, so the 1000.001 ms already waited count for nothing.
    delay.stop();
    EXPECT_EQ(delay.stopwatch, nullptr);
    delay.resume();
    EXPECT_FALSE(delay.check()) << "a resumed delay starts over";
}

TEST_F(TimingGoalsTest, DelayZeroNeedsSomeTimeToPass)
{
    GoalDelay delay("d");
    // The same strict rule with no delay set: 0 ms is not more than 0, so the goal cannot pass in
    // the frame that starts it, while one microsecond is enough.
    delay.start();
    EXPECT_FALSE(delay.check());
    gClock += 1.0;
    EXPECT_TRUE(delay.check());
}

TEST_F(TimingGoalsTest, WaitForPhaseCountsEachRoundInThePhaseOnce)
{
    // Two different rounds must be seen in the phase. Round 1 raises reached to 1 and the next
    // five checks leave it there; round 2 counts only once the phase matches as well, which makes
    // 2 of 2.
    GoalWaitForPhase goal("p");
    goal.phase = PHASE_STRATEGY_MAIN;
    goal.count = 2;
    goal.start();
    enter(PHASE_STRATEGY_MAIN, 1);
    EXPECT_FALSE(goal.check());
    for (int frame = 0; frame < 5; ++frame)
        EXPECT_FALSE(goal.check()) << "many frames of one round count once";
    EXPECT_EQ(goal.reached, 1);
    enter(PHASE_STRATEGY_PRE_REFRESH, 2);
    EXPECT_FALSE(goal.check());
    enter(PHASE_STRATEGY_MAIN);
    EXPECT_TRUE(goal.check());
}

TEST_F(TimingGoalsTest, WaitForPhaseWithCountZeroOrOneIsFulfilledInTheFirstFrameInThePhase)
{
    // A count of 0 acts like 1. Outside the phase the goal still waits, although zero rounds
    // reached would already satisfy a count of 0, so the phase has to be tested first.
    for (int count : {0, 1}) {
        GoalWaitForPhase goal("p");
        goal.phase = PHASE_STRATEGY_MAIN;
        goal.count = count;
        enter(PHASE_STRATEGY_PRE_REFRESH, 3);
        EXPECT_FALSE(goal.check()) << count;
        enter(PHASE_STRATEGY_MAIN);
        EXPECT_TRUE(goal.check()) << count;
    }
}

TEST_F(TimingGoalsTest, WaitForPhaseNamesAPhaseAndKeepsItsCountInASavegame)
{
    GoalWaitForPhase goal("p");
    goal.setPhase("strategy_main");
    EXPECT_EQ(goal.phase, PHASE_STRATEGY_MAIN);
    // An unknown name sets the phase to 0 instead of keeping the one set before.
    goal.setPhase("no_such_phase");
    EXPECT_EQ(goal.phase, 0);

    goal.reached = 1;
    goal.lastRound = 4;
    // One exchange() serves both directions: true writes the goal into the element, false reads it
    // back. Only reached makes the trip; lastRound stays at the -1 of a new goal.
    TiXmlElement saved("flowFragment");
    goal.exchange(&saved, true);
    GoalWaitForPhase restored("p");
    restored.exchange(&saved, false);
    EXPECT_EQ(restored.reached, 1);
    EXPECT_EQ(restored.lastRound, -1) << "the round is not saved";

    // A hand-made save with a negative count. restored held 1 before, so the 0 afterwards shows
    // that the value was read and raised to zero, not skipped. LinkEndChild takes ownership of the
    // new text node, while InsertEndChild stores a copy of count.
    TiXmlElement hostile("flowFragment");
    TiXmlElement count("count");
    count.LinkEndChild(new TiXmlText("-5"));
    hostile.InsertEndChild(count);
    restored.exchange(&hostile, false);
    EXPECT_EQ(restored.reached, 0);
}

TEST_F(TimingGoalsTest, WaitForTurnBeginStartedInStrategyMainWaitsForTheNextTurn)
{
    // A turn begins in two steps: the goal must see the pre-refresh phase first and the main phase
    // after it. Starting inside the main phase therefore counts nothing until the next pre-refresh
    // has passed.
    GoalWaitForTurnBegin goal("t");
    goal.count = 1;
    goal.start();
    enter(PHASE_STRATEGY_MAIN, 1);
    EXPECT_FALSE(goal.check());
    EXPECT_FALSE(goal.check());
    enter(PHASE_STRATEGY_PRE_REFRESH, 2);
    EXPECT_FALSE(goal.check());
    enter(PHASE_STRATEGY_MAIN);
    EXPECT_TRUE(goal.check());
}

TEST_F(TimingGoalsTest, WaitForTurnBeginCountsTurnsAndRestoresTheCountNotTheStep)
{
    GoalWaitForTurnBegin goal("t");
    goal.count = 2;
    enter(PHASE_STRATEGY_PRE_REFRESH);
    EXPECT_FALSE(goal.check());
    enter(PHASE_STRATEGY_MAIN);
    EXPECT_FALSE(goal.check());
    EXPECT_EQ(goal.reached, 1);
    // The goal is saved halfway through its second turn, with reached at 1 and the main phase as
    // the step it waits for.
    enter(PHASE_STRATEGY_PRE_REFRESH);
    EXPECT_FALSE(goal.check());
    EXPECT_EQ(goal.phase, PHASE_STRATEGY_MAIN);

    TiXmlElement saved("flowFragment");
    goal.exchange(&saved, true);
    GoalWaitForTurnBegin restored("t");
    restored.count = 2;
    restored.exchange(&saved, false);
    EXPECT_EQ(restored.reached, 1);
    EXPECT_EQ(restored.phase, PHASE_STRATEGY_PRE_REFRESH) << "the two-step state starts over";
    // The saved goal would be fulfilled here, but the restored one waits for pre-refresh again, so
    // this main phase is ignored and a full pass through both phases is needed.
    enter(PHASE_STRATEGY_MAIN);
    EXPECT_FALSE(restored.check());
    enter(PHASE_STRATEGY_PRE_REFRESH);
    EXPECT_FALSE(restored.check());
    enter(PHASE_STRATEGY_MAIN);
    EXPECT_TRUE(restored.check());
}

TEST_F(TimingGoalsTest, PhaseGoalsWaitWithoutAHost)
{
    MissionHost::set(nullptr);
    GoalWaitForPhase phase("p");
    GoalWaitForTurnBegin turn("t");
    EXPECT_FALSE(phase.check());
    EXPECT_FALSE(turn.check());
}

TEST_F(TimingGoalsTest, BoolSetReadsTheFirstVariableOfItsName)
{
    GoalBoolSet waitsForFalse("b");
    waitsForFalse.variableName = "door";
    waitsForFalse.value = false;
    EXPECT_TRUE(waitsForFalse.check()) << "never set reads false";
    GoalBoolSet waitsForTrue("c");
    waitsForTrue.variableName = "door";
    waitsForTrue.value = true;
    EXPECT_FALSE(waitsForTrue.check());
    // With two entries of one name the first decides: it reads true, and the false behind it is
    // ignored.
    MissionManager::getSingleton()->mBoolVars = {{"door", true}, {"door", false}};
    EXPECT_TRUE(waitsForTrue.check());
}

TEST_F(TimingGoalsTest, WaitForBattleStartWatchesTheBattleScreen)
{
    GoalWaitForBattleStart goal("w");
    EXPECT_FALSE(goal.check()) << "no GUI: no battle screen";
    ScreensGui gui;
    MissionManager::setGuiAccess(&gui);
    gui.active = "Planet";
    EXPECT_FALSE(goal.check());
    gui.active = "Battle";
    EXPECT_TRUE(goal.check());
}

TEST_F(TimingGoalsTest, AVideoGoalIsFulfilledByTheVideoEndOnceOrAtOnceWithoutTheFile)
{
    MissionManager::getSingleton()->setMission(new Mission());
    Mission* mission = MissionManager::getSingleton()->getMission();
    int finishes = 0;
    // Counts each message it gets, whatever its kind; the comma expression raises n and then
    // returns false. It is declared before the goal and so outlives it.
    struct Counter : MessageReceiver {
        explicit Counter(int& n) : n(n) {}
        bool handleMessage(GameMessage&) override { return ++n, false; }
        int& n;
    } counter(finishes);

    GoalVideo video("intro");
    video.addReceiver(&counter, false);
    // start() asks the host for the video by the goal's own name and enters the goal in the
    // mission, which later passes the end of the video on through finishVideoGoal().
    video.start();
    EXPECT_EQ(host.played, std::vector<std::string>{"intro"});
    EXPECT_EQ(mission->videoGoal, &video);
    EXPECT_FALSE(video.check());
    mission->finishVideoGoal();
    EXPECT_TRUE(video.check());
    EXPECT_TRUE(video.secondFlag);
    EXPECT_EQ(finishes, 1);
    mission->finishVideoGoal();
    EXPECT_EQ(finishes, 1) << "a later video end does not finish the goal again";

    // No video end will ever arrive for a video that did not start, so the goal must be fulfilled
    // at once or the mission would wait forever.
    host.videoExists = false;
    GoalVideo missing("nothing");
    missing.start();
    EXPECT_TRUE(missing.check());
}

// The mission goes with its manager while its Video goal waits (the game quits during a video): the goal's
// destructor looks at the mission that is being destroyed (the sanitizer build sees a wrong access if the
// mission is no longer one by then).
TEST_F(TimingGoalsTest, AMissionEndingWithItsManagerTakesItsWaitingVideoGoalAlong)
{
    // Ownership forms a chain: the manager holds the mission, its fragments hold the step, and the
    // step holds the goal. The raw pointers here are only for looking and must not be deleted.
    auto* mission = new Mission();
    auto step = std::make_unique<MissionStep>("intro_step", mission);
    auto* video = new GoalVideo("intro");
    step->setGoal(video);
    mission->fragments["intro_step"] = std::move(step);
    MissionManager::getSingleton()->setMission(mission);
    // The goal finds its mission through the manager, so setMission() has to come before start().
    video->start();
    ASSERT_EQ(mission->videoGoal, video);
    MissionManager::destroySingleton();
    EXPECT_EQ(MissionManager::getSingleton()->getMission(), nullptr);
}

TEST_F(TimingGoalsTest, AVideoGoalRestoredFromASavegameIsFulfilledWithoutPlaying)
{
    GoalVideo video("intro");
    // resume() stands for loading a game: no video is requested, so the goal must not wait for the
    // end of one.
    video.resume();
    EXPECT_TRUE(host.played.empty());
    EXPECT_TRUE(video.check());
}

} // namespace
