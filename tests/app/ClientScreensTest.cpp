// The client wired to the screens and view controllers and unwired again; the client stand-in's connect.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>
#include <vector>

#include "MatchScreenRig.h"
#include "core/Logging.h"
#include "core/PlayerProfile.h"
#include "core/StartupOptions.h"

namespace {

// Serves both for adding the screens and for counting their receivers. A screen that gains a link
// to the client has to be listed here, or a link left behind on it goes unnoticed.
const char* const kLinkedScreens[] = {"MainMenu", "MainMenu/Campaign", "MainMenu/TechnologySelection",
                                      "MainBarAndButtons", "Lobby", "IngameMainMenu", "Research", "Empire",
                                      "Diplomacy", "PlanetManagement", "PreBattle"};

class LinkApp : public GuiRecordingApp {
public:
    LinkApp()
    {
        playerProfile = new PlayerProfile();
        server = new Server();
        // The view constants are used as indexes into an array of three, so these views must stay
        // within 0 to 2.
        for (int view : {IDLE, GALAXY_MAP, STARSYSTEM}) {
            controllers[view] = new SceneController();
            sceneControllers[view] = controllers[view];
        }
        // Battle shares the star-system controller, so it needs no entry of its own in controllers
        // and its senders are not counted twice.
        sceneControllers[BATTLE] = controllers[STARSYSTEM];
        currentController = controllers[IDLE];
    }
    SceneController* controllers[3] = {};
};

// Every sender of every screen and controller with its receiver count.
std::vector<size_t> receiverCounts(ScreenRig& screens, LinkApp& app)
{
    std::vector<size_t> counts;
    for (const char* name : kLinkedScreens) {
        // A screen that was not added is passed over, which shortens the result. Two results can
        // be compared only when the same screens were present for both.
        if (RecordingScreen* screen = screens.get(name)) {
            for (size_t count : screen->senderCounts())
                counts.push_back(count);
            // A key without a list counts as zero, so a list that was never made and one that was
            // emptied again compare as equal.
            counts.push_back(screen->subscriptions.getKeyList(-1) ? screen->subscriptions.getKeyList(-1)->size() : 0);
        }
    }
    for (int view : {GALAXY_MAP, STARSYSTEM}) {
        counts.push_back(app.controllers[view]->getUnitCommandSender().getReceiverCount());
        counts.push_back(app.controllers[view]->getViewCommandSender().getReceiverCount());
    }
    return counts;
}

// Sets just the multiplayer flag and leaves the remaining parameters at their defaults, which is
// enough for startGame to make a client.
GameStartParameters singlePlayer()
{
    GameStartParameters parameters;
    parameters.flags["multiplayer"] = false;
    return parameters;
}

class ClientScreens : public ::testing::Test {
protected:
    void SetUp() override { trace().clear(); }
    ScreenRig screens;
};

TEST_F(ClientScreens, ConnectWiresEveryLinkAndDisconnectTakesThemAllBack)
{
    for (const char* name : kLinkedScreens)
        screens.add(name);
    LinkApp app;
    // The baseline before any client exists. Comparing whole lists of counts also catches a link
    // left on a sender that the single checks below do not name.
    const std::vector<size_t> before = receiverCounts(screens, app);
    app.startGame(singlePlayer());
    Client* client = app.getClient();
    ASSERT_NE(client, nullptr);

    // The cast picks the receiver base under which the application is registered; hasReceiver is
    // asked about that base and not about the application as a whole.
    EXPECT_TRUE(client->getSceneRequestSender().hasReceiver(static_cast<SceneRequestListener*>(&app)));
    EXPECT_EQ(client->observers, std::vector<SessionObserver*>{&app});
    EXPECT_TRUE(client->getBattleSender().hasReceiver(screens.get("PreBattle")->getBattleReceiver()));
    EXPECT_TRUE(client->getLobbyEventSender().hasReceiver(screens.get("Lobby")->getLobbyReceiver()));
    // One receiver takes the actions of five screens and, further down, the view commands of both
    // controllers.
    MessageReceiver* gameFlow = &client->getGameFlowReceiver();
    for (const char* name : {"MainMenu", "MainMenu/Campaign", "MainMenu/TechnologySelection", "MainBarAndButtons",
                             "Lobby"})
        EXPECT_TRUE(screens.get(name)->actions.hasReceiver(gameFlow)) << name;
    EXPECT_TRUE(screens.get("Lobby")->chat.hasReceiver(&client->getChatReceiver()));
    EXPECT_FALSE(screens.get("MainMenu")->chat.hasReceiver(&client->getChatReceiver())) << "only the lobby's chat";
    // The client's chat lines reach the lobby's chat listener (shown there), apart from the lobby events.
    EXPECT_TRUE(client->getChatSender().hasReceiver(screens.get("Lobby")->getChatReceiver()));
    EXPECT_FALSE(client->getChatSender().hasReceiver(screens.get("MainMenu")->getChatReceiver()));
    ASSERT_NE(screens.get("IngameMainMenu")->subscriptions.getKeyList(-1), nullptr);
    EXPECT_EQ(screens.get("IngameMainMenu")->subscriptions.getKeyList(-1)->front(), &client->getIngameMenuReceiver());
    EXPECT_TRUE(screens.get("Research")->technology.hasReceiver(&client->getTechnologyReceiver()));
    EXPECT_TRUE(screens.get("Empire")->sliders.hasReceiver(&client->getPlanetSliderReceiver()));
    EXPECT_TRUE(screens.get("Diplomacy")->diplomacy.hasReceiver(&client->getDiplomacyReceiver()));
    EXPECT_TRUE(screens.get("PlanetManagement")->construction.hasReceiver(&client->getConstructionReceiver()));
    EXPECT_TRUE(screens.get("PlanetManagement")->sliders.hasReceiver(&client->getPlanetSliderReceiver()));
    EXPECT_TRUE(screens.get("PreBattle")->battles.hasReceiver(&client->getBattleReceiver()));
    // Unit orders go straight to the client's remote server object, whereas view commands go to
    // the client's game flow receiver.
    MessageReceiver* unitOrders = static_cast<UnitCommandListener*>(client->getRemoteServer());
    for (int view : {GALAXY_MAP, STARSYSTEM}) {
        EXPECT_TRUE(app.controllers[view]->getUnitCommandSender().hasReceiver(unitOrders));
        EXPECT_TRUE(app.controllers[view]->getViewCommandSender().hasReceiver(gameFlow));
    }
    // Kept to compare with the second start, which must end with exactly these counts.
    const std::vector<size_t> connected = receiverCounts(screens, app);

    // A second start replaces the client: the first one's links all go before it is deleted.
    app.startGame(singlePlayer());
    ASSERT_NE(app.getClient(), nullptr);
    // A link of the first client that stayed behind would show here as a count that is one too
    // high.
    EXPECT_EQ(receiverCounts(screens, app), connected) << "only the new client is wired";

    // Unwires without deleting, so the client can still be asked below whether its own senders
    // have let go of the screens.
    app.disconnectClientFromScreens();
    EXPECT_EQ(receiverCounts(screens, app), before);
    EXPECT_FALSE(app.getClient()->getChatSender().hasReceiver(screens.get("Lobby")->getChatReceiver()));
    EXPECT_EQ(app.getClient()->getChatSender().getReceiverCount(), 0u);
    // The links are already gone at this point, so destroying the client must cope with that and
    // leave the counts at the baseline.
    app.destroyClient();
    EXPECT_EQ(receiverCounts(screens, app), before);
}

TEST_F(ClientScreens, MissingScreensArePassedOver)
{
    // With a single screen present, the wiring has to skip the absent ones and still link this
    // one; destroying the client then has to skip them in the same way.
    screens.add("Research");
    LinkApp app;
    app.startGame(singlePlayer());
    ASSERT_NE(app.getClient(), nullptr);
    EXPECT_EQ(screens.get("Research")->technology.getReceiverCount(), 1u);
    EXPECT_EQ(screens.get("Research")->actions.getReceiverCount(), 0u) << "not a sender the table names";
    app.destroyClient();
    EXPECT_EQ(screens.get("Research")->technology.getReceiverCount(), 0u);
}

class ConnectApp : public LinkApp {
protected:
    // Records the text in the same trace as the screens' steps, so a test can check what came
    // first.
    void showMessage(const std::string& text) override { record("message " + text); }
};

class ClientConnect : public ::testing::Test {
protected:
    void SetUp() override
    {
        trace().clear();
        // mkdtemp writes the final name over the X characters, so the pattern has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/vr_connect_XXXXXX";
        home = mkdtemp(pattern);
        // Both variables that can name the home directory are redirected, so files kept under it
        // land in the temporary directory and not in the real user's home.
        for (const char* name : {"USERPROFILE", "HOME"}) {
            const char* old = getenv(name);
            // The old value is copied into a string before setenv runs, because the pointer from
            // getenv may not survive the change.
            previous.emplace_back(name, old ? old : "");
            setenv(name, home.c_str(), 1);
        }
    }
    void TearDown() override
    {
        // The variables are put back first, so they no longer name the directory when it is
        // removed.
        for (const auto& entry : previous)
            setenv(entry.first.c_str(), entry.second.c_str(), 1);
        system(("rm -rf " + home).c_str());
    }
    std::string home;
    std::vector<std::pair<std::string, std::string>> previous;
    ScreenRig screens;
};

// The stand-in starts a connection to an address and a port; a name it cannot use fails as a real one would.
TEST_F(ClientConnect, MultiplayerJoinThroughTheClient)
{
    struct Case {
        const char* host;
        uint16_t port;
        bool starts;
    };
    for (const Case& c : {Case{"127.0.0.1", 43210, true}, Case{"localhost", 43210, true},
                          Case{"no host here", 43210, false}, Case{"127.0.0.1", 0, false}, Case{"", 43210, false}}) {
        // The previous case's application was destroyed at the end of its pass, so clearing here
        // also drops what that may have recorded.
        trace().clear();
        // Each application takes the screen manager down with it: a new one per case.
        screens.add("MainMenu");
        ConnectApp app;
        GameStartParameters join;
        join.flags["multiplayer"] = true;
        join.host = c.host;
        join.port = c.port;
        join.password = "secret";
        app.startGame(join);
        EXPECT_EQ(app.getClient() != nullptr, c.starts) << c.host;
        // The two results exclude each other: a join either leaves a client or asks for the return
        // to the menu, so a failed one does not strand the player without either.
        EXPECT_EQ(app.isReturnToMainMenuRequested(), !c.starts) << c.host;
        if (c.starts) {
            // The address is remembered only for a join that started, so a mistyped host does not
            // replace the stored one.
            EXPECT_EQ(app.getPlayerProfile()->lastDirectConnectIp, c.host);
            EXPECT_TRUE(steps().empty());
        } else {
            EXPECT_EQ(app.getPlayerProfile()->lastDirectConnectIp, "") << "nothing stored";
            // The order matters in this comparison: the message is shown first, and the main
            // menu's network status follows.
            EXPECT_EQ(steps(), (std::vector<std::string>{"message [COULD_NOT_CONNECT]", "networkStatus MainMenu"}));
        }
    }
}

} // namespace
