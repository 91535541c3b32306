// The server browser on the shipped GUI files: the refresh time-out on a stepped clock, one line per game
// and the list's bound, the join address, creating a game and the password retry.
#include "MenuFixture.h"

#include <algorithm>
#include <functional>

#include "audio/SoundMessage.h"
#include "core/MessageReceiver.h"
#include "gui/ActionListener.h"
#include "gui/GuiTextureInfo.h"

#include "core/Logging.h"
#include "frontend/BrowserGamePanel.h"
#include "frontend/MainMenuControl.h"
#include "frontend/ServerBrowserControl.h"
#include "gamedata/GameCreationParameters.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/CheckBox.h"
#include "gui/ContentPane.h"
#include "gui/ContentPanel.h"
#include "gui/GuiManager.h"
#include "gui/ScreenManager.h"
#include "gui/ScrollPane.h"
#include "gui/TextArea.h"
#include "gui/TextBox.h"
#include "network/GameInfoRecord.h"
#include "network/LanBroadcast.h"
#include "network/ServerClock.h"
#include "support/TestFiles.h"

namespace {

// Both readings come from the one field, so they always agree, and time stands still until a test
// moves it. At 5002 seconds getMicroseconds() gives 5.002e9.
class SteppedClock : public ServerClock {
public:
    double getMicroseconds() override { return static_cast<double>(seconds) * 1e6; }
    int64_t getSeconds() override { return seconds; }
    int64_t seconds = 5000;
};

// The host with the match settings a created server would have and a kept start record.
struct BrowserHost : RecordingHost {
    // Null until a server has been asked for, so the screen can set the match name only after its
    // request. The const_cast is needed because the method is const while the caller writes the
    // game name into match, where the test reads it back.
    GameCreationParameters* getServerGameCreationParameters() const override
    {
        return servers.empty() ? nullptr : const_cast<GameCreationParameters*>(&match);
    }
    // The latest start, which a password retry takes as its pattern. It points into the vector, so
    // it holds only until the next start is recorded.
    const GameStartParameters* getStartParameters() const override
    {
        return starts.empty() ? nullptr : &starts.back();
    }
    GameCreationParameters match;
};

// Addresses are written as ip|port; host becomes the address the master saw, bound the one the
// game answers from. GNME, PCNT and VRSN are what a line shows as game name, open slots and client
// version, the last fixed at 1.
GameInfoRecord game(const std::string& host, const std::string& bound, const std::string& name, int openSlots)
{
    GameInfoRecord record;
    record.mHostAddress.fromString(host);
    record.mBoundAddress.fromString(bound);
    record.setText("GNME", name);
    record.setInt("PCNT", openSlots);
    record.setInt("VRSN", 1);
    return record;
}

// The tests feed answers in with addOpenGame() instead of waiting for the network, send commands
// to the browser's handler through browserCommand(), and move time with frameAfter(). What the
// screen asks of the application ends up in browserHost: servers holds the games it wanted
// created, starts the connections it wanted made. open() goes through the main menu's commands, so
// menu, lobby and browser are tested working together.
class ServerBrowser : public MenuFixture {
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        // Takes the place of the base fixture's host before the browser exists, so results land in
        // browserHost and not in host.
        ScreenHost::set(&browserHost);
        browser = new ServerBrowserControl(gui, gui->getOverlay("MainMenu/ServerBrowser"));
        browser->setClock(&clock);
        // Nothing leaves the machine: a LAN refresh pings the loopback.
        browser->setLanPingTarget("127.0.0.1");
        browser->init();
    }
    void TearDown() override
    {
        // browserHost is a member of this fixture and dies with it, so the base host is put back
        // before the base tear-down runs.
        ScreenHost::set(&host);
        MenuFixture::TearDown();
    }

    void open(bool lan)
    {
        command("blend_to_mainmenu");
        command("mainmenu_multiplayer");
        command(lan ? "multiplayer_lan" : "multiplayer_internet");
    }
    void browserCommand(const std::string& name, VardaneContainer* source = nullptr)
    {
        // Goes past the button's enabled state, so the tests can check what the handler does with
        // a click it should ignore.
        ActionEvent event(name, -1, source, std::string(), std::wstring());
        browser->handleAction(event);
    }
    void frameAfter(int seconds)
    {
        // The clock moves first, so the frame already sees the new time. frameAfter(0) runs a
        // frame without moving the clock.
        clock.seconds += seconds;
        browser->update(0.05f);
    }
    bool enabled(const std::string& id) const
    {
        Button* button = gui->getButton(id);
        return button && button->isEnabled();
    }
    Panel* content() const
    {
        auto* pane = dynamic_cast<ScrollPane*>(element("ServerBrowser/CenterPanel/ScrollPane"));
        return pane ? pane->getInnerPanel() : nullptr;
    }
    BrowserGamePanel* line(size_t index) const
    {
        Panel* list = content();
        if (!list || index >= list->getChildCount())
            return nullptr;
        return dynamic_cast<BrowserGamePanel*>(list->getChildren()[index]);
    }
    std::wstring label(Panel* panel, const std::string& name) const
    {
        VardaneContainer* found = panel ? panel->findByName(name) : nullptr;
        auto* area = found ? dynamic_cast<TextArea*>(found) : nullptr;
        return area ? area->getDisplayText() : L"<missing>";
    }
    TextBox* box(Panel* panel, const std::string& name) const
    {
        VardaneContainer* found = panel ? panel->findByName(name) : nullptr;
        return found ? dynamic_cast<TextBox*>(found) : nullptr;
    }

    BrowserHost browserHost;
    SteppedClock clock;
    ServerBrowserControl* browser = nullptr;
};

TEST_F(ServerBrowser, TheMenuOpensItInTheChosenMode)
{
    for (bool lan : {true, false}) {
        open(lan);
        EXPECT_TRUE(browser->isActive());
        EXPECT_EQ(browser->lanMode, lan);
        EXPECT_TRUE(shown("MainMenu/ServerBrowser"));
        ASSERT_NE(browser->getBrowseClient(), nullptr);
        EXPECT_EQ(browser->getBrowseClient()->isLanOnly(), lan);
        EXPECT_EQ(text("MainMenu/Headline/DoubleMenuTA"), L"[multiplayer]");
        EXPECT_EQ(text("MainMenu/Headline/DoubleSubMenuTA"), lan ? L"[lan_server_browser]" : L"[internet_server_browser]");
        EXPECT_FALSE(enabled("ServerBrowser/JoinBtn"));
        browserCommand("cmd_server_browser_cancel");
        EXPECT_FALSE(browser->isActive());
        EXPECT_EQ(browser->getBrowseClient(), nullptr) << "hiding deletes the browse client";
        EXPECT_FALSE(shown("MainMenu/ServerBrowser"));
        EXPECT_TRUE(shown("MainMenu/MultiplayerPanel"));
        EXPECT_EQ(text("MainMenu/Headline/SingleMenuTA"), L"[mainmenu_multiplayer]");
        frameAfter(3);
    }
}

TEST_F(ServerBrowser, ItTakesItsButtonsAndTheFilterOverFromTheMainMenu)
{
    for (const char* name : {"ServerBrowser/CancelBtn", "ServerBrowser/CreateBtn", "ServerBrowser/RefreshBtn",
                             "ServerBrowser/JoinBtn", "OpenGames/Filter/Open"}) {
        Panel* panel = element(name);
        ASSERT_NE(panel, nullptr) << name;
        ASSERT_NE(panel->getActionSource(), nullptr) << name;
        const auto& listeners = panel->getActionSource()->getActionListeners();
        // Exactly one entry for the browser and none for the menu: a listener left on the menu
        // would make one click act in both, and a double entry would act twice.
        EXPECT_EQ(std::count(listeners.begin(), listeners.end(), browser), 1) << name;
        EXPECT_EQ(std::count(listeners.begin(), listeners.end(), menu), 0) << name;
    }
    auto* filter = dynamic_cast<CheckBox*>(element("OpenGames/Filter/Open"));
    ASSERT_NE(filter, nullptr);
    filter->setChecked(true);
    browserCommand("cmd_show_open_games_filter");
    EXPECT_TRUE(browser->openGamesFilter);
    filter->setChecked(false);
    browserCommand("cmd_show_open_games_filter");
    EXPECT_FALSE(browser->openGamesFilter);
}

TEST_F(ServerBrowser, ARefreshHoldsFurtherClicksOffForTwoSeconds)
{
    open(true);
    EXPECT_FALSE(enabled("ServerBrowser/RefreshBtn"));
    // The game serves as a marker: a refresh empties the list, so a count still at 1 shows that
    // none took place.
    browser->addOpenGame(game("0.0.0.0|5000", "10.0.0.7|5000", "Rumble", 3));
    frameAfter(1);
    browserCommand("cmd_server_browser_refresh");
    EXPECT_EQ(browser->getGameCount(), 1u) << "a click within the time-out does nothing";
    EXPECT_FALSE(enabled("ServerBrowser/RefreshBtn"));
    // The refresh began on opening at 5000; the ignored click came at 5001 and did not start the
    // time-out anew, or the button would still be disabled at 5002.
    frameAfter(1);
    EXPECT_TRUE(enabled("ServerBrowser/RefreshBtn")) << "two seconds after the refresh began";
    browserCommand("cmd_server_browser_refresh");
    EXPECT_EQ(browser->getGameCount(), 0u);
    EXPECT_EQ(content()->getChildCount(), 0u);
    EXPECT_FALSE(enabled("ServerBrowser/RefreshBtn"));
}

TEST_F(ServerBrowser, EveryShowStartsAFreshSearch)
{
    open(true);
    browser->addOpenGame(game("0.0.0.0|5000", "10.0.0.7|5000", "Old", 3));
    browserCommand("cmd_server_browser_cancel");
    frameAfter(1);
    // Only one second has passed since the first opening. A click on Refresh would be ignored at
    // this point, but showing the screen clears the old game and searches regardless.
    command("multiplayer_lan");
    EXPECT_EQ(browser->getGameCount(), 0u) << "shown again within the time-out";
    EXPECT_TRUE(browser->isRefreshInProgress());
}

TEST_F(ServerBrowser, TheMastersCompleteListEnablesTheButtonButTheClickStillWaits)
{
    open(false);
    browser->addOpenGame(game("203.0.113.9|5000", "10.0.0.7|5000", "Far away", 2));
    // What the browse client does when the master reports the list complete.
    browser->setRefreshEnabled(true);
    EXPECT_TRUE(enabled("ServerBrowser/RefreshBtn"));
    // The clock still stands where the refresh began. The button's state and the time-out are
    // separate: the button follows the master's report, while the handler goes by the clock and
    // ignores the click.
    browserCommand("cmd_server_browser_refresh");
    EXPECT_EQ(browser->getGameCount(), 1u);
    frameAfter(2);
    browserCommand("cmd_server_browser_refresh");
    EXPECT_EQ(browser->getGameCount(), 0u);
}

TEST_F(ServerBrowser, TheSameGameAnsweringTwiceKeepsOneLineWithTheLaterValues)
{
    open(true);
    browser->addOpenGame(game("0.0.0.0|5000", "10.0.0.7|5000", "First name", 3));
    browser->addOpenGame(game("0.0.0.0|5001", "10.0.0.7|5001", "Another game", 7));
    // Same two addresses as the first record, so it updates that line in place; the second record
    // differs in both ports and gets its own. The name and slot count come from the later answer.
    browser->addOpenGame(game("0.0.0.0|5000", "10.0.0.7|5000", "Later name", 1));
    frameAfter(0);
    ASSERT_EQ(browser->getGameCount(), 2u);
    ASSERT_EQ(content()->getChildCount(), 2u);
    BrowserGamePanel* first = line(0);
    ASSERT_NE(first, nullptr);
    // The name is a prefix with the host address and the bound address set directly one after the
    // other, so the first port 5000 and the leading 10 of the second address run together as
    // 500010.
    EXPECT_EQ(first->getName(), "BrowserGamePanel/0.0.0.0|500010.0.0.7|5000");
    EXPECT_EQ(label(first, "GamePanel/GameName"), L"Later name");
    EXPECT_EQ(label(first, "GamePanel/OpenSlots/Value"), L"1");
    EXPECT_EQ(label(first, "GamePanel/ClientVersion/Value"), L"1");
    EXPECT_EQ(browser->getGames().at(first).getInt("PCNT"), 1);
    // Selecting the line gives the later record.
    browserCommand("cmd_game_selected", first);
    EXPECT_EQ(browser->getSelectedGame().getText("GNME"), "Later name");
}

TEST_F(ServerBrowser, AnotherPlayersGameNameIsShownAsWritten)
{
    open(true);
    GameInfoRecord named = game("0.0.0.0|5000", "10.0.0.7|5000", "[mainmenu] <b>x</b>", 2);
    browser->addOpenGame(named);
    GameInfoRecord nameless = game("0.0.0.0|5001", "10.0.0.7|5001", "", 2);
    // Emptied altogether, the record has no GNME and no PCNT, which is a different case from an
    // empty name or zero slots; the line falls back to its own text and to a dash.
    nameless.mStringValues.clear();
    nameless.mIntegerValues.clear();
    browser->addOpenGame(nameless);
    EXPECT_EQ(label(line(0), "GamePanel/GameName"), L"[mainmenu] <b>x</b>");
    EXPECT_EQ(label(line(1), "GamePanel/GameName"), L"[server_browser_unnamed_game]") << "the template's text stays";
    EXPECT_EQ(label(line(1), "GamePanel/OpenSlots/Value"), L"-");
}

TEST_F(ServerBrowser, The257thGameIsRefusedWithOneLogLinePerRefresh)
{
    open(true);
    clearLogFile("logGui.txt");
    // Ports 2000 to 2299 make 300 different games, so none merges with another. The first 256, up
    // to port 2255, fill the list; the other 44 are refused, yet they leave one log line between
    // them.
    for (int i = 0; i < 300; ++i)
        browser->addOpenGame(game("0.0.0.0|" + std::to_string(2000 + i), "10.0.0.7|" + std::to_string(2000 + i),
                                  "Game " + std::to_string(i), 1));
    frameAfter(0);
    EXPECT_EQ(browser->getGameCount(), 256u);
    EXPECT_EQ(content()->getChildCount(), 256u);
    const auto lines = logFileLines("logGui.txt");
    int refusals = 0;
    for (const std::string& entry : lines)
        refusals += entry.find("further answers are not listed") != std::string::npos;
    EXPECT_EQ(refusals, 1);
    // A known game still updates its line when the list is full.
    browser->addOpenGame(game("0.0.0.0|2000", "10.0.0.7|2000", "Renamed", 4));
    EXPECT_EQ(label(line(0), "GamePanel/GameName"), L"Renamed");
}

TEST_F(ServerBrowser, AJoinTakesHostAndPortFromOneAddress)
{
    // Host and port must belong together: 6001 is the port of the bound address and 7001 that of
    // the host address, so a mix of the two would show. LAN mode or the record's flag, either one
    // alone, picks the bound address; only with both off is the host address used.
    struct Case {
        const char* name;
        bool lan;
        bool flag;
        const char* host;
        uint16_t port;
    } cases[] = {
        {"LAN: the address that answered", true, false, "192.168.1.20", 6001},
        {"LAN with the flag", true, true, "192.168.1.20", 6001},
        {"flag set", false, true, "192.168.1.20", 6001},
        {"neither: the address the master saw", false, false, "203.0.113.9", 7001},
    };
    for (const Case& c : cases) {
        GameInfoRecord record = game("203.0.113.9|7001", "192.168.1.20|6001", "g", 1);
        record.mFlag = c.flag;
        const GameStartParameters parameters = ServerBrowserControl::joinParameters(record, c.lan);
        EXPECT_EQ(parameters.host, c.host) << c.name;
        EXPECT_EQ(parameters.port, c.port) << c.name;
        EXPECT_TRUE(parameters.getFlag("multiplayer")) << c.name;
        EXPECT_FALSE(parameters.getFlag("localServer")) << c.name;
        EXPECT_TRUE(parameters.password.empty()) << c.name;
    }
}

TEST_F(ServerBrowser, JoiningStartsTheSelectedGameAndLeavesForTheLobby)
{
    open(true);
    browserCommand("cmd_server_browser_join");
    EXPECT_TRUE(browserHost.starts.empty()) << "an empty list joins nothing";
    browser->addOpenGame(game("0.0.0.0|5000", "10.0.0.7|5000", "A", 3));
    browser->addOpenGame(game("0.0.0.0|5001", "10.0.0.8|5001", "B", 3));
    EXPECT_FALSE(enabled("ServerBrowser/JoinBtn"));
    browserCommand("cmd_game_selected", line(0));
    EXPECT_TRUE(enabled("ServerBrowser/JoinBtn"));
    // A double click needs no selection beforehand: it moves the selection from the first line to
    // the second and joins that one, as port 5001 shows.
    browserCommand("cmd_game_doubleclicked", line(1));
    EXPECT_FALSE(line(0)->isSelected());
    EXPECT_TRUE(line(1)->isSelected());
    ASSERT_EQ(browserHost.starts.size(), 1u);
    EXPECT_EQ(browserHost.starts[0].host, "10.0.0.8");
    EXPECT_EQ(browserHost.starts[0].port, 5001);
    EXPECT_EQ(lobby->connectionKind, "lan");
    EXPECT_FALSE(lobby->singlePlayer);
    EXPECT_FALSE(lobby->host);
    EXPECT_FALSE(browser->isActive());
    EXPECT_FALSE(shown("MainMenu/ServerBrowser"));
    EXPECT_EQ(browser->getBrowseClient(), nullptr);
}

TEST_F(ServerBrowser, CreatingAGameStartsTheServerNamesTheMatchAndOpensTheLobby)
{
    open(true);
    browserCommand("cmd_server_browser_create");
    Panel* panel = browser->getCreateGamePanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getId(), "ServerBrowser/createGamePanel");
    EXPECT_EQ(panel->getParent(), gui->getOverlay("GlassPane")->getContentPanel());
    TextBox* name = box(panel, "CreateGamePanel/GameName/InputBox");
    TextBox* password = box(panel, "CreateGamePanel/Password/InputBox");
    ASSERT_TRUE(name && password);
    EXPECT_EQ(name->getText(), L"Rumble In QX HQ");
    EXPECT_EQ(name->getCaret(), 15u);
    EXPECT_TRUE(password->isMasked());
    password->setText("s3cret");
    // Six characters give six stars. Masking concerns the display alone; the request further down
    // carries the text as typed.
    EXPECT_EQ(password->getTextArea()->getDisplayText(), L"******");
    name->setText("Friday night");
    browserCommand("cmd_create_game_ok");

    ASSERT_EQ(browserHost.servers.size(), 1u);
    const RecordingHost::ServerRequest& request = browserHost.servers[0];
    EXPECT_TRUE(request.multiplayer);
    EXPECT_TRUE(request.lan);
    EXPECT_EQ(request.password, "s3cret");
    EXPECT_EQ(request.scenario, "null");
    EXPECT_EQ(request.savegame, "");
    // The name reaches the match through settings that the host gives out only once the server
    // request is recorded, so the server has to come first.
    EXPECT_EQ(browserHost.match.gameSettings.gameName, L"Friday night");
    ASSERT_EQ(browserHost.starts.size(), 1u);
    // Here the player connects to a server of his own, so the flag that joining another player's
    // game sets stays off.
    EXPECT_FALSE(browserHost.starts[0].getFlag("multiplayer"));
    EXPECT_EQ(browserHost.starts[0].password, "s3cret");
    EXPECT_TRUE(lobby->host);
    EXPECT_EQ(lobby->connectionKind, "lan");
    EXPECT_TRUE(shown("MainMenu/LobbyPanel"));
    EXPECT_FALSE(browser->isActive());
    EXPECT_EQ(browser->getCreateGamePanel(), nullptr);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(panel->getParent(), nullptr) << "out of the glass pane, deleted at the end of the frame";
    // Removal is put off to the end of the frame, which is why panel could still be read above;
    // after this call the pointer must not be used.
    gui->processRemovals();
}

TEST_F(ServerBrowser, AServerThatCannotStartLeavesTheBrowserOpenAndClosesThePanel)
{
    open(true);
    browserHost.serverStarts = false;  // the port is in use: the application shows its own message
    browserCommand("cmd_server_browser_create");
    browserCommand("cmd_create_game_ok");
    EXPECT_EQ(browserHost.servers.size(), 1u);
    EXPECT_TRUE(browserHost.starts.empty());
    EXPECT_TRUE(browser->isActive());
    EXPECT_TRUE(shown("MainMenu/ServerBrowser"));
    EXPECT_EQ(browser->getCreateGamePanel(), nullptr);
    EXPECT_FALSE(browser->hasCreatedServer());
    browserCommand("cmd_server_browser_cancel");
    EXPECT_EQ(browserHost.destroyed, 0) << "no server of this screen to delete";
}

TEST_F(ServerBrowser, ALongGameNameIsCutAtACharacterBoundary)
{
    // The bound is 255 bytes, and a character is kept whole or dropped whole. 254 letters plus two
    // bytes make 256, and cutting at 255 would split the last character, so 254 remain; 253 plus
    // two fit exactly. With 252 plus four, only three of the four bytes would fit, so all four go.
    struct Case {
        std::string text;
        size_t expectedBytes;
    } cases[] = {
        {std::string(300, 'a'), 255},
        {std::string(254, 'a') + "\xC3\xA9", 254},       // a two-byte character across the bound
        {std::string(253, 'a') + "\xC3\xA9", 255},       // ends on the bound
        {std::string(252, 'a') + "\xF0\x9F\x98\x80", 252}, // a four-byte character across it
        {"short", 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ServerBrowserControl::cutUtf8(c.text, 255).size(), c.expectedBytes) << c.text.size();
}

TEST_F(ServerBrowser, CancelDeletesTheServerThisScreenCreated)
{
    open(true);
    browserCommand("cmd_server_browser_create");
    browserCommand("cmd_create_game_ok");
    ASSERT_TRUE(browser->hasCreatedServer());
    ScreenManager::getSingleton()->showScreen("MainMenu/ServerBrowser");
    browserCommand("cmd_server_browser_cancel");
    EXPECT_EQ(browserHost.destroyed, 1);
    EXPECT_FALSE(browser->hasCreatedServer());
}

TEST_F(ServerBrowser, APasswordRetryChangesOnlyThePassword)
{
    open(true);
    browser->addOpenGame(game("0.0.0.0|5000", "10.0.0.7|5000", "Locked", 3));
    browserCommand("cmd_game_doubleclicked", line(0));
    ASSERT_EQ(browserHost.starts.size(), 1u);
    // The client reports the refusal; the browser is already hidden.
    browser->showPasswordRequest();
    Panel* panel = browser->getPasswordPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getId(), "ServerBrowser/passwordRequestPanel");
    TextBox* password = box(panel, "PasswordRequestPanel/Password/InputBox");
    ASSERT_NE(password, nullptr);
    EXPECT_TRUE(password->isMasked());
    password->setText("open sesame");
    browserCommand("cmd_request_password_ok");
    ASSERT_EQ(browserHost.starts.size(), 2u);
    // These references are taken only after both starts are recorded, because adding to the vector
    // could move its entries.
    const GameStartParameters& first = browserHost.starts[0];
    const GameStartParameters& retry = browserHost.starts[1];
    EXPECT_EQ(retry.password, "open sesame");
    EXPECT_EQ(retry.host, first.host);
    EXPECT_EQ(retry.port, first.port);
    EXPECT_EQ(retry.flags, first.flags);
    EXPECT_EQ(browser->getPasswordPanel(), nullptr);
    // Asked again (a wrong password), then given up: back to the browser.
    browser->showPasswordRequest();
    // Giving up must not send another start, so the count stays at 2, and the browser comes back
    // with a new browse client, the old one having gone when the join hid the screen.
    browserCommand("cmd_request_password_cancel");
    EXPECT_EQ(browser->getPasswordPanel(), nullptr);
    EXPECT_EQ(browserHost.starts.size(), 2u);
    EXPECT_TRUE(browser->isActive());
    EXPECT_TRUE(shown("MainMenu/ServerBrowser"));
    EXPECT_NE(browser->getBrowseClient(), nullptr);
}

} // namespace

namespace {

// Flattens a sound into bank/cue/category/channel, for instance gui/entered/44/0, so that a step
// can compare it as one string. Messages of other kinds are not recorded.
struct SoundRecorder : MessageReceiver {
    bool handleMessage(GameMessage& message) override
    {
        if (auto* sound = dynamic_cast<SoundMessage*>(&message))
            sounds.push_back(sound->soundBank + "/" + sound->cue + "/" + std::to_string(sound->category) + "/" +
                             std::to_string(message.channel));
        return false;
    }
    std::vector<std::string> sounds;
};

struct CommandRecorder : ActionListener {
    void handleAction(ActionEvent& event) override
    {
        commands.push_back(event.mCommand);
        sources.push_back(event.mSource);
    }
    std::vector<std::string> commands;
    std::vector<VardaneContainer*> sources;
};

using GameEntry = ServerBrowser;

TEST_F(GameEntry, TheMouseHighlightsSelectsFiresAndSounds)
{
    // Built without the browser, so what is recorded comes from the line itself and not from the
    // list it would sit in.
    BrowserGamePanel line(game("0.0.0.0|5000", "10.0.0.7|5000", "Hover me", 2));
    SoundRecorder recorder;
    line.getSoundDispatcher().addReceiver(&recorder, false);
    CommandRecorder listener;
    line.addActionListener(&listener);
    GameMessage mouse(0);
    auto texture = [&] { return line.getTextureInfo() ? line.getTextureInfo()->id : std::string("(none)"); };

    // The steps run on one line, and each starts in the state the step before left: the same exit
    // gives the normal texture before the press and the hovered one after it. Reordering them
    // changes the expected values.
    struct Step {
        const char* name;
        std::function<void()> act;
        const char* texture;
        const char* command;  // "" for none
        const char* sound;    // "" for none
    } steps[] = {
        {"entered", [&] { line.mouseEntered(mouse); }, "AncestryPanel/Hovered", "", "gui/entered/44/0"},
        {"exited", [&] { line.mouseExited(mouse); }, "AncestryPanel/Normal", "", ""},
        {"pressed", [&] { line.mousePressed(mouse); }, "AncestryPanel/Hovered", "cmd_game_selected", "gui/confirmed/44/0"},
        {"exited while selected", [&] { line.mouseExited(mouse); }, "AncestryPanel/Hovered", "", ""},
        {"entered while selected", [&] { line.mouseEntered(mouse); }, "AncestryPanel/Hovered", "", "gui/entered/44/0"},
        {"double-clicked", [&] { line.mouseDoubleClicked(mouse); }, "AncestryPanel/Hovered", "cmd_game_doubleclicked", ""},
        {"unselected", [&] { line.setSelected(false); }, "AncestryPanel/Normal", "", ""},
    };
    for (const Step& step : steps) {
        // Cleared before each step, so the comparisons below see only what this step caused; a
        // sound or command too many fails just as a missing one does.
        listener.commands.clear();
        listener.sources.clear();
        recorder.sounds.clear();
        step.act();
        EXPECT_EQ(texture(), step.texture) << step.name;
        EXPECT_EQ(listener.commands, std::string(step.command).empty() ? std::vector<std::string>{}
                                                                       : std::vector<std::string>{step.command})
            << step.name;
        for (VardaneContainer* source : listener.sources)
            EXPECT_EQ(source, &line) << step.name;
        EXPECT_EQ(recorder.sounds, std::string(step.sound).empty() ? std::vector<std::string>{}
                                                                   : std::vector<std::string>{step.sound})
            << step.name;
    }
    // The recorder is declared after the line and is destroyed first, so it has to be taken off
    // while both are alive.
    line.getSoundDispatcher().removeReceiver(&recorder);
}

} // namespace
