// The savegames screen on the shipped GUI files with a temporary per-user folder: what each view lists,
// selection and its looks, deleting (also when the file stays) and loading in both views.
#include "MenuFixture.h"

#include <fstream>

#include "client/Client.h"
#include "client/RemoteServer.h"
#include "core/Globals.h"
#include "core/Logging.h"
#include "core/Utilities.h"
#include "frontend/SavegameEntryPanel.h"
#include "frontend/SavegamesControl.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/ContentPane.h"
#include "gui/GuiManager.h"
#include "gui/GuiTextureInfo.h"
#include "gui/ScreenManager.h"
#include "gui/ScrollPane.h"
#include "gui/TextArea.h"
#include "network/GameMessageIds.h"
#include "support/TestFiles.h"

namespace {

namespace fs = std::filesystem;

// Each test writes files with put(), opens the screen through openFromLobby() or
// setCampaignView(), acts on it by mouse handlers or fire(), and reads the outcome back from
// lines(), line(), texture(), the log file and the recording host. The screen works on real files
// below base, so the disk is the state a test and the screen share: what the folder holds at the
// moment of opening decides what is listed.
class Savegames : public MenuFixture {
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        // A fatal assertion in the base set-up only leaves that function, so without this check
        // the lines below would go on to use a gui that may not have been built.
        if (HasFailure())
            return;
        screen = new SavegamesControl(gui, gui->getOverlay("MainMenu/Savegames"));
        screen->init();
        // Must be the same folder the screen works out for itself, or no file written by put()
        // would be listed. Only the path is built here; put() creates the directories, so a test
        // can also run without them.
        base = scratch / "Documents" / "My Games" / "Halcyrex Studios" / "Vardane Reach" / "savegames";
    }
    void TearDown() override
    {
        // The campaignSavePath values some tests set live in this singleton; dropping it keeps
        // them from reaching the next test.
        Globals::destroySingleton();
        MenuFixture::TearDown();
    }

    // A file below the per-user savegames folder ("skirmish/a.xml").
    std::string put(const std::string& relative)
    {
        const fs::path file = base / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "<savegame/>";
        return file.string();
    }
    void fire(const std::string& command, VardaneContainer* source = nullptr, const std::string& text = "")
    {
        // The event goes straight to the screen's handler and past the button, so a command
        // arrives even while its button is disabled. That lets a test show that the handler itself
        // refuses, as with Load after a delete.
        ActionEvent event(command, -1, source, text, std::wstring());
        screen->handleAction(event);
    }
    Panel* pane(bool campaign) const
    {
        auto* scroll = dynamic_cast<ScrollPane*>(
            element(campaign ? "Savegames/CampaignView/ScrollPane" : "Savegames/NormalView/ScrollPane"));
        return scroll ? scroll->getInnerPanel() : nullptr;
    }
    // The names the lines show, in order.
    std::vector<std::string> lines(bool campaign) const
    {
        std::vector<std::string> names;
        if (Panel* content = pane(campaign))
            for (VardaneContainer* child : content->getChildren()) {
                VardaneContainer* found = child->findByName("Savegames/GameName");
                auto* label = found ? dynamic_cast<TextArea*>(found) : nullptr;
                names.push_back(label ? wideToUtf8(label->getDisplayText()) : "<no label>");
            }
        return names;
    }
    SavegameEntryPanel* line(bool campaign, size_t index) const
    {
        Panel* content = pane(campaign);
        if (!content || index >= content->getChildCount())
            return nullptr;
        return dynamic_cast<SavegameEntryPanel*>(content->getChildren()[index]);
    }
    bool loadEnabled() const
    {
        Button* button = gui->getButton("SouthPanel/Buttons/Load");
        return button && button->isEnabled();
    }
    static std::string texture(Panel* panel)
    {
        return panel && panel->getTextureInfo() ? panel->getTextureInfo()->id : std::string("(none)");
    }
    int logLinesWith(const std::string& text) const
    {
        int count = 0;
        for (const std::string& entry : logFileLines("log.txt"))
            count += entry.find(text) != std::string::npos ? 1 : 0;
        return count;
    }
    void openFromLobby()
    {
        lobbyCommand("cmd_open_savegame_control");
        screen->update(0.05f);
    }

    SavegamesControl* screen = nullptr;
    fs::path base;
};

// Of the eight files three are listed. A leading dot, a bare extension, another extension, an
// upper-case extension and another folder each keep a file out. b.xml is written before a.xml so
// that the order of creation cannot pass for sorting, and [brackets].xml comes first because '['
// (0x5B) sorts before 'a' (0x61).
TEST_F(Savegames, TheLobbyOpensTheSkirmishSavesInTheNormalView)
{
    put("skirmish/b.xml");
    put("skirmish/a.xml");
    put("skirmish/.hidden.xml");
    put("skirmish/.xml");
    put("skirmish/notes.txt");
    put("skirmish/upper.XML");
    put("skirmish/[brackets].xml");
    put("missions/elsewhere.xml");
    openFromLobby();
    EXPECT_TRUE(screen->isActive());
    EXPECT_FALSE(screen->isCampaignView());
    EXPECT_TRUE(shown("MainMenu/Savegames"));
    EXPECT_TRUE(shown("Savegames/NormalView/Background"));
    EXPECT_FALSE(shown("Savegames/CampaignView/Background"));
    EXPECT_FALSE(shown("MainMenu/LobbyPanel"));
    EXPECT_FALSE(gui->getOverlay("Lobby")->isVisible()) << "the lobby would be drawn over the list";
    // Sorted by the file search; a name is shown as written, brackets and all.
    EXPECT_EQ(lines(false), (std::vector<std::string>{"[brackets].xml", "a.xml", "b.xml"}));
    EXPECT_FALSE(loadEnabled());
}

TEST_F(Savegames, AMissingFolderListsNothing)
{
    openFromLobby();
    EXPECT_TRUE(lines(false).empty());
    put("skirmish/late.xml");
    openFromLobby();
    EXPECT_EQ(lines(false), std::vector<std::string>{"late.xml"}) << "every opening lists the folder again";
}

TEST_F(Savegames, EachEpisodeListsItsOwnFolderAndNeverLeavesTheMissionSaves)
{
    // The key joins race and episode, the value is a folder below savegames\missions with
    // backslashes as separators. Two values point outside it, one by climbing with .. and one by
    // an absolute path; both must give an empty list and a log line rather than another folder's
    // files.
    Globals* globals = Globals::getSingleton();
    globals->setStringForTest("missionManager", "campaignSavePath", "humanEp1", "human\\episode-01");
    globals->setStringForTest("missionManager", "campaignSavePath", "xorEp3", "xor\\episode-03");
    globals->setStringForTest("missionManager", "campaignSavePath", "arthroxEp2", "..\\..\\skirmish");
    globals->setStringForTest("missionManager", "campaignSavePath", "arthroxEp3", "/etc");
    put("missions/human/episode-01/h.xml");
    put("missions/xor/episode-03/x.xml");
    put("missions/top.xml");
    put("skirmish/s.xml");
    struct Case {
        const char* command;
        std::vector<std::string> listed;
        int refusals;
    };
    const Case cases[] = {
        {"cmd_select_episode_h_1", {"h.xml"}, 0},
        {"cmd_select_episode_x_3", {"x.xml"}, 0},
        {"cmd_select_episode_x_4", {"top.xml"}, 0}, // no folder set: the missions' saves themselves
        {"cmd_select_episode_a_2", {}, 1},
        {"cmd_select_episode_a_3", {}, 1},
    };
    screen->setCampaignView(true);
    EXPECT_EQ(screen->getEpisodeCode(), "h1");
    EXPECT_EQ(lines(true), std::vector<std::string>{"h.xml"}) << "the campaign view starts on the first episode";
    EXPECT_TRUE(shown("Savegames/CampaignView/Background"));
    EXPECT_FALSE(shown("Savegames/NormalView/Background"));
    for (const Case& c : cases) {
        // The log grows over the whole loop, so only the difference belongs to a case: for
        // cmd_select_episode_a_3 the count goes from 1, left by the a_2 case, to 2, which makes
        // one refusal.
        const int before = logLinesWith("leaves savegames\\missions\\");
        fire(c.command);
        EXPECT_EQ(lines(true), c.listed) << c.command;
        EXPECT_EQ(logLinesWith("leaves savegames\\missions\\") - before, c.refusals) << c.command;
    }
}

TEST_F(Savegames, ASecondSelectionDeselectsTheFirstAndASelectedLineKeepsItsHover)
{
    put("skirmish/a.xml");
    put("skirmish/b.xml");
    openFromLobby();
    SavegameEntryPanel* first = line(false, 0);
    SavegameEntryPanel* second = line(false, 1);
    ASSERT_TRUE(first && second);
    GameMessage mouse(0);
    EXPECT_EQ(texture(first), SavegameEntryPanel::NORMAL_TEXTURE);
    first->mouseEntered(mouse);
    EXPECT_EQ(texture(first), SavegameEntryPanel::HOVERED_TEXTURE);
    first->mouseExited(mouse);
    EXPECT_EQ(texture(first), SavegameEntryPanel::NORMAL_TEXTURE) << "hover alone does not stay";
    first->mousePressed(mouse);
    first->mouseExited(mouse);
    // Pressing selected the line, so the exit that restored the normal texture a moment ago now
    // leaves the hovered one: that texture marks selection as well as hover.
    EXPECT_EQ(texture(first), SavegameEntryPanel::HOVERED_TEXTURE);
    EXPECT_TRUE(loadEnabled());
    EXPECT_EQ(screen->getSelectedPath(), first->getFullPath());
    second->mousePressed(mouse);
    EXPECT_FALSE(first->isSelected());
    EXPECT_EQ(texture(first), SavegameEntryPanel::NORMAL_TEXTURE);
    EXPECT_EQ(screen->getSelectedPath(), second->getFullPath());
    // The pointer crossed the first line on its way to the second, whose press came before the exit.
    first->mouseEntered(mouse);
    // The second line is already selected, so this press changes no selection; it still has to
    // reset the first line, which was entered and never got an exit.
    second->mousePressed(mouse);
    EXPECT_EQ(texture(first), SavegameEntryPanel::NORMAL_TEXTURE) << "a line passed over keeps no hover frame";
    EXPECT_EQ(texture(second), SavegameEntryPanel::HOVERED_TEXTURE);
}

TEST_F(Savegames, DeletingRemovesFileAndLineAndASelectedFileTakesTheSelectionWithIt)
{
    const std::string kept = put("skirmish/a.xml");
    const std::string gone = put("skirmish/b.xml");
    openFromLobby();
    GameMessage mouse(0);
    SavegameEntryPanel* doomed = line(false, 1);
    ASSERT_NE(doomed, nullptr);
    doomed->mousePressed(mouse);
    ASSERT_TRUE(loadEnabled());
    // Through the line's own delete button, as a click does.
    auto* button = dynamic_cast<Button*>(doomed->findByName("Savegames/DeleteBtn"));
    ASSERT_NE(button, nullptr);
    // The click takes the line out of the list, so neither doomed nor button is touched after it.
    button->click();
    EXPECT_FALSE(fs::exists(gone));
    EXPECT_TRUE(fs::exists(kept));
    EXPECT_EQ(lines(false), std::vector<std::string>{"a.xml"});
    EXPECT_TRUE(screen->getSelectedPath().empty());
    EXPECT_FALSE(loadEnabled()) << "Load never hands a deleted file on";
    screen->update(0.05f);
    // Sent past the disabled button: the handler too must find no path to load, because the delete
    // cleared the selection.
    fire("cmd_savegames_load");
    EXPECT_TRUE(host.loaded.empty());
}

TEST_F(Savegames, AFailedDeleteKeepsTheLineAndSaysSo)
{
    put("skirmish/a.xml");
    openFromLobby();
    SavegameEntryPanel* entry = line(false, 0);
    ASSERT_NE(entry, nullptr);
    GameMessage mouse(0);
    entry->mousePressed(mouse);
    // Replaced after the listing by something no delete of a file removes (a read-only folder would not
    // stop a test run as root).
    const fs::path file = base / "skirmish" / "a.xml";
    fs::remove(file);
    // a.xml is now a directory with something in it, which a plain remove refuses because it is
    // not empty. The line still carries the old path, so the command below matches the list and
    // fails only at the disk.
    fs::create_directories(file / "inside");
    fire("cmd_del_savegame", entry, entry->getFullPath());
    EXPECT_TRUE(fs::exists(file / "inside"));
    EXPECT_EQ(lines(false), std::vector<std::string>{"a.xml"});
    EXPECT_EQ(logLinesWith("could not delete"), 1);
    EXPECT_TRUE(loadEnabled()) << "the line and its selection stay";
}

TEST_F(Savegames, ADeleteOfAFileTheListDoesNotHoldDeletesNothing)
{
    const std::string listed = put("skirmish/a.xml");
    const std::string other = put("missions/other.xml");
    openFromLobby();
    // An existing file the list lacks, an empty name, and a second spelling of the listed file:
    // the path with skirmish/../skirmish resolves to a.xml but is not the text the list holds. The
    // source is the listed line each time, so the name alone decides, and each refusal writes one
    // log line, three in all.
    for (const std::string& name : {other, std::string(), base.string() + "/skirmish/../skirmish/a.xml"})
        fire("cmd_del_savegame", line(false, 0), name);
    EXPECT_TRUE(fs::exists(other));
    EXPECT_TRUE(fs::exists(listed));
    EXPECT_EQ(lines(false), std::vector<std::string>{"a.xml"});
    EXPECT_EQ(logLinesWith("the list does not hold it"), 3);
}

TEST_F(Savegames, TheCampaignViewLoadsTheFileAndGoesBackToTheCampaign)
{
    Globals::getSingleton()->setStringForTest("missionManager", "campaignSavePath", "humanEp1", "human\\episode-01");
    put("missions/human/episode-01/h.xml");
    screen->setCampaignView(true);
    ScreenManager::getSingleton()->showScreen("MainMenu/Savegames");
    fire("cmd_savegames_load");
    EXPECT_TRUE(host.loaded.empty()) << "nothing selected, nothing loaded";
    GameMessage mouse(0);
    ASSERT_NE(line(true, 0), nullptr);
    line(true, 0)->mousePressed(mouse);
    fire("cmd_savegames_load");
    ASSERT_EQ(host.loaded.size(), 1u);
    EXPECT_EQ(host.loaded[0], screen->getSelectedPath());
    EXPECT_NE(host.loaded[0].find("savegames\\missions\\human\\episode-01\\h.xml"), std::string::npos) << host.loaded[0];
    EXPECT_FALSE(screen->isActive());
    EXPECT_FALSE(shown("MainMenu/Savegames"));
    // Passes also when the GUI files have no CampaignPanel; if there is one, it must be visible.
    EXPECT_TRUE(shown("MainMenu/CampaignPanel") || !element("MainMenu/CampaignPanel"));
}

TEST_F(Savegames, TheNormalViewSendsTheFileToTheServerAndGoesBackToTheLobby)
{
    put("skirmish/a.xml");
    // The screen is never handed this client; it has to find the live one by itself, so the client
    // must exist before the load command.
    Client client(L"Tester");
    std::vector<uint8_t> sent;
    // Keeps the first byte of each message, which is its id, and 0 for an empty one. Comparing the
    // whole vector later proves that one message went out and no other.
    client.getRemoteServer()->setSendObserver(
        [&](const BitStream& stream) { sent.push_back(stream.getNumberOfBytesUsed() ? stream.getData()[0] : 0); });
    openFromLobby();
    GameMessage mouse(0);
    ASSERT_NE(line(false, 0), nullptr);
    line(false, 0)->mousePressed(mouse);
    fire("cmd_savegames_load");
    EXPECT_EQ(sent, std::vector<uint8_t>{ID_SAVEGAME_DATA_MSG});
    EXPECT_TRUE(host.loaded.empty());
    EXPECT_FALSE(screen->isActive());
    EXPECT_TRUE(shown("MainMenu/LobbyPanel"));
}

TEST_F(Savegames, BackReturnsToTheScreenThatOpenedIt)
{
    openFromLobby();
    fire("cmd_savegames_back");
    EXPECT_FALSE(screen->isActive());
    EXPECT_FALSE(shown("MainMenu/Savegames"));
    EXPECT_TRUE(shown("MainMenu/LobbyPanel"));
    EXPECT_TRUE(gui->getOverlay("Lobby")->isVisible());
}

} // namespace
