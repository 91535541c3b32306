// The main menu on the shipped GUI files: which panels its commands show and hide, the skirmish and the
// direct connection through the game-start receivers, the file "startmission.txt" and the scenario list.
#include <fstream>

#include "MenuFixture.h"

#include "core/Logging.h"
#include "support/TestFiles.h"
#include "frontend/LobbyControl.h"
#include "frontend/MainMenuControl.h"
#include "frontend/NetworkStatusPanel.h"
#include "frontend/StartMissionFile.h"
#include "gui/Button.h"
#include "gui/ContentPane.h"
#include "gui/ContentPanel.h"
#include "gui/GuiManager.h"
#include "gui/Panel.h"
#include "gui/ScreenManager.h"
#include "gui/TextArea.h"
#include "gui/TextBox.h"
#include "gui/ActionEvent.h"

namespace {

using MainMenu = MenuFixture;

// One road through the menu: the commands are sent in order, and the panels and the headline are
// checked only after the last of them.
struct CommandCase {
    std::vector<std::string> commands;
    std::vector<std::string> shownAfter;
    std::vector<std::string> hiddenAfter;
    std::wstring headline;
};

// Each case walks from the start to its goal. Opening the direct connection also hides the
// background of the main panel and empties the headline; cancelling must restore both, along with
// the multiplayer panel.
TEST_F(MainMenu, CommandsShowOnePanelAtATime)
{
    const CommandCase cases[] = {
        {{"blend_to_mainmenu"}, {"MainMenu/BackgroundPanel", "MainMenu/MainPanel"}, {"MainMenu/Startscreen"}, L"[mainmenu]"},
        {{"blend_to_mainmenu", "mainmenu_singleplayer"}, {"MainMenu/SingleplayerPanel"}, {"MainMenu/MainPanel"},
         L"[mainmenu_singleplayer]"},
        {{"blend_to_mainmenu", "mainmenu_singleplayer", "singleplayer_back"}, {"MainMenu/MainPanel"},
         {"MainMenu/SingleplayerPanel"}, L"[mainmenu]"},
        {{"blend_to_mainmenu", "mainmenu_multiplayer"}, {"MainMenu/MultiplayerPanel"}, {"MainMenu/MainPanel"},
         L"[mainmenu_multiplayer]"},
        {{"blend_to_mainmenu", "mainmenu_multiplayer", "multiplayer_directConnect"},
         {"MainMenu/Multiplayer/DirectConnect"}, {"MainMenu/MainPanel/Background"}, L""},
        {{"blend_to_mainmenu", "mainmenu_multiplayer", "multiplayer_directConnect",
          "multiplayer_directConnect_cmd_cancel"},
         {"MainMenu/MultiplayerPanel", "MainMenu/MainPanel/Background"}, {"MainMenu/Multiplayer/DirectConnect"},
         L"[mainmenu_multiplayer]"},
        {{"blend_to_mainmenu", "mainmenu_multiplayer", "multiplayer_back"}, {"MainMenu/MainPanel"},
         {"MainMenu/MultiplayerPanel"}, L"[mainmenu]"},
        // The screens these open come later: the menu stays as it was.
        {{"blend_to_mainmenu", "mainmenu_options"}, {"MainMenu/MainPanel", "MainMenu/MainPanel/Background"},
         {"MainMenu/OptionsPanel"}, L"[mainmenu]"},
        {{"blend_to_mainmenu", "mainmenu_singleplayer", "singleplayer_campaign"},
         {"MainMenu/SingleplayerPanel", "MainMenu/MainPanel/Background"}, {}, L"[mainmenu_singleplayer]"},
        {{"blend_to_mainmenu", "mainmenu_multiplayer", "multiplayer_lan"},
         {"MainMenu/MultiplayerPanel", "MainMenu/MainPanel/Background"}, {}, L"[mainmenu_multiplayer]"},
    };
    for (const CommandCase& c : cases) {
        // Reset alone does not set the scene for "blend_to_mainmenu". The two calls after it bring
        // back the start screen and hide the background, so the first command has a real change to
        // make in every case.
        menu->reset();
        gui->show("MainMenu/Startscreen");
        gui->hide("MainMenu/BackgroundPanel");
        // Gathers the commands sent so far, so that a failure message shows the whole road and not
        // just the panel.
        std::string road;
        for (const std::string& name : c.commands) {
            command(name);
            road += name + " ";
        }
        for (const std::string& id : c.shownAfter)
            EXPECT_TRUE(shown(id)) << road << "-> " << id << " shown";
        for (const std::string& id : c.hiddenAfter)
            EXPECT_FALSE(shown(id)) << road << "-> " << id << " hidden";
        EXPECT_EQ(text("MainMenu/Headline/SingleMenuTA"), c.headline) << road;
    }
}

// Stacks several states on purpose, a sub-panel, the direct connection and an active lobby, and
// expects a single reset to undo them.
TEST_F(MainMenu, ResetHidesEverySubPanelAndDeactivatesTheLobby)
{
    command("mainmenu_multiplayer");
    command("multiplayer_directConnect");
    menu->openLobby("Lobby");
    // Makes sure the lobby really was active, since otherwise the check after the reset would
    // prove nothing.
    ASSERT_TRUE(lobby->isActive());
    menu->reset();
    EXPECT_FALSE(lobby->isActive());
    // The list also holds panels that this test never opened; reset must leave those hidden too.
    for (const char* id : {"MainMenu/SingleplayerPanel", "MainMenu/MultiplayerPanel", "MainMenu/LobbyPanel",
                           "MainMenu/OldCampaignPanel"})
        EXPECT_FALSE(shown(id)) << id;
    EXPECT_TRUE(shown("MainMenu/MainPanel"));
    EXPECT_EQ(text("MainMenu/Headline/SingleMenuTA"), L"[mainmenu]");
}

// Another screen name must leave the menu untouched. Trying it first also shows that the lobby was
// inactive before the accepted call.
TEST_F(MainMenu, OpenLobbyTakesOnlyTheLobby)
{
    menu->openLobby("MainMenu/ServerBrowser");
    EXPECT_FALSE(lobby->isActive());
    EXPECT_FALSE(shown("MainMenu/LobbyPanel"));
    menu->openLobby("Lobby");
    EXPECT_TRUE(lobby->isActive());
    EXPECT_TRUE(shown("MainMenu/LobbyPanel"));
    // The lobby uses the two-line headline, whose elements are separate from the SingleMenuTA used
    // by the other panels.
    EXPECT_EQ(text("MainMenu/Headline/DoubleMenuTA"), L"[singleplayer_new_skirmish]");
    EXPECT_EQ(text("MainMenu/Headline/DoubleSubMenuTA"), L"[mainmenu_lobby]");
}

// The command makes two requests in turn, one for a server and one for a client start, and the
// host records both without a real connection. The lobby then knows the kind of connection and
// that this player is the host.
TEST_F(MainMenu, SkirmishStartsALocalServerAndItsClient)
{
    // An unusual port shows that the number comes from the profile.
    host.profile.serverPort = 40123;
    command("mainmenu_singleplayer");
    command("singleplayer_new_skirmish");
    // Stops the test here if no server was requested, because the next line reads the first entry.
    ASSERT_EQ(host.servers.size(), 1u);
    const RecordingHost::ServerRequest& server = host.servers[0];
    EXPECT_EQ(server.savegame, "");
    EXPECT_FALSE(server.multiplayer);
    EXPECT_EQ(server.port, 40123);
    // With no scenario chosen, the request carries the text "null" and not an empty string.
    EXPECT_EQ(server.scenario, "null");
    EXPECT_EQ(server.password, "");
    ASSERT_EQ(host.starts.size(), 1u);
    EXPECT_FALSE(host.starts[0].getFlag("multiplayer"));
    EXPECT_TRUE(menu->getStatusPanel()->isVisible());
    EXPECT_FALSE(shown("MainMenu/MainPanel/Background"));
    EXPECT_EQ(lobby->connectionKind, "singleplayer");
    EXPECT_TRUE(lobby->singlePlayer);
    EXPECT_TRUE(lobby->host);
}

// The server is still asked for once, but its failure must end the sequence before a client start.
// The status panel disappears and the player is back at the single-player panel.
TEST_F(MainMenu, ASkirmishWhoseServerFailsStartsNoClientAndHidesTheStatus)
{
    host.serverStarts = false;
    command("mainmenu_singleplayer");
    command("singleplayer_new_skirmish");
    EXPECT_EQ(host.servers.size(), 1u);
    EXPECT_TRUE(host.starts.empty());
    EXPECT_FALSE(menu->getStatusPanel()->isVisible());
    EXPECT_TRUE(shown("MainMenu/SingleplayerPanel"));
}

// A connection needs a non-empty address and a port from 1 to 65535 written in digits only. The
// refused ports cover the edges: 0 and 65536 lie just outside the range, "12x" begins with a
// number but does not end with it, and 99999999999 does not even fit into 32 bits.
TEST_F(MainMenu, DirectConnectionStartsOnlyWithAnAddressAndAWholePort)
{
    struct Case {
        std::string address;
        std::string port;
        bool starts;
        // Compared only when the case starts; the zeros in the refused rows are fillers.
        uint16_t expectedPort;
    };
    const Case cases[] = {
        {"10.0.0.7", "43210", true, 43210}, {"host.example", "1", true, 1}, {"10.0.0.7", "65535", true, 65535},
        {"", "43210", false, 0},          {"10.0.0.7", "", false, 0},    {"10.0.0.7", "0", false, 0},
        {"10.0.0.7", "65536", false, 0},  {"10.0.0.7", "12x", false, 0}, {"10.0.0.7", "-5", false, 0},
        {"10.0.0.7", "99999999999", false, 0},
    };
    for (const Case& c : cases) {
        // The host keeps its starts from case to case, so the list is emptied to count those of
        // this case alone.
        host.starts.clear();
        command("mainmenu_multiplayer");
        command("multiplayer_directConnect");
        // The boxes are filled after the panel is opened, because opening it puts the last used
        // host into the address box.
        gui->getTextBox("Multiplayer/DirectConnect/IpAreaInput")->setText(c.address);
        gui->getTextBox("Multiplayer/DirectConnect/PortAreaInput")->setText(c.port);
        command("multiplayer_directConnect_cmd_connect");
        ASSERT_EQ(host.starts.size(), c.starts ? 1u : 0u) << c.address << ":" << c.port;
        if (c.starts) {
            EXPECT_EQ(host.starts[0].host, c.address);
            EXPECT_EQ(host.starts[0].port, c.expectedPort);
            EXPECT_TRUE(host.starts[0].getFlag("multiplayer"));
            EXPECT_TRUE(host.starts[0].getFlag("localServer"));
            EXPECT_EQ(lobby->connectionKind, "multiplayer");
            // Whoever joins by address is a guest in the lobby, unlike in the skirmish.
            EXPECT_FALSE(lobby->host);
        } else {
            // A refused input must not leave the status panel standing as if a connection were
            // under way.
            EXPECT_FALSE(menu->getStatusPanel()->isVisible()) << c.address << ":" << c.port;
        }
    }
}

TEST_F(MainMenu, DirectConnectionOffersTheLastHost)
{
    // The profile has to be set before the command, since the box takes its text when the panel
    // opens.
    host.profile.lastDirectConnectIp = "192.168.1.20";
    command("multiplayer_directConnect");
    EXPECT_EQ(gui->getTextBox("Multiplayer/DirectConnect/IpAreaInput")->getText(), L"192.168.1.20");
}

// The second status call arrives while the panel is already visible and must replace its line.
TEST_F(MainMenu, StatusPanelShowsItsLineAndHidesOnCancel)
{
    menu->showNetworkStatus("[connecting]");
    NetworkStatusPanel* status = menu->getStatusPanel();
    ASSERT_TRUE(status->isVisible());
    menu->showNetworkStatus("[uploading_savegame]");
    // Searches below the panel's own element, so the line found is the one belonging to this
    // panel.
    auto* line = dynamic_cast<TextArea*>(status->getStatusElement()->findByName("NetworkStatusPanel/StatusLine"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getSourceText(), L"[uploading_savegame]");
    // The event goes straight to the panel, which has to handle its own cancel command.
    ActionEvent cancel("cmd_cancel_connect", -1, nullptr);
    status->handleAction(cancel);
    EXPECT_FALSE(status->isVisible());
}

TEST_F(MainMenu, PausePanelIsTheGlassPanesOwnCopy)
{
    Panel* pause = menu->getPausePanel();
    ASSERT_NE(pause, nullptr);
    EXPECT_FALSE(pause->isVisible());
    // The parent must be the content panel of the glass pane itself, not some panel further down.
    EXPECT_EQ(pause->getParent(), gui->getOverlay("GlassPane")->getContentPanel());
    menu->showPausePanel();
    EXPECT_TRUE(pause->isVisible());
    // Reset has to cover the pause panel as well as the menu's own panels.
    menu->reset();
    EXPECT_FALSE(pause->isVisible());
}

// ---- startmission.txt ----

struct StartMissionCase {
    std::string content;
    bool usable;
    // Expected first word of the file, or the default "mission-01" when the file is empty.
    std::string scenario;
    // The value "kept" means that the file has no second word and the caller's folder must stay as
    // it was.
    std::string folder;
};

// The first word names the scenario and the second the folder, with spaces, tabs and line breaks
// as separators. A word ends at 255 characters at the latest: 300 letters give a scenario of 255
// and a folder of the remaining 45. Slashes, backslashes and a colon are refused, since such a
// name could lead out of the missions folder.
TEST_F(MainMenu, StartMissionFileNamesAScenarioInsideTheMissionsFolder)
{
    const StartMissionCase cases[] = {
        {"mission-07 humans", true, "mission-07", "humans"},
        {"mission-07", true, "mission-07", "kept"},
        {"", true, "mission-01", "kept"},
        {"  alpha\n\tbeta  ", true, "alpha", "beta"},
        {std::string(300, 'a'), true, std::string(255, 'a'), std::string(45, 'a')},
        {"../../etc passwd", false, "", ""},
        {"mission humans/../..", false, "", ""},
        {"/abs/path", false, "", ""},
        {"c:mission", false, "", ""},
        {"mission back\\slash", false, "", ""},
    };
    const std::string file = (scratch / "startmission.txt").string();
    for (const StartMissionCase& c : cases) {
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before it is read. Opening it also drops the content of the previous case.
        std::ofstream(file) << c.content;
        // Both variables start with marker values, which reveal whether read has changed them.
        std::string scenario = "before";
        std::string folder = "kept";
        EXPECT_EQ(StartMissionFile::read(file, scenario, folder), c.usable) << c.content;
        if (c.usable) {
            EXPECT_EQ(scenario, c.scenario) << c.content;
            EXPECT_EQ(folder, c.folder) << c.content;
        } else {
            // A refused file must not touch the scenario. The folder is left unchecked in this
            // case.
            EXPECT_EQ(scenario, "before") << c.content;
        }
    }
    std::string scenario, folder;
    // A missing file counts as unusable, whereas an empty one is usable and gives the default
    // scenario.
    EXPECT_FALSE(StartMissionFile::read((scratch / "missing.txt").string(), scenario, folder));
}

// Sends the same command twice with different file contents: a refused name only leaves a log
// entry, a usable one starts server and client.
TEST_F(MainMenu, ARefusedStartMissionFileIsLoggedAndStartsNothing)
{
    // Points the menu at the scratch folder, where the test writes its own "startmission.txt".
    menu->setWorkingFolder(scratch.string());
    std::ofstream((scratch / "startmission.txt").string()) << "../outside";
    command("singleplayer_campaign");
    EXPECT_TRUE(host.servers.empty());
    bool logged = false;
    // Searches the whole log, because other lines may stand before or after the expected one.
    for (const std::string& line : logFileLines("log.txt"))
        logged = logged || line.find("MainMenu: startmission.txt names no usable scenario") != std::string::npos;
    EXPECT_TRUE(logged);

    std::ofstream((scratch / "startmission.txt").string()) << "mission-03 humans";
    command("singleplayer_campaign");
    ASSERT_EQ(host.servers.size(), 1u);
    // The path turns the order of the file around: "mission-03 humans" becomes the folder humans
    // with mission-03 below it.
    EXPECT_EQ(host.servers[0].savegame, "data\\missions\\humans\\mission-03");
    EXPECT_EQ(host.servers[0].campaign, "humans");
    EXPECT_EQ(host.servers[0].scenario, "mission-03");
    EXPECT_EQ(host.starts.size(), 1u);
}

// ---- scenario list ----

class ListedMenu : public MainMenuControl {
public:
    using MainMenuControl::MainMenuControl;
    std::vector<ScenarioEntry> listed;

protected:
    std::vector<ScenarioEntry> scenariosOf(const std::string&) const override { return listed; }
};

// A scenario that needs game data is playable with either a galaxy file named after its id or a
// savegame. The test adds and removes files step by step, so each check depends on what the steps
// before it left on disk.
TEST_F(MainMenu, ScenarioFilesAreLookedForBesideTheScenarioGraph)
{
    // A single scenario lies in data\missions\single_missions\<folder>\, whatever its id.
    const std::filesystem::path folder = scratch / "data/missions/single_missions/outpost";
    // Both folders exist but are empty, so the first check shows that a folder without files is
    // not enough.
    std::filesystem::create_directories(folder / "galaxies");
    std::filesystem::create_directories(folder / "savegames");
    ListedMenu probe(nullptr, nullptr);
    probe.setWorkingFolder(scratch.string());
    MainMenuControl::ScenarioEntry entry;
    // The id differs from the folder name "outpost", so a lookup that built the folder from the id
    // would find nothing.
    entry.id = "outpost_alpha";
    entry.graphPath = "data\\missions\\single_missions\\outpost\\outpost_alpha.graphml";
    entry.needsGameData = true;
    // The folder is the graph path up to and including its last backslash.
    EXPECT_EQ(MainMenuControl::scenarioFolder(entry), "data\\missions\\single_missions\\outpost\\");
    EXPECT_FALSE(probe.scenarioPlayable(entry)) << "neither galaxy nor savegame";
    std::ofstream((folder / "savegames/.hidden.xml").string()) << "<x/>";
    EXPECT_FALSE(probe.scenarioPlayable(entry)) << "a dot file is no savegame";
    std::ofstream((folder / "galaxies/outpost_alpha.xml").string()) << "<galaxy/>";
    EXPECT_TRUE(probe.scenarioPlayable(entry)) << "its galaxy file";
    // Taking the galaxy file away again leaves the savegame as the only thing that can make the
    // next check succeed.
    std::filesystem::remove(folder / "galaxies/outpost_alpha.xml");
    std::ofstream((folder / "savegames/start.xml").string()) << "<x/>";
    EXPECT_TRUE(probe.scenarioPlayable(entry)) << "a savegame";
    entry.needsGameData = false;
    // With the flag off even a folder that no longer exists does not matter.
    std::filesystem::remove_all(folder);
    EXPECT_TRUE(probe.scenarioPlayable(entry)) << "a scenario without game data of its own";
}

// The left side holds two entries. No scenario is set up here, so the mission list opens empty and
// there is nothing for the start button to start.
TEST_F(MainMenu, CampaignListHoldsOnlyTheOtherScenariosAndBack)
{
    Panel* left = element("MainMenu/MainPanel/Campaign/left");
    ASSERT_NE(left, nullptr);
    ASSERT_EQ(left->getChildCount(), 2u);
    command("singleplayer_other_scenarios");
    EXPECT_EQ(element("Campaign/MissionList")->getChildCount(), 0u);
    EXPECT_FALSE(gui->getButton("MainMenu/CampaignPanel/StartScenario")->isEnabled());
}

} // namespace
