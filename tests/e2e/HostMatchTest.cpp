// The host's side of a whole match: the create-game flow's multiplayer server with a password, its own client
// over loopback, the lobby's ready button and the round button, until the client reaches the second round's
// strategy_main. Frames are counted, never timed.
#include <gtest/gtest.h>

#include "e2e/E2eMatchTest.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <vector>

#include "client/Client.h"
#include "core/Globals.h"
#include "core/PlayerProfile.h"
#include "gamedata/GameData.h"
#include "e2e/support/E2eEnvironment.h"
#include "e2e/support/E2eHost.h"
#include "missions/MissionManager.h"
#include "network/GamePhase.h"
#include "network/Server.h"
#include "statistics/StatisticsManager.h"
#include "support/TestFiles.h"

namespace {

// The server port "User.xml" holds right now.
struct PlayerProfileReader {
    static uint16_t port()
    {
        PlayerProfile profile;
        loadUserProfile(profile);
        return profile.serverPort;
    }
};

constexpr int PHASE_BUDGET = 400;  // frames a phase may stay unchanged (20 simulated seconds)

class HostMatch : public E2eMatchTest {
protected:
    int strategyMains() const { return host->timesSeen(PHASE_STRATEGY_MAIN); }

};

TEST_F(HostMatch, TheHostsClientPlaysIntoTheSecondRound)
{
    EXPECT_EQ(Globals::getSingleton()->getNumberOrZero("galaxyParameters", "galaxy", "randomSeed"),
              E2eEnvironment::RANDOM_SEED);
    host = std::make_unique<E2eHost>(environment);
    ASSERT_TRUE(host->host("harness-secret")) << host->error() << "; shown: "
                                              << (host->messagesShown().empty() ? "" : host->messagesShown()[0]);
    EXPECT_NE(host->getPlayerProfile()->serverPort, 43210) << "a probed port, not the default";

    ASSERT_TRUE(host->runUntilPhase(PHASE_PREGAME_LOBBY, PHASE_BUDGET)) << "phases: " << host->describePhases();
    EXPECT_TRUE(host->getClient()->mIsHost) << "the server's own client is its host";
    host->pressReadyButton();  // the lobby
    ASSERT_TRUE(host->runUntilPhase(PHASE_STRATEGY_MAIN, PHASE_BUDGET)) << "phases: " << host->describePhases();
    ASSERT_EQ(strategyMains(), 1);

    host->pressReadyButton();  // the round button
    ASSERT_TRUE(host->runUntil([&] { return strategyMains() == 2; }, PHASE_BUDGET))
        << "phases: " << host->describePhases();
    ASSERT_NE(host->getClientGameData(), nullptr);
    EXPECT_TRUE(host->messagesShown().empty()) << host->messagesShown()[0];
    // Every phase of the start and of one whole round, each entered once, in order.
    const std::vector<int> expected = {
        PHASE_PREGAME_LOBBY, PHASE_PREGAME_TECHCHOOSER, PHASE_INIT_SERVER, PHASE_INIT_GAMEDATA,
        PHASE_INIT_FINISH,   PHASE_STRATEGY_PRE_REFRESH, PHASE_STRATEGY_MAIN, PHASE_STRATEGY_POST,
        PHASE_UPDATE,        PHASE_BATTLE_PRE,           PHASE_BATTLE_MAIN,   PHASE_BATTLE_POST,
        PHASE_STRATEGY_PRE_UPDATE, PHASE_STRATEGY_PRE_REFRESH, PHASE_STRATEGY_MAIN};
    const std::vector<int>& seen = host->phasesSeen();
    const auto lobby = std::find(seen.begin(), seen.end(), PHASE_PREGAME_LOBBY);
    EXPECT_EQ(std::vector<int>(lobby, seen.end()), expected) << "phases: " << host->describePhases();
    EXPECT_FALSE(host->getClientGameData()->getSpaceUnits().empty()) << "the new game gives the host its start";
}

// The match's end: phase 15 makes the client ask for the main menu while it handles the phase; the return
// runs once the client's update is over, and the client and the server go.
TEST_F(HostMatch, PhaseEndReturnsToTheMainMenu)
{
    host = std::make_unique<E2eHost>(environment);
    ASSERT_TRUE(host->host("harness-secret")) << host->error();
    ASSERT_TRUE(host->runUntilPhase(PHASE_PREGAME_LOBBY, PHASE_BUDGET)) << "phases: " << host->describePhases();
    host->pressReadyButton();
    ASSERT_TRUE(host->runUntilPhase(PHASE_STRATEGY_MAIN, PHASE_BUDGET)) << "phases: " << host->describePhases();

    host->getServer()->setPhase(PHASE_END, true);
    for (int frame = 0; frame < PHASE_BUDGET && host->getClient(); ++frame)
        host->frame();
    EXPECT_EQ(host->getClient(), nullptr) << "phases: " << host->describePhases();
    EXPECT_EQ(host->getServer(), nullptr);
    EXPECT_EQ(host->phasesSeen().back(), PHASE_END);
    EXPECT_FALSE(host->isReturnToMainMenuRequested());
    host->frame();  // the menu's frames go on without a match
}

TEST_F(HostMatch, APortTakenAfterTheProbeIsRetriedOnANewOne)
{
    const uint16_t probed = PlayerProfileReader::port();
    ASSERT_NE(probed, 0);
    // Another process binds the probed port before the server starts.
    const int squatter = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(squatter, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(probed);
    ASSERT_EQ(bind(squatter, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);

    host = std::make_unique<E2eHost>(environment);
    const bool hosted = host->host("harness-secret");
    close(squatter);
    ASSERT_TRUE(hosted) << host->error();
    EXPECT_NE(host->getPlayerProfile()->serverPort, probed);
    EXPECT_EQ(PlayerProfileReader::port(), host->getPlayerProfile()->serverPort) << "the new port is in User.xml";
    EXPECT_TRUE(host->messagesShown().empty()) << "a retried start shows nothing";
    EXPECT_TRUE(host->runUntilPhase(PHASE_PREGAME_LOBBY, PHASE_BUDGET)) << "phases: " << host->describePhases();
}

} // namespace
