// The two shipped scenarios as the menus start them, on the shipped content: each reaches strategy_main with
// its mission enabled and its briefing running, and the briefing gives way to the next steps after six
// seconds of test clock. Frames are counted and the clock stepped, never timed.
#include <gtest/gtest.h>

#include "e2e/E2eMatchTest.h"

#include <algorithm>

#include "core/HighResTimer.h"
#include "gamedata/GameData.h"
#include "missions/FlowFragment.h"
#include "missions/Mission.h"
#include "missions/MissionManager.h"
#include "network/GamePhase.h"

namespace {

constexpr int PHASE_BUDGET = 400;
double gClock = 0.0;  // microseconds
double steppedClock() { return gClock; }

struct ScenarioCase {
    const char* campaign;
    const char* scenario;
    const char* briefing;
    std::vector<std::string> next;
};

class ScenarioMissionMatch : public E2eMatchTest, public ::testing::WithParamInterface<ScenarioCase> {
protected:
    void SetUp() override
    {
        E2eMatchTest::SetUp();
        gClock = 0.0;
        HighResTimer::setTestClock(&steppedClock);
    }
    void TearDown() override
    {
        E2eMatchTest::TearDown();
        HighResTimer::setTestClock(nullptr);
    }
    static std::vector<std::string> activeIds()
    {
        std::vector<std::string> ids;
        if (Mission* mission = MissionManager::getSingleton()->getMission())
            for (FlowFragment* fragment : mission->active)
                ids.push_back(fragment->id);
        return ids;
    }
};

TEST_P(ScenarioMissionMatch, TheScenarioRunsItsBriefingThenTheNextSteps)
{
    const ScenarioCase& c = GetParam();
    host = std::make_unique<E2eHost>(environment);
    ASSERT_TRUE(host->hostScenario(c.campaign, c.scenario, "harness-secret")) << host->error();
    ASSERT_TRUE(host->runUntilPhase(PHASE_PREGAME_LOBBY, PHASE_BUDGET)) << "phases: " << host->describePhases();
    host->pressReadyButton();
    ASSERT_TRUE(host->runUntilPhase(PHASE_STRATEGY_MAIN, PHASE_BUDGET)) << "phases: " << host->describePhases();
    MissionManager* missions = MissionManager::getSingleton();
    EXPECT_TRUE(missions->enabled);
    EXPECT_EQ(missions->getCurrentMissionName(), c.scenario);
    EXPECT_EQ(activeIds(), std::vector<std::string>{c.briefing});
    ASSERT_NE(host->getServerGameData(), nullptr);
    EXPECT_NE(host->getServerGameData()->getSpaceUnit(10020), nullptr) << "the scenario's own galaxy";

    gClock = 5'900'000.0;
    host->frame();
    EXPECT_EQ(activeIds(), std::vector<std::string>{c.briefing}) << "5.9 s: still the briefing";
    gClock = 6'000'001.0;
    host->frame();
    std::vector<std::string> next = activeIds();
    std::sort(next.begin(), next.end());
    EXPECT_EQ(next, c.next);
}

INSTANTIATE_TEST_SUITE_P(
    ShippedScenarios, ScenarioMissionMatch,
    ::testing::Values(ScenarioCase{"", "mission-01", "m01_briefing", {"m01_engaged", "m01_hold"}},
                      ScenarioCase{"human", "episode-01", "e01_briefing", {"e01_round"}}),
    [](const ::testing::TestParamInfo<ScenarioCase>& info) {
        std::string name = info.param.scenario;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

} // namespace
