// The client's packet loop on its receiving side: the log line of every packet, the transport notices as
// connection events, the connection, lobby and phase messages, every one of them cut at each byte and with
// hostile counts, and one real connection to a transport peer on the loopback address.
#include <chrono>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/Client.h"
#include "core/MessageReceiver.h"
#include "core/PhaseMessage.h"
#include "core/xml/TempProfile.h"
#include "gamedata/GameCreationParameters.h"
#include "gamedata/GameData.h"
#include "gamedata/PlayerReadyMessage.h"
#include "gamedata/TechSelectionMessage.h"
#include "network/ConnectionPayloads.h"
#include "network/GameFlowPayloads.h"
#include "network/GameMessageIds.h"
#include "network/GamePhase.h"
#include "network/LobbyPayloads.h"
#include "network/ProtocolFrame.h"
#include "network/SessionPlayer.h"
#include "support/BitStreamCuts.h"
#include "transport/BitStream.h"
#include "transport/TransportMessageIds.h"
#include "transport/TransportPeer.h"

namespace {

// A flat copy of one delivered message, so that a test can compare a whole sequence of deliveries
// with a literal list. Fields that a message type does not have stay at zero.
struct Event {
    int32_t type;
    int32_t channel;
    int32_t origin;
    int32_t value;  // the lobby event's or the phase event's value
    float floatValue;
    // The floats are compared exactly. That works because the expected values, such as 0.5f, 2.0f
    // and 3.0f, have an exact binary form; a fraction like 0.1 computed in another way could fail
    // here.
    bool operator==(const Event& other) const
    {
        return type == other.type && channel == other.channel && origin == other.origin && value == other.value &&
               floatValue == other.floatValue;
    }
};

// Records every message it is handed and answers false, so it does not consume the message and a
// receiver behind it can still get it.
struct Heard : MessageReceiver {
    bool handleMessage(GameMessage& message) override
    {
        // The origin comes from secondId. The last two fields start at zero and are filled below
        // only if the message is of a type that carries them.
        Event event{message.typeId, message.channel, message.secondId, 0, 0.0f};
        // The casts ask for the concrete type, so a message that is none of the three still gets
        // recorded with its type, channel and origin.
        if (auto* lobby = dynamic_cast<TechSelectionMessage*>(&message))
            event.value = lobby->value;
        if (auto* phase = dynamic_cast<PhaseMessage*>(&message))
            event.value = phase->value;
        if (auto* state = dynamic_cast<PlayerReadyMessage*>(&message))
            event.floatValue = state->floatValue;
        events.push_back(event);
        return false;
    }
    std::vector<Event> events;
};

// The local client with the match-end operations recorded.
struct EndClient : Client {
    EndClient() : Client(L"Ada") {}
    // A loss is stored as a negative number and a win as a positive one. The shift by one keeps
    // faction 0 apart in both cases: losing gives -1 and winning 1. Likewise faction 2 losing
    // gives -3 and faction 1 winning gives 2.
    void onFactionLost(int factionId) override { ends.push_back(-factionId - 1); }
    void onFactionWon(int factionId) override { ends.push_back(factionId + 1); }
    std::vector<int> ends;
};

// Wraps a written message as if the transport had delivered it. Only the bytes are filled in; the
// packet's other fields keep their defaults.
TransportPacket packetOf(const BitStream& stream)
{
    TransportPacket packet;
    packet.data.assign(stream.getData(), stream.getData() + stream.getNumberOfBytesUsed());
    return packet;
}

// A transport notice in its shortest form: the id byte and no payload.
TransportPacket notice(uint8_t id)
{
    TransportPacket packet;
    packet.data.push_back(id);
    return packet;
}

// Builds the content of a client list message. Each faction gets the team id + 10, so a test can
// tell a team that really arrived from a faction id: faction 2 must show up with team 12.
LobbyPayloads::ClientList clientList(std::initializer_list<LobbyPayloads::PlayerEntry> players,
                                     std::initializer_list<int> factions)
{
    LobbyPayloads::ClientList list;
    for (int id : factions) {
        auto definition = std::make_shared<FactionDefinition>();
        definition->id = id;
        definition->teamID = id + 10;
        list.definitions.push_back(definition);
    }
    list.players = players;
    return list;
}

// Feeds packets straight into the proxy of a local client and records what comes out: events on
// three sources and the ids of messages sent in answer. Members are destroyed in reverse order, so
// the recorders go before the client whose sources point at them; that is why the destructor has
// to take them off first.
class PacketsTest : public ::testing::Test {
protected:
    PacketsTest()
    {
        // Only the first byte of an outgoing message is kept, which is its id; the tests here ask
        // whether something was sent, not what it held.
        proxy().setSendObserver([this](const BitStream& stream) { sent.push_back(stream.getData()[0]); });
        // The client consumes the connection states: hear them before it.
        MessageReceiver* own = &client.getGameFlowReceiver();
        proxy().connectionStateSource.removeReceiver(own);
        proxy().connectionStateSource.addReceiver(&states, false);
        proxy().connectionStateSource.addReceiver(own, false);
        proxy().phaseSource.addReceiver(&phases, false);
        proxy().lobbySource.addReceiver(&lobby, false);
    }
    ~PacketsTest() override
    {
        proxy().connectionStateSource.removeReceiver(&states);
        proxy().phaseSource.removeReceiver(&phases);
        proxy().lobbySource.removeReceiver(&lobby);
    }
    RemoteServer& proxy() { return *client.getRemoteServer(); }
    // Runs the handler directly and in the same call, so the effects can be checked on the next
    // line without a connection.
    void feed(const BitStream& message) { proxy().handlePacket(packetOf(message)); }
    // Counts the lines that contain the text. The log grows during the whole test and forget()
    // does not touch it, so an expected count covers everything since the test began.
    int networkLines(const std::string& text) const
    {
        int count = 0;
        for (const std::string& line : TempProfile::logLines("logNetwork.txt"))
            if (line.find(text) != std::string::npos)
                ++count;
        return count;
    }
    // Starts a new step with empty recordings. The log file and the client's list of match ends
    // are left as they are.
    void forget()
    {
        states.events.clear();
        phases.events.clear();
        lobby.events.clear();
        sent.clear();
    }

    // Declared before the client so that the temporary profile is in place when the client is
    // constructed and is still there when it is destroyed.
    TempProfile profile{true};
    EndClient client;
    Heard states;
    Heard phases;
    Heard lobby;
    std::vector<uint8_t> sent;
};

TEST_F(PacketsTest, EveryPacketIsLoggedWithItsSize)
{
    BitStream phase;
    GameFlowPayloads::writePhase(phase, 3, PHASE_STRATEGY_MAIN);
    feed(phase);
    TransportPacket big;
    // The rest of the packet is zeros; only the id in the first byte matters. The sizes check the
    // kB figure: 9 / 1024 is 0.0088 and prints as 0.01, 2048 / 1024 prints as 2.00.
    big.data.assign(2048, 0);
    big.data[0] = 147;
    proxy().handlePacket(big);
    EXPECT_EQ(networkLines("Client: incoming packet [130] size 9 bytes (0.01 kB)"), 1);
    EXPECT_EQ(networkLines("Client: incoming packet [147] size 2048 bytes (2.00 kB)"), 1);
    EXPECT_EQ(networkLines("malformed"), 0) << "an id nobody handles is dropped quietly";
}

// The counter goes up before or regardless of any decision about the content: a valid, an empty
// and a malformed packet make three.
TEST_F(PacketsTest, EveryPacketHandedInIsCountedTakenOrNot)
{
    EXPECT_EQ(proxy().getPacketsHandled(), 0u);
    BitStream phase;
    GameFlowPayloads::writePhase(phase, 3, PHASE_STRATEGY_MAIN);
    feed(phase);
    EXPECT_EQ(proxy().getPacketsHandled(), 1u);
    proxy().handlePacket(TransportPacket());  // empty
    TransportPacket cut = packetOf(phase);
    // Leaves the id and one byte of payload, so the id is recognised but the fields behind it
    // cannot be read.
    cut.data.resize(2);  // malformed
    proxy().handlePacket(cut);
    EXPECT_EQ(proxy().getPacketsHandled(), 3u);
    proxy().update(0.05f);  // no peer: nothing arrives
    EXPECT_EQ(proxy().getPacketsHandled(), 3u);
}

// ---- transport notices ----

TEST_F(PacketsTest, TransportNoticesBecomeConnectionEvents)
{
    // An empty event list means the notice must raise nothing; a null log line means the log is
    // not checked for that row.
    struct Case {
        uint8_t id;
        std::vector<Event> events;
        const char* logLine;
    };
    // Several refusals share channel 5 and differ only in the float value: 1 for the incompatible
    // protocol, 2 for the failed attempt, 3 for both ways of having no room, 0 for a ban. Changing
    // one of these numbers changes which reason a receiver sees.
    const std::vector<Case> cases = {
        {ID_CONNECTION_ATTEMPT_FAILED, {{MSG_PLAYER_READY, 5, -1, 0, 2.0f}}, "Client(RemoteServer):: connection failed"},
        {ID_ALREADY_CONNECTED, {}, "Client(RemoteServer):: got already connected"},
        {ID_NO_FREE_INCOMING_CONNECTIONS, {{MSG_PLAYER_READY, 5, -1, 0, 3.0f}}, nullptr},
        {ID_DISCONNECTION_NOTIFICATION, {{MSG_PLAYER_READY, 4, -1, 0, 0.0f}}, "Client(RemoteServer):: got disconnect"},
        {ID_CONNECTION_LOST, {{MSG_PLAYER_READY, 3, -1, 0, 0.0f}}, "Client(RemoteServer):: connection lost"},
        {ID_CONNECTION_BANNED, {{MSG_PLAYER_READY, 5, -1, 0, 0.0f}}, nullptr},
        {ID_INVALID_PASSWORD, {{MSG_PLAYER_READY, 9, -1, 0, 0.0f}}, nullptr},
        {ID_INCOMPATIBLE_PROTOCOL_VERSION, {{MSG_PLAYER_READY, 5, -1, 0, 1.0f}}, nullptr},
        {ID_KICKED_MSG, {{MSG_PLAYER_READY, 6, -1, 0, 0.0f}}, "Client(RemoteServer):: we are being kicked"},
        {ID_SERVER_FULL_MSG, {{MSG_PLAYER_READY, 5, -1, 0, 3.0f}}, "Client(RemoteServer):: server is full"},
    };
    // The recordings are emptied for each row, while the log is not. The counts of one still hold
    // because no two rows expect the same log text.
    for (const Case& c : cases) {
        forget();
        proxy().handlePacket(notice(c.id));
        EXPECT_EQ(states.events, c.events) << int(c.id);
        if (c.logLine) {
            EXPECT_EQ(networkLines(c.logLine), 1) << c.logLine;
        }
        // None of these notices may be answered with a message.
        EXPECT_TRUE(sent.empty());
    }
}

TEST_F(PacketsTest, AnUnconnectedPongIsIgnored)
{
    // The pong gets six bytes of payload behind its id, so it is ignored although it is not empty.
    TransportPacket pong = notice(ID_UNCONNECTED_PONG);
    for (uint8_t byte : std::vector<uint8_t>{0, 0, 0, 7, 'h', 'i'})
        pong.data.push_back(byte);
    proxy().handlePacket(pong);
    EXPECT_EQ(proxy().getPeer(), nullptr) << "no connection to whoever answered";
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(states.events.empty());
    EXPECT_EQ(networkLines("Client(RemoteServer):: ignored unconnected pong"), 1);
}

TEST_F(PacketsTest, ProgressOnlyWhileDownloading)
{
    // Builds a progress packet: the id, the parts so far and the total, the two numbers as
    // unsigned 32-bit values.
    auto progress = [](uint32_t soFar, uint32_t total) {
        BitStream stream;
        stream.writeUInt8(ID_DOWNLOAD_PROGRESS);
        stream.writeUInt32(soFar);
        stream.writeUInt32(total);
        return stream;
    };
    feed(progress(1, 4));
    EXPECT_TRUE(states.events.empty()) << "not downloading";
    // The request is what puts the proxy into its downloading state; the same packet that was
    // dropped before is now accepted.
    ASSERT_TRUE(proxy().requestSaveGame("quick"));
    feed(progress(1, 4));
    // For 1 and 4 the reported value is 0.5, not 0.25, so it is not the plain quotient of the two
    // numbers.
    EXPECT_EQ(states.events, (std::vector<Event>{{MSG_PLAYER_READY, 7, -1, 0, 0.5f}}));
    // Two such packets were fed but only one line is expected: the one that came before the
    // request must not be logged as progress.
    EXPECT_EQ(networkLines("Client(RemoteServer):: progress report 1 4"), 1);
    forget();
    // A total of zero has to be refused before any division. It is treated as a malformed message,
    // and the downloading state does not change that.
    feed(progress(1, 0));
    EXPECT_TRUE(states.events.empty()) << "no parts in total is no fraction";
    EXPECT_EQ(networkLines("Client(RemoteServer):: malformed message 30"), 1);
}

// ---- phase and id ----

TEST_F(PacketsTest, PhaseClearsTheReadyFlagsAndTellsThePhaseSource)
{
    // A player on the stack, registered by its address. It dies at the end of the test body while
    // the proxy lives on in the fixture, so it must be removed from the registry before then.
    SessionPlayer other(L"Bo", 0);
    other.mClientId = 3;
    other.mReady = true;
    client.mReady = true;
    proxy().registerPlayer(&other, 1);
    // The local client is registered too, to show that its own ready flag is cleared along with
    // that of the other player.
    proxy().registerPlayer(&client, 0);
    proxy().setGameData(new GameData("Client"));

    BitStream phase;
    GameFlowPayloads::writePhase(phase, 6, PHASE_STRATEGY_PRE_UPDATE);
    feed(phase);
    EXPECT_FALSE(other.mReady);
    EXPECT_FALSE(client.mReady);
    // The round number of the message ends up in the game data, so a GameData has to be set before
    // the packet is fed.
    EXPECT_EQ(proxy().getGameData()->round, 6);
    // The event carries the phase as its channel and the round as its value.
    EXPECT_EQ(phases.events, (std::vector<Event>{{MSG_PHASE, PHASE_STRATEGY_PRE_UPDATE, -1, 6, 0.0f}}));
    EXPECT_EQ(networkLines("Client(RemoteServer):: got phase message. now in phase " +
                           gamePhaseName(PHASE_STRATEGY_PRE_UPDATE)),
              1);

    // The same phase again is applied again.
    other.mReady = true;
    feed(phase);
    EXPECT_FALSE(other.mReady);
    EXPECT_EQ(phases.events.size(), 2u);
    // Takes the stack object out of the registry while it still exists.
    proxy().removeClient(3);
}

// ---- the client list ----

TEST_F(PacketsTest, ClientListRebuildsDefinitionsAndRegistry)
{
    // The list is matched against this id: the entry with id 4 must be tied to the existing client
    // object instead of a new record.
    client.mClientId = 4;
    BitStream first;
    // An entry holds the client id, the faction id, the AI flag, the ready flag and the name, in
    // that order; the checks on client 5 below read each of them back.
    LobbyPayloads::writeClientList(first, clientList({{0, 0, 0, true, L"Host"}, {4, 1, 0, false, L"Ada"},
                                                      {5, 2, 1, true, L"Computer"}},
                                                     {0, 1, 2}));
    feed(first);

    GameCreationParameters* parameters = proxy().getGameCreationParameters();
    ASSERT_EQ(parameters->getFactionDefinitions().size(), 3u);
    // Team 12 is faction 2 plus the 10 that clientList() adds, so the definitions came from the
    // message and not from defaults.
    EXPECT_EQ(parameters->getFactionDefinition(2)->teamID, 12);
    ASSERT_EQ(proxy().getPlayers().size(), 3u);
    EXPECT_EQ(proxy().findClient(4), &client) << "the local client is its own entry";
    EXPECT_EQ(client.mFactionId, 1);
    SessionPlayer* computer = proxy().findClient(5);
    ASSERT_NE(computer, nullptr);
    EXPECT_EQ(computer->mName, L"Computer");
    EXPECT_EQ(computer->mIsAI, 1);
    EXPECT_TRUE(computer->mReady);
    EXPECT_EQ(proxy().getFactionOfClient(5), 2);
    EXPECT_EQ(lobby.events, (std::vector<Event>{{MSG_TECH_SELECTION, 1, 3, 0, 0.0f},
                                                {MSG_TECH_SELECTION, 1, 3, 1, 0.0f},
                                                {MSG_TECH_SELECTION, 1, 3, 2, 0.0f}}));
    // Outside a running match the list also moves the client to the lobby phase; the round is -1
    // because there is none.
    EXPECT_EQ(phases.events, (std::vector<Event>{{MSG_PHASE, PHASE_PREGAME_LOBBY, -1, -1, 0.0f}}));
    EXPECT_EQ(networkLines("Client(RemoteServer):: it contained 3 client infos"), 1);

    // The next list replaces the records of the last one (the sanitizer sees any that is kept or lost).
    forget();
    BitStream second;
    // Client 4 stays, clients 0 and 5 disappear, client 6 is new, and there are fewer factions
    // than players.
    LobbyPayloads::writeClientList(second, clientList({{4, 0, 0, false, L"Ada"}, {6, 1, 0, false, L"Cy"}}, {0}));
    feed(second);
    EXPECT_EQ(proxy().getPlayers().size(), 2u);
    EXPECT_EQ(proxy().findClient(5), nullptr);
    EXPECT_EQ(proxy().findClient(4), &client);
    EXPECT_EQ(proxy().getGameCreationParameters()->getFactionDefinitions().size(), 1u);
    // Two players but one definition give one event, so the lobby events follow the faction
    // definitions and not the player entries.
    EXPECT_EQ(lobby.events.size(), 1u);
}

// A player leaving a running match makes the server send the list again: the roster changes, the phase not.
TEST_F(PacketsTest, ClientListInARunningMatchKeepsThePhase)
{
    client.mClientId = 4;
    // The client's own phase is what marks the match as running here. In the test before this one
    // a list led to the lobby phase.
    client.mPhase = PHASE_STRATEGY_MAIN;
    BitStream list;
    LobbyPayloads::writeClientList(list, clientList({{4, 0, 0, false, L"Ada"}, {7, 1, 1, false, L"AIClient 1"}},
                                                    {0, 1}));
    feed(list);
    EXPECT_TRUE(phases.events.empty()) << "no lobby phase in the middle of a match";
    EXPECT_EQ(client.mPhase, PHASE_STRATEGY_MAIN);
    ASSERT_NE(proxy().findClient(7), nullptr) << "the roster is still updated";
    EXPECT_EQ(proxy().findClient(7)->mName, L"AIClient 1");
}

TEST_F(PacketsTest, LobbyMessagesReachTheLobbySourceAndTheClient)
{
    // On the stack again, so the registration has to end before the test body does. Its faction 2
    // is the value expected in the lobby event for its ready state.
    SessionPlayer other(L"Bo", 0);
    other.mClientId = 3;
    other.mFactionId = 2;
    proxy().registerPlayer(&other, 2);

    GameCreationParameters parameters;
    parameters.multiplayer = true;
    // Changed only in the sender's set, so finding 9 in the proxy's parameters proves that the
    // message was applied.
    parameters.getFactionDefinition(0)->teamID = 9;
    BitStream settings;
    LobbyPayloads::writeGameCreationParameters(settings, parameters);
    feed(settings);
    EXPECT_EQ(proxy().getGameCreationParameters()->getFactionDefinition(0)->teamID, 9);

    BitStream ready;
    GameFlowPayloads::writeReadyState(ready, 3, true);
    feed(ready);
    EXPECT_TRUE(other.mReady);
    BitStream stranger;
    // No player has id 44. The message is logged and otherwise dropped, which the event list below
    // confirms by holding only two entries.
    GameFlowPayloads::writeReadyState(stranger, 44, true);
    feed(stranger);
    EXPECT_EQ(networkLines("Client(RemoteServer):: ready state update for unknown client: 44"), 1);
    // Channel 0 with value -1 announces the settings as a whole; channel 1 announces a single
    // faction, here number 2, whose player became ready.
    EXPECT_EQ(lobby.events, (std::vector<Event>{{MSG_TECH_SELECTION, 0, 3, -1, 0.0f},
                                                {MSG_TECH_SELECTION, 1, 3, 2, 0.0f}}));

    BitStream info;
    // This message sets the faction of the local client directly; it names no client id.
    ConnectionPayloads::writeClientInfo(info, 6);
    feed(info);
    EXPECT_EQ(client.mFactionId, 6);
    BitStream notImplemented;
    GameFlowPayloads::writeClientReady(notImplemented, 3, false);
    feed(notImplemented);
    EXPECT_EQ(networkLines("Client(RemoteServer):: (NOT IMPLEMENTED) got client ready message. Client now: false"), 1);

    BitStream lost;
    GameFlowPayloads::writeFactionLost(lost, 2);
    BitStream won;
    GameFlowPayloads::writeFactionWon(won, 1);
    feed(lost);
    feed(won);
    EXPECT_EQ(client.ends, (std::vector<int>{-3, 2}));
    proxy().removeClient(3);
}

// ---- bad input ----

// Everything a message of this block can change, to compare before and after a refused one.
struct Snapshot {
    // Copies the values at once, so two snapshots taken around a packet can be compared. Players
    // and definitions are held by number only; the team of faction 0 stands in for the content of
    // the definitions, with -1 if that faction is missing.
    explicit Snapshot(PacketsTest& test, EndClient& client, RemoteServer& proxy)
        : clientId(client.mClientId), factionId(client.mFactionId), host(client.mIsHost),
          players(proxy.getPlayers().size()), definitions(proxy.getGameCreationParameters()->getFactionDefinitions().size()),
          teamOfFirst(proxy.getGameCreationParameters()->getFactionDefinition(0)
                          ? proxy.getGameCreationParameters()->getFactionDefinition(0)->teamID
                          : -1),
          ends(client.ends.size()), cached(proxy.hasCachedReady())
    {
        (void)test;
    }
    bool operator==(const Snapshot& other) const
    {
        return clientId == other.clientId && factionId == other.factionId && host == other.host &&
               players == other.players && definitions == other.definitions && teamOfFirst == other.teamOfFirst &&
               ends == other.ends && cached == other.cached;
    }
    int clientId, factionId;
    bool host;
    size_t players, definitions;
    int teamOfFirst;
    size_t ends;
    // Matters for a cut client id message: had it taken effect, the waiting ready could have been
    // sent and this flag cleared.
    bool cached;
};

TEST_F(PacketsTest, CutMessagesChangeNothing)
{
    // With no id assigned yet the ready stays in the cache, which gives the refused messages
    // something to disturb.
    PlayerReadyMessage ready(0);
    client.gameFlowSource.broadcast(ready, 0);
    ASSERT_TRUE(proxy().hasCachedReady());
    GameCreationParameters parameters;
    // A recognisable team, so that a partly applied settings message would show in the snapshot.
    parameters.getFactionDefinition(0)->teamID = 9;
    ConnectionPayloads::ClientIdInfo info;
    info.clientId = 4;
    info.host = true;
    info.factionId = 2;

    // One message of each kind, all complete and valid, so that the cut is the only reason for a
    // refusal.
    std::vector<BitStream> messages(10);
    GameFlowPayloads::writePhase(messages[0], 3, PHASE_STRATEGY_MAIN);
    ConnectionPayloads::writeClientId(messages[1], info);
    LobbyPayloads::writeClientList(messages[2], clientList({{0, 0, 0, true, L"Host"}, {5, 1, 1, false, L"Bot"}}, {0, 1}));
    LobbyPayloads::writeGameCreationParameters(messages[3], parameters);
    GameFlowPayloads::writeClientReady(messages[4], 0, true);
    GameFlowPayloads::writeReadyState(messages[5], 0, true);
    ConnectionPayloads::writeClientInfo(messages[6], 6);
    GameFlowPayloads::writeFactionLost(messages[7], 1);
    GameFlowPayloads::writeFactionWon(messages[8], 1);
    messages[9].writeUInt8(ID_DOWNLOAD_PROGRESS);
    messages[9].writeUInt32(1);
    messages[9].writeUInt32(2);
    // Without a running download a progress packet is dropped for that reason alone, and its cuts
    // would prove nothing.
    ASSERT_TRUE(proxy().requestSaveGame("quick"));

    for (const BitStream& whole : messages) {
        const size_t bytes = whole.getNumberOfBytesUsed();
        // Goes from the id alone up to one byte short of the whole; a message of 9 bytes yields 8
        // cuts. The whole message is never fed, as it would rightly change the state.
        for (size_t cut = 1; cut < bytes; ++cut) {
            forget();
            // Taken anew for each cut, so a failure points at the cut that caused it.
            const Snapshot before(*this, client, proxy());
            // The helper counts in bits, hence the factor of 8.
            feed(firstBitsOf(whole, cut * 8));
            EXPECT_TRUE(Snapshot(*this, client, proxy()) == before) << int(whole.getData()[0]) << " cut at " << cut;
            EXPECT_TRUE(states.events.empty() && phases.events.empty() && lobby.events.empty() && sent.empty())
                << int(whole.getData()[0]) << " cut at " << cut;
        }
    }
    // Each message is cut several times, so the number of log lines depends on its length; the
    // test only asks that there are some.
    EXPECT_GT(networkLines("Client(RemoteServer):: malformed message 135"), 0);
    EXPECT_GT(networkLines("Client(RemoteServer):: malformed message 134"), 0);
}

TEST_F(PacketsTest, HugeCountsAreRefused)
{
    // The largest number would ask for an absurd amount of memory, the second is the first value
    // above the limit, and the negative one would turn huge if read as unsigned.
    for (int32_t count : {std::numeric_limits<int32_t>::max(), LobbyPayloads::MAX_PLAYERS + 1, -1}) {
        BitStream list;
        // Written field by field because the count has to disagree with the entries behind it. The
        // three entries are complete, so a reader that trusted the count could already build
        // records from them.
        ProtocolFrame::begin(list, ID_CLIENTS_MSG);
        list.writeBit(false);
        list.writeInt32(count);
        for (int i = 0; i < 3; ++i) {
            list.writeInt32(i);
            list.writeInt32(0);
            list.writeInt32(0);
            list.writeBit(false);
            list.writeCompressedWideString(L"x");
        }
        const size_t definitions = proxy().getGameCreationParameters()->getFactionDefinitions().size();
        forget();
        feed(list);
        // Not even the readable entries may be registered: a list is taken as a whole or not at
        // all.
        EXPECT_EQ(proxy().getPlayers().size(), 0u) << count;
        EXPECT_EQ(proxy().getGameCreationParameters()->getFactionDefinitions().size(), definitions) << count;
        EXPECT_TRUE(lobby.events.empty() && phases.events.empty()) << count;
    }
    // One line for each of the three counts, summed up over the loop.
    EXPECT_EQ(networkLines("Client(RemoteServer):: malformed message 135"), 3);
}

TEST_F(PacketsTest, AMessageWithATimeStampIsReadAfterIt)
{
    BitStream stamped;
    // The stamp takes nine bytes, its id and eight bytes of time, so the real message id sits at
    // offset 9 and not at the start.
    stamped.writeUInt8(ID_TIMESTAMP);
    for (int i = 0; i < 8; ++i)
        stamped.writeUInt8(0);
    stamped.writeUInt8(ID_CLIENT_INFO_MSG);
    stamped.writeInt32(5);
    feed(stamped);
    EXPECT_EQ(client.mFactionId, 5);
}

// ---- a real connection ----

// Services both peers until the server side has a packet of the id, or about five seconds pass.
bool pumpUntil(TransportPeer& server, RemoteServer& proxy, uint8_t id, TransportPacket& found)
{
    // The steady clock cannot be set back or forward, so a change of the system time does not
    // alter the limit.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        proxy.update(0.0f);
        TransportPacket packet;
        while (server.receive(packet)) {
            // The emptiness check has to come first, as the id is read from byte 0.
            if (!packet.data.empty() && packet.data[0] == id) {
                found = packet;
                return true;
            }
        }
    }
    return false;
}

TEST(ProxyLoopback, ConnectSendsTheNameThenTheCachedReady)
{
    TempProfile profile(true);
    TransportPeer server;
    server.setMaximumIncomingConnections(1);
    // Port 0 lets the system pick a free one, so that test runs do not collide; boundPort() tells
    // the client which it was.
    ASSERT_EQ(server.start(0, 1, "127.0.0.1"), TransportPeer::START_OK);
    Client client(L"Ada");
    RemoteServer& proxy = *client.getRemoteServer();
    PlayerReadyMessage ready(0);
    // Raised before there is a connection, so it has to wait in the proxy's cache.
    client.gameFlowSource.broadcast(ready, 0);
    // A true result only means that the attempt has started. The connection comes about while
    // pumpUntil() services both peers.
    ASSERT_TRUE(client.connect("127.0.0.1", server.boundPort(), ""));

    TransportPacket init;
    ASSERT_TRUE(pumpUntil(server, proxy, ID_CLIENT_INIT_MSG, init));
    EXPECT_TRUE(proxy.isConnected());
    BitStream initStream(init.data.data(), init.data.size());
    std::wstring name;
    // Starts at a value other than the expected one, so the 0 below must have come from the
    // message.
    int64_t token = -1;
    ASSERT_TRUE(ConnectionPayloads::readClientInit(initStream, name, token));
    EXPECT_EQ(name, L"Ada");
    EXPECT_EQ(token, 0);
    // Being connected is not enough to release the ready: the client does not know its id yet.
    EXPECT_TRUE(proxy.hasCachedReady());

    ConnectionPayloads::ClientIdInfo info;
    info.clientId = 3;
    info.factionId = 1;
    BitStream id;
    ConnectionPayloads::writeClientId(id, info);
    // The answer goes to the connection on which the init message arrived.
    ASSERT_TRUE(server.send(id, init.connection));
    TransportPacket readyPacket;
    ASSERT_TRUE(pumpUntil(server, proxy, ID_GAMEFLOW_READY_MSG, readyPacket));
    BitStream readyStream(readyPacket.data.data(), readyPacket.data.size());
    int32_t readyId = -1;
    ASSERT_TRUE(GameFlowPayloads::readGameflowReady(readyStream, readyId));
    // The ready was created with id 0 but goes out with 3, so the id is filled in when it is sent,
    // after the client id message has been applied.
    EXPECT_EQ(readyId, 3);
    EXPECT_EQ(client.mClientId, 3);
    EXPECT_FALSE(proxy.hasCachedReady());
    server.shutdown(0);
}

} // namespace
