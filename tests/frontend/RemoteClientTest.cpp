// The server's proxy of a remote player: what reaches its player of the server's phase, chat, battle and
// retreat events.
#include "FrontendTestSupport.h"

#include "core/PhaseMessage.h"
#include "core/ValueMessage.h"
#include "network/GameFlowPayloads.h"

namespace {

// Takes every event of one source.
class Catcher : public MessageReceiver {
public:
    // Notes just the type, in order of arrival, so comparing the whole list also catches an event
    // too many.
    bool handleMessage(GameMessage& message) override
    {
        types.push_back(message.typeId);
        return false;
    }
    std::vector<int> types;
};

// Puts two networked players on one server, Ann as client 0 and Bob as client 1, and then fires
// events by hand on the server's sources. What the proxies forward is read from what the two
// clients received.
class RemoteClientTest : public FrontendTest {
protected:
    void SetUp() override
    {
        FrontendTest::SetUp();
        ASSERT_EQ(0, startServer(true));
        ann = &join(L"Ann", true);
        bob = &join(L"Bob");
        // Ann hears of her own join and then of Bob's. Waiting for the second message before
        // forget() keeps the traffic of the joins out of the later counts.
        ASSERT_TRUE(pumpUntil([&] { return ann->count(ID_CLIENTS_MSG) >= 2; }));
        ann->forget();
        bob->forget();
    }
    // Null for an unknown id and also for a client that is not remote.
    RemoteClient* proxyOf(int clientId) const { return dynamic_cast<RemoteClient*>(server->findClient(clientId)); }

    ScriptedClient* ann = nullptr;
    ScriptedClient* bob = nullptr;
};

TEST_F(RemoteClientTest, APhaseIsForwardedOnceAndPhaseZeroNever)
{
    // Goes first, so a wrongly forwarded unknown phase would raise Ann's count to two below.
    PhaseMessage unset(-1);
    server->phaseSource.broadcast(unset, PHASE_UNKNOWN);
    server->setPhase(PHASE_PREGAME_TECHCHOOSER, true);
    // The same phase again: it has to end in the log line about no change instead of a second
    // message.
    server->setPhase(PHASE_PREGAME_TECHCHOOSER, true);
    ASSERT_TRUE(pumpUntil([&] { return ann->has(ID_PHASE_MSG) && bob->has(ID_PHASE_MSG); }));
    // Leaves time for a surplus message to arrive; without it a count of one would prove little.
    settle();
    EXPECT_EQ(1, ann->count(ID_PHASE_MSG));
    int32_t round = 0;
    int32_t phase = 0;
    BitStream stream = ann->last(ID_PHASE_MSG);
    ASSERT_TRUE(GameFlowPayloads::readPhase(stream, round, phase));
    EXPECT_EQ(PHASE_PREGAME_TECHCHOOSER, phase);
    EXPECT_EQ(-1, round) << "no match yet";
    EXPECT_TRUE(logged("Server (RemoteClient):: forwarding phase to client pregame_techchooser"));
    EXPECT_TRUE(logged("Server (RemoteClient):: phase didn't change, not sending it"));
}

TEST_F(RemoteClientTest, AChatLineForEveryoneReachesEachPlayerOnce)
{
    TextMessage line(3, 3, -1, -1, L"hello");
    server->chatSource.broadcast(line, 3);
    ASSERT_TRUE(pumpUntil([&] { return ann->has(ID_CHAT_MSG) && bob->has(ID_CHAT_MSG); }));
    settle();
    EXPECT_EQ(1, ann->count(ID_CHAT_MSG));
    EXPECT_EQ(1, bob->count(ID_CHAT_MSG));
}

TEST_F(RemoteClientTest, ANewBattleIsAnnouncedOnlyForABattleTheServerHolds)
{
    auto* battle = new BattleRecord();
    battle->starsystemId = 4;
    battle->factions = {0, 1};
    server->addBattle(9, battle);
    // The server holds battle 9 but not 8. The unknown one is sent first, so if it were forwarded
    // it would show in the count.
    ValueMessage unknown(MSG_BATTLE_VALUE, -1, 3, -1, 8);
    // The last argument picks the client: 0 is Ann.
    server->battleSource.sendToKey(unknown, 0, 0);
    ValueMessage known(MSG_BATTLE_VALUE, -1, 3, -1, 9);
    server->battleSource.sendToKey(known, 0, 0);
    ASSERT_TRUE(pumpUntil([&] { return ann->has(ID_BATTLE_NEW_MSG); }));
    settle();
    EXPECT_EQ(1, ann->count(ID_BATTLE_NEW_MSG));
    EXPECT_FALSE(bob->has(ID_BATTLE_NEW_MSG)) << "sent to the one player it was meant for";
    BitStream stream = ann->last(ID_BATTLE_NEW_MSG);
    uint8_t id = 0;
    int32_t battleId = 0;
    int32_t system = 0;
    ASSERT_TRUE(stream.readUInt8(id) && stream.readInt32(battleId) && stream.readInt32(system));
    EXPECT_EQ(9, battleId);
    EXPECT_EQ(4, system);
}

// The two messages differ in their third argument: 3 is the server's announcement and stays away
// from the retreats, 2 is a local retreat and goes through. The message itself carries 0 as its
// faction values, but the retreat is recorded as {1, 1, 5}, so the sender's client and faction
// come from the proxy.
TEST_F(RemoteClientTest, OnlyALocalRetreatGoesToTheServerAsTheSendersOwn)
{
    RemoteClient* proxy = proxyOf(1);
    ASSERT_NE(nullptr, proxy);
    Catcher scenes;
    proxy->eventSource.addReceiver(&scenes, false);
    ValueMessage announced(MSG_BATTLE_VALUE, 0, 3, 0, 9);
    server->battleSource.sendToKey(announced, 9, 1);
    EXPECT_TRUE(server->retreats.empty()) << "the server's own announcement";
    ValueMessage local(MSG_BATTLE_VALUE, 0, 2, 0, 9);
    server->battleSource.sendToKey(local, 9, 1);
    ASSERT_EQ(1u, server->retreats.size());
    EXPECT_EQ(std::vector<int>({1, 1, 5}), server->retreats[0]) << "client id, faction, origin 5";
    EXPECT_EQ(std::vector<int>({MSG_SCENE_CHANGE}), scenes.types);
    // The catcher lives on this test's stack and the proxy outlives it, so it has to be taken off
    // the source first.
    proxy->eventSource.removeReceiver(&scenes);
}

} // namespace
