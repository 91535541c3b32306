// The forwarding rule of the client's hooks: a local event (origin 0) leaves once, with the client's id and
// origin 5, on the client's source of its kind; a confirmed one (origin 3) is applied; the rest is passed
// over. The lobby forwards keep origin 0 and reach the server interface's lobby listener only.
#include <cmath>
#include <functional>

#include "clientevents/ClientEventsSupport.h"
#include "core/DiplomacyMessage.h"
#include "core/TextMessage.h"
#include "gamedata/NetworkCommand.h"
#include "gamedata/PlanetSliderChangeMessage.h"
#include "gamedata/TechSelectionMessage.h"
#include "gamedata/TechnologyMessage.h"
#include "network/CommandPayloads.h"
#include "network/ServerBase.h"

namespace {

// Drives five hooks of one client through a table whose rows make a message, pick the receiver
// under test and pick the dispatcher on which a forwarded copy would appear. The table tests feed
// each row a local, a confirmed or some other origin, then read two records: what a recorder on
// the source kept and what the shared event trace logged. The trace outlives a single stimulus, so
// it is cleared just before each one. The lobby tests go through the client's lobby listener
// instead, and the last test decodes the bytes handed to the send observer.
struct HookCase {
    const char* name;
    std::function<std::unique_ptr<GameMessage>()> make;
    std::function<MessageReceiver&(Client&)> receiver;
    std::function<MessageDispatcher&(Client&)> source;
    // Null marks a row whose confirmed message is passed on along its source instead of being
    // shown by a screen call.
    const char* confirmedCall;  // a screen call the confirmed event makes
};

// The lambdas capture nothing, so a test supplies its own client, and each make() gives a fresh
// message the test may overwrite. The local test never sets the origin itself, so a new row must
// build its message with origin 0.
std::vector<HookCase> hookCases()
{
    return {
        {"technology", [] { return std::unique_ptr<GameMessage>(new TechnologyMessage(0, 5)); },
         [](Client& c) -> MessageReceiver& { return c.getTechnologyReceiver(); },
         [](Client& c) -> MessageDispatcher& { return c.technologySource; }, "ReportLog.onResearchFinished"},
        {"slider", [] { return std::unique_ptr<GameMessage>(new PlanetSliderChangeMessage(0, 0.25f, -1)); },
         [](Client& c) -> MessageReceiver& { return c.getPlanetSliderReceiver(); },
         [](Client& c) -> MessageDispatcher& { return c.planetSliderSource; }, "PlanetManagement.onPlanetChanged"},
        {"diplomacy", [] { return std::unique_ptr<GameMessage>(new DiplomacyMessage(0, 1, 2)); },
         [](Client& c) -> MessageReceiver& { return c.getDiplomacyReceiver(); },
         [](Client& c) -> MessageDispatcher& { return c.diplomacySource; }, "ReportLog.onDiplomacyEvent"},
        {"construction", [] { return std::unique_ptr<GameMessage>(new NetworkCommand(4, 10, 0, 1)); },
         [](Client& c) -> MessageReceiver& { return c.getConstructionReceiver(); },
         [](Client& c) -> MessageDispatcher& { return c.constructionSource; }, "PlanetManagement.markForRefresh"},
        {"chat", [] { return std::unique_ptr<GameMessage>(new TextMessage(0, 1, -1, 0, L"hi")); },
         [](Client& c) -> MessageReceiver& { return c.getChatReceiver(); },
         [](Client& c) -> MessageDispatcher& { return c.chatSource; }, nullptr},
    };
}

class ClientForwarding : public ::testing::Test {
protected:
    // Google Test builds a new fixture for each test, but the rows of one test share this client.
    // A recorder that lives for one row must therefore leave the source before the row ends.
    ClientRig rig;
};

TEST_F(ClientForwarding, ALocalEventLeavesOnceWithTheClientId)
{
    for (const HookCase& c : hookCases()) {
        SCOPED_TRACE(c.name);
        Client& client = *rig.client;
        KeepingReceiver sent;
        MessageDispatcher& source = c.source(client);
        source.addReceiver(&sent, false);
        // The client's own hook also listens on its source: what it forwarded must not go out again.
        source.addReceiver(&c.receiver(client), false);
        MessageDispatcher screen;
        screen.addReceiver(&c.receiver(client), false);
        std::unique_ptr<GameMessage> message = c.make();
        // A leftover id from the screen; the check against CLIENT_ID below shows that the hook
        // overwrites it.
        message->firstId = 99;
        eventTrace().clear();
        screen.broadcast(*message, 1);
        // The hook hears its own forwarded copy here, now with origin 5. If it took that for a
        // local event, the recorder would hold more than one message.
        ASSERT_EQ(sent.kept.size(), 1u);
        EXPECT_EQ(sent.kept[0]->firstId, ClientRig::CLIENT_ID);
        EXPECT_EQ(sent.kept[0]->secondId, 5);
        EXPECT_EQ(sent.kept[0]->channel, 1);
        EXPECT_TRUE(eventTrace().empty());  // nothing is applied before the server confirms
        source.removeReceiver(&sent);
        source.removeReceiver(&c.receiver(client));
    }
}

TEST_F(ClientForwarding, OriginsOtherThanLocalAndConfirmedArePassedOver)
{
    for (const HookCase& c : hookCases()) {
        // 5 is the mark the client puts on what it forwards, so the list includes a message that
        // comes back to its sender.
        for (int origin : {1, 2, 4, 5, -1}) {
            SCOPED_TRACE(std::string(c.name) + " origin " + std::to_string(origin));
            KeepingReceiver sent;
            c.source(*rig.client).addReceiver(&sent, false);
            std::unique_ptr<GameMessage> message = c.make();
            message->secondId = origin;
            // The hook is called without a dispatcher in between, so the channel that broadcast()
            // would set is written by hand.
            message->channel = 1;
            eventTrace().clear();
            c.receiver(*rig.client).handleMessage(*message);
            EXPECT_TRUE(sent.kept.empty());
            EXPECT_TRUE(eventTrace().empty());
            c.source(*rig.client).removeReceiver(&sent);
        }
    }
}

TEST_F(ClientForwarding, AConfirmedEventIsAppliedAndNotSentBack)
{
    for (const HookCase& c : hookCases()) {
        SCOPED_TRACE(c.name);
        KeepingReceiver sent;
        c.source(*rig.client).addReceiver(&sent, false);
        std::unique_ptr<GameMessage> message = c.make();
        message->secondId = 3;
        // In confirmed technology and slider events the first id names the faction concerned,
        // whereas a forwarded event carries the client's id there.
        message->firstId = ClientRig::LOCAL_FACTION;
        message->channel = 1;
        eventTrace().clear();
        c.receiver(*rig.client).handleMessage(*message);
        if (c.confirmedCall) {
            // The count is checked instead of the whole trace, because a confirmed event may
            // refresh further screens.
            EXPECT_EQ(traceCount(c.confirmedCall), 1);
            EXPECT_TRUE(sent.kept.empty());
        } else {
            // A confirmed chat line goes, unchanged, to the lobby's chat listener on the client's chat source.
            ASSERT_EQ(sent.kept.size(), 1u);
            EXPECT_EQ(sent.kept[0]->secondId, 3);
            EXPECT_EQ(sent.kept[0]->firstId, ClientRig::LOCAL_FACTION);
        }
        c.source(*rig.client).removeReceiver(&sent);
    }
}

// A server interface that keeps the lobby events it gets.
struct LobbyServer : ServerBase {
    void update(float) override {}
    // Copies the three numbers, because the message is a local of the sending loop and is gone
    // after each pass.
    void onLobbyEvent(GameMessage& message) override { kept.push_back({message.firstId, message.secondId, message.channel}); }
    struct Seen {
        int firstId, secondId, channel;
    };
    std::vector<Seen> kept;
};

TEST_F(ClientForwarding, LobbyChangesGoToTheServerInterfaceOnlyStillLocal)
{
    Client& client = *rig.client;
    LobbyServer lobby;
    // The rig's own server interface is kept aside and put back before lobby goes out of scope,
    // since the client outlives it.
    ServerBase* proxy = client.mServer;
    client.mServer = &lobby;
    KeepingReceiver other;
    // The cast selects the LobbyListener base as the registered receiver; the removal below uses
    // the same cast to name the same one.
    client.lobbySource.addReceiver(static_cast<LobbyListener*>(&lobby), false);
    // A second listener on the same source, to show that the forward is addressed to the server
    // interface and not broadcast to whoever listens.
    client.lobbySource.addReceiver(&other, false);
    for (int channel : {0, 1, 2}) {
        TechSelectionMessage message(0, 4);
        message.channel = channel;
        message.firstId = 55;
        static_cast<LobbyListener&>(client).handleMessage(message);
    }
    // The wiring is undone before the ASSERT, which leaves the test at once when it fails.
    client.lobbySource.removeReceiver(static_cast<LobbyListener*>(&lobby));
    client.lobbySource.removeReceiver(&other);
    client.mServer = proxy;
    ASSERT_EQ(lobby.kept.size(), 3u);
    // The channels were sent in the order 0, 1, 2, so the channel is also the index into kept.
    for (int channel : {0, 1, 2}) {
        EXPECT_EQ(lobby.kept[channel].firstId, ClientRig::CLIENT_ID);
        EXPECT_EQ(lobby.kept[channel].secondId, 0);
        EXPECT_EQ(lobby.kept[channel].channel, channel);
    }
    EXPECT_TRUE(other.kept.empty());
    EXPECT_TRUE(eventTrace().empty());
}

TEST_F(ClientForwarding, ConfirmedLobbyEventsGoToTheLobbyScreen)
{
    // Indexed by channel: 0 gives the settings call, 1 the player slot call, and null means that
    // channel 2 must leave the trace empty.
    const char* expected[] = {"Lobby.onLobbyGameSettings", "Lobby.onLobbyPlayerSlot", nullptr};
    for (int channel : {0, 1, 2}) {
        SCOPED_TRACE(channel);
        eventTrace().clear();
        TechSelectionMessage message(3, -1);
        message.channel = channel;
        static_cast<LobbyListener&>(*rig.client).handleMessage(message);
        if (expected[channel])
            EXPECT_EQ(eventTrace(), std::vector<std::string>{expected[channel]});
        else
            EXPECT_TRUE(eventTrace().empty());
    }
}

// What reaches the wire: a construction order of a local screen goes out once as 131 with the client's id.
TEST(ClientForwardingToTheServer, AConstructionOrderLeavesOnceWithTheClientId)
{
    ClientRig rig;
    std::vector<std::vector<uint8_t>> sent;
    // The observer gets a reference to the stream, so the used bytes are copied out for decoding
    // after the broadcast.
    rig.server()->setSendObserver([&sent](const BitStream& stream) {
        sent.emplace_back(stream.getData(), stream.getData() + stream.getNumberOfBytesUsed());
    });
    rig.client->connectGameChannels();
    MessageDispatcher planetManagement;
    planetManagement.addReceiver(&rig.client->getConstructionReceiver(), false);
    NetworkCommand order(4, 40, 0, 2);
    order.mDefinitionName = "mine";
    planetManagement.broadcast(order, 1);
    ASSERT_EQ(sent.size(), 1u);
    BitStream wire(sent[0].data(), sent[0].size());
    // Starts with -1 in its ids, so the 40 and the client id found below can come from the wire
    // alone.
    NetworkCommand read(-1, -1, 0);
    // Decoding with the server's reader checks the layout the server expects, not just that some
    // bytes were sent.
    ASSERT_TRUE(CommandPayloads::readCommandOnServer(wire, read));
    EXPECT_EQ(read.firstId, ClientRig::CLIENT_ID);
    EXPECT_EQ(read.channel, 1);
    EXPECT_EQ(read.mPlanetId, 40);
    EXPECT_EQ(read.mDefinitionName, "mine");
    rig.client->disconnectGameChannels();
}

}  // namespace
