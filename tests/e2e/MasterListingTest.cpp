// The hosted game as the master server lists it: a lobby of two human slots shows one open slot while only
// the host is in, none once a remote player has joined, and one again when that player leaves. Frames are
// counted, never timed.
#include <gtest/gtest.h>

#include "e2e/E2eMatchTest.h"

#include <iostream>
#include <memory>
#include <vector>

#include "client/Client.h"
#include "core/Globals.h"
#include "e2e/support/E2eEnvironment.h"
#include "e2e/support/E2eHost.h"
#include "e2e/support/MasterListing.h"
#include "missions/MissionManager.h"
#include "network/ConnectionPayloads.h"
#include "network/GameFlowPayloads.h"
#include "network/GameMessageIds.h"
#include "network/GamePhase.h"
#include "network/RakNetServer.h"
#include "network/Server.h"
#include "statistics/StatisticsManager.h"
#include "support/TestFiles.h"
#include "transport/BitStream.h"
#include "transport/TransportMessageIds.h"
#include "transport/TransportPeer.h"

namespace {

constexpr int PHASE_BUDGET = 400;  // frames a phase may stay unchanged (20 simulated seconds)
const char* const PASSWORD = "harness-secret";

// A remote player as far as the slots go: connects with the game's password, sends its name (133) and,
// when asked to, answers its id (134) and every phase (130) with ready (129), so the match can start with it.
class Joiner {
public:
    bool connect(uint16_t port)
    {
        return peer.start(0, 1) == TransportPeer::START_OK && peer.connect("127.0.0.1", port, PASSWORD, 12, 200);
    }
    void poll()
    {
        TransportPacket packet;
        while (peer.receive(packet)) {
            if (packet.data.empty())
                continue;
            if (packet.data[0] == ID_CONNECTION_REQUEST_ACCEPTED) {
                server = packet.connection;
                BitStream init;
                ConnectionPayloads::writeClientInit(init, L"Remote", 0);
                peer.send(init, server);
            } else if ((packet.data[0] == ID_PHASE_MSG || packet.data[0] == ID_CLIENT_ID_MSG) && answerPhases) {
                // The lobby's phase was announced before we joined: our id is its cue.
                BitStream ready;
                GameFlowPayloads::writeGameflowReady(ready, 0);  // the server uses the id it has for us
                peer.send(ready, server);
            }
        }
    }
    void leave() { peer.closeConnection(server); }

    bool answerPhases = false;

private:
    TransportPeer peer;
    ConnectionId server = UNASSIGNED_CONNECTION_ID;
};

class MasterListingTest : public E2eMatchTest {
protected:
    void SetUp() override
    {
        E2eMatchTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(listing.start()) << "the stand-in master did not start";
    }
    // Frames (the master and the joiner polled in each) until the last listed count is `open`.
    bool runUntilListed(int32_t open)
    {
        return host->runUntil(
            [&] {
                listing.poll();
                joiner.poll();
                return !listing.listedCounts().empty() && listing.listedCounts().back() == open;
            },
            PHASE_BUDGET);
    }
    uint16_t gamePort() const
    {
        const auto* network = dynamic_cast<const RakNetServer*>(host->getServer()->getNetwork());
        return network ? network->getBoundPort() : 0;
    }

    MasterListing listing;
    Joiner joiner;
};

TEST_F(MasterListingTest, TheLobbyIsListedWithItsOpenSlots)
{
    EXPECT_EQ(Globals::getSingleton()->lookupString("network", "connection", "remotehost"), "127.0.0.1");
    host = std::make_unique<E2eHost>(environment);
    ASSERT_TRUE(host->host(PASSWORD, 2)) << host->error();
    ASSERT_TRUE(host->runUntilPhase(PHASE_PREGAME_LOBBY, PHASE_BUDGET)) << "phases: " << host->describePhases();

    ASSERT_TRUE(runUntilListed(1)) << "listed: " << listing.describe() << ", phases: " << host->describePhases();
    EXPECT_EQ(listing.gamesListed(), 1u) << "one game, replaced on every publication";
    const size_t beforeJoin = listing.listedCounts().size();

    ASSERT_TRUE(joiner.connect(gamePort()));
    ASSERT_TRUE(runUntilListed(0)) << "listed: " << listing.describe() << ", phases: " << host->describePhases();
    EXPECT_EQ(std::vector<int32_t>(listing.listedCounts().begin() + beforeJoin - 1, listing.listedCounts().end()),
              (std::vector<int32_t>{1, 0}))
        << "listed: " << listing.describe();
    EXPECT_EQ(host->getClient()->mPhase, PHASE_PREGAME_LOBBY) << "phases: " << host->describePhases();

    joiner.leave();
    ASSERT_TRUE(runUntilListed(1)) << "the slot reopens when the remote leaves the lobby; listed: "
                                   << listing.describe();
    EXPECT_EQ(listing.gamesListed(), 1u);
}

TEST_F(MasterListingTest, AStartedMatchWithEverySlotTakenStaysListedWithNone)
{
    host = std::make_unique<E2eHost>(environment);
    ASSERT_TRUE(host->host(PASSWORD, 2)) << host->error();
    ASSERT_TRUE(host->runUntilPhase(PHASE_PREGAME_LOBBY, PHASE_BUDGET)) << "phases: " << host->describePhases();
    ASSERT_TRUE(runUntilListed(1)) << "listed: " << listing.describe() << ", phases: " << host->describePhases();

    joiner.answerPhases = true;
    ASSERT_TRUE(joiner.connect(gamePort()));
    ASSERT_TRUE(runUntilListed(0)) << "listed: " << listing.describe() << ", phases: " << host->describePhases();
    const size_t listedBeforeStart = listing.listedCounts().size();
    host->pressReadyButton();
    ASSERT_TRUE(host->runUntil(
        [&] {
            listing.poll();
            joiner.poll();
            return host->getClient()->mPhase == PHASE_STRATEGY_MAIN;
        },
        PHASE_BUDGET))
        << "phases: " << host->describePhases() << ", listed: " << listing.describe();
    EXPECT_EQ(listing.listedCounts().size(), listedBeforeStart) << "the count stays 0; listed: " << listing.describe();
    EXPECT_EQ(listing.gamesListed(), 1u) << "the running match is still published";
}

} // namespace
