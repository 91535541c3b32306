// The match start: the server's start result shown to the player, the broken savegame refused, the client
// replaced on a second start, and the multiplayer connect stored in the profile only on success.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>
#include <vector>

#include "RecordingStandIns.h"
#include "core/PlayerProfile.h"

namespace {

// Replaces the outside work of a match start with answers the tests set: the result of the server
// start, whether the client connects and whether a savegame can be read. By default the server
// starts, the client connects and no savegame reads.
class MatchApp : public TestApp {
public:
    MatchApp() { playerProfile = new PlayerProfile(); }
    int startResult = 0;
    bool connects = true;
    bool savegameReads = false;
    std::vector<std::string> messages;
    std::vector<std::string> passwords;

protected:
    GameData* readSavegame(const std::string&) override { return savegameReads ? new GameData("Saved") : nullptr; }
    // Each attempt leaves its password, even an empty one, so an empty list proves that no server
    // start was tried.
    int startServer(const std::string& password) override
    {
        passwords.push_back(password);
        return startResult;
    }
    void showMessage(const std::string& text) override { messages.push_back(text); }
    // Creation and connection go into the same trace, so the tests can check their order as well
    // as their number.
    Client* createClient() override
    {
        record("client.create");
        return new RecordingClient(nullptr);
    }
    bool connectClient(const std::string& host, uint16_t, const std::string&) override
    {
        record("connect " + host);
        return connects;
    }
};

GameStartParameters singlePlayer()
{
    GameStartParameters parameters;
    parameters.flags["multiplayer"] = false;
    return parameters;
}

class MatchStart : public ::testing::Test {
protected:
    // The trace is shared between tests and has to be emptied first. Both home variables point to
    // a temporary folder, which keeps files written under them away from the user's own.
    void SetUp() override
    {
        trace().clear();
        char pattern[] = "/tmp/vr_match_XXXXXX";
        home = mkdtemp(pattern);
        for (const char* name : {"USERPROFILE", "HOME"}) {
            const char* old = getenv(name);
            previous.emplace_back(name, old ? old : "");
            setenv(name, home.c_str(), 1);
        }
    }
    void TearDown() override
    {
        for (const auto& entry : previous)
            setenv(entry.first.c_str(), entry.second.c_str(), 1);
        system(("rm -rf " + home).c_str());
    }
    std::string home;
    std::vector<std::pair<std::string, std::string>> previous;
};

TEST_F(MatchStart, FailedServerStartShowsItsTextAndTheStartRequestsTheReturn)
{
    struct Case {
        int result;
        const char* text;
    };
    // Result 5 has a text of its own; 7 stands for the codes that get the general text with the
    // number appended, "[COULDNTCREATESERVER]: 7".
    for (const Case& c : {Case{5, "[COULDNTCREATESERVER_PORT_IN_USE]"}, Case{7, "[COULDNTCREATESERVER]: 7"}}) {
        MatchApp app;
        app.startResult = c.result;
        EXPECT_FALSE(app.createServer("", false, 0, false, "", "", "secret"));
        EXPECT_EQ(app.getServer(), nullptr);
        EXPECT_EQ(app.messages, std::vector<std::string>{c.text});
        EXPECT_EQ(app.passwords, std::vector<std::string>{"secret"}) << "the password reaches the server";
        // The failed creation left no server, so a single-player start has nothing to join and
        // must ask for the main menu.
        app.startGame(singlePlayer());
        EXPECT_TRUE(app.isReturnToMainMenuRequested());
    }
}

TEST_F(MatchStart, BrokenSavegameIsRefusedNotReplacedByANewGame)
{
    MatchApp app;
    // readSavegame gives null by default, which plays the broken file. Campaign and scenario are
    // empty here, so there is nothing else to start from.
    EXPECT_FALSE(app.createServer("broken", false, 0, false, "", ""));
    EXPECT_EQ(app.getServer(), nullptr);
    EXPECT_EQ(app.messages, std::vector<std::string>{"[SERVER_HAS_PROBLEMS_LOADING_THE_GAME]"});
    EXPECT_TRUE(app.passwords.empty()) << "no server was started";

    MatchApp campaign;
    EXPECT_TRUE(campaign.createServer("broken", false, 0, false, "campaign1", "mission1"));
    EXPECT_NE(campaign.getServer(), nullptr) << "with a scenario the campaign start stays";
}

TEST_F(MatchStart, SecondSinglePlayerStartReplacesTheClient)
{
    MatchApp app;
    ASSERT_TRUE(app.createServer("", false, 0, false, "", ""));
    app.startGame(singlePlayer());
    Client* first = app.getClient();
    ASSERT_NE(first, nullptr);
    app.startGame(singlePlayer());
    EXPECT_NE(app.getClient(), nullptr);
    // The replacement is read from the trace, with two creations and two connects. Comparing the
    // client pointers would prove little, since a new object may get the address of a freed one.
    EXPECT_EQ(steps(), (std::vector<std::string>{"client.create", "connect 127.0.0.1", "client.create",
                                                 "connect 127.0.0.1"}));
    EXPECT_FALSE(app.isReturnToMainMenuRequested());
}

// Joining needs no server of its own, so createServer is not called. A failed connect must leave
// no client behind and the stored host empty.
TEST_F(MatchStart, MultiplayerConnectStoresTheHostOnlyOnSuccess)
{
    GameStartParameters join;
    join.flags["multiplayer"] = true;
    join.host = "10.1.2.3";
    join.port = 7000;

    MatchApp failing;
    failing.connects = false;
    failing.startGame(join);
    EXPECT_EQ(failing.messages, std::vector<std::string>{"[COULD_NOT_CONNECT]"});
    EXPECT_EQ(failing.getClient(), nullptr);
    EXPECT_TRUE(failing.isReturnToMainMenuRequested());
    EXPECT_EQ(failing.getPlayerProfile()->lastDirectConnectIp, "");

    MatchApp joining;
    joining.startGame(join);
    EXPECT_NE(joining.getClient(), nullptr);
    EXPECT_EQ(joining.getPlayerProfile()->lastDirectConnectIp, "10.1.2.3");
    EXPECT_TRUE(joining.messages.empty());
}

} // namespace
