// A new match the galaxy has no room for: with more factions than home systems the server does not start a
// match without empires; it stays in the lobby with its slots, and only the host is told why.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServerTestSupport.h"
#include "core/TextMessage.h"
#include "core/xml/TempProfile.h"
#include "network/GamePhase.h"

namespace {

// The server's own match start, not the recording stand-in's.
class StartingServer : public TestServer {
public:
    using TestServer::TestServer;
    void startGame() override { Server::startGame(); }
};

// Keeps the chat lines it is given.
class ListeningPlayer : public RecordingPlayer {
public:
    ListeningPlayer() : RecordingPlayer(false) {}
    bool ChatListenerRoute(TextMessage& message) override
    {
        lines.push_back(message.text);
        channels.push_back(message.channel);
        return false;
    }
    std::vector<std::wstring> lines;
    std::vector<int32_t> channels;
};

class MatchStartRefusalTest : public ServerWithOpponentLinkTest {};

int logCount(const std::string& text)
{
    int count = 0;
    for (const std::string& line : TempProfile::logLines("log.txt"))
        if (line.find(text) != std::string::npos)
            ++count;
    return count;
}

} // namespace

// A star cluster has four home systems: five factions cannot all have one.
TEST_F(MatchStartRefusalTest, MoreFactionsThanHomeSystemsStayInTheLobbyAndTellTheHost)
{
    TempProfile profile(true);
    StartingServer server(true, true);
    server.setClock(new TestClock());
    std::vector<FactionSpec> slots;
    for (int id = 0; id < 5; ++id)
        slots.push_back({id, id % 3, OCCUPIED, id < 2 ? HUMAN : AI_HARD});
    setLobbySlots(server, slots);
    server.getGameCreationParameters()->galaxyCreationParameters.type = 0;
    ListeningPlayer host;
    ListeningPlayer guest;
    host.mIsHost = true;
    attachPlayer(server, host, 0, 0);
    attachPlayer(server, guest, 1, 1);

    // Ready in the lobby, then ready in the tech chooser.
    const auto bothReady = [&] {
        host.sayReady();
        guest.sayReady();
        server.update(0.1f);
    };
    bothReady();
    bothReady();

    const std::vector<int> phases = {PHASE_PREGAME_TECHCHOOSER, PHASE_PREGAME_LOBBY};
    EXPECT_EQ(host.phaseList(), phases) << "back in the lobby, and the lobby waits for its ready marks";
    EXPECT_EQ(server.getPhase(), PHASE_PREGAME_LOBBY);
    EXPECT_EQ(server.getGameData(), nullptr);
    ASSERT_NE(server.getGameCreationParameters(), nullptr) << "the slots are kept for the next start";
    EXPECT_EQ(server.getGameCreationParameters()->getFactionDefinitions().size(), 5u);
    EXPECT_EQ(host.lines, std::vector<std::wstring>{L"[GALAXY_HAS_ROOM_FOR] 4 [FACTIONS_ONLY]"});
    EXPECT_EQ(host.channels, std::vector<int32_t>{3});
    EXPECT_TRUE(guest.lines.empty());
    EXPECT_EQ(logCount("not enough home systems for 5 factions"), 1);

    // The host closes a slot: the next start goes through to the set-up of the match.
    auto closed = server.getGameCreationParameters()->getFactionDefinition(4);
    closed->slotStatus = CLOSED;
    closed->playerType = HUMAN;
    bothReady();
    bothReady();
    ASSERT_NE(server.getGameData(), nullptr) << ::testing::PrintToString(host.phaseList());
    EXPECT_EQ(server.getGameData()->getFactions().size(), 4u);
    EXPECT_GE(server.getPhase(), PHASE_INIT_SERVER);
    EXPECT_EQ(host.lines.size(), 1u);
}
