// Participants and the player registry: slot search, registry order, the pairwise connections with the
// server, the lobby listener and the targeted sources.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServerTestSupport.h"
#include "core/ValueMessage.h"
#include "gamedata/ChannelSubscriptions.h"
#include "gamedata/SubscriptionListener.h"
#include "network/ClientNotificationListener.h"
#include "network/ClientNotificationSource.h"
#include "network/GamePhase.h"
#include "network/LobbyListener.h"

namespace {

// Checks how messages travel between participants and the server, and who receives them. Most
// cases attach a recording player to a test server, push one message through a source on either
// side and compare counters or logs. Traffic runs both ways: the server's lobby, battle and leave
// sources reach the player, while the player's battle and game flow sources reach the server. The
// remaining cases work on the slot search, the registry or a single source or listener without a
// connection, and compare the exact order of answers or calls.
class WiringTest : public ServerCoreTest {};

// Builds a table from pairs of slot id and status. The id is both key and definition id, so a list
// may leave gaps: {0, 2} gives two entries with no index 1. The player type keeps its default.
GameCreationParameters::DefinitionTable slotTable(const std::vector<std::pair<int, int>>& slots)
{
    GameCreationParameters::DefinitionTable table;
    for (const auto& slot : slots) {
        auto definition = std::make_shared<FactionDefinition>();
        definition->id = slot.first;
        definition->slotStatus = slot.second;
        table[slot.first] = definition;
    }
    return table;
}

// Everything the server side can send to a player, once each.
void sendEverythingToPlayers(TestServer& server)
{
    // The true makes the change reach connected players; a connected player records exactly one
    // phase from this call.
    server.setPhase(PHASE_PREGAME_TECHCHOOSER, true);
    GameMessage lobbyEvent(MSG_TECH_SELECTION);
    server.lobbySource.broadcast(lobbyEvent, 1);
    ValueMessage battle(MSG_BATTLE_VALUE, -1, 3, -1, 1);
    // Battle traffic uses channel 4 towards the players and channel 3 towards the server, so the
    // tests broadcast on 4 here and on 3 from a player.
    server.battleSource.broadcast(battle, 4);
    GameMessage leave(MSG_QUIT_REQUEST);
    server.leaveGameSource.dispatch(ChannelSubscriptions::TARGET_KEYED_LISTS, leave);
}

// Appends a word per handler to one list, so a test sees which handlers ran and in what order.
class RecordingLobby : public LobbyListener {
public:
    void onGameCreationParametersChanged(GameMessage&) override { calls.push_back("parameters"); }
    void onFactionDefinitionChanged(GameMessage&) override { calls.push_back("faction"); }
    void onClientInfoChanged(GameMessage&) override { calls.push_back("client"); }
    void onLobbyEvent(GameMessage&) override { calls.push_back("lobby"); }
    std::vector<std::string> calls;
};

// Several subscribers write their names into one log held by reference, which shows the order
// across listeners. The log must outlive them.
class RecordingSubscriber : public SubscriptionListener {
public:
    explicit RecordingSubscriber(std::vector<std::string>& log, const std::string& name) : log(log), name(name) {}
    void onNotification3(GameMessage&) override
    {
        log.push_back(name);
        if (leaveOn)
            leaveOn->removeEverywhere(this);
    }
    std::vector<std::string>& log;
    std::string name;
    // When set, the subscriber removes itself from these subscriptions in the middle of its own
    // callback; null keeps it subscribed.
    ChannelSubscriptions* leaveOn = nullptr;
};

// The hook writes its kind with a prefix, so "hook2" followed by "2" proves that it ran before the
// specific callback.
class RecordingNotified : public ClientNotificationListener {
public:
    void onClientNotification0(GameMessage&) override { calls.push_back("0"); }
    void onClientNotification2(GameMessage&) override { calls.push_back("2"); }
    void onClientNotificationHook(GameMessage&, int kind) override { calls.push_back("hook" + std::to_string(kind)); }
    std::vector<std::string> calls;
};

} // namespace

// The search counts from 0 up to the number of entries, not over the keys. With keys 0 and 2 the
// size is 2, so only indices 0 and 1 are tried: 0 is closed, 1 is missing, and the open slot 2 is
// never reached, which gives -1.
TEST_F(WiringTest, FindOpenSlotScansTheIndicesBelowTheTableSize)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> slots;
        int expected;
    };
    const Case cases[] = {
        {"slot 0 open", {{0, OPEN}, {1, OPEN}}, 0},
        {"first two closed", {{0, CLOSED}, {1, CLOSED}, {2, OPEN}}, 2},
        {"all closed or occupied", {{0, CLOSED}, {1, OCCUPIED}, {2, CLOSED}}, -1},
        {"a gap hides the open slot past the size", {{0, CLOSED}, {2, OPEN}}, -1},
        {"empty", {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto table = slotTable(c.slots);
        EXPECT_EQ(c.expected, PlayerRegistry::findOpenSlot(table));
        // Looking up the missing index 1 by subscript would insert it and grow the gap case from 2
        // entries to 3.
        EXPECT_EQ(c.slots.size(), table.size()) << "the search never adds an index";
    }
}

TEST_F(WiringTest, ANewParticipantIsUnattachedWithItsInitialValues)
{
    SessionPlayer player(L"Ada", 3);
    EXPECT_EQ(0, player.mClientId);
    EXPECT_EQ(-1, player.mFactionId);
    EXPECT_EQ(0, player.mPhase);
    EXPECT_EQ(nullptr, player.mServer);
    EXPECT_FALSE(player.mOwnsServer);
    EXPECT_EQ(L"Ada", player.mName);
    EXPECT_EQ(3, player.mIsAI);
    EXPECT_FALSE(player.mIsHost);
    EXPECT_EQ(0, player.mAgentId);
    EXPECT_TRUE(player.mAccepted);
    EXPECT_FALSE(player.mReady);
    EXPECT_EQ(nullptr, player.getFaction());
    // Connecting before a server is set must return quietly and leave the sources without
    // receivers.
    player.connectLobbyChannels();
    player.connectGameChannels();
    EXPECT_EQ(0u, player.lobbySource.getReceiverCount()) << "nothing to connect without a server";
}

TEST_F(WiringTest, TheRegistryAnswersInAscendingClientIdOrder)
{
    TestServer server(false, true);
    RecordingPlayer five, two, nine, four;
    // Registered as 5, 2, 9 and then 4, so an answer in order of registration would differ from
    // the ascending one.
    for (auto entry : {std::make_pair(&five, 5), std::make_pair(&two, 2), std::make_pair(&nine, 9)}) {
        entry.first->mClientId = entry.second;
        server.registerPlayer(entry.first, 3);
    }
    four.mClientId = 4;
    server.registerPlayer(&four, 1);

    // The two queries treat their output differently: the id list keeps its 77 and grows, while
    // the player list loses the entry it came with. A caller that reuses a vector has to know
    // which one it calls.
    std::vector<int> ids = {77};
    server.getClientsOfFaction(3, ids);
    EXPECT_EQ((std::vector<int>{77, 2, 5, 9}), ids) << "appended";
    std::vector<SessionPlayer*> players = {&four};
    server.getPlayersOfFaction(3, players);
    EXPECT_EQ((std::vector<SessionPlayer*>{&two, &five, &nine}), players) << "emptied first";
    // Of clients 2, 5 and 9 in the faction the lowest id answers; a faction without clients gives
    // -1.
    EXPECT_EQ(2, server.getClientOfFaction(3));
    EXPECT_EQ(-1, server.getClientOfFaction(8));
    EXPECT_EQ(3, server.countPlayersOfFaction(3));
    EXPECT_EQ(1, server.getFactionOfClient(4));
    EXPECT_EQ(-1, server.getFactionOfClient(6));
    EXPECT_EQ(nullptr, server.findClient(6));

    // The qualified name calls the base version directly, past any override. Removing the unknown
    // id 6 changes nothing, so four clients remain.
    server.ServerBase::removeClient(6);
    EXPECT_EQ(4u, server.getClientIds().size());
    server.ServerBase::removeClient(5);
    EXPECT_EQ(nullptr, server.findClient(5));
    EXPECT_EQ(-1, server.getFactionOfClient(5));
    EXPECT_EQ((std::vector<int>{2, 4, 9}), server.getClientIds());
}

// attachPlayer already connects both channel groups, so the two explicit calls repeat the
// connection. A receiver held twice would turn each counter below into 2.
TEST_F(WiringTest, ConnectingTwiceDeliversOnce)
{
    TestServer server(false, true);
    auto* network = new RecordingNetwork();
    server.setNetwork(network);
    RecordingPlayer player(false);
    attachPlayer(server, player, 0, 0);
    player.connectLobbyChannels();
    player.connectGameChannels();

    sendEverythingToPlayers(server);
    EXPECT_EQ(1u, player.phases.size());
    EXPECT_EQ(1, player.lobbyEvents);
    EXPECT_EQ(1, player.battleEvents);
    EXPECT_EQ(1, player.leaveMessages);

    ValueMessage request(MSG_BATTLE_VALUE, 0, 5, 0, 1);
    player.battleSource.broadcast(request, 3);
    EXPECT_EQ(1, server.battleRequests);
    player.sayReady();
    // The server passes a ready mark on to the network once. The player was made with false, so it
    // did not answer the earlier phase change with a ready of its own.
    EXPECT_EQ((std::vector<std::string>{"178 c0"}), network->takeSends());
}

// Disconnecting cuts both directions: the server's messages no longer reach the player, and the
// player's battle request and ready mark no longer reach the server, so nothing goes out to the
// network either.
TEST_F(WiringTest, NothingTravelsAfterDisconnecting)
{
    TestServer server(false, true);
    auto* network = new RecordingNetwork();
    server.setNetwork(network);
    RecordingPlayer player(false);
    attachPlayer(server, player, 0, 0);
    player.disconnectGameChannels();
    player.disconnectLobbyChannels();

    sendEverythingToPlayers(server);
    EXPECT_TRUE(player.phases.empty());
    EXPECT_EQ(0, player.lobbyEvents);
    EXPECT_EQ(0, player.battleEvents);
    EXPECT_EQ(0, player.leaveMessages);

    ValueMessage request(MSG_BATTLE_VALUE, 0, 5, 0, 1);
    player.battleSource.broadcast(request, 3);
    player.sayReady();
    EXPECT_EQ(0, server.battleRequests);
    EXPECT_TRUE(network->takeSends().empty());
}

TEST_F(WiringTest, KeyedBattleEventsReachOneParticipant)
{
    TestServer server(false, true);
    RecordingPlayer first(false);
    RecordingPlayer second(false);
    attachPlayer(server, first, 0, 0);
    attachPlayer(server, second, 1, 1);

    ValueMessage init(MSG_BATTLE_VALUE, -1, 3, -1, 4);
    // Both players listen on channel 4, but key 1 selects only the second. A broadcast would have
    // reached both.
    server.battleSource.sendToKey(init, 4, 1);
    EXPECT_EQ(0, first.battleEvents);
    EXPECT_EQ(1, second.battleEvents);

    // A participant's battle events reach the server's own listener, registered under -1.
    ValueMessage ready(MSG_BATTLE_VALUE, 0, 5, 0, 4);
    first.battleSource.sendToKey(ready, 3, -1);
    EXPECT_EQ(1, server.battleRequests);
}

// The server is never deleted by the test itself; the owner's destructor does it at the end of the
// inner block. The flag is declared outside that block because the server's destructor still
// writes to it.
TEST_F(WiringTest, AParticipantThatOwnsItsServerDeletesIt)
{
    struct WatchedServer : TestServer {
        explicit WatchedServer(bool& deleted) : TestServer(false, true), deleted(deleted) {}
        ~WatchedServer() override { deleted = true; }
        bool& deleted;
    };
    bool deleted = false;
    {
        auto* server = new WatchedServer(deleted);
        RecordingPlayer owner(false);
        attachPlayer(*server, owner, 0, 0);
        owner.mOwnsServer = true;
    }
    EXPECT_TRUE(deleted);
}

TEST_F(WiringTest, LobbyEventsReachTheCatchAllThenTheirChannel)
{
    struct Case {
        int channel;
        std::vector<std::string> calls;
    };
    const Case cases[] = {{0, {"lobby", "parameters"}},
                          {1, {"lobby", "faction"}},
                          {2, {"lobby", "client"}},
                          {7, {"lobby"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        RecordingLobby lobby;
        GameMessage event(MSG_TECH_SELECTION, -1, 0);
        // The channel is set by hand because the message goes straight to the listener and not
        // through a source.
        event.channel = c.channel;
        // The result is false whether or not a specific handler ran, as with channel 7, where only
        // the catch-all is called.
        EXPECT_FALSE(lobby.handleMessage(event));
        EXPECT_EQ(c.calls, lobby.calls);
    }
}

TEST_F(WiringTest, TheLeaveGameSourceDispatchesByTargetOnACopy)
{
    std::vector<std::string> log;
    RecordingSubscriber first(log, "first");
    RecordingSubscriber second(log, "second");
    RecordingSubscriber keyed(log, "keyed");
    ChannelSubscriptions subscriptions;
    subscriptions.firstList = {&first};
    subscriptions.secondList = {&second};
    subscriptions.add(&keyed, 4);
    // Adding the same listener under the same key again has no effect; a second entry would log
    // "keyed" twice for target 5.
    subscriptions.add(&keyed, 4);
    GameMessage message(MSG_QUIT_REQUEST);

    struct Case {
        int target;
        std::vector<std::string> reached;
    };
    // Each target reaches one kind of list: 0 the first, 3 the second, 5 the keyed ones without
    // naming a key. Target 1 reaches nobody.
    const Case cases[] = {{0, {"first"}}, {3, {"second"}}, {5, {"keyed"}}, {1, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        log.clear();
        subscriptions.dispatch(c.target, message);
        EXPECT_EQ(c.reached, log);
    }

    // A listener that unsubscribes while it is called leaves nothing behind: it was held once.
    keyed.leaveOn = &subscriptions;
    log.clear();
    // The first dispatch calls the listener, which removes itself while the list is being served;
    // going over a copy keeps that loop valid. The second finds nobody, so the log holds one
    // entry.
    subscriptions.dispatch(ChannelSubscriptions::TARGET_KEYED_LISTS, message);
    subscriptions.dispatch(ChannelSubscriptions::TARGET_KEYED_LISTS, message);
    EXPECT_EQ((std::vector<std::string>{"keyed"}), log);
    EXPECT_TRUE(subscriptions.getKeyList(4)->empty());
}

TEST_F(WiringTest, ThePerClientSourceRemovesInItsOwnOrderAndCallsTheHookFirst)
{
    RecordingNotified listener;
    ClientNotificationSource source;
    source.firstList = {&listener};
    source.secondList = {&listener};
    source.thirdList = {&listener};
    source.add(&listener, 2);
    source.add(&listener, 2);
    EXPECT_EQ(1u, source.getKeyList(2)->size());

    // Repeated calls are needed to remove a listener held in several lists: the first list is
    // empty after one call, the third after two, the second after three. The keyed entry is still
    // there for the dispatches below and goes with the fourth call.
    source.removeEverywhere(&listener);
    EXPECT_TRUE(source.firstList.empty());
    source.removeEverywhere(&listener);
    EXPECT_TRUE(source.thirdList.empty());
    EXPECT_EQ(1u, source.secondList.size());
    source.removeEverywhere(&listener);
    EXPECT_TRUE(source.secondList.empty());

    GameMessage message(MSG_QUIT_REQUEST);
    // The last argument selects the callback, not the key list: the listener is held under key 2
    // only and still receives kind 0.
    source.dispatch(ClientNotificationSource::TARGET_KEYED_LISTS, message, 2);
    source.dispatch(ClientNotificationSource::TARGET_KEYED_LISTS, message, 0);
    EXPECT_EQ((std::vector<std::string>{"hook2", "2", "hook0", "0"}), listener.calls);
    source.removeEverywhere(&listener);
    EXPECT_TRUE(source.getKeyList(2)->empty());
}
