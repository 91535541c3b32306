// The front end over a real server and client in one process: the shipped GUI files on the recording
// renderer, the main menu, lobby and loading screen made by the loading steps' factory table, and the
// application (E2eHost) as their host. A skirmish from the menu reaches the lobby with the player and an easy
// computer in their slots; chat goes out and comes back, the server's line among it, each shown once; cancel
// takes the server down and returns to the single-player panel; a second skirmish starts the match, which
// leaves no front-end screen on top of the running round. A multiplayer host, started as the create-game flow
// starts one, sees a second player (a child process) join into its lobby's slot; the server's line and each
// player's chat line reach the other side once.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/Loader.h"
#include "client/Client.h"
#include "core/PlayerProfile.h"
#include "e2e/support/E2eEnvironment.h"
#include "e2e/support/E2eHost.h"
#include "e2e/support/HeadlessPlayerProcess.h"
#include "frontend/LobbyControl.h"
#include "frontend/LobbyPlayerSlot.h"
#include "frontend/MainMenuControl.h"
#include "gamedata/FactionDefinition.h"
#include "gamedata/GameCreationParameters.h"
#include "gamedata/GamePhase.h"
#include "gui/ActionEvent.h"
#include "gui/GuiControl.h"
#include "gui/GuiManager.h"
#include "gui/ScreenManager.h"
#include "gui/ScrollPane.h"
#include "gui/TextArea.h"
#include "gui/TextBox.h"
#include "network/RakNetServer.h"
#include "network/Server.h"
#include "support/ShippedGui.h"

namespace {

constexpr int FRONT_END_BUDGET = 400;  // frames a phase may stay unchanged
constexpr long WAIT_FOR_CHILD_FRAMES = 4000000;  // backstop of a wait on the joining child process
const char* const PASSWORD = "front-end-secret";
const int kHuman = 0;

class FrontEndRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(environment.setUp()) << environment.error();
        gui = shippedgui::load();
        if (HasFailure())
            return;
        // The application first: it installs itself as the screens' host, which the menu's init asks for.
        app = std::make_unique<E2eHost>(environment);
        for (const char* name : {"MainMenu", "Lobby", "LoadingScreen"})
            Loader::screenConstructors().at(name)(gui, gui->getOverlay(name));
        screens = ScreenManager::getSingleton();
        menu = dynamic_cast<MainMenuControl*>(screens->getScreen("MainMenu"));
        lobby = dynamic_cast<LobbyControl*>(screens->getScreen("Lobby"));
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(lobby, nullptr);
        menu->init();
        lobby->init();
        screens->getScreen("LoadingScreen")->init();
        screens->showScreen("MainMenu");
    }

    void TearDown() override
    {
        app.reset();
        // The GUI's and the game data's resources share one registry: both released before it goes.
        shippedgui::releaseGui();
        environment.tearDown();
        shippedgui::release();
    }

    void menuCommand(const std::string& name)
    {
        ActionEvent event(name, -1, nullptr, std::string(), std::wstring());
        menu->handleAction(event);
    }

    void lobbyCommand(const std::string& name)
    {
        ActionEvent event(name, -1, nullptr, std::string(), std::wstring());
        lobby->handleAction(event);
    }

    bool shown(const std::string& id) const
    {
        Panel* panel = gui->getElement(id);
        return panel && panel->isVisible();
    }

    // The chat pane's lines, as shown.
    std::vector<std::wstring> chatLines() const
    {
        std::vector<std::wstring> lines;
        auto* pane = dynamic_cast<ScrollPane*>(gui->getElement("ChatPanel/TextArea/ScrollPane"));
        if (pane && pane->getInnerPanel())
            for (VardaneContainer* child : pane->getInnerPanel()->getChildren())
                if (auto* line = dynamic_cast<TextArea*>(child))
                    lines.push_back(line->getSourceText());
        return lines;
    }

    int timesShown(const std::wstring& text) const
    {
        int count = 0;
        for (const std::wstring& line : chatLines())
            count += line == text ? 1 : 0;
        return count;
    }

    // New skirmish from the single-player panel, then frames until the lobby is on screen.
    void startSkirmish()
    {
        menuCommand("mainmenu_singleplayer");
        menuCommand("singleplayer_new_skirmish");
        ASSERT_TRUE(app->getClient()) << "the skirmish's client was not made";
        ASSERT_TRUE(app->runUntil([&] { return screens->isScreenActive("Lobby"); }, FRONT_END_BUDGET))
            << app->describePhases();
        EXPECT_EQ(app->getClient()->mPhase, PHASE_PREGAME_LOBBY);
    }

    std::wstring slotLine(const FactionDefinition& definition) const
    {
        LobbyPlayerSlot* slot = lobby->getSlot(definition.id);
        auto* line = slot ? dynamic_cast<TextArea*>(slot->part("SlotSelector/SteamName")) : nullptr;
        return line ? line->getSourceText() : L"<missing>";
    }

    E2eEnvironment environment;
    std::unique_ptr<E2eHost> app;
    GuiManager* gui = nullptr;
    ScreenManager* screens = nullptr;
    MainMenuControl* menu = nullptr;
    LobbyControl* lobby = nullptr;
};

TEST_F(FrontEndRoad, ASkirmishReachesTheLobbyWithThePlayerAndAnEasyComputer)
{
    startSkirmish();
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(shown("MainMenu/LobbyPanel"));
    EXPECT_FALSE(screens->isScreenActive("LoadingScreen"));
    GameCreationParameters* parameters = lobby->getParameters();
    ASSERT_NE(parameters, nullptr) << "the lobby shows the proxy's parameters";
    const std::wstring playerName = app->getPlayerProfile()->name;
    int humans = 0, computers = 0;
    for (const auto& entry : parameters->getFactionDefinitions()) {
        const FactionDefinition& definition = *entry.second;
        const std::wstring line = slotLine(definition);
        if (definition.playerType == kHuman && line.find(playerName) != std::wstring::npos)
            ++humans;
        else if (line.rfind(L"[ai_easy_name]", 0) == 0)
            ++computers;
    }
    EXPECT_EQ(humans, 1) << "the player's own slot";
    EXPECT_GE(computers, 1) << "an easy computer";
}

TEST_F(FrontEndRoad, ChatGoesOutAndComesBackOnceWithTheServersLine)
{
    startSkirmish();
    if (HasFatalFailure())
        return;
    // The server greets the player in the chat as it joins.
    ASSERT_TRUE(app->runUntil(
        [&] {
            for (const std::wstring& line : chatLines())
                if (line.rfind(L"[NAME_OF_SERVER_IN_CHAT]: ", 0) == 0)
                    return true;
            return false;
        },
        FRONT_END_BUDGET));
    const std::vector<std::wstring> before = chatLines();
    TextBox* input = gui->getTextBox("ChatPanel/InputBox");
    ASSERT_NE(input, nullptr);
    input->setTextWide(L"hello over loopback");
    lobbyCommand("cmd_chat_send");
    for (int frame = 0; frame < 60; ++frame)
        app->frame();
    FactionDefinition* own = nullptr;
    if (GameCreationParameters* parameters = lobby->getParameters())
        if (auto definition = parameters->getFactionDefinition(app->getClient()->getFactionId()))
            own = definition.get();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(timesShown(own->name + L": hello over loopback"), 1) << "the own line, not again from the server";
    for (const std::wstring& line : before)
        EXPECT_EQ(timesShown(line), 1) << "a line shown twice";
}

TEST_F(FrontEndRoad, CancelEndsTheServerAndASecondSkirmishStartsTheMatch)
{
    startSkirmish();
    if (HasFatalFailure())
        return;
    lobbyCommand("cancel");
    EXPECT_FALSE(screens->isScreenActive("Lobby"));
    EXPECT_TRUE(shown("MainMenu/SingleplayerPanel"));
    EXPECT_EQ(app->getServer(), nullptr) << "cancel takes the local server down";
    EXPECT_EQ(app->getClient(), nullptr);

    startSkirmish();
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(chatLines().size() <= 2u) << "the first lobby's lines are gone";
    lobbyCommand("ready");
    ASSERT_TRUE(app->runUntilPhase(PHASE_STRATEGY_MAIN, FRONT_END_BUDGET)) << app->describePhases();
    EXPECT_FALSE(screens->isScreenActive("LoadingScreen"));
    EXPECT_FALSE(screens->isScreenActive("Lobby"));
    EXPECT_FALSE(screens->isScreenActive("MainMenu"));
}

TEST_F(FrontEndRoad, AMultiplayerHostAndAJoiningPlayerSeeEachOtherAndChatBothWays)
{
    ASSERT_TRUE(app->host(PASSWORD, 2)) << app->error();
    ASSERT_TRUE(app->runUntil([&] { return screens->isScreenActive("Lobby"); }, FRONT_END_BUDGET))
        << app->describePhases();
    auto* network = dynamic_cast<RakNetServer*>(app->getServer()->getNetwork());
    ASSERT_NE(network, nullptr);
    HeadlessPlayerProcess child;
    ASSERT_TRUE(child.start("127.0.0.1", network->getBoundPort(), PASSWORD, 1, false, true));
    const std::wstring name = HeadlessPlayerProcess::PLAYER_NAME;
    // The joining player's faction: the slot whose line names it.
    auto childFaction = [&]() -> const FactionDefinition* {
        GameCreationParameters* parameters = lobby->getParameters();
        if (parameters)
            for (const auto& entry : parameters->getFactionDefinitions())
                if (slotLine(*entry.second).find(name) != std::wstring::npos)
                    return entry.second.get();
        return nullptr;
    };
    const std::wstring joined = L"[NAME_OF_SERVER_IN_CHAT]: " + name + L" [JOINED_THE_GAME]";
    auto childLine = [&]() -> std::wstring {
        const FactionDefinition* faction = childFaction();
        return faction ? faction->name + L": " + HeadlessPlayerProcess::LOBBY_LINE : std::wstring();
    };
    const std::string hostLine = "Hello from the host";
    auto childHeardHost = [&] {
        for (const std::string& line : child.talkLines())
            if (line == "chat " + hostLine)
                return true;
        return false;
    };
    // Host frames while the child runs beside it in real time; `done` ends the wait.
    auto runWithChild = [&](const std::function<bool()>& done) {
        for (long frame = 0; frame < WAIT_FOR_CHILD_FRAMES && child.running(); ++frame) {
            if (done())
                return true;
            app->frame();
            std::this_thread::yield();
        }
        return done();
    };
    ASSERT_TRUE(runWithChild([&] {
        return childFaction() && timesShown(joined) > 0 && timesShown(childLine()) > 0;
    })) << "the joining player in a slot of the host's lobby, its join and its line; child: " << child.errorOutput();

    TextBox* input = gui->getTextBox("ChatPanel/InputBox");
    ASSERT_NE(input, nullptr);
    input->setText(hostLine);
    lobbyCommand("cmd_chat_send");
    EXPECT_TRUE(runWithChild(childHeardHost)) << "the host's line reaches the joining player";
    for (int frame = 0; frame < 20; ++frame)
        app->frame();
    EXPECT_EQ(timesShown(joined), 1) << "the server's line, once";
    EXPECT_EQ(timesShown(childLine()), 1) << "the joining player's line, once";
    int hostLines = 0;
    for (const std::wstring& line : chatLines())
        hostLines += line.size() >= hostLine.size() &&
                             line.compare(line.size() - hostLine.size(), hostLine.size(),
                                          std::wstring(hostLine.begin(), hostLine.end())) == 0
                         ? 1
                         : 0;
    EXPECT_EQ(hostLines, 1) << "the host's own line, once";
    child.finish();
}

} // namespace
