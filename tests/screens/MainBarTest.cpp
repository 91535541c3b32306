// The main bar on the shipped GUI file: the round time, the resources, the research bar, the main screens
// it toggles, its keys and Escape, and the human players' rows with their ready signs.
#include "ScreensFixture.h"

#include <cmath>
#include <limits>

#include "core/StartupOptions.h"
#include "gamedata/Faction.h"
#include "gamedata/Technology.h"
#include "gui/ContentPane.h"
#include "gui/ContentPanel.h"
#include "gui/GuiManager.h"
#include "gui/GuiTextureInfo.h"
#include "gui/Panel.h"
#include "gui/ScreenManager.h"
#include "gui/TextArea.h"
#include "gui/Tooltip.h"
#include "core/Utilities.h"
#include "missions/Mission.h"
#include "missions/MissionManager.h"
#include "screens/IngameMainMenuControl.h"
#include "screens/MainBarControl.h"

namespace {

const char* const kTime = "MainBarAndButtons/TitleBar/RemainingTimeCounter";
// This is a prefix, not a full id. The tests append the resource type plus one, so type 1 is read
// from ResAmount2 and type 4 from ResAmount5.
const char* const kAmount = "MainBarAndButtons/TitleBar/ResourcenPanel/ResAmount";
const char* const kLight = "MainBarAndButtons/Northpanel/ResearchBar/FillLight";
const char* const kDark = "MainBarAndButtons/Northpanel/ResearchBar/FillDark";
const char* const kLabel = "MainBarAndButtons/Northpanel/ResearchBar/Label";
const char* const kPlayers = "MainBarAndButtons/PlayerInfo";
const int kEscape = 49;

class MainBarTest : public ScreensFixture {
protected:
    void SetUp() override
    {
        ScreensFixture::SetUp();
        local = addFaction(0, L"Alice", 0);
    }

    // Gives the local faction a project with a fixed output, cost and progress. The one technology
    // object is reused by the table tests, so the progress map is cleared first to keep an earlier
    // case's points out. A progress of 0 leaves no map entry, which is the state of a project just
    // begun.
    void setResearch(int perRound, int cost, int progress)
    {
        // The faction holds its economy by a plain pointer, so the old one is deleted here before
        // it is replaced. Amounts set on the old economy are gone afterwards.
        delete local->resources;
        local->resources = new FixedResearchEconomy(perRound);
        technology.researchPoints = cost;
        local->researchProgress.clear();
        if (progress > 0)
            local->researchProgress[&technology] = progress;
        local->actualResearch = &technology;
    }

    int width(const char* id) const { return element(id)->getSize().first; }

    // Puts the bar into mission mode by giving MissionManager a new mission with just an id. The
    // test keeps no pointer to it and does not delete it.
    void startMission(const std::string& id)
    {
        auto* mission = new Mission();
        mission->id = id;
        MissionManager::getSingleton()->setMission(mission);
    }

    Faction* local = nullptr;
    // A member rather than a local in setResearch, because the faction stores its address both as
    // the key of the progress map and as the actual research.
    Technology technology{"laser", 1};
};

TEST_F(MainBarTest, TheTimeLeftReadsMinutesAndSecondsWithLeadingZeros)
{
    // Minutes are not carried over into hours, so 6000 seconds read 100:00, and a negative time is
    // shown as zero. 65 is one minute and 5 seconds, each padded to two digits.
    const std::pair<int, const wchar_t*> cases[] = {
        {65, L"01:05"}, {600, L"10:00"}, {9, L"00:09"}, {6000, L"100:00"}, {3599, L"59:59"}, {-5, L"00:00"}};
    for (const auto& c : cases) {
        server.timeLeft = c.first;
        bar->update(0.05f);
        EXPECT_EQ(text(kTime), c.second) << c.first;
    }
}

TEST_F(MainBarTest, TheTimeIsWrittenOnlyWhenItChanges)
{
    server.timeLeft = 65;
    bar->update(0.05f);
    // The mark is written behind the bar's back. The next update sees the same 65 seconds and must
    // leave it, while the change to 64 overwrites it with 01:04.
    gui->getTextArea(kTime)->setText(L"marked");
    bar->update(0.05f);
    EXPECT_EQ(text(kTime), L"marked");
    server.timeLeft = 64;
    bar->update(0.05f);
    EXPECT_EQ(text(kTime), L"01:04");
}

TEST_F(MainBarTest, InAMissionTheTimeReadsADash)
{
    startMission("m1");
    server.timeLeft = 65;
    bar->update(0.05f);
    EXPECT_EQ(text(kTime), L"-");
    // A changed time is what normally makes the bar write, so a second value proves that the dash
    // does not give way to 00:30.
    server.timeLeft = 30;
    bar->update(0.05f);
    EXPECT_EQ(text(kTime), L"-");
}

TEST_F(MainBarTest, ResourceAmountsAreTruncatedGroupedAndBoundedOreIsNotShown)
{
    // The four amounts cover the conversion: a fraction is cut off and not rounded, not-a-number
    // becomes 0, and 3.0e10 is bounded to the largest int, 2,147,483,647.
    const float amounts[] = {1234567.9f, 0.4f, std::nanf(""), 3.0e10f};
    const wchar_t* expected[] = {L"1,234,567", L"0", L"0", L"2,147,483,647"};
    // Type 0 gets an amount too, so that its absence from the bar is not due to an empty stock.
    // Its element would be ResAmount1, which must not exist.
    local->resources->resources.set(0, 999.0f);
    for (int type = 1; type <= 4; ++type)
        local->resources->resources.set(type, amounts[type - 1]);
    bar->updateResources();
    for (int type = 1; type <= 4; ++type)
        EXPECT_EQ(text(kAmount + std::to_string(type + 1)), expected[type - 1]) << type;
    EXPECT_EQ(element(kAmount + std::string("1")), nullptr) << "ore has no place on the bar";
    // Minus infinity yields 0 like not-a-number, whereas the finite -3.0e10 is bounded to the
    // smallest int. An amount that is merely too large must therefore be told apart from one that
    // is no finite number.
    EXPECT_EQ(MainBarControl::truncateAmount(-std::numeric_limits<float>::infinity()), 0);
    EXPECT_EQ(MainBarControl::truncateAmount(-3.0e10f), std::numeric_limits<int>::min());
}

TEST_F(MainBarTest, TheEditorLeavesTheAmountsAlone)
{
    // The flag sits in a singleton that other tests read too, so it is set around this one call
    // and taken back before the check. The text stays at 0 although 500 are in stock.
    StartupOptions::getSingleton()->editor = true;
    local->resources->resources.set(1, 500.0f);
    bar->updateResources();
    StartupOptions::getSingleton()->editor = false;
    EXPECT_EQ(text(kAmount + std::string("2")), L"0");
}

TEST_F(MainBarTest, TheRaceResourcesGetTheTooltipsAndIconsOfTheProfilesRace)
{
    struct Case {
        int race;
        const char* tooltip4;
        const char* icon4;
        const char* icon5;
    };
    // Icon numbers go up by two per race: race 0 has Res4 and Res5, race 1 has Res6 and Res7, race
    // 2 has Res8 and Res9. They land in the same two places, ResIcon4 and ResIcon5.
    const Case cases[] = {{0, "[humans_resources_credits_desc]", "Icon/Resources/Res4", "Icon/Resources/Res5"},
                          {1, "[resources_clockrate_desc]", "Icon/Resources/Res6", "Icon/Resources/Res7"},
                          {2, "[resources_biomass_desc]", "Icon/Resources/Res8", "Icon/Resources/Res9"}};
    const std::string icons = "MainBarAndButtons/TitleBar/ResourcenPanel/ResIcon";
    // Checked before the first setPlayers call, because the tooltips of the race's own resources
    // are set by that call while this one must already be there.
    ASSERT_NE(element(icons + "2")->getTooltip(), nullptr) << "boronium's tooltip comes with init";
    for (const Case& c : cases) {
        host.profile.race = c.race;
        bar->setPlayers();
        Tooltip* tooltip = element(icons + "4")->getTooltip();
        ASSERT_NE(tooltip, nullptr) << c.race;
        EXPECT_EQ(tooltip->mDescriptionText, utf8ToWide(c.tooltip4)) << c.race;
        EXPECT_EQ(element(icons + "4")->getTextureInfo()->id, c.icon4) << c.race;
        EXPECT_EQ(element(icons + "5")->getTextureInfo()->id, c.icon5) << c.race;
    }
}

TEST_F(MainBarTest, WithoutAResearchProjectBothFillsAreHidden)
{
    // SetUp gives the faction no research, so this runs without setResearch and meets an empty
    // project.
    bar->updateResearchBar();
    EXPECT_EQ(text(kLabel), L"[no_research_project]");
    EXPECT_FALSE(shown(kLight));
    EXPECT_FALSE(shown(kDark));
    EXPECT_EQ(bar->getResearchTechnology(), nullptr);
}

// The bar is 400 wide with a 3-pixel padding: content width 394, step = 400 / total rounds.
TEST_F(MainBarTest, TheResearchBarShowsProgressAndTheNextRoundsStep)
{
    technology.name = "[tech_laser]";
    struct Case {
        const char* what;
        int perRound, cost, progress;
        const wchar_t* label;
        bool lightShown;
        int light, dark;
    };
    // The light fill is the content width times progress over cost, cut to whole pixels, and the
    // dark one adds a step, up to 394. Half done: 394 * 500 / 1000 = 197, ten rounds give a step
    // of 40, so dark is 237. At 950 points light is 374, and 414 is bounded to 394. Without points
    // there is no step and both are 98. A cost of 0 counts as full.
    const Case cases[] = {
        {"just started", 100, 1000, 0, L"[tech_laser] (10)", false, -1, 40},
        {"half done", 100, 1000, 500, L"[tech_laser] (5)", true, 197, 237},
        {"finishing this round", 100, 1000, 950, L"[tech_laser] (1)", true, 374, 394},
        // A round at 20 points done, then the output rose to 80: 2 rounds left of 2 in all, yet 20 done.
        {"a round done, the output risen since", 80, 160, 20, L"[tech_laser] (2)", true, 49, 249},
        {"a one-round project", 100, 50, 0, L"[tech_laser] (1)", false, -1, 394},
        {"no research points", 0, 1000, 250, L"[tech_laser] (--)", true, 98, 98},
        {"nothing to research", 100, 0, 0, L"[tech_laser] (0)", true, 394, 394},
        {"nothing to research, no points", 0, 0, 0, L"[tech_laser] (--)", true, 394, 394},
    };
    for (const Case& c : cases) {
        setResearch(c.perRound, c.cost, c.progress);
        bar->updateResearchBar();
        EXPECT_EQ(text(kLabel), c.label) << c.what;
        EXPECT_EQ(shown(kLight), c.lightShown) << c.what;
        // A light width of -1 in the table means that no width is expected, as the fill is hidden
        // at zero progress. The dark fill is compared in each case.
        if (c.lightShown)
            EXPECT_EQ(width(kLight), c.light) << c.what;
        EXPECT_TRUE(shown(kDark)) << c.what;
        EXPECT_EQ(width(kDark), c.dark) << c.what;
        EXPECT_EQ(bar->getResearchTechnology(), &technology) << c.what;
    }
}

TEST_F(MainBarTest, RoundsInAllRoundUpAndAreMinusOneWithoutIncome)
{
    // Each row is cost, output, expected rounds. 1001 points at 100 a round need an eleventh round
    // for the last point. No output gives -1, which cannot be mistaken for the 0 rounds of a free
    // project.
    const int cases[][3] = {{1000, 100, 10}, {1001, 100, 11}, {99, 100, 1}, {1000, 0, -1}, {0, 100, 0}};
    for (const auto& c : cases) {
        // setResearch takes the output first, so the first two columns are swapped here.
        setResearch(c[1], c[0], 0);
        EXPECT_EQ(bar->researchRoundsTotal(&technology), c[2]) << c[0] << "/" << c[1];
    }
}

TEST_F(MainBarTest, MainButtonsOpenOneMainScreenAtATimeAndASecondClickCloses)
{
    const std::pair<const char*, const char*> buttons[] = {{"mainButtons/empire", "Empire"},
                                                           {"mainButtons/research", "Research"},
                                                           {"mainButtons/shipDesigner", "ShipDesigner"},
                                                           {"mainButtons/diplomacy", "Diplomacy"},
                                                           {"mainButtons/fleetManager", "FleetManager"},
                                                           {"cmd_researchbar_goto_techmanager", "Research"}};
    for (const auto& button : buttons) {
        // The planet screen is opened anew for each button, since the previous click has closed it
        // and its closing is part of what is checked.
        show("PlanetManagement");
        barCommand(button.first);
        EXPECT_TRUE(active(button.second)) << button.first;
        // Two buttons lead to Research, so the others are told apart by screen name and not by
        // button. The comparison goes through std::string because comparing the char pointers
        // would compare addresses.
        for (const auto& other : buttons)
            if (std::string(other.second) != button.second)
                EXPECT_FALSE(active(other.second)) << button.first << " left " << other.second << " open";
        EXPECT_FALSE(active("PlanetManagement")) << button.first;
    }
    // The loop ended with the research bar's button, so Research is still open here and the same
    // command now has to close it.
    show("PlanetManagement");
    barCommand("cmd_researchbar_goto_techmanager");
    EXPECT_FALSE(active("Research")) << "the second click closes";
    EXPECT_FALSE(active("PlanetManagement")) << "also when the toggle closes its screen";
}

TEST_F(MainBarTest, TheLogAndMenuToggleAloneAndTheRoundButtonSendsReady)
{
    show("Research");
    barCommand("cmd_mainbar_log");
    EXPECT_TRUE(active("BattleLog"));
    EXPECT_TRUE(active("Research"));
    barCommand("mainbar/menu");
    EXPECT_TRUE(active("IngameMainMenu"));
    barCommand("mainbar/menu");
    EXPECT_FALSE(active("IngameMainMenu"));
    // Neither the chat command nor an unknown one may send anything. Checking this before the
    // round button also shows that the log and the menu sent nothing.
    barCommand("cmd_mainbar_chat");
    barCommand("no such command");
    EXPECT_TRUE(sent.received.empty());
    barCommand("mainbar/round");
    ASSERT_EQ(sent.received, (std::vector<std::pair<int, int>>{{206, 0}}));
    EXPECT_EQ(sent.firstIds.front(), -1);
}

TEST_F(MainBarTest, BoundKeysWorkOnlyWhileTheBarIsShown)
{
    const std::pair<int, const char*> keys[] = {
        {20, "Empire"}, {21, "Research"}, {22, "ShipDesigner"}, {23, "Diplomacy"}, {24, "FleetManager"}};
    // The bar has not been shown yet, so the key is reported as not handled and opens nothing,
    // although it is bound.
    EXPECT_FALSE(releaseKey(20));
    EXPECT_FALSE(active("Empire"));
    show("MainBarAndButtons");
    for (const auto& key : keys) {
        EXPECT_TRUE(releaseKey(key.first)) << key.second;
        EXPECT_TRUE(active(key.second)) << key.second;
    }
    // This key does the same as the round button and sends the same message. Keys 31 and 99 return
    // false, which leaves them to other listeners.
    EXPECT_TRUE(releaseKey(30));
    EXPECT_EQ(sent.received, (std::vector<std::pair<int, int>>{{206, 0}}));
    EXPECT_FALSE(releaseKey(31)) << "another action";
    EXPECT_FALSE(releaseKey(99)) << "an unbound key";
    EXPECT_FALSE(active("IngameMainMenu"));
}

TEST_F(MainBarTest, EscapeClosesTheReportLogFirst)
{
    show("MainBarAndButtons");
    show("ReportLog");
    // One press does one thing: it is used up by closing the log, so the menu must not open from
    // the same press.
    EXPECT_TRUE(releaseKey(kEscape));
    EXPECT_FALSE(active("ReportLog"));
    EXPECT_FALSE(active("IngameMainMenu"));
}

TEST_F(MainBarTest, EscapeLeavesTheTutorialAndATransmissionAlone)
{
    show("MainBarAndButtons");
    show("Tutorial");
    EXPECT_FALSE(releaseKey(kEscape));
    EXPECT_FALSE(active("IngameMainMenu"));
    // The tutorial has to go before the second half, or it would be what holds Escape back and the
    // transmission would prove nothing.
    ScreenManager::getSingleton()->hideScreen("Tutorial");

    auto* transmission = new Panel("TransmissionPanel/7", "TransmissionPanel/id/7");
    gui->getOverlay("GlassPane")->getContentPanel()->add(transmission, -1, true);
    EXPECT_FALSE(releaseKey(kEscape));
    EXPECT_FALSE(active("IngameMainMenu"));
    transmission->setVisible(false, false);
    EXPECT_TRUE(releaseKey(kEscape)) << "a hidden transmission does not count";
    EXPECT_TRUE(active("IngameMainMenu"));
    gui->getOverlay("GlassPane")->getContentPanel()->removeChild(transmission, true);
}

TEST_F(MainBarTest, EscapeOpensTheMenuGoesBackFromItsSavePanelAndClosesIt)
{
    show("MainBarAndButtons");
    EXPECT_TRUE(releaseKey(kEscape));
    EXPECT_TRUE(active("IngameMainMenu"));
    EXPECT_TRUE(shown("IngameMainMenu/MainPanel"));
    menuCommand("show_save_game_panel");
    EXPECT_TRUE(menu->isSubPanelOpen());
    // The same key has three outcomes in this test: it opens the menu, goes back from the save
    // panel to the main panel, and closes the menu once the main panel is showing.
    EXPECT_TRUE(releaseKey(kEscape));
    EXPECT_TRUE(active("IngameMainMenu")) << "back to the main panel, the menu stays";
    EXPECT_TRUE(shown("IngameMainMenu/MainPanel"));
    EXPECT_FALSE(shown("IngameMainMenu/SaveGamePanel"));
    EXPECT_TRUE(releaseKey(kEscape));
    EXPECT_FALSE(active("IngameMainMenu"));
}

TEST_F(MainBarTest, WithBothListeningOneEscapeClosesTheMenuOnce)
{
    // The bar registered first hears it first; then the menu registered first.
    show("MainBarAndButtons");
    show("IngameMainMenu");
    EXPECT_TRUE(releaseKey(kEscape));
    EXPECT_FALSE(active("IngameMainMenu"));

    // Hiding the bar and showing it after the menu reverses the order in which the two hear the
    // key. If the menu closed itself and let the press go on, the bar would find no menu and open
    // it again.
    ScreenManager::getSingleton()->hideScreen("MainBarAndButtons");
    show("IngameMainMenu");
    show("MainBarAndButtons");
    EXPECT_TRUE(releaseKey(kEscape));
    EXPECT_FALSE(active("IngameMainMenu")) << "closed by the menu, not reopened by the bar";
}

TEST_F(MainBarTest, PlayerRowsListHumansWithTheirReadySignAndNamesAsWritten)
{
    // Faction 1 is a computer and gets no row. Faction 0 has two players of whom one is not ready,
    // so its sign is off. Faction 2's single player is ready. Faction 3 has no player at all and
    // counts as ready.
    addFaction(1, L"Computer", 1);
    addFaction(2, L"[mainbar_round]", 0);
    addFaction(3, L"Nobody", 0);
    addPlayer(1, 0, true);
    addPlayer(2, 0, false);
    addPlayer(3, 2, true);
    addPlayer(4, 1, false);
    bar->buildPlayerInfo();
    // The second call must replace the rows of the first. If it only added to them, the list of
    // ids below would hold each row twice.
    bar->buildPlayerInfo();

    Panel* container = element(kPlayers);
    ASSERT_NE(container, nullptr);
    std::vector<std::string> rows;
    for (VardaneContainer* row : container->getChildren())
        rows.push_back(row->getId());
    EXPECT_EQ(rows, (std::vector<std::string>{"playerInfoBack/0", "playerInfoBack/2", "playerInfoBack/3"}));
    const std::pair<const char*, const char*> signs[] = {{"playerReadyStatus/0", "Icon/Gamesettings/ReadySign/Off"},
                                                         {"playerReadyStatus/2", "Icon/Gamesettings/ReadySign/Ready"},
                                                         {"playerReadyStatus/3", "Icon/Gamesettings/ReadySign/Ready"}};
    for (const auto& sign : signs) {
        auto* panel = dynamic_cast<Panel*>(container->findByName(sign.first));
        ASSERT_NE(panel, nullptr) << sign.first;
        ASSERT_NE(panel->getTextureInfo(), nullptr) << sign.first;
        EXPECT_EQ(panel->getTextureInfo()->id, sign.second) << sign.first;
    }
    auto* name = dynamic_cast<TextArea*>(container->findByName("playernamereadyInfo/2"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getDisplayText(), L"[mainbar_round]") << "another player's words are never translated";
    // The computer faction has no row but can still be asked: its player 4 is not ready. Faction 9
    // does not exist, has nobody to wait for and so counts as ready.
    EXPECT_EQ(bar->isFactionReady(1), false);
    EXPECT_EQ(bar->isFactionReady(9), true) << "no session player";
}

TEST_F(MainBarTest, PlayerRowsSitFortyFivePixelsAboveTheLowerRightCorner)
{
    addPlayer(1, 0, true);
    bar->buildPlayerInfo();
    Panel* container = element(kPlayers);
    auto* parent = dynamic_cast<Panel*>(container->getParent());
    ASSERT_NE(parent, nullptr);
    // Positions and sizes are read below, so the layout has to be worked out first, from the
    // parent down.
    parent->validateTree();
    const auto size = container->getSize();
    const auto position = container->getOffsetPosition();
    // Offset plus size is the container's far corner: it meets the parent's right edge and ends 45
    // pixels above its lower edge. With a single faction the container is one row of 20 pixels
    // high.
    EXPECT_EQ(position.first + size.first, parent->getSize().first);
    EXPECT_EQ(position.second + size.second, parent->getSize().second - 45);
    EXPECT_EQ(size.second, 20);
}

} // namespace
