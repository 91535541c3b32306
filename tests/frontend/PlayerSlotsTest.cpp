// Player slots on the server without the network: which slot a joining participant gets, how a participant
// moves between slots, and what leaving does to its slot before and after the match has started.
#include "FrontendTestSupport.h"

#include "ai/AIClient.h"

namespace {

// Records the faction answers (190) the server sends; every other send is ignored.
class SlotNetwork : public ServerNetwork {
public:
    // No packets come in here: the tests call the server's slot methods themselves.
    void receivePackets() override {}
    void sendSpaceUnit(int32_t, const SpaceUnit&) override {}
    void sendRemoveSpaceUnit(int32_t, bool) override {}
    void sendRoundTimer(int32_t) override {}
    void sendReadyState(int32_t, bool) override {}
    void sendFactionLost(int32_t) override {}
    void sendFactionWon(int32_t) override {}
    // Keeps the answers in the order they were sent, as client id and faction, so a whole list can
    // be compared and a doubled answer shows.
    void sendClientInfo(int32_t clientId, int32_t factionId) override { infos.push_back({clientId, factionId}); }

    std::vector<std::pair<int, int>> infos;
};

// Holds a server with a hand-made slot table and the participants put into it. The server refers
// to participants by plain pointer while this fixture owns them, which is why the teardown has an
// order to keep.
class SlotsTest : public FrontendTest {
protected:
    // Replaces the server with a fresh lobby whose slots are given as faction, status and kind.
    // The returned reference holds until the next lobby() or TearDown().
    RecordingServer& lobby(const std::vector<std::vector<int>>& slots)
    {
        server = std::make_unique<RecordingServer>(true, true);
        setSlots(slots);
        network = new SlotNetwork();
        server->setNetwork(network);
        return *server;
    }
    // Makes a participant but does not add it. An asked faction of -1 means no wish, and the host
    // flag is a request that addClient may clear.
    SessionPlayer& human(const std::wstring& name, int askedFaction = -1, bool host = false)
    {
        // Participants are held through unique_ptr, so the references handed out stay valid when
        // the vector grows.
        players.push_back(std::make_unique<SessionPlayer>(name, 0));
        players.back()->mFactionId = askedFaction;
        players.back()->mIsHost = host;
        return *players.back();
    }
    // The pointer comparison picks out participants the server still holds; those refused or
    // already removed are skipped. The tests that go through a table of cases also call this
    // between cases.
    void TearDown() override
    {
        // Participants go before the server they are wired to.
        for (auto& player : players)
            if (server && server->findClient(player->mClientId) == player.get())
                server->removeDroppedClient(player->mClientId);
        players.clear();
        FrontendTest::TearDown();
    }

    // Set by lobby(); a test that builds its own server leaves it null.
    SlotNetwork* network = nullptr;
    std::vector<std::unique_ptr<SessionPlayer>> players;
};

TEST_F(SlotsTest, AJoiningParticipantGetsItsSlotTheFirstOpenOneOrNone)
{
    struct Case {
        const char* name;
        std::vector<std::vector<int>> slots;
        int asked;
        int result;  // the faction, or -1 for a refusal
        // The log line a refusal leaves, or null where no line is checked.
        const char* line;
    } cases[] = {
        {"first open after closed ones", {{0, CLOSED, HUMAN}, {1, CLOSED, HUMAN}, {2, OPEN, HUMAN}}, -1, 2, nullptr},
        {"all closed or occupied", {{0, CLOSED, HUMAN}, {1, OCCUPIED, HUMAN}}, -1, -1,
         "Server: addClient(): no open slot available"},
        {"asked for its own", {{0, OPEN, HUMAN}, {1, OPEN, HUMAN}}, 1, 1, nullptr},
        {"asked for one the table lacks", {{0, OPEN, HUMAN}}, 5, -1, "Server: addClient(): faction 5 not in slot table"},
    };
    for (const Case& c : cases) {
        RecordingServer& table = lobby(c.slots);
        SessionPlayer& player = human(L"P", c.asked);
        const int id = table.addClient(&player);
        // addClient returns the client id, not the faction. A fresh server starts at 0, so the
        // first case expects id 0 although the player lands in faction 2.
        EXPECT_EQ(c.result == -1 ? -1 : 0, id) << c.name;
        if (c.result != -1) {
            EXPECT_EQ(c.result, table.getFactionOfClient(id)) << c.name;
            EXPECT_EQ(OCCUPIED, table.findSlot(c.result)->slotStatus) << c.name;
            EXPECT_EQ(L"P", table.findSlot(c.result)->name) << c.name;
        }
        if (c.line) {
            EXPECT_TRUE(logged(c.line)) << c.name;
        }
        // Gives the next case a fresh fixture. The SetUp after it keeps the calls paired, because
        // the framework runs its own TearDown when the test ends.
        TearDown();
        SetUp();
    }
}

// Three joins with one departure between them. The second and the third player both ask to be
// host, and the flag stays with the one who came first.
TEST_F(SlotsTest, IdsCountUpAndAreNeverReusedAndComputerOpponentsAreNeverHost)
{
    RecordingServer& table = lobby({{0, OPEN, HUMAN}, {1, OPEN, HUMAN}, {2, OPEN, HUMAN}});
    SessionPlayer& first = human(L"A");
    SessionPlayer& second = human(L"B", -1, true);
    EXPECT_EQ(0, table.addClient(&first));
    EXPECT_EQ(1, table.addClient(&second));
    table.removeClient(0);
    SessionPlayer& third = human(L"C", -1, true);
    // Id 0 is free again and so is its slot, yet the count goes on to 2, so a late reference to
    // client 0 cannot hit the newcomer.
    EXPECT_EQ(2, table.addClient(&third));
    EXPECT_TRUE(second.mIsHost);
    EXPECT_FALSE(third.mIsHost) << "one host only";
    // A second removal of the same id finds nobody and ends in a log line.
    table.removeClient(0);
    EXPECT_TRUE(logged("!ERROR: Server: Tried to remove unknown client: 0"));
}

TEST_F(SlotsTest, ALoadedSinglePlayerMatchGivesTheHostTheLowestHumanFaction)
{
    // Both slots are occupied, so the lobby's search for an open one would refuse the host.
    // Faction 0 belongs to the computer, which leaves faction 1 as the lowest human one.
    server = std::make_unique<RecordingServer>(makeMatch({{0, 0, OCCUPIED, AI_HARD}, {1, 0, OCCUPIED, HUMAN}}), true);
    SessionPlayer& host = human(L"Host", -1, true);
    EXPECT_EQ(0, server->addClient(&host));
    EXPECT_EQ(1, server->getFactionOfClient(0)) << "even though the slot is occupied";
}

// The mover starts in faction 0 and tries for the target. A successful move opens slot 0, a
// refused one leaves it occupied, and a shared faction takes two players at most.
TEST_F(SlotsTest, ChangingTheFactionFollowsTheSlotRules)
{
    struct Case {
        const char* name;
        int target;
        int targetStatus;
        int othersInTarget;
        // 0 means that the move was refused, since the mover starts there; -1 is a successful move
        // to no faction.
        int expectedFaction;
        int oldStatus;
        int targetStatusAfter;
    } cases[] = {
        {"into an open slot", 1, OPEN, 0, 1, OPEN, OCCUPIED},
        {"into a closed slot", 1, CLOSED, 0, 0, OCCUPIED, CLOSED},
        {"sharing with one", 1, OCCUPIED, 1, 1, OPEN, OCCUPIED},
        {"a slot with two players", 1, OCCUPIED, 2, 0, OCCUPIED, OCCUPIED},
        {"into no faction", -1, OPEN, 0, -1, OPEN, OPEN},
    };
    for (const Case& c : cases) {
        RecordingServer& table = lobby({{0, OPEN, HUMAN}, {1, c.targetStatus, HUMAN}});
        SessionPlayer& mover = human(L"Mover", 0);
        table.addClient(&mover);
        for (int i = 0; i < c.othersInTarget; ++i)
            table.addClient(&human(L"Other", 1));
        // Joining changes a slot's status, so the case's own status is put back before the move
        // meets it.
        table.findSlot(1)->slotStatus = c.targetStatus;
        // Drops the answers the joins caused, so what follows comes from the move alone.
        network->infos.clear();
        table.changeClientFaction(mover.mClientId, c.target);
        EXPECT_EQ(c.expectedFaction, table.getFactionOfClient(mover.mClientId)) << c.name;
        EXPECT_EQ(c.oldStatus, table.findSlot(0)->slotStatus) << c.name;
        EXPECT_EQ(c.targetStatusAfter, table.findSlot(1)->slotStatus) << c.name;
        // The mover joined first and has id 0, so leaving for no faction is answered with {0, -1}.
        const std::vector<std::pair<int, int>> answered = {{mover.mClientId, c.target}};
        if (c.expectedFaction != 0) {
            EXPECT_EQ(answered, network->infos) << c.name;
        }
        // Checked just where slot 1 was empty before; in the sharing case another player had
        // joined it already.
        if (std::string(c.name) == "into an open slot") {
            EXPECT_EQ(L"Mover", table.findSlot(1)->name) << "the old slot's name moves along";
        }
        TearDown();
        SetUp();
    }
}

// Takes the players out one by one: Bob from a faction he shares, Ann from one of her own in the
// lobby, and Eve from one of her own once the match runs.
TEST_F(SlotsTest, LeavingReopensInTheLobbyHandsOverInAMatchAndSparesASharedFaction)
{
    RecordingServer& table = lobby({{0, OPEN, HUMAN}, {1, OPEN, HUMAN}});
    SessionPlayer& ann = human(L"Ann", 0);
    SessionPlayer& bob = human(L"Bob", 1);
    SessionPlayer& eve = human(L"Eve", 1);
    table.addClient(&ann);
    table.addClient(&bob);
    table.addClient(&eve);
    // No match is started here, so the records that leaving should keep or drop are made by hand.
    StatisticsManager::getSingleton()->createFactionStatistics(0, L"Ann", 0);
    StatisticsManager::getSingleton()->createFactionStatistics(1, L"Bob", 0);

    table.removeClient(bob.mClientId);
    EXPECT_EQ(OCCUPIED, table.findSlot(1)->slotStatus) << "Eve still plays faction 1";
    EXPECT_NE(nullptr, StatisticsManager::getSingleton()->getFactionStatistics(1, false));
    table.removeClient(ann.mClientId);
    EXPECT_EQ(OPEN, table.findSlot(0)->slotStatus);
    EXPECT_EQ(nullptr, StatisticsManager::getSingleton()->getFactionStatistics(0, false))
        << "the record of the faction nobody plays goes";
    EXPECT_NE(nullptr, StatisticsManager::getSingleton()->getFactionStatistics(1, false)) << "never another's";

    // The phase is what changes the outcome: the same removeClient that reopened Ann's slot now
    // puts a computer opponent into Eve's faction.
    table.forcePhase(PHASE_STRATEGY_MAIN);
    table.removeClient(eve.mClientId);
    ASSERT_EQ(1u, table.getAIClients().size());
    EXPECT_EQ(L"AIClient 1", table.getAIClients()[0]->mName);
    // The opponent is a client with an id of its own, found by the same lookup as a human player.
    EXPECT_EQ(1, table.getFactionOfClient(table.getAIClients()[0]->mClientId));
    EXPECT_NE(nullptr, StatisticsManager::getSingleton()->getFactionStatistics(1, false))
        << "the computer plays on with the faction's record";
}

// The phase in progress waits for every player's answer: the opponent that takes a faction over in the middle
// of it answers at once, as the player it replaces had done.
TEST_F(SlotsTest, AComputerOpponentTakingOverMidPhaseAnswersThePhaseInProgress)
{
    RecordingServer& table = lobby({{0, OPEN, HUMAN}, {1, OPEN, HUMAN}});
    SessionPlayer& ann = human(L"Ann", 0);
    SessionPlayer& bob = human(L"Bob", 1);
    table.addClient(&ann);
    table.addClient(&bob);
    table.forcePhase(PHASE_STRATEGY_MAIN);
    // Both players have answered before Bob goes. His answer leaves with him, so the phase can end
    // only if his replacement is ready too.
    ann.mReady = true;
    bob.mReady = true;
    table.removeClient(bob.mClientId);
    ASSERT_EQ(1u, table.getAIClients().size());
    EXPECT_TRUE(table.getAIClients()[0]->mReady);
    EXPECT_TRUE(table.allPlayersReady()) << "the phase may end";
}

TEST_F(SlotsTest, ALeaveEventForTheKeptClientIsIgnored)
{
    RecordingServer& table = lobby({{0, OPEN, HUMAN}, {1, OPEN, HUMAN}});
    SessionPlayer& first = human(L"Host");
    SessionPlayer& second = human(L"Guest");
    table.addClient(&first);
    table.addClient(&second);
    // The second argument is the id of the client that leaves. Client 0, the first to join, is the
    // one kept.
    GameMessage leave(MSG_QUIT_REQUEST, 0);
    table.onLeaveGame(leave);
    EXPECT_EQ(&first, table.findClient(0));
    GameMessage leaveGuest(MSG_QUIT_REQUEST, 1);
    // For another client the event works like removeClient in the lobby: the client goes and its
    // slot opens again.
    table.onLeaveGame(leaveGuest);
    EXPECT_EQ(nullptr, table.findClient(1));
    EXPECT_EQ(OPEN, table.findSlot(1)->slotStatus);
}

TEST_F(SlotsTest, NobodyJoinsAMatchThatIsBeingSent)
{
    RecordingServer& table = lobby({{0, OPEN, HUMAN}});
    // The slot is still open, so the refusal below comes from the phase and not from a full table.
    table.forcePhase(PHASE_INIT_GAMEDATA);
    EXPECT_EQ(-1, table.addClient(&human(L"Late")));
    // The refused player must not stay behind in the player list either.
    EXPECT_TRUE(table.getPlayers().empty());
}

} // namespace
