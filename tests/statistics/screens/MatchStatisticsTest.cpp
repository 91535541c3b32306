// The match statistics screen on the shipped overlay, without a window: the game's GUI files on the
// recording renderer, a fake application host with a small match (its factions' records set by each test).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/ShippedGui.h"

#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gui/ActionEvent.h"
#include "gui/GuiManager.h"
#include "gui/Panel.h"
#include "gui/ScreenManager.h"
#include "gui/TextArea.h"
#include "screens/ScreenHost.h"
#include "statistics/LayoutStatistics.h"
#include "statistics/screens/MatchStatisticsControl.h"

namespace {

using Screen = MatchStatisticsControl;

// Only the three getters at the end carry information; they return whatever the pointers below
// hold at the moment of the call. A test can therefore swap the match between two openings of the
// screen without building a new host.
struct StatisticsHost : ScreenHost {
    bool createServer(const std::string&, bool, uint16_t, bool, const std::string&, const std::string&,
                      const std::string&) override
    {
        return true;
    }
    void destroyServer() override {}
    void loadGame(const std::string&) override {}
    void quit() override {}
    PlayerProfile* getPlayerProfile() const override { return nullptr; }
    void saveUserProfile() override {}
    void changeScene(const ValueMessage&) override {}
    Faction* getLocalFaction() const override { return local; }
    GameData* getClientGameData() const override { return client; }
    GameData* getServerGameData() const override { return server; }

    // Null stands for "this process has none". When both matches are set the screen reads the
    // server's, and with both null it builds no faction columns.
    Faction* local = nullptr;
    GameData* client = nullptr;
    GameData* server = nullptr;
};

std::vector<std::string> namesOf(const Panel* panel)
{
    std::vector<std::string> names;
    // A null panel gives an empty list, the same result as a panel without children, so an
    // emptiness check alone can't tell the two apart.
    if (panel)
        for (const VardaneContainer* child : panel->getChildren())
            names.push_back(child->getName());
    return names;
}

// The texts of a value column, top to bottom.
std::vector<std::wstring> cellsOf(const Panel* column)
{
    // Children that aren't text areas are skipped, so an index here counts text rows, not child
    // positions. The source text is compared, which keeps localisation keys in their bracketed
    // form.
    std::vector<std::wstring> cells;
    if (column)
        for (VardaneContainer* child : column->getChildren())
            if (auto* text = dynamic_cast<TextArea*>(child))
                cells.push_back(text->getSourceText());
    return cells;
}

class MatchStatisticsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The working folder belongs to the whole process, so it is remembered here and put back
        // in TearDown. It has to change before load(), which names the GUI files by relative
        // paths.
        previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(VR_CONTENT_DIR);
        gui = shippedgui::load();
        if (HasFailure())
            return;
        ScreenManager::getSingleton()->setGuiManager(gui);
        // By default a test plays the hosting process: a server match is set and the client copy
        // stays null. The host is installed before the screen is constructed.
        host.server = &served;
        ScreenHost::set(&host);
        screen = new Screen(gui, gui->getOverlay("MatchStatistics"));
        screen->init();
    }

    void TearDown() override
    {
        // The host is detached first, then the GUI goes. Both host and served are fixture members,
        // so they are destroyed only after this method has finished.
        ScreenHost::set(nullptr);
        shippedgui::release();
        std::filesystem::current_path(previousFolder);
    }

    // A faction of the server's match; the first one made is the local faction.
    LayoutStatistics& addFaction(int id, const std::wstring& name, int race, GameData* data = nullptr)
    {
        // Without an explicit match the faction goes to served; the joined-client test passes its
        // own GameData instead.
        GameData* target = data ? data : &served;
        auto* faction = new Faction(target);
        faction->id = id;
        faction->name = name;
        faction->race = race;
        target->addFaction(faction);
        // Only the first faction of a test becomes local, whichever match it was added to. Later
        // calls leave the pointer alone until a test resets it.
        if (!host.local)
            host.local = faction;
        // The record repeats the id and name of the faction. The caller gets a reference and fills
        // in the counters before open(), since the expected values are those present when the
        // screen is shown.
        LayoutStatistics& record = *faction->getStatistics();
        record.factionID = id;
        record.factionName = name;
        return record;
    }

    void command(const std::string& name)
    {
        // The event carries nothing but its name and goes straight to the screen's handler, so no
        // button has to be found or clicked.
        ActionEvent event(name, -1, nullptr, std::string(), std::wstring());
        screen->handleAction(event);
    }

    // The screen opened as the client opens it, with the standard output it printed.
    std::string open()
    {
        // Showing the screen prints one line per category total. Capturing starts before that call
        // and must be ended by the matching read, which also hands the lines to tests that compare
        // them.
        testing::internal::CaptureStdout();
        ScreenManager::getSingleton()->showScreen("MatchStatistics");
        return testing::internal::GetCapturedStdout();
    }

    Panel* factions() const { return gui->getElement("MatchStatistics/MainPanel/Center/Factions"); }

    std::filesystem::path previousFolder;
    GuiManager* gui = nullptr;
    Screen* screen = nullptr;
    StatisticsHost host;
    GameData served;
};

TEST_F(MatchStatisticsTest, TheValuesFollowTheirFormulas)
{
    LayoutStatistics& r = addFaction(1, L"Ada", 0);
    r.wonBattles = 3;             // +30
    r.lostBattles = 1;            // -10
    r.shipKills = {{2, 4}, {3, 1}};  // 5 destroyed: +50
    // The rows before this one give 30 - 10 + 50 = 70. The float joins that sum before truncation,
    // and the 20 lost below then brings the military value from 197 to 177.
    r.bestBattleStrength = 12.7f;    // shows 12, the value becomes trunc(127 + 70) = 197
    r.deepspaceLosses = {{40, 2}};   // -20
    r.farmedTax = 199;               // +1
    r.usedChoxid = -19;              // toward zero: -1
    r.maxOfficers = 7;               // +7
    // Keys 0, 4 and 8 are summed into one row (1 + 1 + 2 = 4), key 2 gives the next row 3 and key
    // 1 the one after it 5. At ten points each that makes 120; the nine under key 3 add nothing to
    // the economy value.
    r.constructedPlanetComponents = {{0, 1}, {4, 1}, {8, 2}, {2, 3}, {1, 5}, {3, 9}};  // 40 + 30 + 50
    r.maxEmpirePopulation = 999;     // +0
    // Worth 20 points: with the 30 from the ruins below it makes the research value of 50, which
    // leaves no room for xenoTechs.
    r.maxResearchOutput = 2;
    r.investigatedXenoRuins = 3;     // shows 3 and adds 30 like the other rows
    r.xenoTechs = 50;                // fed by nothing; not shown
    // Together with the bonus count in the next line this makes up the whole diplomacy value of
    // 30.
    r.peace = 1;
    r.xelshok_used_bonus = 2;
    r.timePlayed = 3725;
    r.playedRounds = 14;
    const std::string trace = open();

    const Screen::FactionValues& v = screen->getValues().at(0);
    EXPECT_EQ(177, v.military);
    EXPECT_EQ(1 - 1 + 7 + 120, v.economy);
    EXPECT_EQ(50, v.research);
    EXPECT_EQ(30, v.diplomacy);
    EXPECT_EQ(177 + 127 + 50 + 30, v.overall);
    EXPECT_EQ(1, v.placement);

    const std::vector<std::wstring> military = cellsOf(screen->getValuePanel(0, Screen::MILITARY_VALUES));
    ASSERT_EQ(15u, military.size());
    EXPECT_EQ(L"3", military[0]);
    EXPECT_EQ(L"5", military[10]);
    EXPECT_EQ(L"12", military[11]);
    const std::vector<std::wstring> economy = cellsOf(screen->getValuePanel(0, Screen::ECONOMY_VALUES));
    ASSERT_EQ(15u, economy.size());
    EXPECT_EQ(L"4", economy[8]);
    EXPECT_EQ(L"3", economy[9]);
    EXPECT_EQ(L"5", economy[10]);
    EXPECT_EQ(L"3", cellsOf(screen->getValuePanel(0, Screen::RESEARCH_VALUES)).at(3));
    // The first two cells are the played time (3725 seconds) and the rounds. From the fourth on
    // come the four category values, their sum 177 + 127 + 50 + 30 = 384, and the placement.
    EXPECT_EQ((std::vector<std::wstring>{L"1:02", L"14", L"1", L"177", L"127", L"50", L"30", L"384", L"1"}),
              cellsOf(screen->getValuePanel(0, Screen::GENERAL_VALUES)));
    EXPECT_EQ("Military Spieler 0 : 177\nEconomy Spieler 0 : 127\nResearch Spieler 0 : 50\n"
              "Diplomacy Spieler 0 : 30\nGeneral Spieler 0 : 384\n",
              trace);
}

// With no other counter set, the result shows that the factor of ten is applied before the
// fraction is dropped: 12.7 gives 127, whereas truncating first would give 120.
TEST_F(MatchStatisticsTest, TheStrengthRowAddsItsFloatAndTheLastRowsStillCount)
{
    LayoutStatistics& r = addFaction(1, L"Ada", 0);
    r.bestBattleStrength = 12.7f;
    open();
    EXPECT_EQ(127, screen->getValues().at(0).military);
}

// A place equals the number of values at or above one's own. In {10, 10, 5} both tens count two
// such values and share place 2, so nobody is first, and the five counts three. A single faction
// is first even with a negative value.
TEST_F(MatchStatisticsTest, PlacementsShareTheWorsePlaceOnTies)
{
    EXPECT_EQ((std::vector<int>{2, 2, 3}), Screen::placements({10, 10, 5}));
    EXPECT_EQ((std::vector<int>{1}), Screen::placements({-40}));
    EXPECT_EQ((std::vector<int>{3, 1, 2}), Screen::placements({1, 9, 5}));
}

// Seconds are dropped, not rounded: 59 still shows 0:00 and 3599 shows 0:59. Minutes are padded to
// two digits, hours are not, and a negative time shows as zero.
TEST_F(MatchStatisticsTest, PlayedTimeShowsHoursAndMinutes)
{
    const std::pair<int, const char*> cases[] = {{0, "0:00"},    {59, "0:00"},  {60, "0:01"},    {3599, "0:59"},
                                                 {3600, "1:00"}, {3725, "1:02"}, {7260, "2:01"}, {-5, "0:00"},
                                                 {36000 + 600, "10:10"}};
    for (const auto& c : cases)
        EXPECT_EQ(c.second, Screen::formatPlayedTime(c.first)) << c.first;
}

// Two numberings are checked here. Category labels start again at ListID1 whenever a tab is built,
// while the faction panels take the next number from wherever the last labels left the counter.
TEST_F(MatchStatisticsTest, ItOpensOnTheGeneralTabAndNumbersLabelsAfreshWhileBaseNamesContinue)
{
    addFaction(1, L"Ada", 0);
    open();
    EXPECT_EQ(Screen::GENERAL, screen->getCurrentTab());
    EXPECT_EQ(L"[general_stats_headline]", screen->getSubHeadline()->getSourceText());
    EXPECT_EQ(namesOf(factions()), (std::vector<std::string>{"FactionHeadlinePanel", "ListID1FactionsPanelf"}));
    EXPECT_EQ("ListID1GeneralCategory", namesOf(screen->getCategoryColumn()).front());
    EXPECT_TRUE(screen->getValuePanel(0, Screen::GENERAL_VALUES)->isVisible());
    EXPECT_FALSE(screen->getValuePanel(0, Screen::MILITARY_VALUES)->isVisible());

    command("stats_military");
    EXPECT_EQ(L"[military_stats_headline]", screen->getSubHeadline()->getSourceText());
    // Quitting empties the faction list as well as deactivating the screen, so the second opening
    // builds its panels anew instead of adding to the old ones.
    command("stats_quit");
    EXPECT_FALSE(screen->isActive());
    EXPECT_TRUE(namesOf(factions()).empty());

    open();
    EXPECT_EQ(Screen::GENERAL, screen->getCurrentTab());
    // The military labels left the counter at 15: the next base name goes on from there.
    EXPECT_EQ("ListID16FactionsPanelf", namesOf(factions()).at(1));
    EXPECT_EQ("ListID1GeneralCategory", namesOf(screen->getCategoryColumn()).front());
}

// The backdrop rows don't follow the number of labels: the research tab fills only five of the
// fifteen.
TEST_F(MatchStatisticsTest, TheResearchTabShowsFiveLabelsOverFifteenBackdropRows)
{
    addFaction(1, L"Ada", 0);
    open();
    command("stats_research");
    EXPECT_EQ(5u, namesOf(screen->getCategoryColumn()).size());
    ASSERT_NE(nullptr, screen->getRowBackdrop());
    const std::vector<std::string> rows = namesOf(screen->getRowBackdrop());
    ASSERT_EQ(15u, rows.size());
    EXPECT_EQ("DesignPanel1", rows.front());
    EXPECT_EQ("DesignPanel15", rows.back());
    EXPECT_EQ(0, screen->getRowBackdrop()->getZOrder());
    EXPECT_TRUE(screen->getValuePanel(0, Screen::RESEARCH_VALUES)->isVisible());

    // An unknown command must leave both the tab and its labels as they were; the first label's
    // name would differ if another tab's labels had been put in.
    const std::string before = namesOf(screen->getCategoryColumn()).front();
    command("stats_nonsense");
    EXPECT_EQ(Screen::RESEARCH, screen->getCurrentTab());
    EXPECT_EQ(before, namesOf(screen->getCategoryColumn()).front());
}

// The local name is deliberately shaped like a localisation key. It must appear literally,
// brackets included, while the race label keeps a real key as its source text.
TEST_F(MatchStatisticsTest, TheLocalFactionIsHighlightedAndNamesAreShownAsWritten)
{
    addFaction(1, L"[player_win]", 1);
    addFaction(2, L"Rival", 2);
    open();
    auto* ownName = dynamic_cast<TextArea*>(gui->getElement("ListID1FactionsPanelf1"));
    // If the lookup by name finds nothing, the label is taken by position: child 0 of the list is
    // the headline panel, child 1 the first faction, and that panel's first child is the name.
    if (!ownName)
        ownName = dynamic_cast<TextArea*>(
            dynamic_cast<Panel*>(factions()->getChildren().at(1))->getChildren().at(0));
    ASSERT_NE(nullptr, ownName);
    EXPECT_FALSE(ownName->mLocalize);
    EXPECT_EQ(L"[player_win]", ownName->getDisplayText());
    const Ogre::ColourValue highlight(0.56f, 0.93f, 0.56f, 1.0f);
    EXPECT_EQ(highlight, ownName->getColour());
    EXPECT_EQ(highlight, ownName->getBaseColour());
    for (int column = 0; column < Screen::COLUMN_COUNT; ++column) {
        for (VardaneContainer* cell : screen->getValuePanel(0, column)->getChildren())
            EXPECT_EQ(highlight, dynamic_cast<Panel*>(cell)->getColour()) << column;
        for (VardaneContainer* cell : screen->getValuePanel(1, column)->getChildren())
            EXPECT_NE(highlight, dynamic_cast<Panel*>(cell)->getColour()) << column;
    }
    auto* rivalRace = dynamic_cast<TextArea*>(dynamic_cast<Panel*>(factions()->getChildren().at(2))->getChildren().at(1));
    ASSERT_NE(nullptr, rivalRace);
    EXPECT_EQ(L"[arthrox]", rivalRace->getSourceText());
}

// The result may be set before the screen opens, changed while it is open, and must survive
// closing and reopening; activation must not reset the headline.
TEST_F(MatchStatisticsTest, TheHeadlineKeepsItsResultThroughActivation)
{
    addFaction(1, L"Ada", 0);
    screen->showResult(false);
    open();
    EXPECT_EQ(L"[player_lose]", screen->getHeadline()->getSourceText());
    screen->showResult(true);
    EXPECT_EQ(L"[player_win]", screen->getHeadline()->getSourceText());
    command("stats_quit");
    open();
    EXPECT_EQ(L"[player_win]", screen->getHeadline()->getSourceText());
}

TEST_F(MatchStatisticsTest, TwelveFactionsGetTheirColumnsWithoutOverflow)
{
    // Each faction wins as many battles as its index, so the military values run from 0 to 110
    // without ties. The last one added takes place 1 and the first one place 12.
    for (int id = 0; id < 12; ++id)
        addFaction(id, L"F" + std::to_wstring(id), id % 3).wonBattles = id;
    open();
    ASSERT_EQ(12, screen->getFactionCount());
    ASSERT_EQ(12u, screen->getValues().size());
    // One headline panel plus twelve faction panels.
    EXPECT_EQ(13u, namesOf(factions()).size());
    for (int index = 0; index < 12; ++index) {
        EXPECT_EQ(10 * index, screen->getValues()[index].military) << index;
        EXPECT_EQ(12 - index, screen->getValues()[index].placement) << index;
        EXPECT_EQ(9u, cellsOf(screen->getValuePanel(index, Screen::GENERAL_VALUES)).size()) << index;
    }
}

TEST_F(MatchStatisticsTest, AJoinedClientReadsItsCopyAndWithoutAMatchOnlyTheHeadlineShows)
{
    GameData copy;
    host.server = nullptr;
    host.client = &copy;
    addFaction(3, L"Copy", 0, &copy).wonBattles = 2;
    open();
    ASSERT_EQ(1, screen->getFactionCount());
    EXPECT_EQ(20, screen->getValues()[0].military);
    command("stats_quit");

    // A hosting process reads its server's match, which the client copy only mirrors.
    host.server = &served;
    // This faction has the same id as the one in the copy but five wins instead of two, so a
    // military value of 50 rather than 20 proves which match was read. The local pointer still
    // refers to the copy's faction.
    addFaction(3, L"Served", 0).wonBattles = 5;
    open();
    EXPECT_EQ(50, screen->getValues()[0].military);
    command("stats_quit");

    host.server = nullptr;
    host.client = nullptr;
    screen->showResult(true);
    open();
    EXPECT_EQ(0, screen->getFactionCount());
    EXPECT_TRUE(namesOf(factions()).empty());
    EXPECT_EQ(L"[player_win]", screen->getHeadline()->getSourceText());
    // The local copy of the match ends with this test body, before TearDown runs, so the host must
    // not go on pointing at a faction that was made for it.
    host.local = nullptr;
}

} // namespace
