// The battle messages between the server and a player over a loopback connection: what the player's proxy
// writes for the server's battle events, and how the front end reads a player's ready, faction-ready and
// pause/resume messages (identity from the connection, battles of the sender's faction only).
#include "frontend/FrontendTestSupport.h"

#include "core/ValueMessage.h"
#include "network/BattlePayloads.h"
#include "support/BitStreamCuts.h"

namespace {

// Records the battle events the front end hands to the server.
class BattleRecordingServer : public RecordingServer {
public:
    using RecordingServer::RecordingServer;

    bool BattleListenerReadyToRumble(ValueMessage& message) override { return record(message); }
    bool BattleListenerSetParticipantFlag(ValueMessage& message) override { return record(message); }
    bool BattleListenerPauseBattle(ValueMessage& message) override { return record(message); }
    bool BattleListenerResumeBattle(ValueMessage& message) override { return record(message); }

    // channel, first id, origin, first value, battle id
    std::vector<std::vector<int32_t>> events;

private:
    // Flattens the message into one row of plain integers and appends it, so a test can check the
    // content and the order of the events with a single comparison.
    bool record(const ValueMessage& message)
    {
        events.push_back({message.channel, message.firstId, message.secondId, message.value1, message.value2});
        return false;
    }
};

// The second id is fixed at 5 and shows up as the third number of the expected rows. The channel
// is set after construction, because the constructor call takes no channel.
ValueMessage battleEvent(int32_t firstId, int32_t channel, int32_t value1, int32_t battleId)
{
    ValueMessage made(MSG_BATTLE_VALUE, firstId, 5, value1, battleId);
    made.channel = channel;
    return made;
}

class BattleFrontEndTest : public FrontendTest {
protected:
    static constexpr int32_t OURS = 9;   // factions 0 and 1
    static constexpr int32_t THEIRS = 10; // faction 0 only

    void SetUp() override
    {
        FrontendTest::SetUp();
        recorder = new BattleRecordingServer(true, true);
        // The server now holds the recorder. The raw pointer is kept beside it just to read the
        // events, so it must not be deleted and is valid only while this server lives.
        server.reset(recorder);
        setSlots({{0, OPEN, HUMAN}, {1, OPEN, HUMAN}});
        profileRecord.serverPort = freeUdpPort();
        server->setPlayerProfile(&profileRecord);
        ASSERT_EQ(0, server->start(nullptr));
        ann = &join(L"Ann", true);
        bob = &join(L"Bob");
        // The joins travel over a real connection, so Bob's identity is looked at only after Ann
        // has received two client lists.
        ASSERT_TRUE(pumpUntil([&] { return ann->count(ID_CLIENTS_MSG) >= 2; }));
        // The tests below rest on this: Bob's rows are expected to carry faction 1, and battle 10
        // is foreign to him because it holds faction 0 alone.
        ASSERT_EQ(1, idOf(*bob).factionId);
        server->addBattle(OURS, new BattleRecord(OURS, 4, std::set<int32_t>{0, 1}, true, 2.5f, 60.0f, false));
        server->addBattle(THEIRS, new BattleRecord(THEIRS, 5, std::set<int32_t>{0}, false, 0.0f, -1.0f, false));
        // Drops what came in while joining, so that ids() later lists battle messages alone and
        // Ann's list can be expected to be empty.
        ann->forget();
        bob->forget();
    }
    // What Bob (client 1, faction 1) sends, once it has arrived.
    void fromBob(const BitStream& stream) { bob->send(stream); }
    // Waits for at least this many events. The tests then compare the complete list, so one event
    // too many fails as well.
    bool arrived(size_t events) { return pumpUntil([&] { return recorder->events.size() >= events; }); }

    BattleRecordingServer* recorder = nullptr;
    ScriptedClient* ann = nullptr;
    ScriptedClient* bob = nullptr;
};

TEST_F(BattleFrontEndTest, TheProxyWritesEachBattleEventThroughTheCodec)
{
    // newBattle, initBattle, startBattle, pauseBattle, endBattle, noMoreBattles to Bob alone.
    for (int32_t channel : {0, 4, 5, 7, 6, 1}) {
        ValueMessage event(MSG_BATTLE_VALUE, 3, 3, 1, OURS);
        // Key 1 is Bob, which is why Ann must stay without messages. The channel given here ends
        // up in the message: the pause is read back with channel 7, although the event was built
        // without one.
        server->battleSource.sendToKey(event, channel, 1);
    }
    ASSERT_TRUE(pumpUntil([&] { return bob->has(ID_NO_MORE_BATTLES_MSG); }));
    settle();
    // Channels 0, 4, 5, 7, 6 and 1 arrive in sending order. Of these six the pause on channel 7 is
    // the one that travels as the general battle value message.
    EXPECT_EQ(bob->ids(), (std::vector<uint8_t>{ID_BATTLE_NEW_MSG, ID_BATTLE_INIT_MSG, ID_BATTLE_START_MSG,
                                                ID_BATTLE_MSG, ID_BATTLE_END_MSG, ID_NO_MORE_BATTLES_MSG}));
    EXPECT_TRUE(ann->ids().empty());

    // The event named just the battle id; star system 4, the factions, the delay of 2.5 and the
    // limit of 60 come from the record that SetUp added under that id.
    BitStream announced = bob->last(ID_BATTLE_NEW_MSG);
    BattlePayloads::NewBattle battle;
    ASSERT_TRUE(BattlePayloads::readNewBattle(announced, battle));
    EXPECT_EQ(battle.battleId, OURS);
    EXPECT_EQ(battle.starsystemId, 4);
    EXPECT_TRUE(battle.isMission);
    EXPECT_EQ(battle.endTestDelay, 2.5f);
    EXPECT_EQ(battle.timeLimit, 60.0f);
    EXPECT_EQ(battle.factions, (std::vector<int32_t>{0, 1}));

    int32_t battleId = -1;
    BitStream init = bob->last(ID_BATTLE_INIT_MSG);
    ASSERT_TRUE(BattlePayloads::readBattleInit(init, battleId));
    EXPECT_EQ(battleId, OURS);
    BitStream paused = bob->last(ID_BATTLE_MSG);
    ValueMessage pause(MSG_BATTLE_VALUE);
    ASSERT_TRUE(BattlePayloads::readBattleValue(paused, pause));
    EXPECT_EQ(pause.firstId, 3);
    EXPECT_EQ(pause.channel, 7);
    EXPECT_EQ(pause.value1, 1);
    EXPECT_EQ(pause.value2, OURS);
}

TEST_F(BattleFrontEndTest, AReadyTakesTheSendersIdentityFromItsConnection)
{
    BitStream ready;
    // Sent with first id 0 and value 0, but recorded as {2, 1, 5, 1, 9}: both are replaced by
    // Bob's faction 1.
    BattlePayloads::writeBattleReady(ready, battleEvent(0, 2, 0, OURS)); // claims to be the host's faction
    fromBob(ready);
    BitStream factionReady;
    BattlePayloads::writeFactionReady(factionReady, battleEvent(0, 3, 0, OURS));
    fromBob(factionReady);
    BitStream resume;
    // For a resume only the first id is replaced by the sender's faction; the value stays 0 as
    // sent.
    BattlePayloads::writeBattleValue(resume, battleEvent(0, 8, 0, OURS));
    fromBob(resume);

    ASSERT_TRUE(arrived(3));
    EXPECT_EQ(recorder->events, (std::vector<std::vector<int32_t>>{
                                    {2, 1, 5, 1, OURS}, {3, 1, 5, 1, OURS}, {8, 1, 5, 0, OURS}}));
}

TEST_F(BattleFrontEndTest, ACutForeignOrUnknownChannelBattleMessageChangesNothing)
{
    BitStream whole;
    BattlePayloads::writeBattleReady(whole, battleEvent(1, 2, 1, OURS));
    fromBob(firstBitsOf(whole, whole.getNumberOfBitsUsed() - 8)); // a packet is whole bytes
    BitStream foreign;
    // Differs from the whole form of the message before it in the battle id alone, so the refusal
    // can be traced to Bob's faction not taking part in battle 10.
    BattlePayloads::writeBattleReady(foreign, battleEvent(1, 2, 1, THEIRS));
    fromBob(foreign);
    BitStream foreignPause;
    BattlePayloads::writeBattleValue(foreignPause, battleEvent(1, 7, 1, THEIRS));
    fromBob(foreignPause);
    BitStream otherChannel;
    BattlePayloads::writeBattleValue(otherChannel, battleEvent(1, 9, 1, OURS));
    fromBob(otherChannel);
    // A good one last: once it is in, everything before it has been handled.
    BitStream pause;
    BattlePayloads::writeBattleValue(pause, battleEvent(1, 7, 1, OURS));
    fromBob(pause);

    ASSERT_TRUE(arrived(1));
    // One event is enough to end the wait above, so this leaves time for a wrongly accepted
    // message to show up before the list is compared.
    settle();
    EXPECT_EQ(recorder->events, (std::vector<std::vector<int32_t>>{{7, 1, 5, 1, OURS}}));
    EXPECT_TRUE(logged("RakNetServer:: malformed message 157 from client 1"));
    EXPECT_TRUE(logged("RakNetServer:: dropped battle message 157 from client 1 for battle 10"));
    EXPECT_TRUE(logged("RakNetServer:: dropped battle message 177 from client 1 for battle 10"));
}

} // namespace
