// The client's server proxy on its sending side: which listener event becomes which message (decoded with
// the server's own readers), what stays on this machine, the cached ready, the round timer, the savegame
// requests and the connection attempt.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/Client.h"
#include "client/ClientHost.h"
#include "core/DiplomacyMessage.h"
#include "core/EventSource.h"
#include "core/MessageReceiver.h"
#include "core/TextMessage.h"
#include "core/ValueMessage.h"
#include "core/xml/TempProfile.h"
#include "gamedata/Faction.h"
#include "gamedata/GameCreationParameters.h"
#include "gamedata/GameData.h"
#include "gamedata/NetworkCommand.h"
#include "gamedata/PlanetSliderChangeMessage.h"
#include "gamedata/PlayerReadyMessage.h"
#include "gamedata/TechSelectionMessage.h"
#include "gamedata/TechnologyMessage.h"
#include "network/BattlePayloads.h"
#include "network/ChatPayloads.h"
#include "network/CommandPayloads.h"
#include "network/ConnectionPayloads.h"
#include "network/GameFlowPayloads.h"
#include "network/GameMessageIds.h"
#include "network/LobbyPayloads.h"
#include "network/SessionPlayer.h"
#include "network/SavegamePayloads.h"
#include "network/UnitPayloads.h"
#include "ships/BattleRecord.h"
#include "ships/MoveUnitsMessage.h"
#include "transport/BitStream.h"
#include "transport/TransportMessageIds.h"

namespace {

// What the proxy sent, as whole messages.
struct Wire {
    // Copies the bytes of each message as it goes out, so a test can decode them later with the
    // readers.
    void attach(RemoteServer& proxy)
    {
        proxy.setSendObserver([this](const BitStream& stream) {
            sent.emplace_back(stream.getData(), stream.getData() + stream.getNumberOfBytesUsed());
        });
    }
    // Reduces the recording to the first byte of each message, in sending order. An empty message
    // counts as 0 instead of being read past its end.
    std::vector<uint8_t> ids() const
    {
        std::vector<uint8_t> result;
        for (const auto& message : sent)
            result.push_back(message.empty() ? 0 : message[0]);
        return result;
    }
    // Uses at(), so asking for a message that was never sent throws instead of reading foreign
    // memory.
    BitStream message(size_t index) const { return BitStream(sent.at(index).data(), sent.at(index).size()); }
    std::vector<std::vector<uint8_t>> sent;
};

// Every message a dispatcher delivered, with its channel.
struct Heard : MessageReceiver {
    // Keeps the channel and the origin from secondId in two parallel lists, and answers false so
    // as not to consume the message.
    bool handleMessage(GameMessage& message) override
    {
        channels.push_back(message.channel);
        origins.push_back(message.secondId);
        return false;
    }
    std::vector<int32_t> channels;
    std::vector<int32_t> origins;
};

// Makes itself the process-wide host for its own lifetime. The previous host is read in the
// initializer list, before the body replaces it, and the destructor puts it back, so later tests
// find what was there before.
struct TokenHost : ClientHost {
    explicit TokenHost(int64_t token) : token(token), previous(ClientHost::get()) { ClientHost::set(this); }
    ~TokenHost() override { ClientHost::set(previous); }
    int64_t getHostToken() const override { return token; }
    int64_t token;
    ClientHost* previous;
};

// Turns a written message into a received packet with the same bytes.
TransportPacket packetOf(const BitStream& stream)
{
    TransportPacket packet;
    packet.data.assign(stream.getData(), stream.getData() + stream.getNumberOfBytesUsed());
    return packet;
}

TransportPacket notice(uint8_t id)
{
    TransportPacket packet;
    packet.data.push_back(id);
    return packet;
}

// A proxy without a client around it. The observer sees outgoing messages even while no peer
// exists, so the sending side can be tested without a network.
class ProxyTest : public ::testing::Test {
protected:
    ProxyTest() { wire.attach(proxy); }
    TempProfile profile{true};
    RemoteServer proxy;
    Wire wire;
};

// ---- the listener table ----

TEST_F(ProxyTest, ListenerEventsBecomeTheirMessages)
{
    // Battle 12 is the one the proxy knows; the two ready-to-rumble rows below differ only in
    // asking for 12 or for 13.
    proxy.adoptBattle(new BattleRecord(12, 100, {0, 1}, false, 1.0f, 0.0f, false));
    // Each row raises one or more events and lists the ids that must leave as a result; an empty
    // list means that nothing may be sent.
    struct Case {
        const char* name;
        std::function<void()> raise;
        std::vector<uint8_t> sent;
    };
    const std::vector<Case> cases = {
        {"technology", [&] {
             TechnologyMessage event(5, 42);
             event.firstId = 3;
             event.channel = 0;
             // The proxy is several listeners at once, each with its own handleMessage, so the
             // cast picks the base that is meant.
             static_cast<TechnologyListener&>(proxy).handleMessage(event);
         }, {ID_TECHNOLOGY_MSG}},
        {"slider to the server", [&] {
             // The first argument is the origin and decides the outcome: 5 goes to the server,
             // while 3, a confirmed change, and 0, one from a screen, are not sent.
             PlanetSliderChangeMessage event(5, 0.25f, 900);
             event.channel = 2;
             static_cast<PlanetSliderListener&>(proxy).handleMessage(event);
         }, {ID_PLANET_SLIDER_MSG}},
        {"slider confirmed", [&] {
             PlanetSliderChangeMessage event(3, 0.25f, 900);
             event.channel = 2;
             static_cast<PlanetSliderListener&>(proxy).handleMessage(event);
         }, {}},
        {"slider from a screen", [&] {
             PlanetSliderChangeMessage event(0, 0.25f, 900);
             event.channel = 2;
             static_cast<PlanetSliderListener&>(proxy).handleMessage(event);
         }, {}},
        {"ready to rumble, known battle", [&] {
             ValueMessage event(MSG_BATTLE_VALUE, 3, 5, 1, 12);
             proxy.BattleListenerReadyToRumble(event);
         }, {ID_BATTLE_READY_MSG}},
        {"ready to rumble, unknown battle", [&] {
             // Same event, but the proxy has no battle 13, so the message is held back.
             ValueMessage event(MSG_BATTLE_VALUE, 3, 5, 1, 13);
             proxy.BattleListenerReadyToRumble(event);
         }, {}},
        {"faction ready", [&] {
             ValueMessage event(MSG_BATTLE_VALUE, 3, 5, 1, 12);
             proxy.BattleListenerSetParticipantFlag(event);
         }, {ID_BATTLE_FACTION_READY_MSG}},
        {"pause and resume", [&] {
             // Channels 7 and 8 both turn into the same message id, so a receiver cannot tell a
             // pause from a resume by the id alone.
             ValueMessage pause(MSG_BATTLE_VALUE, 3, 5, 1, 12);
             pause.channel = 7;
             proxy.BattleListenerPauseBattle(pause);
             ValueMessage resume(MSG_BATTLE_VALUE, 3, 5, 1, 12);
             resume.channel = 8;
             proxy.BattleListenerResumeBattle(resume);
         }, {ID_BATTLE_MSG, ID_BATTLE_MSG}},
        {"construction to the server", [&] {
             // The third argument is the origin here, and again 5 is the one that is sent; the
             // next row tries 3 and 0.
             NetworkCommand command(2, 900, 5, 1);
             command.channel = 0;
             proxy.networkCommandHook(command);
         }, {ID_NETWORK_COMMAND_MSG}},
        {"construction of another origin", [&] {
             NetworkCommand command(2, 900, 3, 1);
             command.channel = 0;
             proxy.networkCommandHook(command);
             NetworkCommand local(2, 900, 0, 1);
             proxy.networkCommandHook(local);
         }, {}},
        {"move order", [&] {
             MoveUnitsMessage order(false, 3, 50001, 1, -1);
             order.channel = 5;
             static_cast<UnitCommandListener&>(proxy).handleMessage(order);
         }, {ID_MOVE_UNITS_MSG}},
        {"guild and diplomacy", [&] {
             DiplomacyMessage event(5, 1, 2);
             event.channel = 3;
             static_cast<DiplomacyListener&>(proxy).handleMessage(event);
         }, {ID_GUILD_MSG}},
        {"chat to the server", [&] {
             // Chat follows the same scheme with one more origin: 5 goes to the server, 4 is shown
             // on this machine only, and 3 comes from the server and must not be sent back.
             TextMessage line(5, 1, 3, 0, L"hello");
             proxy.ChatListenerRoute(line);
         }, {ID_CHAT_MSG}},
        {"chat shown locally", [&] {
             TextMessage line(4, 1, 3, 0, L"only here");
             proxy.ChatListenerRoute(line);
         }, {}},
        {"chat confirmed", [&] {
             TextMessage line(3, 1, 3, 0, L"from the server");
             proxy.ChatListenerRoute(line);
         }, {}},
        {"layouts removed", [&] { proxy.onShipLayoutRemoved(17, 1); }, {ID_REMOVE_SHIPLAYOUT_MSG}},
        {"self destruction", [&] { proxy.sendSelfDestruct(50001); }, {ID_SELF_DESTRUCT_MSG}},
    };
    for (const Case& c : cases) {
        // All rows share one proxy, so the recording is emptied before each; the state of the
        // proxy itself carries over.
        wire.sent.clear();
        c.raise();
        EXPECT_EQ(wire.ids(), c.sent) << c.name;
    }
}

// The table above checks only the ids. Here the messages are decoded again, with a different
// number in each field that matters, so a swapped pair would be noticed.
TEST_F(ProxyTest, SentMessagesCarryTheEventsFields)
{
    TechnologyMessage technology(5, 42);
    technology.firstId = 3;
    technology.channel = 1;
    proxy.technologyHook(technology);
    PlanetSliderChangeMessage slider(5, 0.25f, 900);
    slider.firstId = 3;
    slider.channel = 2;
    proxy.onSliderChange(slider);
    TextMessage line(5, 1, 3, 9, L"hello");
    proxy.ChatListenerRoute(line);
    ASSERT_EQ(wire.sent.size(), 3u);

    BitStream first = wire.message(0);
    // The readers have to succeed on the bytes alone, which ties the layout written by the proxy
    // to the one the server expects.
    CommandPayloads::Technology sentTechnology;
    ASSERT_TRUE(CommandPayloads::readTechnologyOnServer(first, sentTechnology));
    EXPECT_EQ(sentTechnology.firstId, 3);
    EXPECT_EQ(sentTechnology.channel, 1);
    EXPECT_EQ(sentTechnology.technology, 42);

    BitStream second = wire.message(1);
    CommandPayloads::PlanetSlider sentSlider;
    ASSERT_TRUE(CommandPayloads::readPlanetSlider(second, sentSlider));
    EXPECT_EQ(sentSlider.channel, 2);
    EXPECT_FLOAT_EQ(sentSlider.value, 0.25f);
    EXPECT_EQ(sentSlider.planetId, 900);

    BitStream third = wire.message(2);
    // Filled with values that differ from the sent ones, so the channel 1 and the value 9 must
    // come from the message.
    TextMessage sentLine(0, -1, -1, 0, L"");
    ASSERT_TRUE(ChatPayloads::readChat(third, sentLine));
    EXPECT_EQ(sentLine.text, L"hello");
    EXPECT_EQ(sentLine.channel, 1);
    EXPECT_EQ(sentLine.value, 9);
}

// Events that are not for the server are passed on to the proxy's own sources instead, where the
// screens of a local client listen.
TEST_F(ProxyTest, LocalChatAndConfirmedSlidersStayOnThisMachine)
{
    Heard chat;
    Heard sliders;
    // The sources a local client connects to, as to a local server's.
    proxy.chatSource.addReceiver(&chat, false);
    proxy.planetSliderSource.addReceiver(&sliders, false);

    TextMessage line(4, 2, 3, 0, L"only here");
    // Plays the part of a chat window: the line reaches the proxy through a source and not by a
    // direct call.
    EventSource screen;
    screen.addReceiver(static_cast<ChatListener*>(&proxy), false);
    screen.broadcast(line, 2);
    // Origin 3 marks a change already confirmed, so it is handed on with its channel and origin as
    // they are.
    PlanetSliderChangeMessage slider(3, 0.5f, 900);
    slider.channel = 6;
    proxy.onSliderChange(slider);

    EXPECT_TRUE(wire.sent.empty()) << "nothing leaves the client";
    EXPECT_EQ(chat.channels, std::vector<int32_t>{2});
    // The line went in with origin 4 and comes out with 3, so listeners need only one rule for
    // what to display.
    EXPECT_EQ(chat.origins, std::vector<int32_t>{3}) << "shown as if confirmed";
    EXPECT_EQ(sliders.channels, std::vector<int32_t>{6});
    EXPECT_EQ(sliders.origins, std::vector<int32_t>{3});
    // Both recorders are local to this test and die before the proxy, so its sources must let go
    // of them here.
    proxy.chatSource.removeReceiver(&chat);
    proxy.planetSliderSource.removeReceiver(&sliders);
}

TEST_F(ProxyTest, LobbyEventsByChannel)
{
    GameCreationParameters* parameters = proxy.getGameCreationParameters();
    ASSERT_TRUE(parameters->multiplayer) << "the proxy's own parameters are a multiplayer set";
    ASSERT_NE(parameters->getFactionDefinition(1), nullptr);
    // Gives the definition a team that can be recognised again in the decoded update.
    parameters->getFactionDefinition(1)->teamID = 4;

    // The channel selects the message: 0 sends all settings, 1 the definition of the one faction
    // named by the value, 2 asks for the faction given as the value.
    TechSelectionMessage settings(0, -1);
    settings.channel = 0;
    static_cast<LobbyListener&>(proxy).handleMessage(settings);
    TechSelectionMessage slot(0, 1);
    slot.channel = 1;
    static_cast<LobbyListener&>(proxy).handleMessage(slot);
    // There is no faction 99, so there is no definition to send. That is why four events lead to
    // only three messages.
    TechSelectionMessage missingSlot(0, 99);
    missingSlot.channel = 1;
    static_cast<LobbyListener&>(proxy).handleMessage(missingSlot);
    TechSelectionMessage faction(0, 2);
    faction.channel = 2;
    static_cast<LobbyListener&>(proxy).handleMessage(faction);

    ASSERT_EQ(wire.ids(), (std::vector<uint8_t>{ID_GAMECREATIONPARAMETERS_MSG, ID_FACTIONBASE_UPDATE,
                                                ID_CLIENT_INFO_MSG}));
    BitStream first = wire.message(0);
    GameCreationParameters read;
    EXPECT_TRUE(LobbyPayloads::readGameCreationParameters(first, read));
    EXPECT_TRUE(read.multiplayer);
    BitStream second = wire.message(1);
    int32_t factionId = -1;
    FactionDefinition definition;
    // The update carries the faction id next to the definition, so the receiver knows which slot
    // to change.
    ASSERT_TRUE(LobbyPayloads::readFactionBaseUpdate(second, factionId, definition));
    EXPECT_EQ(factionId, 1);
    EXPECT_EQ(definition.teamID, 4);
    BitStream third = wire.message(2);
    int32_t asked = -1;
    ASSERT_TRUE(ConnectionPayloads::readClientInfo(third, asked));
    EXPECT_EQ(asked, 2);
}

TEST_F(ProxyTest, LeavingForgetsEveryPlayerButTheFirst)
{
    SessionPlayer first(L"host", 0);
    first.mClientId = 0;
    SessionPlayer other(L"guest", 0);
    other.mClientId = 3;
    proxy.registerPlayer(&first, 0);
    proxy.registerPlayer(&other, 1);
    // The second argument is the id of the client that leaves.
    GameMessage leaveFirst(MSG_QUIT_REQUEST, 0);
    GameMessage leaveOther(MSG_QUIT_REQUEST, 3);
    // Id 0 is the exception: its entry stays although the same notification removes client 3.
    proxy.onNotification3(leaveFirst);
    proxy.onNotification3(leaveOther);
    EXPECT_EQ(proxy.findClient(0), &first);
    EXPECT_EQ(proxy.findClient(3), nullptr);
    EXPECT_TRUE(wire.sent.empty());
}

// ---- the server interface ----

TEST_F(ProxyTest, TheServerInterfaceOfAProxy)
{
    ASSERT_NE(proxy.getGameCreationParameters(), nullptr);
    EXPECT_TRUE(proxy.getGameCreationParameters()->multiplayer);
    SessionPlayer player(L"x", 0);
    EXPECT_EQ(proxy.addClient(&player), -1) << "a client never takes participants";
    EXPECT_EQ(proxy.getRoundTimeLeft(), 0) << "no round time yet";
}

TEST_F(ProxyTest, RoundCountersOfEveryFactionRise)
{
    auto* match = new GameData("Client");
    for (int id : {0, 1}) {
        auto* faction = new Faction(match);
        faction->id = id;
        match->addFaction(faction);
        // Only this counter has a head start, to show that advancing adds to what is there and
        // does not set a fixed value.
        faction->guildsAccessCounter[2] = 5;
    }
    proxy.setGameData(match);
    // Two calls raise each counter from 1 to 4 by two: 5 becomes 7, and those that had no entry go
    // from nothing to 2.
    proxy.advanceFactionCounters();
    proxy.advanceFactionCounters();
    for (int id : {0, 1}) {
        Faction* faction = match->getFaction(id);
        EXPECT_EQ(faction->guildsAccessCounter[1], 2);
        EXPECT_EQ(faction->guildsAccessCounter[2], 7);
        EXPECT_EQ(faction->guildsAccessCounter[3], 2);
        EXPECT_EQ(faction->guildsAccessCounter[4], 2);
        // Asked with count() because the index operator would itself create the missing entry and
        // so hide the answer.
        EXPECT_EQ(faction->guildsAccessCounter.count(0), 0u) << "no other guild";
    }
}

// The time in microseconds for the clock below. It is a global because the clock is installed as a
// plain function pointer, which cannot carry state of its own.
double fakeNow = 0.0;
double fakeClock() { return fakeNow; }

TEST_F(ProxyTest, RoundTimeCountsDownInWholeSeconds)
{
    // The test clock stays installed beyond this test unless it is taken off again, hence the
    // reset to nullptr at the end.
    HighResTimer::setTestClock(&fakeClock);
    fakeNow = 1.0e9;
    BitStream timer;
    GameFlowPayloads::writeRoundTimer(timer, 300);
    proxy.handlePacket(packetOf(timer));
    EXPECT_EQ(proxy.getRoundTimeLeft(), 300);
    // After 2.5 seconds two whole ones have passed, so 298 of 300 are left, not 297.
    fakeNow += 2.5e6;
    EXPECT_EQ(proxy.getRoundTimeLeft(), 298);

    // A new strategy_main restarts the count from the same round time.
    BitStream phase;
    // The phase message carries no time. The proxy has to remember the 300 from the timer message
    // and start counting again from now.
    GameFlowPayloads::writePhase(phase, 4, 9);
    proxy.handlePacket(packetOf(phase));
    EXPECT_EQ(proxy.getRoundTimeLeft(), 300);
    // Just short of one second: the display must not drop to 299 yet.
    fakeNow += 0.999e6;
    EXPECT_EQ(proxy.getRoundTimeLeft(), 300);
    HighResTimer::setTestClock(nullptr);
}

TEST_F(ProxyTest, FromTheRoundsEndOnTheTimeIsUpUntilTheNextRoundsTimer)
{
    HighResTimer::setTestClock(&fakeClock);
    fakeNow = 1.0e9;
    BitStream timer;
    GameFlowPayloads::writeRoundTimer(timer, 120);
    proxy.handlePacket(packetOf(timer));
    // 30 of the 120 seconds pass, so 90 are left and the round is clearly not over by time.
    fakeNow += 30.0e6;
    EXPECT_EQ(proxy.getRoundTimeLeft(), 90);
    // The round button ends the round early: the phases of the round's end never show its full time again.
    for (int phase : {10, 14, 11, 12, 13, 7, 8}) {
        // One message for each phase of the round's end, in the order of the list, all with the
        // same round number.
        BitStream message;
        GameFlowPayloads::writePhase(message, 5, phase);
        proxy.handlePacket(packetOf(message));
        // Zero or less is accepted, since what matters is that no time is shown as left.
        EXPECT_LE(proxy.getRoundTimeLeft(), 0) << "phase " << phase;
        // Lets a second pass between phases, so the result must also hold while the clock moves
        // on.
        fakeNow += 1.0e6;
    }
    // The next round: its phase, then the server's timer.
    BitStream main;
    GameFlowPayloads::writePhase(main, 6, 9);
    proxy.handlePacket(packetOf(main));
    BitStream next;
    GameFlowPayloads::writeRoundTimer(next, 120);
    proxy.handlePacket(packetOf(next));
    // The full 120 seconds again: neither the 30 seconds used before nor the seconds spent in the
    // end phases are subtracted.
    EXPECT_EQ(proxy.getRoundTimeLeft(), 120);
    HighResTimer::setTestClock(nullptr);
}

// ---- ready, connection and 133 ----

TEST_F(ProxyTest, TwoReadiesBeforeTheIdAreOneWithTheNewId)
{
    // This test needs a whole client, since the id, the faction and the host flag are stored
    // there; the fixture's bare proxy is not used.
    Client client(L"Ada");
    RemoteServer& remote = *client.getRemoteServer();
    Wire clientWire;
    clientWire.attach(remote);
    PlayerReadyMessage first(0);
    PlayerReadyMessage second(0);
    // Both readies come before the id is known. Nothing may go out, and the second must not queue
    // up behind the first.
    client.gameFlowSource.broadcast(first, 0);
    client.gameFlowSource.broadcast(second, 0);
    EXPECT_TRUE(clientWire.sent.empty());
    EXPECT_TRUE(remote.hasCachedReady());

    // The accepted notice is handed in directly, which stands for a finished connection without
    // any peer.
    remote.handlePacket(notice(ID_CONNECTION_REQUEST_ACCEPTED));
    ASSERT_EQ(clientWire.ids(), std::vector<uint8_t>{ID_CLIENT_INIT_MSG});
    BitStream init = clientWire.message(0);
    std::wstring name;
    int64_t token = -1;
    ASSERT_TRUE(ConnectionPayloads::readClientInit(init, name, token));
    EXPECT_EQ(name, L"Ada");
    EXPECT_EQ(token, 0) << "a process without a server of its own";
    EXPECT_TRUE(remote.hasCachedReady()) << "connected, but the id is not known yet";

    BitStream id;
    ConnectionPayloads::ClientIdInfo info;
    info.clientId = 4;
    info.host = true;
    info.factionId = 2;
    ConnectionPayloads::writeClientId(id, info);
    remote.handlePacket(packetOf(id));
    EXPECT_EQ(client.mClientId, 4);
    EXPECT_EQ(client.mFactionId, 2);
    EXPECT_TRUE(client.mIsHost);
    EXPECT_FALSE(remote.hasCachedReady());
    // The client id message releases the cache: exactly one ready follows the init message,
    // although two were raised.
    ASSERT_EQ(clientWire.ids(), (std::vector<uint8_t>{ID_CLIENT_INIT_MSG, ID_GAMEFLOW_READY_MSG}));
    BitStream ready = clientWire.message(1);
    int32_t readyId = -1;
    ASSERT_TRUE(GameFlowPayloads::readGameflowReady(ready, readyId));
    // Both readies were created with id 0; the message goes out with the id that was just
    // assigned.
    EXPECT_EQ(readyId, 4);

    // The game channels are connected under the new id: a chat line of the client reaches the proxy.
    TextMessage line(5, 1, 4, 0, L"hi");
    // Raised at the client's own source and not at the proxy, so it arrives only if the two were
    // connected when the id came in.
    client.chatSource.broadcast(line, 1);
    EXPECT_EQ(clientWire.ids().back(), ID_CHAT_MSG);

    // Once connected, a ready goes at once.
    PlayerReadyMessage later(4);
    client.gameFlowSource.broadcast(later, 0);
    EXPECT_EQ(clientWire.ids().back(), ID_GAMEFLOW_READY_MSG);
    EXPECT_FALSE(remote.hasCachedReady());
}

TEST_F(ProxyTest, TheHostingProcessSendsItsServersToken)
{
    // Must exist before the notice is handled, because the token is read when the init message is
    // written.
    TokenHost host(0x1122334455667788LL);
    proxy.handlePacket(notice(ID_CONNECTION_REQUEST_ACCEPTED));
    ASSERT_EQ(wire.ids(), std::vector<uint8_t>{ID_CLIENT_INIT_MSG});
    BitStream init = wire.message(0);
    std::wstring name;
    // Starts at 0, the value a process without a server sends, so a token that was not transmitted
    // would be noticed.
    int64_t token = 0;
    ASSERT_TRUE(ConnectionPayloads::readClientInit(init, name, token));
    EXPECT_EQ(token, 0x1122334455667788LL);
    EXPECT_TRUE(proxy.isConnected());
}

TEST_F(ProxyTest, ConnectRefusesWhatIsNoAddress)
{
    // An empty host, port 0 and a host name with spaces are each refused before a peer is created,
    // so getPeer() is still null after all three.
    EXPECT_FALSE(proxy.connect("", 43210, ""));
    EXPECT_FALSE(proxy.connect("127.0.0.1", 0, ""));
    EXPECT_FALSE(proxy.connect("no host here", 43210, ""));
    EXPECT_EQ(proxy.getPeer(), nullptr);
    // Succeeds without anybody listening on that port, as the call only begins the attempt.
    EXPECT_TRUE(proxy.connect("127.0.0.1", 43210, "secret"));
    EXPECT_NE(proxy.getPeer(), nullptr);
    EXPECT_FALSE(proxy.isConnected()) << "only the accepted notice connects";
}

// ---- savegames ----

TEST_F(ProxyTest, SavegameNamesThatLeaveTheFolderAreRefused)
{
    // The names cover a step to the parent folder and a start at the root, each with both kinds of
    // slash, a drive letter and another colon without any slash, and the empty name.
    for (const char* name : {"../escape", "a\\..\\b", "\\root", "/root", "C:save", "stream:x", ""}) {
        wire.sent.clear();
        EXPECT_FALSE(proxy.requestSaveGame(name)) << name;
        EXPECT_TRUE(wire.sent.empty()) << name;
        // A refusal leaves no trace: no message, no pending name and no download state that would
        // let progress packets through.
        EXPECT_EQ(proxy.getPendingSaveGame(), "") << name;
        EXPECT_FALSE(proxy.isDownloading()) << name;
    }
    // Spaces and a single dot are ordinary characters in a name and must not be refused.
    EXPECT_TRUE(proxy.requestSaveGame("quick save.xml"));
    EXPECT_EQ(wire.ids(), std::vector<uint8_t>{ID_SAVEGAME_REQUEST_MSG});
    EXPECT_EQ(proxy.getPendingSaveGame(), "quick save.xml");
    EXPECT_TRUE(proxy.isDownloading());
}

TEST_F(ProxyTest, UploadSendsTheFileOrNothing)
{
    // A file that cannot be read is reported by the return value, and no empty upload goes out in
    // its place.
    EXPECT_FALSE(proxy.uploadSaveGame(profile.path() + "/missing.xml"));
    EXPECT_TRUE(wire.sent.empty());
    const std::string file = profile.writeFile("save.xml", "<savegame/>");
    EXPECT_TRUE(proxy.uploadSaveGame(file));
    ASSERT_EQ(wire.ids(), std::vector<uint8_t>{ID_SAVEGAME_DATA_MSG});
    BitStream upload = wire.message(0);
    const std::string copy = profile.path() + "/copy.xml";
    // The server's reader writes the received content to the path it is given, so the check
    // compares the new file with the original text.
    ASSERT_TRUE(SavegamePayloads::readSavegameUpload(upload, copy));
    EXPECT_EQ(TempProfile::readFile(copy), "<savegame/>");
}

} // namespace
