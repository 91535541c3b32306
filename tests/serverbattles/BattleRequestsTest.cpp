// Who may act on a battle: network requests only for a battle of the sender's own faction, and a human player
// in one battle at a time.
#include <gtest/gtest.h>

#include "BattleServerSupport.h"

using BattleRequestsTest = BattleServerTest;

namespace {

// What a request could have changed.
struct BattleSnapshot {
    int state;
    std::vector<int32_t> clients;
    // The whole map is compared, so a mark set for a faction that is not in the battle would be
    // noticed as well.
    std::map<int32_t, bool> ready;
    std::vector<int> memberships;

    bool operator==(const BattleSnapshot& other) const
    {
        return state == other.state && clients == other.clients && ready == other.ready &&
               memberships == other.memberships;
    }
};

} // namespace

// A request counts only if the sending client's own faction is in the battle. The faction named in
// the message does not help: in the second row client 1 names faction 0, which does take part, and
// is still refused. The last two rows come from a participant but use channels that the network
// may not use at all.
TEST_F(BattleRequestsTest, NetworkRequestsForABattleOfOtherFactionsAreDropped)
{
    struct Case {
        const char* what;
        int client;
        int faction;  // as the body or the connection gives it
        int channel;
        bool running;
        bool otherBattle;  // a battle id nobody has
    };
    const Case cases[] = {
        {"157 from a faction not in the battle", 1, 1, 2, false, false},
        {"160 naming a participating faction", 1, 0, 3, false, false},
        {"177 pause from a faction not in the battle", 1, 1, 7, true, false},
        {"177 resume from a faction not in the battle", 1, 1, 8, false, false},
        {"157 from an unknown client", 9, 0, 2, false, false},
        {"157 for a battle that does not exist", 2, 2, 2, false, true},
        {"a channel no network message carries", 2, 2, 6, false, false},
        {"a retreat from the network", 2, 2, 9, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A pause is tried on a running battle and a resume on a paused one, so that the battle is
        // in the state the request is meant to change.
        const int id = c.running ? runningBattle() : pausedBattle();
        // Adding 1000 gives an id that no battle has, while the real battle stays there to be
        // compared.
        const int target = c.otherBattle ? id + 1000 : id;
        const BattleSnapshot before{record(id).state, record(id).clients, record(id).ready, server->membershipsOf(c.client)};
        clearEvents();
        server->fromNetwork(c.client, c.faction, target, c.channel);
        // Channel 6 would remove the battle if it got through, and the snapshot below needs the
        // record to exist.
        ASSERT_NE(server->battle(id), nullptr);
        const BattleSnapshot after{record(id).state, record(id).clients, record(id).ready, server->membershipsOf(c.client)};
        EXPECT_TRUE(before == after);
        EXPECT_TRUE(bystander.events.empty() && first.events.empty());
        EXPECT_TRUE(logged("SERVER: battle request for battle " + std::to_string(target) + " from client " +
                           std::to_string(c.client) + " ignored"));
    }
}

// The counterpart to the refusals: the same kinds of request from client 2, whose faction is in
// the battle, take effect and leave no ignored line in the log.
TEST_F(BattleRequestsTest, NetworkRequestsOfAParticipatingFactionAreTakenUp)
{
    const int id = runningBattle();
    server->fromNetwork(2, 2, id, 7);
    EXPECT_EQ(record(id).state, BattleRecord::STATE_PAUSED);
    server->fromNetwork(2, 2, id, 3);
    EXPECT_TRUE(record(id).isReady(2));
    EXPECT_FALSE(logged("SERVER: battle request for battle " + std::to_string(id) + " from client 2 ignored"));
}

// Factions 0 and 2 are human and 3 is a computer player. All three report ready for three battles
// in turn. Each new ready takes a human out of the battle before, so the first two battles keep
// only client 3, while the third has them all.
TEST_F(BattleRequestsTest, AHumanTakesPartInOnlyItsLatestBattle)
{
    server->planned = {{1, {0, 2, 3}}, {2, {0, 2, 3}}, {3, {0, 2, 3}}};
    server->beginBattlePhase();
    const std::vector<int> ids = server->battleIds();
    ASSERT_EQ(ids.size(), 3u);
    for (int id : ids) {
        first.request(2, id);
        computer.request(2, id);
        server->fromNetwork(2, 2, id, 2);
        // The mark is there right after the request. It is withdrawn again when the human moves on
        // to the next battle, as the checks below show.
        EXPECT_TRUE(record(id).isReady(0));
    }
    for (int id : {ids[0], ids[1]}) {
        EXPECT_EQ(record(id).clients, std::vector<int32_t>{3}) << "battle " << id;
        EXPECT_FALSE(record(id).isReady(0)) << "battle " << id;
    }
    // The clients stand in the order in which they reported for this battle: 0, then 3, then 2.
    EXPECT_EQ(record(ids[2]).clients, (std::vector<int32_t>{0, 3, 2}));
    EXPECT_EQ(server->membershipsOf(0), std::vector<int>{ids[2]});
    EXPECT_EQ(server->membershipsOf(3), ids) << "a computer player keeps every battle";

    first.request(2, ids[2]);
    EXPECT_EQ(record(ids[2]).clients, (std::vector<int32_t>{0, 3, 2})) << "a repeated ready joins once";
    EXPECT_EQ(server->membershipsOf(0), std::vector<int>{ids[2]});

    // What the earlier battles send no longer reaches the human.
    clearEvents();
    // The last battle has all its marks and is initialised, which gives the one event on channel
    // 4. The first two have lost the mark of faction 0 and cannot advance.
    server->tickBattles();
    EXPECT_EQ(first.channels(), std::vector<int>{4});
}

// Joining a new battle normally means leaving the old one. Here the old one has already been
// removed, so the server must find nothing to leave and still complete the join.
TEST_F(BattleRequestsTest, AReadyForANewBattleAfterTheOldOneWasRemovedOnlyJoinsTheNewOne)
{
    server->planned = {{1, {0, 2}}, {2, {0, 2}}};
    server->beginBattlePhase();
    const std::vector<int> ids = server->battleIds();
    first.request(2, ids[0]);
    first.request(6, ids[0]);
    first.request(2, ids[1]);
    EXPECT_EQ(server->battle(ids[0]), nullptr);
    EXPECT_EQ(record(ids[1]).clients, std::vector<int32_t>{0});
    EXPECT_EQ(server->membershipsOf(0), std::vector<int>{ids[1]});
}
