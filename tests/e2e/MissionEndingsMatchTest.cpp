// The shipped mission-01 to its ends on the real host: the raiders removed from the server's match (as the
// clients are told) win it — the victory step, its variable, the checkpoint in the per-user savegames folder
// and the return to the main menu requested eight seconds later; the flagship lost loses it the same way, each
// end ending the steps still running beside it; and a
// UnitSpotted goal hears the server's visibility pass when a raider arrives beside the flagship. Frames are
// counted and the clock stepped.
#include <gtest/gtest.h>

#include "e2e/MissionClockMatchTest.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/HighResTimer.h"
#include "gamedata/GameData.h"
#include "gamedata/SaveGameFile.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "missions/FlowFragment.h"
#include "missions/GoalFactory.h"
#include "missions/Mission.h"
#include "missions/MissionManager.h"
#include "network/GamePhase.h"
#include "network/Server.h"
#include "platform/Paths.h"

namespace {

constexpr int PHASE_BUDGET = 400;

class MissionEndings : public MissionClockMatchTest {
protected:
    // mission-01 through the lobby into strategy_main, past its briefing.
    void startMission()
    {
        host = std::make_unique<E2eHost>(environment);
        ASSERT_TRUE(host->hostScenario("", "mission-01", "harness-secret")) << host->error();
        ASSERT_TRUE(host->runUntilPhase(PHASE_PREGAME_LOBBY, PHASE_BUDGET)) << "phases: " << host->describePhases();
        host->pressReadyButton();
        ASSERT_TRUE(host->runUntilPhase(PHASE_STRATEGY_MAIN, PHASE_BUDGET)) << "phases: " << host->describePhases();
        // The briefing's delay and its dialog, a tenth of a second a frame.
        for (int frames = 0; frames < 400 && isActive("m01_briefing"); ++frames) {
            gMissionClock += 100'000.0;
            host->frame();
        }
        ASSERT_TRUE(isActive("FF_m01_clear") && isActive("FF_m01_lost") && isActive("m01_approach"));
    }
    static std::string checkpoint() { return toPosixPath(saveGamePath("missions\\mission-01\\checkpoint.xml")); }
};

TEST_F(MissionEndings, ClearingKelvarWinsSavesTheCheckpointAndReturnsToTheMenu)
{
    startMission();
    if (HasFatalFailure())
        return;
    std::filesystem::remove(checkpoint());
    for (int32_t raider : {10030, 10031})
        host->getServerGameData()->removeAndDestroySpaceUnit(raider, true);
    host->frame();
    EXPECT_EQ(activeIds(), std::vector<std::string>{"m01_victory"})
        << "the win ends the other end and the approach running beside it";
    EXPECT_TRUE(MissionManager::getSingleton()->getBoolVar("m01_won"));
    EXPECT_TRUE(std::filesystem::exists(checkpoint())) << checkpoint();

    // The application's next update carries the requested return out.
    gMissionClock += 7'900'000.0;
    host->frame();
    EXPECT_FALSE(host->isReturnToMainMenuRequested()) << "7.9 s: still in the match";
    gMissionClock += 200'000.0;
    host->frame();
    EXPECT_TRUE(host->isReturnToMainMenuRequested()) << "8.1 s: back to the main menu";
}

TEST_F(MissionEndings, LosingTheFlagshipLosesAndReturnsToTheMenu)
{
    startMission();
    if (HasFatalFailure())
        return;
    std::filesystem::remove(checkpoint());
    host->getServerGameData()->removeAndDestroySpaceUnit(10020, true);
    host->frame();
    EXPECT_EQ(activeIds(), std::vector<std::string>{"m01_defeat"})
        << "the loss ends the other end and the approach running beside it";
    EXPECT_FALSE(MissionManager::getSingleton()->getBoolVar("m01_won"));
    EXPECT_FALSE(std::filesystem::exists(checkpoint()));
    gMissionClock += 8'000'001.0;
    host->frame();
    EXPECT_TRUE(host->isReturnToMainMenuRequested());
}

TEST_F(MissionEndings, UnitSpottedHearsTheServersSightingOfAnArrival)
{
    startMission();
    if (HasFatalFailure())
        return;
    std::unique_ptr<Goal> spotting(createGoalFromLabel("raidersAt = UnitSpotted factionID:0 spottedFactionID:1"));
    ASSERT_NE(spotting, nullptr);
    spotting->start();
    host->frame();
    EXPECT_FALSE(spotting->check()) << "nobody has met yet";
    // A raider turns up in Aster, where the flagship is: the server's visibility pass of that system runs.
    GameData* match = host->getServerGameData();
    SpaceUnit* raider = match->getSpaceUnit(10030);
    ASSERT_NE(raider, nullptr);
    match->removeSpaceUnit(10030, false);
    raider->locationType = LOCATION_STARSYSTEM;
    raider->locationID = 100;
    ASSERT_TRUE(match->addSpaceUnit(raider, true));
    EXPECT_TRUE(spotting->check());
    EXPECT_EQ(100, MissionManager::getSingleton()->mIntVars["raidersAt"]) << "the seen unit's star system";
    spotting->stop();
}

} // namespace
