// The server's battle life cycle on the client: records from 155, the events for the client's battle listener
// (origin 3, first id and first value -1), the proxy's own running battle set by 161 and cleared by 159, and
// 177's pause and resume only for that battle.
#include "clientbattles/ClientBattleSupport.h"

#include <limits>

namespace {

// The battle id travels as value2, the last field, so fromServer(5, 7) stands for {5, -1, 3, -1,
// 7}.
HeardEvent fromServer(int32_t channel, int32_t battleId) { return {channel, -1, 3, -1, battleId}; }

// The writer is passed in so that init, start and end share one helper. It has to put the message
// id byte first, because feed takes the first byte as the id and hands only the rest to the proxy.
BitStream battleIdMessage(void (*write)(BitStream&, int32_t), int32_t battleId)
{
    BitStream message;
    write(message, battleId);
    return message;
}

// The 5 and the 2 reach the listener unchanged, while the -1 between them arrives as origin 3.
// Channel 7 pauses and channel 8 resumes.
BitStream battleValue(int32_t channel, int32_t battleId)
{
    ValueMessage event(MSG_BATTLE_VALUE, 5, -1, 2, battleId);
    event.channel = channel;
    BitStream message;
    BattlePayloads::writeBattleValue(message, event);
    return message;
}

class ClientBattleLifecycleTest : public ClientBattleWorld {};

TEST_F(ClientBattleLifecycleTest, NewBattleKeepsTheServersRecordAndTheFirstOfTwo)
{
    ASSERT_EQ(PacketResult::Handled, feed(newBattle(7)));
    // This announcement differs only in its star system, 99, so a replaced record would show in
    // starsystemId and a repeated event in the list below.
    ASSERT_EQ(PacketResult::Handled, feed(newBattle(7, 99)));

    BattleRecord* battle = remote().findBattle(7);
    ASSERT_NE(nullptr, battle);
    EXPECT_EQ(SYSTEM, battle->starsystemId);
    EXPECT_EQ((std::vector<int32_t>{0, 1}), battle->factions);
    EXPECT_FLOAT_EQ(12.5f, battle->endTestDelay);
    EXPECT_FLOAT_EQ(300.0f, battle->timeLimit);
    EXPECT_NE(nullptr, battle->projectiles);
    EXPECT_EQ(7, remote().getBattleId(SYSTEM));
    EXPECT_EQ(std::vector<HeardEvent>{fromServer(0, 7)}, client->events);
    EXPECT_TRUE(networkLogged("battle 7 announced again"));
}

TEST_F(ClientBattleLifecycleTest, StartAndEndMoveOnlyTheProxysRunningBattle)
{
    feed(newBattle(7));
    feed(newBattle(8));
    // Both announcements were already heard on channel 0 and would otherwise head the list
    // compared at the end.
    client->events.clear();
    BitStream noMore;
    BattlePayloads::writeNoMoreBattles(noMore);

    EXPECT_EQ(PacketResult::Handled, feed(noMore));
    EXPECT_EQ(PacketResult::Handled, feed(battleIdMessage(BattlePayloads::writeBattleInit, 7)));
    EXPECT_EQ(PacketResult::Handled, feed(battleIdMessage(BattlePayloads::writeBattleStart, 7)));
    EXPECT_EQ(7, remote().getCurrentBattleId());
    // The listener still hears the end of battle 8, as fromServer(6, 8) below shows; only the
    // current id must stay.
    EXPECT_EQ(PacketResult::Handled, feed(battleIdMessage(BattlePayloads::writeBattleEnd, 8)));
    EXPECT_EQ(7, remote().getCurrentBattleId()) << "another battle's end keeps the running one";
    EXPECT_EQ(PacketResult::Handled, feed(battleIdMessage(BattlePayloads::writeBattleEnd, 7)));
    EXPECT_EQ(-1, remote().getCurrentBattleId());

    EXPECT_EQ((std::vector<HeardEvent>{fromServer(1, -1), fromServer(4, 7), fromServer(5, 7), fromServer(6, 8),
                                       fromServer(6, 7)}),
              client->events);
}

TEST_F(ClientBattleLifecycleTest, PauseAndResumeOnlyForTheRunningBattle)
{
    feed(newBattle(7));
    feed(newBattle(8));
    feed(battleIdMessage(BattlePayloads::writeBattleStart, 7));
    BattleRecord* running = remote().findBattle(7);
    BattleRecord* other = remote().findBattle(8);

    struct Case {
        int32_t channel;
        int32_t battleId;
        int32_t runningState; // battle 7 afterwards
        bool heard;
    };
    // The rows run in order on the same two records, so each starts from the state the one before
    // left: battle 7 is still CREATED after its start, row two pauses it, row three must leave it
    // paused and row four resumes it.
    const Case cases[] = {
        {7, 8, BattleRecord::STATE_CREATED, false}, // not the running battle
        {7, 7, BattleRecord::STATE_PAUSED, true},
        {9, 7, BattleRecord::STATE_PAUSED, false},  // neither pause nor resume
        {8, 7, BattleRecord::STATE_RUNNING, true},
    };
    for (const Case& c : cases) {
        client->events.clear();
        EXPECT_EQ(PacketResult::Handled, feed(battleValue(c.channel, c.battleId)));
        EXPECT_EQ(c.runningState, running->state) << "channel " << c.channel << " battle " << c.battleId;
        EXPECT_EQ(BattleRecord::STATE_CREATED, other->state);
        ASSERT_EQ(c.heard ? 1u : 0u, client->events.size());
        if (c.heard) {
            EXPECT_EQ((HeardEvent{c.channel, 5, 3, 2, 7}), client->events[0]);
        }
    }
}

TEST_F(ClientBattleLifecycleTest, TheClockOfTheRunningBattleAloneMovesWithTheFrames)
{
    feed(newBattle(7));
    feed(newBattle(8));
    BattleRecord* current = remote().findBattle(7);
    BattleRecord* other = remote().findBattle(8);
    // Set running by hand, so that its clock can stay at zero only because battle 8 is not the
    // current one, not because of its state.
    other->state = BattleRecord::STATE_RUNNING;
    remote().update(0.5f);
    EXPECT_FLOAT_EQ(0.0f, current->elapsed) << "no battle started yet";

    feed(battleIdMessage(BattlePayloads::writeBattleStart, 7));
    feed(battleValue(7, 7));  // every battle starts paused
    remote().update(0.5f);
    EXPECT_FLOAT_EQ(0.0f, current->elapsed) << "paused";
    feed(battleValue(8, 7));
    // Only 0.25 and 0.5 count, giving 0.75. An added NaN would make elapsed NaN and fail the
    // comparison.
    for (float dt : {0.25f, 0.5f, -1.0f, std::numeric_limits<float>::quiet_NaN()})
        remote().update(dt);
    EXPECT_FLOAT_EQ(0.75f, current->elapsed) << "running; odd frame times count nothing";
    EXPECT_FLOAT_EQ(0.0f, other->elapsed) << "only the current battle";

    feed(battleIdMessage(BattlePayloads::writeBattleEnd, 7));
    remote().update(1.0f);
    EXPECT_FLOAT_EQ(0.75f, current->elapsed) << "ended";
}

TEST_F(ClientBattleLifecycleTest, PacketsReachTheFeedThroughThePacketHandler)
{
    TransportPacket packet;
    packet.data = bytesOf(newBattle(7));
    const std::vector<uint8_t> whole = packet.data;
    // One byte short, the message cannot be read to its end, and the part that was readable must
    // leave neither a record nor an event. The single event expected at the end covers both
    // deliveries.
    packet.data.pop_back();
    remote().handlePacket(packet);
    EXPECT_EQ(nullptr, remote().findBattle(7));
    EXPECT_TRUE(networkLogged("Client(RemoteServer):: malformed message 155"));

    packet.data = whole;
    remote().handlePacket(packet);
    EXPECT_NE(nullptr, remote().findBattle(7));
    EXPECT_EQ(std::vector<HeardEvent>{fromServer(0, 7)}, client->events);
}

} // namespace
