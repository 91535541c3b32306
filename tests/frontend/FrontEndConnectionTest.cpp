// The front end's start and the life of a connection: ports and limits, joining with and without the host's
// token, a full server, the transport's own refusal, leaving and the lines that tell of it.
#include "FrontendTestSupport.h"

#include "network/LobbyPayloads.h"

namespace {

class ConnectionTest : public FrontendTest {};

TEST_F(ConnectionTest, APortAtOrBelow1024BecomesTheFirstFreeOne)
{
    // Skipped rather than failed when something else on this machine holds 1025.
    {
        // The inner block ends the probe's life before the server starts; otherwise the probe
        // itself would occupy the port under test.
        TransportPeer probe;
        if (probe.start(RakNetServer::LOWEST_PORT, 1) != TransportPeer::START_OK)
            GTEST_SKIP() << "port 1025 is in use here";
    }
    server = std::make_unique<RecordingServer>(true, false);
    // The server takes its port from the profile, so the profile has to be filled in and set
    // before start(). Port 80 is below the limit and is raised to 1025.
    profileRecord.serverPort = 80;
    server->setPlayerProfile(&profileRecord);
    ASSERT_EQ(0, server->start(nullptr));
    EXPECT_EQ(1025, server->frontEnd()->getBoundPort());
    EXPECT_TRUE(logged("RakNetServer: started on port 1025 with max connections = 8"));
}

TEST_F(ConnectionTest, ASecondMultiplayerServerOnThePortFailsWithFiveASinglePlayerOneMovesOn)
{
    ASSERT_EQ(0, startServer(true));
    const uint16_t taken = port();
    // The same port collision ends in two ways: a multiplayer server gives up with 5, since
    // players expect it on the port they were told, while a single player one returns 0 and binds
    // another port.
    struct Case {
        bool multiplayer;
        int result;
    } cases[] = {{true, 5}, {false, 0}};
    for (const Case& c : cases) {
        // Lives for one round only, so the second case meets just the first server and not the one
        // tried before it.
        RecordingServer second(c.multiplayer, true);
        PlayerProfile sameProfile;
        sameProfile.serverPort = taken;
        second.setPlayerProfile(&sameProfile);
        EXPECT_EQ(c.result, second.start(nullptr)) << c.multiplayer;
        if (c.result == 0) {
            EXPECT_NE(taken, second.frontEnd()->getBoundPort());
            EXPECT_EQ("127.0.0.1", second.frontEnd()->getServerAddress()) << "single player stays on this machine";
            EXPECT_TRUE(logged("with max connections = 1"));
        } else {
            EXPECT_EQ(nullptr, second.frontEnd()->getPeer()) << "a failed start leaves no peer";
        }
    }
}

TEST_F(ConnectionTest, JoiningGivesTheIdTheParametersAndTheListAndTellsEveryone)
{
    ASSERT_EQ(0, startServer(true));
    ScriptedClient& host = join(L"Ann", true);
    ScriptedClient& guest = join(L"Bob", false);
    // The host gets one list for its own joining and another for Bob's. Waiting for two makes sure
    // that the last list, read further down, already holds both players.
    ASSERT_TRUE(pumpUntil([&] { return host.count(ID_CLIENTS_MSG) >= 2 && guest.has(ID_CLIENTS_MSG); }));

    struct Case {
        ScriptedClient* client;
        int clientId;
        bool host;
        int faction;
    } cases[] = {{&host, 0, true, 0}, {&guest, 1, false, 1}};
    // Client ids and factions follow the order of joining: Ann gets client 0 and faction 0, Bob
    // client 1 and faction 1.
    for (const Case& c : cases) {
        const ConnectionPayloads::ClientIdInfo info = idOf(*c.client);
        EXPECT_EQ(c.clientId, info.clientId);
        EXPECT_EQ(c.host, info.host) << "the host bit comes only with the server's token";
        EXPECT_EQ(c.faction, info.factionId);
        EXPECT_EQ(PHASE_PREGAME_LOBBY, info.phase);
        EXPECT_EQ(1, c.client->count(ID_GAMECREATIONPARAMETERS_MSG)) << "136 to the joining system only";
        // The ids stand in order of arrival. A missing 134 would give the end of the list, which
        // is never less than another position, so the comparison would fail; a missing 136 is
        // caught by the count above.
        std::vector<uint8_t> order = c.client->ids();
        auto first134 = std::find(order.begin(), order.end(), ID_CLIENT_ID_MSG);
        auto first136 = std::find(order.begin(), order.end(), ID_GAMECREATIONPARAMETERS_MSG);
        EXPECT_LT(first134, first136) << "the id comes first";
    }
    LobbyPayloads::ClientList list;
    BitStream latest = host.last(ID_CLIENTS_MSG);
    ASSERT_TRUE(LobbyPayloads::readClientList(latest, list));
    ASSERT_EQ(2u, list.players.size());
    EXPECT_EQ(L"Bob", list.players[1].name);
    EXPECT_EQ(std::vector<std::wstring>({L"Ann [JOINED_THE_GAME]", L"Bob [JOINED_THE_GAME]"}), server->chat);
    EXPECT_EQ(OCCUPIED, server->findSlot(1)->slotStatus);
    EXPECT_EQ(L"Bob", server->findSlot(1)->name);
}

TEST_F(ConnectionTest, AWrongTokenOrAFirstComerWithoutOneIsNoHost)
{
    ASSERT_EQ(0, startServer(true));
    ScriptedClient& first = join(L"Early", false);
    ScriptedClient& forger = join(L"Forger", false);
    forger.forget();
    EXPECT_FALSE(idOf(first).host) << "joining first gives no host rights";
    ScriptedClient& guesser = connectClient();
    // Flipping the lowest bit gives a token that differs from the real one whatever its value, so
    // this guess can never be right by chance.
    guesser.sendInit(L"Guess", server->getHostToken() ^ 1);
    ASSERT_TRUE(pumpUntil([&] { return guesser.has(ID_CLIENT_ID_MSG) || guesser.has(ID_SERVER_FULL_MSG); }));
    // Both answers are fine, a refusal or a place without host rights. The check for the message
    // comes first because idOf can only read an id that has arrived.
    EXPECT_FALSE(guesser.has(ID_CLIENT_ID_MSG) && idOf(guesser).host);
}

TEST_F(ConnectionTest, AFullLobbyAnswers181ClosesAndKeepsNoRecord)
{
    // One open and one closed slot: Ann takes the open one, and the closed one does not count as
    // room, so the second player finds the lobby full.
    ASSERT_EQ(0, startServer(true, {{0, OPEN, HUMAN}, {1, CLOSED, HUMAN}}));
    join(L"Ann", true);
    ScriptedClient& late = join(L"Late");
    // Waits for the closing notice, so that the absence of an id message is judged once the
    // exchange is over. The refused player also leaves no line in the chat.
    ASSERT_TRUE(pumpUntil([&] { return late.has(ID_DISCONNECTION_NOTIFICATION); }));
    EXPECT_TRUE(late.has(ID_SERVER_FULL_MSG));
    EXPECT_FALSE(late.has(ID_CLIENT_ID_MSG));
    EXPECT_EQ(1u, server->frontEnd()->getPlayerCount()) << "the refused record is gone at once";
    EXPECT_EQ(1u, server->getPlayers().size());
    EXPECT_TRUE(logged("Server: addClient(): no open slot available"));
    EXPECT_EQ(std::vector<std::wstring>({L"Ann [JOINED_THE_GAME]"}), server->chat);
}

TEST_F(ConnectionTest, TheNinthConnectionIsRefusedByTheTransport)
{
    ASSERT_EQ(0, startServer(true));
    // These eight never send an init, yet each takes up one of the transport's 8 places. The limit
    // therefore counts connections, not players in slots.
    for (int i = 0; i < 8; ++i)
        connectClient();
    clients.push_back(std::make_unique<ScriptedClient>());
    ScriptedClient& ninth = *clients.back();
    // A true result only means that the attempt was made; the refusal arrives later as a message.
    ASSERT_TRUE(ninth.connect(port()));
    EXPECT_TRUE(pumpUntil([&] { return ninth.has(ID_NO_FREE_INCOMING_CONNECTIONS); }));
}

TEST_F(ConnectionTest, LeavingTellsTheOthersAndASecondNoticeIsForAnUnknownClient)
{
    ASSERT_EQ(0, startServer(true));
    join(L"Ann", true);
    ScriptedClient& bob = join(L"Bob");
    ScriptedClient& ann = *clients.front();
    // Throws away what Ann received while the two joined, so the waits below can be met only by
    // messages that Bob's leaving causes.
    ann.forget();
    ASSERT_EQ(2u, server->frontEnd()->getPlayerCount());
    bob.peer.closeConnection(bob.server());
    ASSERT_TRUE(pumpUntil([&] { return server->frontEnd()->getPlayerCount() == 1; }));
    ASSERT_TRUE(pumpUntil([&] { return ann.has(ID_CLIENTS_MSG) && ann.has(ID_GAMECREATIONPARAMETERS_MSG); }));
    EXPECT_EQ(L"Bob [LEFT_THE_GAME]", server->chat.back());
    EXPECT_TRUE(logged("RakNetServer:: disconnect notification for client1"));
    EXPECT_EQ(OPEN, server->findSlot(1)->slotStatus) << "leaving in the lobby reopens the slot";

    // The transport never repeats a notice; one fed by hand for the gone connection finds nobody.
    TransportPacket repeated;
    repeated.data = {ID_DISCONNECTION_NOTIFICATION};
    // No client has this connection number, so the packet ends in the branch for unknown clients.
    repeated.connection = 999;
    server->frontEnd()->handlePacket(repeated);
    EXPECT_TRUE(logged("RakNetServer:: disconnect notification for unknown client"));
}

TEST_F(ConnectionTest, ARepeatedInitTakesNoSecondSlot)
{
    ASSERT_EQ(0, startServer(true));
    ScriptedClient& ann = join(L"Ann", true);
    ann.forget();
    ann.sendInit(L"Ann again", server->getHostToken());
    // The repeated init gets no answer that the client could wait for, so the test waits for the
    // server's log line. Only after settle() do the checks that nothing was sent or taken mean
    // anything.
    ASSERT_TRUE(pumpUntil([] { return logged("RakNetServer:: ignored repeated ID_CLIENT_INIT_MSG from client 0"); }));
    settle();
    EXPECT_EQ(1u, server->getPlayers().size());
    EXPECT_FALSE(ann.has(ID_CLIENT_ID_MSG));
    EXPECT_EQ(OPEN, server->findSlot(1)->slotStatus);
}

TEST_F(ConnectionTest, DroppingRemoteClientsNoticesEachAndLeavesNoProxy)
{
    ASSERT_EQ(0, startServer(true));
    join(L"Ann", true);
    join(L"Bob");
    // Removes the two joining lines, so the empty chat below shows that dropping clients announces
    // nobody, unlike a player who leaves.
    server->chat.clear();
    server->frontEnd()->dropRemoteClients();
    // The counts are checked without pumping first: the records are gone when the call returns,
    // while the notices reach the clients only in the loop at the end.
    EXPECT_EQ(0u, server->frontEnd()->getPlayerCount());
    EXPECT_TRUE(server->getPlayers().empty());
    EXPECT_TRUE(server->getAIClients().empty()) << "nobody takes over a faction of a server that goes";
    EXPECT_TRUE(server->chat.empty());
    for (auto& client : clients)
        EXPECT_TRUE(pumpUntil([&] { return client->has(ID_DISCONNECTION_NOTIFICATION); }));
}

} // namespace
