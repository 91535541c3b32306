// The campaign screen on the shipped GUI files: what the profile's progress unlocks, the race and episode
// commands, the start from the episode's globals, the savegames of the campaign and the ways back.
#include "MenuFixture.h"

#include "core/Globals.h"
#include "frontend/CampaignControl.h"
#include "frontend/MainMenuControl.h"
#include "frontend/SavegamesControl.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/ContentPane.h"
#include "gui/GuiManager.h"
#include "gui/ScreenManager.h"

namespace {

// The position in these two arrays is the race number used throughout the tests: 0 human, 1 xor, 2
// arthrox. Both must keep the same order.
const char* const kRaceButtons[3] = {"MainCampaigns/BtnHuman", "MainCampaigns/BtnXor", "MainCampaigns/BtnArthrox"};
const char* const kRaceWords[3] = {"Human", "Xor", "Arthrox"};

// Races count from 0 and episodes from 1, so (0, 1) gives "Human/Episode1/BtnEp1".
std::string episodeButton(int race, int episode)
{
    const std::string n = std::to_string(episode);
    return std::string(kRaceWords[race]) + "/Episode" + n + "/BtnEp" + n;
}

class Campaign : public MenuFixture {
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function alone. Without this check
        // the lines below would go on with a GUI that may not be there.
        if (HasFailure())
            return;
        // The loading steps' order: the campaign screen, then the savegames screen.
        screen = new CampaignControl(gui, gui->getOverlay("MainMenu/Campaign"));
        savegames = new SavegamesControl(gui, gui->getOverlay("MainMenu/Savegames"));
        screen->init();
        savegames->init();
        // The shipped globals, where the twelve episodes' paths and names are data.
        ASSERT_TRUE(Globals::getSingleton()->load("data\\VardaneGlobals.xml"));
    }
    void TearDown() override
    {
        Globals::destroySingleton();
        MenuFixture::TearDown();
    }
    // Opens the screen from the main menu as the player does, with the profile at that progress.
    void open(const std::string& race, int episode)
    {
        // The progress has to be in the profile before the commands run, because the opened screen
        // shows what it unlocks. To see other progress, a test hides the screen and opens it
        // again.
        host.profile.actualCampaign = race;
        host.profile.actualEpisode = episode;
        command("mainmenu_singleplayer");
        command("singleplayer_campaign");
    }
    Button* button(const std::string& name) const { return gui->getButton(name); }
    // A button that doesn't exist counts as disabled, so a false result doesn't tell the two cases
    // apart.
    bool enabled(const std::string& name) const
    {
        Button* found = button(name);
        return found && found->isEnabled();
    }
    // The enabled flags of one race's four episode buttons.
    std::vector<bool> episodes(int race) const
    {
        std::vector<bool> flags;
        for (int episode = 1; episode <= 4; ++episode)
            flags.push_back(enabled(episodeButton(race, episode)));
        return flags;
    }
    // Gives the race number of the one visible panel, -1 if none is visible and 99 if there are
    // several. With Human and Xor both shown, found becomes 0 and then 99, which matches no race
    // and fails the comparison.
    int shownPanel() const
    {
        int found = -1;
        for (int race = 0; race < 3; ++race)
            if (shown(std::string("Episodes/") + kRaceWords[race]))
                found = found < 0 ? race : 99;
        return found;
    }
    // Hands the command straight to the screen without going through a button, so a test can also
    // send commands for a race whose button is disabled.
    void fire(const std::string& name)
    {
        ActionEvent event(name, -1, nullptr, std::string(), std::wstring());
        screen->handleAction(event);
    }

    CampaignControl* screen = nullptr;
    SavegamesControl* savegames = nullptr;
};

// Start is disabled on opening because no episode has been clicked yet.
TEST_F(Campaign, TheMainMenuOpensItAndInitLeavesNoOldButton)
{
    open("human", 1);
    EXPECT_TRUE(screen->isActive());
    EXPECT_TRUE(shown("MainMenu/CampaignPanel"));
    EXPECT_EQ(element("CampaignPanel/OldBtn"), nullptr);
    EXPECT_NE(element("CampaignPanel/ScenariosBtn"), nullptr);
    EXPECT_FALSE(enabled("CampaignPanel/StartBtn"));
}

// Progress is a race and an episode within it. At xor 3, the human and xor buttons are enabled,
// the xor panel is shown and its episodes 1 to 3 are open. The screen is hidden after each case so
// that the next open picks up the new progress.
TEST_F(Campaign, TheProfileUnlocksRacesAndEpisodesUpToItsProgress)
{
    struct Case {
        const char* race;
        int episode;
        std::vector<bool> races;
        int panel;
        std::vector<bool> episodes;
    };
    const Case cases[] = {
        {"human", 1, {true, false, false}, 0, {true, false, false, false}},
        {"xor", 3, {true, true, false}, 1, {true, true, true, false}},
        {"arthrox", 2, {true, true, true}, 2, {true, true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.race);
        open(c.race, c.episode);
        std::vector<bool> races;
        for (const char* name : kRaceButtons)
            races.push_back(enabled(name));
        EXPECT_EQ(races, c.races);
        EXPECT_EQ(shownPanel(), c.panel);
        EXPECT_EQ(episodes(c.panel), c.episodes);
        EXPECT_FALSE(enabled("CampaignPanel/StartBtn"));
        ScreenManager::getSingleton()->hideScreen("MainMenu/Campaign");
    }
    // A new profile's only episode is shown chosen.
    open("human", 1);
    // Chosen in looks only: the first case above, with the same progress, found the Start button
    // still disabled.
    EXPECT_TRUE(button(episodeButton(0, 1))->isToggled());
    EXPECT_EQ(button(episodeButton(0, 1))->getState(), Button::TOGGLED);
}

TEST_F(Campaign, RaceCommandsFollowTheProgressAndUnreachedOnesChangeNothing)
{
    open("xor", 3);
    // Choosing an episode enables Start, which gives the refused command below something it could
    // wrongly undo.
    button(episodeButton(1, 2))->click();
    ASSERT_TRUE(enabled("CampaignPanel/StartBtn"));
    fire("cmd_select_campaign_arthrox");
    EXPECT_EQ(shownPanel(), 1) << "Arthrox is not reached";
    EXPECT_TRUE(enabled("CampaignPanel/StartBtn")) << "nothing at all, the Start button included";
    // Switching to a reached race does drop the chosen episode, so Start is disabled again until
    // another one is clicked.
    button(kRaceButtons[0])->click();
    EXPECT_EQ(shownPanel(), 0);
    EXPECT_EQ(episodes(0), (std::vector<bool>{true, true, true, true})) << "a race behind the progress is open";
    EXPECT_FALSE(enabled("CampaignPanel/StartBtn"));
    fire("cmd_select_campaign_xor");
    EXPECT_EQ(shownPanel(), 1);
    EXPECT_EQ(episodes(1), (std::vector<bool>{true, true, true, false}));

    // The same refusal from the lowest progress, where both later races are out of reach.
    ScreenManager::getSingleton()->hideScreen("MainMenu/Campaign");
    open("human", 1);
    button(episodeButton(0, 1))->click();
    for (const char* unreached : {"cmd_select_campaign_xor", "cmd_select_campaign_arthrox"}) {
        fire(unreached);
        EXPECT_EQ(shownPanel(), 0) << unreached;
        EXPECT_TRUE(enabled("CampaignPanel/StartBtn")) << unreached;
    }
}

TEST_F(Campaign, EachEpisodeStartsFromItsGlobals)
{
    const char* const races[3] = {"human", "xor", "arthrox"};
    // The furthest progress, so that all twelve episodes can be clicked in one session.
    open("arthrox", 4);
    for (int race = 0; race < 3; ++race)
        for (int episode = 1; episode <= 4; ++episode) {
            const std::string key = std::string(races[race]) + "Ep" + std::to_string(episode);
            SCOPED_TRACE(key);
            // The race comes first, since its command brings up the panel with the episode button
            // clicked next.
            fire("cmd_select_campaign_" + std::string(races[race]));
            button(episodeButton(race, episode))->click();
            EXPECT_TRUE(enabled("CampaignPanel/StartBtn"));
            // Compared with the count after the click, so an episode that starts nothing, or
            // starts twice, is caught at its own turn and not in a total at the end.
            const int before = host.missionStarts;
            // The Start button is the main menu's: it forwards the command.
            button("CampaignPanel/StartBtn")->click();
            EXPECT_EQ(host.missionStarts, before + 1);
            // For race 1 and episode 2 this expects data\missions\xor\episode-02, with "xor" as
            // the campaign and "episode-02" as the scenario.
            EXPECT_EQ(screen->getChosenSavegame(),
                      "data\\missions\\" + std::string(races[race]) + "\\episode-0" + std::to_string(episode));
            EXPECT_EQ(screen->getChosenCampaign(), races[race]);
            EXPECT_EQ(screen->getChosenScenario(), "episode-0" + std::to_string(episode));
        }
    EXPECT_TRUE(host.servers.empty()) << "the application builds the server two frames later";
}

// Starts one good episode first, so there is an earlier choice that a refused start could
// overwrite. Then xorEp2 loses its path and xorEp3 its name: either one missing is enough to stop
// the start, and the chosen savegame and scenario stay those of human episode 1.
TEST_F(Campaign, AnEpisodeWithoutItsGlobalsStartsNothing)
{
    open("xor", 4);
    button(episodeButton(0, 1))->click();
    fire("cmd_campaign_start");
    ASSERT_EQ(host.missionStarts, 1);
    Globals* globals = Globals::getSingleton();
    // These changes are made in the singleton, which TearDown destroys, so they don't reach the
    // next test.
    globals->setStringForTest("missionManager", "campaignPath", "xorEp2", "");
    globals->setStringForTest("missionManager", "episodeName", "xorEp3", "");
    for (int episode : {2, 3}) {
        fire("cmd_select_campaign_xor");
        button(episodeButton(1, episode))->click();
        fire("cmd_campaign_start");
        EXPECT_EQ(host.missionStarts, 1) << episode;
        EXPECT_EQ(screen->getChosenSavegame(), "data\\missions\\human\\episode-01") << "the last start's choice stays";
        EXPECT_EQ(screen->getChosenScenario(), "episode-01");
    }
    EXPECT_TRUE(host.servers.empty());
}

// The savegames screen must come up in its campaign view, and its Back button must lead to the
// campaign screen again, not to the main menu.
TEST_F(Campaign, LoadOpensTheCampaignSavegamesAndTheirBackReturnsHere)
{
    open("human", 1);
    button("CampaignPanel/LoadBtn")->click();
    EXPECT_FALSE(screen->isActive());
    EXPECT_FALSE(shown("MainMenu/CampaignPanel"));
    EXPECT_TRUE(savegames->isActive());
    EXPECT_TRUE(savegames->isCampaignView());
    EXPECT_TRUE(shown("MainMenu/Savegames"));
    EXPECT_TRUE(shown("Savegames/CampaignView/Background"));
    EXPECT_EQ(text("MainMenu/Headline/SingleMenuTA"), L"[savegames]");
    gui->getButton("SouthPanel/Buttons/Back")->click();
    EXPECT_FALSE(savegames->isActive());
    EXPECT_TRUE(screen->isActive());
    EXPECT_TRUE(shown("MainMenu/CampaignPanel"));
}

// Two ways out with different ends: Back brings the single-player panel back, while Scenarios puts
// the main menu's scenario lists in its place. The second open works without hiding anything
// first, because Back has already closed the screen.
TEST_F(Campaign, BackAndScenariosLeaveTheScreen)
{
    open("human", 1);
    button("CampaignPanel/BackBtn")->click();
    EXPECT_FALSE(screen->isActive());
    EXPECT_FALSE(shown("MainMenu/CampaignPanel"));
    EXPECT_FALSE(shown("MainMenu/OldCampaignPanel"));
    EXPECT_EQ(text("MainMenu/Headline/SingleMenuTA"), L"[mainmenu_singleplayer]");
    EXPECT_TRUE(shown("MainMenu/MainPanel/Background")) << "the single-player panel is back";

    open("human", 1);
    button("CampaignPanel/ScenariosBtn")->click();
    EXPECT_FALSE(screen->isActive());
    EXPECT_FALSE(shown("MainMenu/CampaignPanel"));
    EXPECT_TRUE(shown("MainMenu/OldCampaignPanel")) << "the main menu's own scenario lists";
    EXPECT_FALSE(shown("MainMenu/MainPanel/Background")) << "the scenario lists take the single-player panel's place";
}

} // namespace
