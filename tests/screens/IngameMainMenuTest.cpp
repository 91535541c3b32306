// The in-game menu on the shipped GUI file: its panels, the savegame paths and names, the status line that
// waits for the server's answer, the borrowed options panel, the quit message and the way back.
#include "ScreensFixture.h"

#include <OgreColourValue.h>

#include "core/Utilities.h"
#include "gui/GuiManager.h"
#include "gui/Panel.h"
#include "gui/ScreenManager.h"
#include "gui/TextArea.h"
#include "gui/TextBox.h"
#include "missions/Mission.h"
#include "missions/MissionManager.h"
#include "screens/IngameMainMenuControl.h"

namespace {

// Plays the in-game menu by sending its commands and reading back panels, texts and the paths the
// host was asked to save. A save runs in two steps: the command sends a path, and the status, name
// box and profile change only when onSaveGameAnswered() brings the answer for that same path.
// Refused names end before the first step and show their reason at once. The other tests follow
// the panels, the Escape key, the options panel on loan from the main menu and the quit message to
// its subscribers.
const char* const kMainPanel = "IngameMainMenu/MainPanel";
const char* const kSavePanel = "IngameMainMenu/SaveGamePanel";
const char* const kStatus = "IngameMainMenu/SaveGamePanel/SaveStatus";
const char* const kNameBox = "IngameMainMenu/SaveGamePanel/Filename";
const char* const kOptions = "MainMenu/OptionsPanel";
const int kEscape = 49;

class IngameMainMenuTest : public ScreensFixture {
protected:
    // Each test begins with the save panel open, so those that need the main panel send "back"
    // first.
    void SetUp() override
    {
        ScreensFixture::SetUp();
        show("IngameMainMenu");
        menuCommand("show_save_game_panel");
    }

    void TearDown() override
    {
        // The campaign is a local variable of a test and no longer exists here, while the mission
        // manager still points at it. The pointer is cleared before the base class tears down.
        MissionManager::getSingleton()->currentCampaign = nullptr;
        ScreensFixture::TearDown();
    }

    // Returns the last path sent, or an empty string when none has been sent yet. After an earlier
    // successful request, a refused name would return that older path.
    std::string saveAs(const std::wstring& name)
    {
        typeSaveName(name);
        menuCommand("save_game");
        return host.savedPaths.empty() ? std::string() : host.savedPaths.back();
    }

    std::wstring nameBox() const { return gui->getTextBox(kNameBox)->getText(); }
    Ogre::ColourValue statusColour() const { return gui->getTextArea(kStatus)->getColour(); }
};

TEST_F(IngameMainMenuTest, SavegamesGoToTheFolderOfTheSkirmishOrTheMission)
{
    Campaign campaign{"c"};
    struct Case {
        const char* mission;  // null: no mission
        bool inCampaign;
        const char* path;
    };
    // A mission whose id is the text "null" counts as no mission, even within a campaign. For a
    // real mission "m" the campaign's id "c" becomes an extra folder, and without a campaign that
    // folder is left out.
    const Case cases[] = {
        {nullptr, false, "savegames\\skirmish\\turn12.xml"},
        {"null", true, "savegames\\skirmish\\turn12.xml"},
        {"m", true, "savegames\\missions\\c\\m\\turn12.xml"},
        {"m", false, "savegames\\missions\\m\\turn12.xml"},
    };
    for (const Case& c : cases) {
        MissionManager* missions = MissionManager::getSingleton();
        Mission* mission = nullptr;
        if (c.mission) {
            mission = new Mission();
            mission->id = c.mission;
        }
        missions->setMission(mission);
        missions->currentCampaign = c.inCampaign ? &campaign : nullptr;
        EXPECT_EQ(saveAs(L"turn12"), c.path) << (c.mission ? c.mission : "no mission");
    }
}

TEST_F(IngameMainMenuTest, TheStatusWaitsForTheAnswerAndOnlySuccessTouchesTheProfile)
{
    const std::string path = saveAs(L"turn12");
    ASSERT_EQ(path, "savegames\\skirmish\\turn12.xml");
    EXPECT_FALSE(shown(kStatus)) << "nothing is reported before the server has written the file";
    EXPECT_EQ(host.profileSaves, 0);

    // Answers are matched by path. This one is ignored and leaves the request for turn12 open, so
    // the next answer can still complete it.
    menu->onSaveGameAnswered("savegames\\skirmish\\other.xml", true);
    EXPECT_FALSE(shown(kStatus)) << "an answer to another request";

    menu->onSaveGameAnswered(path, true);
    EXPECT_TRUE(shown(kStatus));
    // The status and the profile take the bare name, without the folder and the ".xml" of the
    // path.
    EXPECT_EQ(text(kStatus), L"Savegame 'turn12' saved.");
    EXPECT_EQ(statusColour(), Ogre::ColourValue(0.56f, 0.93f, 0.56f, 1.0f));
    EXPECT_EQ(nameBox(), L"");
    EXPECT_EQ(host.profile.lastSaveGameFilename, "turn12");
    EXPECT_EQ(host.profileSaves, 1);
}

TEST_F(IngameMainMenuTest, AFailedSaveIsReportedAndTheProfileKeepsItsName)
{
    const std::string before = host.profile.lastSaveGameFilename;
    const std::string path = saveAs(L"turn13");
    menu->onSaveGameAnswered(path, false);
    EXPECT_TRUE(shown(kStatus));
    EXPECT_EQ(text(kStatus), L"[GAME_COULD_NOT_BE_SAVED]");
    EXPECT_EQ(statusColour(), Ogre::ColourValue(0.768f, 0.266f, 0.0f, 1.0f));
    EXPECT_EQ(nameBox(), L"turn13") << "the name stays for another try";
    EXPECT_EQ(host.profile.lastSaveGameFilename, before);
    EXPECT_EQ(host.profileSaves, 0);
    // The failure has already closed the request, so a later success for the same path must not
    // reach the profile.
    menu->onSaveGameAnswered(path, true);
    EXPECT_EQ(host.profileSaves, 0) << "a request is answered once";
}

TEST_F(IngameMainMenuTest, NamesThatCannotBeAFileNameAreRefusedAndNothingIsSent)
{
    // Separators, a colon, control characters including 0x7f and two dots in a row are refused.
    // The last name has 65 characters, one more than the longest accepted.
    const std::pair<std::wstring, const wchar_t*> refused[] = {
        {L"", L"Please enter a filename."},
        {L"a\\b", L"[savegame_name_invalid]"},
        {L"a/b", L"[savegame_name_invalid]"},
        {L"c:x", L"[savegame_name_invalid]"},
        {L"..", L"[savegame_name_invalid]"},
        {L"a..b", L"[savegame_name_invalid]"},
        {L"tab\there", L"[savegame_name_invalid]"},
        {std::wstring(L"bell\x7f"), L"[savegame_name_invalid]"},
        {std::wstring(65, L'a'), L"[savegame_name_invalid]"},
    };
    for (const auto& name : refused) {
        EXPECT_EQ(saveAs(name.first), "") << wideToUtf8(name.first);
        EXPECT_EQ(text(kStatus), name.second);
        EXPECT_TRUE(shown(kStatus));
        EXPECT_EQ(statusColour(), Ogre::ColourValue(0.768f, 0.266f, 0.0f, 1.0f));
    }
    EXPECT_TRUE(host.savedPaths.empty());
    // The accepted side of the same limits: exactly 64 characters, a space, a single dot and a
    // letter outside ASCII.
    for (const std::wstring& name : {std::wstring(64, L'a'), std::wstring(L"turn 12"), std::wstring(L"a.b"),
                                     std::wstring(L"Spiel\u00e4")})
        EXPECT_TRUE(IngameMainMenuControl::isValidSavegameName(name));
}

TEST_F(IngameMainMenuTest, ReturnInTheNameBoxSavesToo)
{
    typeSaveName(L"quick");
    menuCommand("save_game_filename");
    EXPECT_EQ(host.savedPaths, std::vector<std::string>{"savegames\\skirmish\\quick.xml"});
}

TEST_F(IngameMainMenuTest, PanelsSwitchAndTheMenuClosesOrLeaves)
{
    EXPECT_FALSE(shown(kMainPanel));
    EXPECT_TRUE(shown(kSavePanel));
    EXPECT_FALSE(shown(kStatus));
    menuCommand("back");
    EXPECT_TRUE(shown(kMainPanel));
    EXPECT_FALSE(shown(kSavePanel));
    menuCommand("continue_game");
    EXPECT_FALSE(active("IngameMainMenu"));
    show("IngameMainMenu");
    menuCommand("mainmenu");
    EXPECT_EQ(host.returnsToMenu, 1);
}

TEST_F(IngameMainMenuTest, EscapeHereClosesOnlyFromTheMainPanel)
{
    // False means the menu didn't consume the key. Escape counts only on the main panel, and there
    // another key is still not consumed.
    EXPECT_FALSE(releaseKey(kEscape)) << "the save panel is open";
    EXPECT_TRUE(active("IngameMainMenu"));
    menuCommand("back");
    EXPECT_FALSE(releaseKey(kEscape + 1));
    EXPECT_TRUE(releaseKey(kEscape));
    EXPECT_FALSE(active("IngameMainMenu"));
}

TEST_F(IngameMainMenuTest, TheOptionsPanelIsBorrowedWhileShownAndGoesHomeOnHide)
{
    // SetUp has already shown the menu, which borrows the panel, so its home can be read only
    // after hiding the menu again.
    ScreenManager::getSingleton()->hideScreen("IngameMainMenu");
    Panel* options = element(kOptions);
    ASSERT_NE(options, nullptr);
    VardaneContainer* home = options->getParent();
    ASSERT_NE(home, nullptr);
    show("IngameMainMenu");
    // The panel moves when the menu is shown, before the options are asked for.
    EXPECT_EQ(options->getParent(), element("IngameMainMenu/Root"));
    menuCommand("show_ingame_options");
    EXPECT_FALSE(shown(kMainPanel));
    EXPECT_TRUE(shown(kOptions));
    EXPECT_TRUE(active("MainMenu/Options"));
    EXPECT_TRUE(menu->isSubPanelOpen());
    menu->closeSubPanel();
    EXPECT_FALSE(shown(kOptions));
    EXPECT_FALSE(active("MainMenu/Options"));
    EXPECT_TRUE(shown(kMainPanel));
    menuCommand("show_ingame_options");
    // Hides the menu with the options still open: the panel must go back to its first parent
    // without closeSubPanel() being called.
    ScreenManager::getSingleton()->hideScreen("IngameMainMenu");
    EXPECT_EQ(options->getParent(), home);
    EXPECT_EQ(element(kOptions), options);
}

TEST_F(IngameMainMenuTest, QuitReachesTheKeyedSubscribersWithModeZero)
{
    RecordingSubscriber client;
    RecordingSubscriber plain;
    // One subscriber is added under the key -1, the other is put only in the first list. The quit
    // message reaches just the keyed one, once, with mode 0.
    menu->getChannelSubscriptions()->add(&client, -1);
    menu->getChannelSubscriptions()->firstList.push_back(&plain);
    menuCommand("quit");
    EXPECT_EQ(client.modes, std::vector<int>{0});
    EXPECT_TRUE(plain.modes.empty());
    // Both subscribers are local to this test, so they are removed before they go out of scope and
    // leave the menu with dangling pointers.
    menu->getChannelSubscriptions()->removeEverywhere(&client);
    menu->getChannelSubscriptions()->removeEverywhere(&plain);
}

} // namespace
