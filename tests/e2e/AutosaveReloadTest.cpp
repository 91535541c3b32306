// The round-end autosave of a hosted match: caught right after the server update that wrote it, compared with
// the server's match written at that moment, loaded and written again, and restarted as a single-player game
// through the application's load flow, whose client must see what the host's faction saw at the autosave.
#include <gtest/gtest.h>

#include "e2e/E2eMatchTest.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <vector>

#include "client/Client.h"
#include "e2e/support/AutosaveCheck.h"
#include "e2e/support/E2eEnvironment.h"
#include "e2e/support/E2eHost.h"
#include "e2e/support/ViewDigest.h"
#include "gamedata/GameData.h"
#include "missions/MissionManager.h"
#include "network/GamePhase.h"
#include "network/Server.h"
#include "statistics/StatisticsManager.h"
#include "support/TestFiles.h"

namespace {

constexpr int PHASE_BUDGET = 400;      // frames a phase may stay unchanged (20 simulated seconds)
constexpr int AUTOSAVE_BUDGET = 4000;  // frames from the round button to the autosave

class AutosaveReload : public E2eMatchTest {
protected:
    // The host alone into its first strategy_main.
    void startMatch()
    {
        host = std::make_unique<E2eHost>(environment);
        ASSERT_TRUE(host->host("harness-secret", 1)) << host->error();
        ASSERT_TRUE(host->runUntilPhase(PHASE_PREGAME_LOBBY, PHASE_BUDGET)) << "phases: " << host->describePhases();
        host->pressReadyButton();
        ASSERT_TRUE(host->runUntilPhase(PHASE_STRATEGY_MAIN, PHASE_BUDGET)) << "phases: " << host->describePhases();
    }

};

TEST_F(AutosaveReload, TheRoundEndAutosaveHoldsTheMatchAndRestartsAsSinglePlayer)
{
    startMatch();
    if (HasFatalFailure())
        return;
    const int32_t hostFaction = host->getClient()->getFactionId();
    ASSERT_NE(hostFaction, -1) << "the host holds a slot";
    const std::string file = skirmishAutosavePath();

    host->pressReadyButton();  // the round button
    std::vector<int> phases;
    ASSERT_TRUE(runUntilAutosave(*host, file, AUTOSAVE_BUDGET, phases))
        << "no autosave at " << file << "; phases: " << host->describePhases() << " " << describePhaseList(phases);
    Server* server = host->getServer();
    ASSERT_NE(server, nullptr);
    GameData* match = server->getGameData();
    ASSERT_NE(match, nullptr);
    // endRound runs in strategy_pre_update and moves the server on to strategy_pre_refresh in the same update.
    EXPECT_EQ(server->getPhase(), PHASE_STRATEGY_PRE_REFRESH) << "client phases: " << describePhaseList(phases);
    EXPECT_EQ(match->round, 2) << "the autosave follows the first round";

    EXPECT_EQ(compareMatchWithSaveGame(*match, file), "") << "the autosave against the match right after it";
    // The match as the file holds it; it equals the running one to the file's six decimals (checked above).
    const std::string hostDigest = savedViewDigest(file, *match, hostFaction);
    ASSERT_FALSE(hostDigest.empty()) << "the autosave reads back as a match";
    EXPECT_EQ(compareLoadAndRewrite(file, *match), "") << "the autosave loaded and written again";
    EXPECT_EQ(compareMatchWithSaveGame(*match, file), "") << "the load left the running match as it was";
    // The comparison sees a change made after the autosave.
    match->round += 1;
    EXPECT_NE(compareMatchWithSaveGame(*match, file).find("round"), std::string::npos)
        << compareMatchWithSaveGame(*match, file);
    match->round -= 1;

    const SinglePlayerRestart restart = restartSinglePlayer(*host, file, PHASE_BUDGET);
    ASSERT_TRUE(restart.reachedRound) << restart.error;
    EXPECT_EQ(restart.factionId, hostFaction) << "the single-player slot choice gives the host its faction";
    // The server resumes without a lobby of its own; the client shows its lobby until the ready button.
    const std::vector<int>& resumed = SINGLE_PLAYER_RESUME_PHASES;
    EXPECT_EQ(restart.serverPhases, resumed) << "server phases: " << describePhaseList(restart.serverPhases);
    std::vector<int> seen = restart.phases;
    const auto lobby = std::find(seen.begin(), seen.end(), PHASE_PREGAME_LOBBY);
    ASSERT_NE(lobby, seen.end()) << "client phases: " << describePhaseList(restart.phases);
    EXPECT_EQ(std::vector<int>(lobby + 1, seen.end()), std::vector<int>(resumed.begin() + 1, resumed.end()))
        << "client phases since the restart: " << describePhaseList(restart.phases);
    EXPECT_EQ(host->getServer()->getGameData()->round, 2) << "the loaded match goes on in the saved round";
    EXPECT_EQ(describeDigestDifference(hostDigest, viewDigest(*host->getServer()->getGameData(), hostFaction)), "")
        << "the reloaded server's view of the host faction against the one at the autosave";
    EXPECT_EQ(describeDigestDifference(hostDigest, restart.digest), "")
        << "the reloaded client's view against the host faction's at the autosave";
    EXPECT_TRUE(host->messagesShown().empty()) << host->messagesShown()[0];
}

} // namespace
