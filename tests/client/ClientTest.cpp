// The client's construction, destruction and connection start.
#include "ClientTestSupport.h"

#include "audio/AudioManagers.h"
#include "core/PhaseMessage.h"

namespace {

class ClientLife : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so each one starts with empty logs. Locals of a
    // test body go before this member does, so lines a client logs while it is destroyed still
    // land in the temporary folder.
    TempHome home;
};

TEST_F(ClientLife, ConstructionWiresTheProxyAndTheSingletonFollowsTheClient)
{
    EXPECT_EQ(Client::getSingleton(), nullptr);
    auto* client = new Client(L"Ada");
    EXPECT_EQ(Client::getSingleton(), client);
    EXPECT_EQ(client->mName, L"Ada");
    EXPECT_EQ(client->mIsAI, 0);
    EXPECT_EQ(client->mPhase, 0);
    RemoteServer* proxy = client->getRemoteServer();
    // ASSERT instead of EXPECT, because the lines below dereference the proxy and would crash on
    // null.
    ASSERT_NE(proxy, nullptr);
    EXPECT_TRUE(client->mOwnsServer);
    EXPECT_EQ(proxy->getLocalClient(), client);
    EXPECT_TRUE(proxy->connectionStateSource.hasReceiver(&client->getGameFlowReceiver()));
    // The lobby channels: the proxy's phases reach the client, the client's ready reaches the proxy.
    EXPECT_TRUE(proxy->phaseSource.hasReceiver(static_cast<PhaseListener*>(client)));
    EXPECT_TRUE(client->gameFlowSource.hasReceiver(static_cast<ForwardingReceiver*>(proxy)));
    EXPECT_EQ(client->mPendingBattles.size(), 0u);
    EXPECT_EQ(client->mCurrentBattle, -1);
    EXPECT_FALSE(client->mGameDataReceived);
    EXPECT_FALSE(client->mConnectionNoticeShown);

    // Two clients live at once here. Deleting the second must leave the singleton null although
    // the first still exists, so there is no falling back to the older client. The emitter numbers
    // are compared with each other, not with a constant, since earlier tests may have built
    // clients too.
    auto* second = new Client(L"Bo");
    EXPECT_GT(second->emitterNumber, client->emitterNumber) << "each client takes the next emitter number";
    delete second;
    EXPECT_EQ(Client::getSingleton(), nullptr);
    delete client;
    EXPECT_EQ(Client::getSingleton(), nullptr);
}

TEST_F(ClientLife, AudioReceiversOnlyWhenPublished)
{
    {
        Client client(L"Ada");  // no host: nothing is published
        EXPECT_EQ(client.musicSource.getReceiverCount(), 0u);
        EXPECT_EQ(client.soundSource.getReceiverCount(), 0u);
        EXPECT_EQ(client.speechSource.getReceiverCount(), 0u);
        EXPECT_EQ(client.audioSystemSource.getReceiverCount(), 0u);
    }
    RecordingHost host;
    RecordingAudioSystem audio;
    // Host and audio system have to be in place before the client is built, since its receivers
    // are checked right after construction. The inner block ends the client first, so the
    // receivers it is connected to outlive it.
    host.audio = &audio;
    {
        Client client(L"Ada");
        EXPECT_TRUE(client.audioSystemSource.hasReceiver(&audio.commands));
        EXPECT_EQ(client.audioSystemSource.getReceiverCount(), 1u);
        ASSERT_NE(getMusicManagerReceiver(), nullptr) << "the audio system's music manager publishes itself";
        EXPECT_TRUE(client.musicSource.hasReceiver(getMusicManagerReceiver()));
        ASSERT_NE(getSoundManagerReceiver(), nullptr) << "the audio system's sound manager publishes itself";
        EXPECT_TRUE(client.soundSource.hasReceiver(getSoundManagerReceiver()));
        EXPECT_EQ(client.soundSource.getReceiverCount(), 1u);
        ValueMessage command(0);
        client.audioSystemSource.broadcast(command, 9);
        EXPECT_EQ(audio.commands.messages.size(), 1u) << "delivered directly";
    }
}

TEST_F(ClientLife, DeletingTheClientHidesItsThreeScreens)
{
    // The bench outlives the deleted client, so the screens can still be asked for their state.
    // The fourth screen is the counter-check: a client that hid everything would fail on it.
    ScreenBench screens;
    screens.addAll({"Battle", "StrategyStarsystem", "MessageTicker", "MainBarAndButtons"});
    auto* client = new Client(L"Ada");
    for (const char* name : {"Battle", "StrategyStarsystem", "MessageTicker", "MainBarAndButtons"})
        screens.show(name);
    delete client;
    EXPECT_FALSE(screens.active("Battle"));
    EXPECT_FALSE(screens.active("StrategyStarsystem"));
    EXPECT_FALSE(screens.active("MessageTicker"));
    EXPECT_TRUE(screens.active("MainBarAndButtons")) << "only the client's three screens";
}

TEST_F(ClientLife, DeletingTheClientWithoutScreensIsQuiet)
{
    // Drops a manager that an earlier test may have left, so one found after the delete could only
    // have been made while the client lived or was destroyed.
    ScreenManager::destroySingleton();
    auto* client = new Client(L"Ada");
    EXPECT_EQ(Client::getSingleton(), client);
    delete client;
    EXPECT_EQ(ScreenManager::getSingletonPtr(), nullptr) << "hiding its screens made no screen manager";
    EXPECT_EQ(Client::getSingleton(), nullptr);
    EXPECT_TRUE(logFileLines("logGui.txt").empty());
}

TEST_F(ClientLife, AFailedConnectionStartIsLoggedAndReported)
{
    Client client(L"Ada");
    struct Case {
        std::string host;
        uint16_t port;
    } cases[] = {{"", 43210}, {"127.0.0.1", 0}};
    // One client makes both attempts, so a failed start must leave it able to try again. Each
    // failure logs its own line, which gives the 2 below.
    for (const Case& c : cases)
        EXPECT_FALSE(client.connect(c.host, c.port, "")) << c.host << ":" << c.port;
    EXPECT_EQ(TempHome::countNetworkLines("!! Client: can't connect"), 2);
    EXPECT_EQ(TempHome::countNetworkLines("Client: connection started"), 0);
}

} // namespace
