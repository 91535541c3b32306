// What the receive loop does with a joined player's messages: the sender's identity over the body's, the
// host-only and lobby-only messages, the faction-base rule with its kick, and what a broken message gets.
#include "FrontendTestSupport.h"

#include <algorithm>

#include "network/ChatPayloads.h"
#include "core/Globals.h"
#include "network/CommandPayloads.h"
#include "network/GameFlowPayloads.h"
#include "network/LobbyPayloads.h"

namespace {

// Runs a server with a host and one guest over loopback and checks how it treats what they send
// after joining. A test packs a payload into a BitStream, sends it through a scripted client, then
// looks at what the recording server's hooks stored, at the slots, at the packets sent back or at
// the network log. Expected effects are awaited with pumpUntil; for refusals, deliver pumps for a
// fixed time before the checks. The tests rely on the join order in SetUp: Ann is client 0 with
// faction 0, Bob is client 1 with faction 1, and slot 2 stays free.
class MessagesTest : public FrontendTest {
protected:
    void SetUp() override
    {
        FrontendTest::SetUp();
        // Three slots for two players: the spare one gives tests a slot to move into or close
        // without touching a participant.
        ASSERT_EQ(0, startServer(true, {{0, OPEN, HUMAN}, {1, OPEN, HUMAN}, {2, OPEN, HUMAN}}));
        // The host must join first, because the tests hard-code client id 0 for her and 1 for Bob.
        // The flag makes join send the server's host token. The pointer stays valid when more
        // clients join, since the fixture's vector holds unique_ptrs.
        host = &join(L"Ann", true);
        guest = &join(L"Bob");
    }
    // Sends and waits until the server has taken the message in (the later ready answer proves it).
    void deliver(ScriptedClient& client, const BitStream& stream)
    {
        client.send(stream);
        // The condition inside settle never holds, so this pumps for its full 60 ms. That is the
        // time a refused message had to cause an effect before a test checks that there was none.
        settle();
    }

    ScriptedClient* host = nullptr;
    ScriptedClient* guest = nullptr;
};

TEST_F(MessagesTest, EventsFromAPlayerActForTheSenderWhateverTheyName)
{
    CommandPayloads::Technology research;
    research.firstId = 0;  // the host's client id, named by the guest
    research.channel = 0;
    research.technology = 7;
    BitStream technology;
    CommandPayloads::writeTechnologyToServer(technology, research);
    DiplomacyMessage offer(-1, 0, 2);
    offer.firstId = 0;
    offer.channel = 7;
    BitStream guild;
    ChatPayloads::writeGuild(guild, offer);
    CommandPayloads::PlanetSlider slider;
    slider.firstId = 0;
    slider.channel = 2;
    slider.value = 0.5f;
    BitStream sliderMessage;
    CommandPayloads::writePlanetSlider(sliderMessage, slider);
    guest->send(technology);
    guest->send(guild);
    guest->send(sliderMessage);
    // The slider goes out last, so its arrival stands for all three. This relies on messages being
    // handled in the order sent; the size checks below would fail otherwise.
    ASSERT_TRUE(pumpUntil([&] { return !server->sliders.empty(); }));

    ASSERT_EQ(1u, server->technologies.size());
    EXPECT_EQ(std::make_pair(1, 0), server->technologies[0]) << "client id 1, channel 0";
    ASSERT_EQ(1u, server->diplomacy.size());
    // The hook stores firstId and party1. The offer was written with firstId 0, so a pair of 1 and
    // 1 shows that both were replaced from the connection's own client.
    EXPECT_EQ(std::make_pair(1, 1), server->diplomacy[0]) << "the sender's id and faction, not the host's";
    EXPECT_EQ(std::make_pair(1, 2), server->sliders[0]);
}

TEST_F(MessagesTest, GrantsComeOnlyFromTheHostsOwnClient)
{
    CommandPayloads::Technology grant;
    grant.channel = 4;  // grant all technologies
    grant.technology = -1;
    BitStream stream;
    CommandPayloads::writeTechnologyToServer(stream, grant);
    deliver(*guest, stream);
    EXPECT_TRUE(server->technologies.empty());
    EXPECT_TRUE(logged("RakNetServer:: refused technology grant from client 1"));
    // The very same bytes now come from the host, so the sender is the only difference between the
    // refused and the accepted grant.
    host->send(stream);
    ASSERT_TRUE(pumpUntil([&] { return !server->technologies.empty(); }));
    EXPECT_EQ(std::make_pair(0, 4), server->technologies[0]);
}

TEST_F(MessagesTest, LayoutRequestsForAnotherFactionChangeNothing)
{
    BitStream removeOther;
    // The last argument is the faction, here the host's; the guest plays faction 1.
    CommandPayloads::writeRemoveShipLayout(removeOther, 5, 0);
    BitStream addOther;
    CommandPayloads::ShipLayoutHeader header;
    header.factionId = 0;
    header.category = "_user_";
    // The callback writes the body that follows the header. One integer stands in for a layout, as
    // the refusal expected here is about the faction in the header.
    CommandPayloads::writeAddShipLayout(addOther, header, [](BitStream& out) { out.writeInt32(12345); });
    deliver(*guest, removeOther);
    deliver(*guest, addOther);
    EXPECT_TRUE(server->layouts.empty());
    BitStream removeOwn;
    CommandPayloads::writeRemoveShipLayout(removeOwn, 5, 1);
    guest->send(removeOwn);
    ASSERT_TRUE(pumpUntil([&] { return !server->layouts.empty(); }));
    // The added and removed hooks both append to this vector, so exactly one entry of 1 rules out
    // both earlier requests as well as proving the guest's own.
    EXPECT_EQ(std::vector<int>({1}), server->layouts);
    // The text between these two fragments is left open. Each call searches the log on its own, so
    // the fragments are not tied to the same line.
    EXPECT_TRUE(logged("RakNetServer: layout for faction 0 from client "));
    EXPECT_TRUE(logged(" of faction 1 refused"));
}

TEST_F(MessagesTest, OnlyTheHostsParametersCount)
{
    GameCreationParameters changed;
    changed.gameSettings.startingTechlevel = 4;
    changed.clearFactionDefinitions();
    BitStream stream;
    LobbyPayloads::writeGameCreationParameters(stream, changed);
    deliver(*guest, stream);
    EXPECT_TRUE(logged("! Server (RaknetServer): ID_GAMECREATIONPARAMETERS_MSG from client that is not a host"));
    EXPECT_EQ(0, server->getGameCreationParameters()->gameSettings.startingTechlevel);
    // A parameters packet received earlier would satisfy the wait below at once, so the guest's
    // list is emptied before the host sends.
    guest->forget();
    host->send(stream);
    ASSERT_TRUE(pumpUntil([&] { return guest->has(ID_GAMECREATIONPARAMETERS_MSG); }));
    EXPECT_EQ(4, server->getGameCreationParameters()->gameSettings.startingTechlevel);
}

TEST_F(MessagesTest, AHostsStaleCopyLeavesTheJoinedPlayersSlotAsItIs)
{
    // The host's parameters as they were before Bob joined: his slot still open and renamed by nobody.
    GameCreationParameters stale;
    stale.clearFactionDefinitions();
    // The slots carry the name "slot" and status OPEN, both different from what slot 1 holds after
    // Bob's join, so overwriting it would show in the checks on status and name.
    for (int id = 0; id < 3; ++id)
        stale.addFactionDefinition(id, id, L"slot", 0, 0, 0, -1, Ogre::Vector3::ZERO, Ogre::Vector3::ZERO)->slotStatus = OPEN;
    // Slot 2 has no participant. Closing it gives the same message one change that must apply,
    // next to the one for slot 1 that must not.
    stale.getFactionDefinition(2)->slotStatus = CLOSED;
    stale.gameSettings.startingTechlevel = 3;
    // Taken by value, because the host's message changes the server's parameters and a pointer
    // would show the state after it.
    const FactionDefinition before = *server->getGameCreationParameters()->getFactionDefinition(1);
    ASSERT_NE(OPEN, before.slotStatus) << "the join took the slot";
    BitStream stream;
    LobbyPayloads::writeGameCreationParameters(stream, stale);
    guest->forget();
    host->send(stream);
    ASSERT_TRUE(pumpUntil([&] { return guest->has(ID_GAMECREATIONPARAMETERS_MSG); }));
    GameCreationParameters* now = server->getGameCreationParameters();
    EXPECT_EQ(3, now->gameSettings.startingTechlevel) << "the settings apply";
    EXPECT_EQ(CLOSED, now->getFactionDefinition(2)->slotStatus) << "a slot without a participant follows the host";
    EXPECT_EQ(before.slotStatus, now->getFactionDefinition(1)->slotStatus) << "the joined player's slot stays his";
    EXPECT_EQ(before.name, now->getFactionDefinition(1)->name);
}

TEST_F(MessagesTest, AHostClosingAnOccupiedHumanSlotKicksItsPlayerAndTheSlotStaysClosed)
{
    // Starts from the server's current definition so that the status is the only thing the host
    // changes.
    FactionDefinition closed = *server->getGameCreationParameters()->getFactionDefinition(1);
    closed.slotStatus = CLOSED;
    BitStream stream;
    LobbyPayloads::writeFactionBaseUpdate(stream, 1, closed);
    host->forget();
    host->send(stream);
    // The disconnection is the end of the kick, so the wait is for that; the kick message must
    // have reached the guest by then.
    ASSERT_TRUE(pumpUntil([&] { return guest->has(ID_DISCONNECTION_NOTIFICATION); }));
    EXPECT_TRUE(guest->has(ID_KICKED_MSG));
    EXPECT_EQ(1u, server->getPlayers().size()) << "the kicked player is removed at once";
    EXPECT_EQ(1u, server->frontEnd()->getPlayerCount());
    EXPECT_EQ(CLOSED, server->findSlot(1)->slotStatus);
    EXPECT_EQ(L"Bob [LEFT_THE_GAME]", server->chat.back());

    // What the host's lobby is told last shows the slot closed too: both the parameters and the client list.
    ASSERT_TRUE(pumpUntil([&] { return host->has(ID_GAMECREATIONPARAMETERS_MSG) && host->has(ID_CLIENTS_MSG); }));
    // More than one parameters or list packet may follow the kick. Pumping on makes last() below
    // return the final one, which is what the lobby ends up showing.
    settle();
    BitStream parametersSent = host->last(ID_GAMECREATIONPARAMETERS_MSG);
    GameCreationParameters told;
    ASSERT_TRUE(LobbyPayloads::readGameCreationParameters(parametersSent, told));
    ASSERT_NE(nullptr, told.getFactionDefinition(1));
    EXPECT_EQ(CLOSED, told.getFactionDefinition(1)->slotStatus);
    BitStream listSent = host->last(ID_CLIENTS_MSG);
    LobbyPayloads::ClientList list;
    ASSERT_TRUE(LobbyPayloads::readClientList(listSent, list));
    // Guards the loop: without it, a list that lacks slot 1 would pass with no status compared.
    // Entries can be null, hence the test in the loop.
    bool listed = false;
    for (const auto& definition : list.definitions)
        if (definition && definition->id == 1) {
            listed = true;
            EXPECT_EQ(CLOSED, definition->slotStatus);
        }
    EXPECT_TRUE(listed);
}

TEST_F(MessagesTest, AGuestMayChangeItsOwnSlotButNotAnother)
{
    FactionDefinition hostSlot = *server->getGameCreationParameters()->getFactionDefinition(0);
    // Race 2 is only a marker: the server's slot 0 must not show it afterwards.
    hostSlot.race = 2;
    BitStream others;
    LobbyPayloads::writeFactionBaseUpdate(others, 0, hostSlot);
    deliver(*guest, others);
    EXPECT_TRUE(logged("! Server (RaknetServer): ID_FACTIONBASE_UPDATE from wrong client. WTF?!"));
    EXPECT_NE(2, server->findSlot(0)->race);

    FactionDefinition own = *server->getGameCreationParameters()->getFactionDefinition(1);
    own.race = 1;
    own.id = 0;  // the body names another faction: the slot keeps its own id
    BitStream mine;
    LobbyPayloads::writeFactionBaseUpdate(mine, 1, own);
    host->forget();
    guest->send(mine);
    // The new client list reaching the host signals that the update was taken in, so the slot can
    // be read after it.
    ASSERT_TRUE(pumpUntil([&] { return host->has(ID_CLIENTS_MSG); }));
    EXPECT_EQ(1, server->findSlot(1)->race);
    EXPECT_EQ(1, server->findSlot(1)->id);
}

// Whether or not the ancestry says it is custom: the bit is the sender's to set.
TEST_F(MessagesTest, AnAncestryOverTheBudgetKeepsThePreviousDefinition)
{
    Globals* globals = Globals::getSingleton();
    // Sets the ancestry maximum to 10 points for this test.
    const std::string file = profile.writeFile("Globals.xml",
                                               "<ancestryCreation><ancestryPoints><maximumPoints value=\"10\"/>"
                                               "</ancestryPoints></ancestryCreation>");
    ASSERT_TRUE(globals->load(file));
    // Runs once with the custom bit set and once without; both must be refused, so clearing the
    // bit is no way round the budget.
    for (int custom : {1, 0}) {
        FactionDefinition greedy = *server->getGameCreationParameters()->getFactionDefinition(1);
        greedy.race = 2;
        greedy.ancestry.isCustom = custom;
        // Each value alone is below the maximum of 10; together they make 8 + 8 = 16.
        greedy.ancestry.skills[0] = 8;
        greedy.ancestry.skills[1] = 8;
        BitStream stream;
        LobbyPayloads::writeFactionBaseUpdate(stream, 1, greedy);
        // Both rounds expect the same log text, so logged() would find the first round's line in
        // the second. Remembering the line count limits the search to what this round added: with
        // 12 lines before and 13 after, only the last is examined.
        const size_t before = TempProfile::logLines("logNetwork.txt").size();
        deliver(*guest, stream);
        const std::vector<std::string> lines = TempProfile::logLines("logNetwork.txt");
        // The min keeps the start iterator inside the vector should the log have fewer lines than
        // before.
        EXPECT_TRUE(std::any_of(lines.begin() + static_cast<std::ptrdiff_t>(std::min(before, lines.size())), lines.end(),
                                [](const std::string& line) {
                                    return line.find("RakNetServer:: refused faction definition 1") != std::string::npos;
                                }))
            << "custom " << custom;
        EXPECT_NE(2, server->findSlot(1)->race) << "custom " << custom;
    }
    // Globals is a singleton that outlives the fixture, so the 10-point limit would otherwise
    // carry over into later tests.
    globals->clear();
}

TEST_F(MessagesTest, LobbyMessagesOutsideTheLobbyAreRefused)
{
    // Sets the phase field directly, without the steps of a real game start. It must come before
    // the messages, as the phase is what should make the server refuse them.
    server->forcePhase(PHASE_STRATEGY_MAIN);
    BitStream move;
    ConnectionPayloads::writeClientInfo(move, 0);
    FactionDefinition steal = *server->getGameCreationParameters()->getFactionDefinition(0);
    BitStream base;
    LobbyPayloads::writeFactionBaseUpdate(base, 0, steal);
    deliver(*guest, move);
    deliver(*guest, base);
    EXPECT_TRUE(logged("! Server (RaknetServer): lobby message 190 outside the lobby"));
    EXPECT_TRUE(logged("! Server (RaknetServer): lobby message 169 outside the lobby"));
    EXPECT_EQ(1, server->getFactionOfClient(1));
}

TEST_F(MessagesTest, A190InTheLobbyMovesThePlayerAndAnswersWithItsFaction)
{
    BitStream move;
    ConnectionPayloads::writeClientInfo(move, 2);
    // Joining also involves client info and list packets; without this the wait could end on those
    // and read the old faction.
    guest->forget();
    guest->send(move);
    ASSERT_TRUE(pumpUntil([&] { return guest->has(ID_CLIENT_INFO_MSG) && guest->has(ID_CLIENTS_MSG); }));
    int32_t faction = -1;
    BitStream answer = guest->last(ID_CLIENT_INFO_MSG);
    ASSERT_TRUE(ConnectionPayloads::readClientInfo(answer, faction));
    EXPECT_EQ(2, faction);
    // A move has two halves: the old slot is freed and the new one taken.
    EXPECT_EQ(OPEN, server->findSlot(1)->slotStatus);
    EXPECT_EQ(OCCUPIED, server->findSlot(2)->slotStatus);
}

TEST_F(MessagesTest, AGuestMayNotMoveIntoTheHostsFaction)
{
    // The refusal depends on slot 0 being the host's, so that is settled first.
    ASSERT_EQ(0, server->getFactionOfClient(0)) << "the host plays faction 0";
    BitStream move;
    ConnectionPayloads::writeClientInfo(move, 0);
    deliver(*guest, move);
    EXPECT_TRUE(logged("! Server (RaknetServer): client 1 may not join the host's faction 0"));
    EXPECT_EQ(1, server->getFactionOfClient(1));
    EXPECT_EQ(0, server->getFactionOfClient(0));
}

TEST_F(MessagesTest, ABrokenMessageIsLoggedAndDropped)
{
    // Each case is a message id followed by too few bytes for its payload, down to none at all for
    // the slider.
    struct Case {
        std::vector<uint8_t> bytes;
        const char* line;
    } cases[] = {
        {{ID_TECHNOLOGY_MSG, 0, 0}, "RakNetServer:: malformed message 152 from client 1"},
        {{ID_PLANET_SLIDER_MSG}, "RakNetServer:: malformed message 182 from client 1"},
        {{ID_CHAT_MSG, 0, 0, 0, 1}, "RakNetServer:: malformed message 179 from client 1"},
        {{ID_FACTIONBASE_UPDATE, 0}, "RakNetServer:: malformed message 169 from client 1"},
    };
    for (const Case& c : cases) {
        BitStream stream(c.bytes.data(), c.bytes.size());
        deliver(*guest, stream);
        // The fixture's refusal clock advances by a full interval per reading, so the lines of
        // quickly repeated refusals are not held back.
        EXPECT_TRUE(logged(c.line)) << c.line;
    }
    EXPECT_TRUE(server->technologies.empty());
    EXPECT_TRUE(server->sliders.empty());
    // A malformed message costs the sender only that message: both players are still joined after
    // four of them.
    EXPECT_EQ(2u, server->getPlayers().size());
}

TEST_F(MessagesTest, BattleMessagesForAnUnknownBattleOrAnotherFactionsAreDropped)
{
    BitStream ready;
    ready.writeUInt8(ID_BATTLE_READY_MSG);
    ready.writeInt32(0);
    ready.writeInt32(0);
    // This last integer is the battle id that the log line reports. The test adds no battle to the
    // server, so 44 matches none.
    ready.writeInt32(44);
    deliver(*guest, ready);
    EXPECT_TRUE(logged("RakNetServer:: dropped battle message 157 from client 1 for battle 44"));
}

TEST_F(MessagesTest, TheReadyOfAJoinedPlayerReachesTheServer)
{
    server->chat.clear();
    BitStream stream;
    GameFlowPayloads::writeGameflowReady(stream, 0);  // claims the host's id
    guest->send(stream);
    ASSERT_TRUE(pumpUntil([] { return logged("RakNetServer:: got gameflow ready message from 1"); }));
    // The flag must land on the sending client, 1, and not on client 0, whose id the body claims.
    EXPECT_TRUE(server->findClient(1)->mReady);
    EXPECT_FALSE(server->findClient(0)->mReady);
}

} // namespace
