// The battle log on the shipped overlay, without a window: the game's GUI files on the recording renderer,
// a fake application host whose client match holds a few star systems and the local faction, whose battle
// table each test fills with fixture records.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/ShippedGui.h"

#include "core/ResourceMananger.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/Starsystem.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/GuiManager.h"
#include "gui/Panel.h"
#include "gui/ScreenManager.h"
#include "gui/TextArea.h"
#include "gui/ToggleButtonGroup.h"
#include "screens/ScreenHost.h"
#include "statistics/FactionStatistics.h"
#include "statistics/screens/BattleLogControl.h"

namespace {

using Screen = BattleLogControl;

// Keys as they appear in the kill and loss maps. The screen turns them into names: 2 gives the
// label [count_destroyed_human_corvette] and the cell name ending in shipkills/human_corvette.
const int kHumanCorvette = 2;
const int kHumanFrigate = 3;
const int kHumanStationLight = 60;
// Compared with == below, so this and the tint must equal the screen's colours to the last bit; a
// rounded component would fail.
const Ogre::ColourValue kHighlight(0.56f, 0.93f, 0.56f, 1.0f);
const Ogre::ColourValue kTint(0.168f, 0.282f, 0.058f, 1.0f);

// The screen asks its host for the local faction and the client match, and only these two answers
// carry data here. The other functions do nothing. Both pointers are borrowed from the fixture,
// and a null local faction is a state one of the tests sets on purpose.
struct LogHost : ScreenHost {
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

    Faction* local = nullptr;
    GameData* client = nullptr;
};

// Null for a missing element as well as for one that is not a text area, so callers can pass on a
// lookup without checking it.
TextArea* textOf(VardaneContainer* element) { return element ? dynamic_cast<TextArea*>(element->asPanel()) : nullptr; }

// The source texts of a panel's text-area children, top to bottom.
std::vector<std::wstring> textsOf(const Panel* panel)
{
    // Children that are not text areas are passed over, so positions here can differ from those in
    // namesOf(). The texts are the unresolved sources, such as "[Faction]", which keeps the tests
    // independent of a language.
    std::vector<std::wstring> texts;
    if (panel)
        for (VardaneContainer* child : panel->getChildren())
            if (TextArea* text = textOf(child))
                texts.push_back(text->getSourceText());
    return texts;
}

std::vector<std::string> namesOf(const Panel* panel)
{
    std::vector<std::string> names;
    if (panel)
        for (const VardaneContainer* child : panel->getChildren())
            names.push_back(child->getName());
    return names;
}

// A test first fills the battle table through record(), then calls open(), which makes the screen
// build its buttons and panels from that table. Later changes to the table show only at the next
// opening. The checks find elements by their full names, so those names are part of what is
// tested.
class BattleLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousFolder = std::filesystem::current_path();
        // The GUI files are found relative to the content folder. The working folder belongs to
        // the whole process, so TearDown has to put it back for the tests that follow.
        std::filesystem::current_path(VR_CONTENT_DIR);
        gui = shippedgui::load();
        // Without the loaded GUI the steps below would work on a null manager.
        if (HasFailure())
            return;
        ScreenManager::getSingleton()->setGuiManager(gui);
        auto* galaxy = new GalaxyData(&client);
        // Added as 40, 41, 7, so that an order by id cannot be mistaken for the order of adding.
        galaxy->addStarsystem(new Starsystem(&client, 40, L"Tarsis"));
        galaxy->addStarsystem(new Starsystem(&client, 41, L"Korveth Drift"));
        galaxy->addStarsystem(new Starsystem(&client, 7, L"Ossa"));
        client.setGalaxy(galaxy);
        for (int id : {0, 1, 2}) {
            auto* faction = new Faction(&client);
            faction->id = id;
            client.addFaction(faction);
        }
        host.client = &client;
        host.local = client.getFaction(0);
        // The host is in place before the screen is created and initialised, so the screen can
        // already ask it for the match.
        ScreenHost::set(&host);
        screen = new Screen(gui, gui->getOverlay("BattleLog"));
        screen->init();
    }

    void TearDown() override
    {
        // The host is a member of this fixture, so the global pointer to it is cleared before it
        // dies. The GUI is released while the content folder is still the current one.
        ScreenHost::set(nullptr);
        shippedgui::release();
        std::filesystem::current_path(previousFolder);
    }

    // A faction's record of the battle in the star system, in the local faction's battle table.
    FactionStatistics& record(int system, int faction, const std::wstring& name = L"Side", int race = 0)
    {
        // Held by shared pointer, so the returned reference stays usable and a test can fill the
        // record after it is in the table. It goes to whichever faction is local at the time, so a
        // test that changes the local faction does so first.
        auto stored = std::make_shared<FactionStatistics>(faction, name, race);
        host.local->setBattleStatistics(stored, system, faction);
        return *stored;
    }

    void open() { ScreenManager::getSingleton()->showScreen("BattleLog"); }
    void close() { command("close_overlay"); }
    void command(const std::string& name, int value = -1)
    {
        // Commands without a value, such as close_overlay, travel with -1; switch_system carries
        // the id of the star system.
        ActionEvent event(name, value, nullptr, std::string(), std::wstring());
        screen->handleAction(event);
    }

    Panel* panel(int system) const { return screen->getSystemPanel(system); }
    Panel* find(Panel* root, const std::string& name) const
    {
        // A null root or an unknown name both give null, and textsOf() turns null into an empty
        // list. A missing column thus shows up as a failed comparison and not as a crash.
        VardaneContainer* found = root ? root->findByName(name) : nullptr;
        return found ? found->asPanel() : nullptr;
    }
    // The label column and the column of a faction in a system's panel.
    Panel* labels(int system) const
    {
        // The parts are joined without a slash, as copied elements are named: system 40 gives
        // "BattleLog/WorkPanel/Subpanel/40/copyBattleLog/TabbedPanel/...".
        const std::string copy = "BattleLog/WorkPanel/Subpanel/" + std::to_string(system) + "/copy";
        return find(panel(system), copy + "BattleLog/TabbedPanel/Subpanel/ScrollPane/leftSide/copy");
    }
    Panel* column(int system, int faction) const
    {
        // Unlike the label column, this name has no star system in it, so every system's panel may
        // contain a column of the same name. The search has to start at the panel of the system
        // that is meant.
        return find(panel(system), "BattleLog/WorkPanel/Subpanel/HeadlinePanel/Headline/ScrollPane/FactionPanel/" +
                                       std::to_string(faction));
    }
    std::wstring headline() const { return gui->getTextArea(Screen::HEADLINE)->getSourceText(); }
    Button* logButton() const { return dynamic_cast<Button*>(gui->getElement(Screen::LOG_BUTTON)); }
    ToggleButtonGroup* group() const
    {
        // Looked up afresh on each call, because the screen fills and empties the group as it
        // opens and closes.
        auto* groups = ResourceMananger::getSingleton()->getTable<ToggleButtonGroup>(ToggleButtonGroup::CATEGORY);
        return groups ? groups->get(Screen::BUTTON_GROUP) : nullptr;
    }

    std::filesystem::path previousFolder;
    GuiManager* gui = nullptr;
    Screen* screen = nullptr;
    LogHost host;
    GameData client;
};

} // namespace

TEST_F(BattleLogTest, AnEmptyTableSaysSoAndBuildsNothing)
{
    // Opening with no battles is a normal case: the headline changes, while the lists and the
    // containers stay empty.
    open();
    EXPECT_EQ(headline(), L"[battlelog_headline_no_battles]");
    EXPECT_TRUE(screen->getSystemButtons().empty());
    EXPECT_TRUE(screen->getSystemPanels().empty());
    EXPECT_TRUE(gui->getElement(Screen::SYSTEMS_HEADLINE)->getChildren().empty());
    EXPECT_TRUE(gui->getElement(Screen::CONTENT)->getChildren().empty());
}

TEST_F(BattleLogTest, OneBattleShowsItsButtonToggledAndItsPanel)
{
    // The two sides complement each other: faction 0 destroyed two corvettes and faction 2 lost
    // two. Either entry alone is enough to create a row for both.
    FactionStatistics& own = record(40, 0, L"Reach");
    own.shipKills = {{kHumanCorvette, 2}};
    own.weaponShots = {{1, 14}};
    record(40, 2, L"Raiders").shipLosses = {{kHumanCorvette, 2}};
    open();

    EXPECT_EQ(headline(), L"[battlelog_headline]");
    ASSERT_EQ(screen->getSystemButtons().size(), 1u);
    Button* button = screen->getSystemButtons().front();
    EXPECT_EQ(button->getName(), std::string(Screen::SYSTEMS_HEADLINE) + "/HeadlineButton/40");
    EXPECT_EQ(button->getCaption()->getSourceText(), L"Tarsis");
    EXPECT_TRUE(button->isToggled()) << "the group's default";
    EXPECT_EQ(button->mActionCommand, "switch_system");
    EXPECT_EQ(button->mActionValue, 40);
    EXPECT_EQ(button->getOuterSize(), std::make_pair(128, 40));
    ASSERT_NE(group(), nullptr);
    // The same buttons in the same order, which is what makes the group's default fall on the
    // first system.
    EXPECT_EQ(group()->getButtons(), screen->getSystemButtons());
    ASSERT_NE(panel(40), nullptr);
    EXPECT_TRUE(panel(40)->isVisible());
    EXPECT_EQ(panel(40)->getName(), "BattleLog/WorkPanel/Subpanel/40/copy");

    // The label column and both faction columns follow one order, row by row.
    EXPECT_EQ(textsOf(labels(40)),
              (std::vector<std::wstring>{L"[count_destroyed_human_corvette]", L"", L"[count_lost_human_corvette]", L"",
                                         L"[count_fired_beam]", L"", L"[preBattleStrength]", L"[postBattleStrength]"}));
    // Read against the labels: 2 corvettes destroyed, none lost, 14 beam shots, then both
    // strengths. The empty texts are the spacers after the three blocks, and a dash marks a row
    // that exists only because of the other faction.
    EXPECT_EQ(textsOf(column(40, 0)), (std::vector<std::wstring>{L"2", L"", L"-", L"", L"14", L"", L"0", L"0"}));
    EXPECT_EQ(textsOf(column(40, 2)), (std::vector<std::wstring>{L"-", L"", L"2", L"", L"-", L"", L"0", L"0"}));
    // Rows add a slash and a path to this prefix, while spacers and strengths are appended to it
    // directly, as in "FactionPanel/2stop1".
    const std::string m = "BattleLog/WorkPanel/Subpanel/HeadlinePanel/Headline/ScrollPane/FactionPanel/2";
    EXPECT_EQ(namesOf(column(40, 2)),
              (std::vector<std::string>{m + "/shipkills/human_corvette", m + "stop1", m + "/shiplosses/human_corvette",
                                        m + "stop2", m + "/weaponTypes/beam", m + "stop3", m + "preBattleStrength",
                                        m + "postBattleStrength"}));
    // The names above the columns: the label's headline, then per faction its name and race.
    Panel* names = find(panel(40), Screen::TEMPLATE_HEADLINE);
    ASSERT_NE(names, nullptr);
    // The label's headline plus one entry for each of the two factions. The faction entries are
    // panels of their own, so textsOf() sees only the first.
    ASSERT_EQ(names->getChildren().size(), 3u);
    EXPECT_EQ(textsOf(names).front(), L"[Faction]");
    EXPECT_EQ(textsOf(find(names, m + "/headline")), (std::vector<std::wstring>{L"Raiders", L"[humans]"}));
}

TEST_F(BattleLogTest, CellsShowCountsStrengthsAndDashes)
{
    // Only faction 0 destroyed a corvette; faction 1's frigate kill of 0 counts as none; structures on both sides.
    FactionStatistics& first = record(40, 0);
    first.shipKills = {{kHumanCorvette, 3}};
    first.deepspaceLosses = {{kHumanStationLight, 1}};
    first.lastBattleStrengthStart = 250.5f;
    first.lastBattleStrengthEnd = 1234567.0f;
    FactionStatistics& second = record(40, 1);
    // An entry in the map is enough to create the row, even with a count of 0; the cell then shows
    // a dash, just as if the entry were missing.
    second.shipKills = {{kHumanFrigate, 0}};
    second.deepspaceKills = {{kHumanStationLight, 1}};
    second.lastBattleStrengthStart = 0.125f;
    second.lastBattleStrengthEnd = 2.0e9f;
    open();

    // Structures follow the ships within the same block. With no shots fired the weapon block is
    // empty, so two spacers stand next to each other.
    EXPECT_EQ(textsOf(labels(40)),
              (std::vector<std::wstring>{L"[count_destroyed_human_corvette]", L"[count_destroyed_human_frigate]",
                                         L"[count_destroyed_human_station_light]", L"",
                                         L"[count_lost_human_station_light]", L"", L"", L"[preBattleStrength]",
                                         L"[postBattleStrength]"}));
    // Strengths are written with six significant digits: 250.5 stays as it is, while 1234567
    // becomes 1.23457e+06.
    EXPECT_EQ(textsOf(column(40, 0)),
              (std::vector<std::wstring>{L"3", L"-", L"-", L"", L"1", L"", L"", L"250.5", L"1.23457e+06"}));
    EXPECT_EQ(textsOf(column(40, 1)),
              (std::vector<std::wstring>{L"-", L"-", L"1", L"", L"-", L"", L"", L"0.125", L"2e+09"}));
}

TEST_F(BattleLogTest, ABattleWithoutKillsKeepsTheSpacersAndStrengths)
{
    record(41, 0).lastBattleStrengthStart = 12.0f;
    open();
    Panel* label = labels(41);
    ASSERT_NE(label, nullptr);
    const std::string l = "BattleLog/WorkPanel/Subpanel/41/copyBattleLog/TabbedPanel/Subpanel/ScrollPane/leftSide/copy";
    // The label column spells its last cell "PostBattleStrength" with a capital P, whereas the
    // faction columns use "postBattleStrength". Lookups by name have to respect the difference.
    EXPECT_EQ(namesOf(label), (std::vector<std::string>{l + "stop1", l + "stop2", l + "stop3", l + "preBattleStrength",
                                                        l + "PostBattleStrength"}));
    EXPECT_EQ(textsOf(column(41, 0)), (std::vector<std::wstring>{L"", L"", L"", L"12", L"0"}));
}

TEST_F(BattleLogTest, SelectingASystemShowsOnlyItsPanel)
{
    // Recorded out of order on purpose, to show that the buttons are sorted by id.
    record(41, 0);
    record(7, 0);
    record(40, 0);
    open();
    // Ascending star-system ids: the first button and the panel shown are system 7's.
    ASSERT_EQ(screen->getSystemButtons().size(), 3u);
    EXPECT_EQ(screen->getSystemButtons()[0]->mActionValue, 7);
    EXPECT_EQ(screen->getSystemButtons()[2]->mActionValue, 41);
    // Collects every visible panel instead of stopping at the first, so an old panel that was not
    // hidden would be noticed.
    const auto shown = [&] {
        std::vector<int> visible;
        for (const auto& entry : screen->getSystemPanels())
            if (entry.second->isVisible())
                visible.push_back(entry.first);
        return visible;
    };
    EXPECT_EQ(shown(), std::vector<int>{7});
    command("switch_system", 41);
    EXPECT_EQ(shown(), std::vector<int>{41});
    // Selecting the system already shown must not hide it, as a plain toggle would.
    command("switch_system", 41);
    EXPECT_EQ(shown(), std::vector<int>{41});
    // A click on the button itself goes through the toggle group to the screen.
    screen->getSystemButtons()[1]->click();
    EXPECT_EQ(shown(), std::vector<int>{40});
}

TEST_F(BattleLogTest, ReopeningRebuildsFromTheTableOfThatMoment)
{
    record(41, 0);
    record(40, 0);
    open();
    // Moves away from the first system, so that the check after reopening can tell a fresh start
    // from a remembered choice.
    command("switch_system", 41);
    close();
    EXPECT_FALSE(screen->isActive());
    // Closing takes down everything that was built, including the group's members, so that nothing
    // keeps pointing to removed buttons.
    EXPECT_TRUE(screen->getSystemButtons().empty());
    EXPECT_TRUE(gui->getElement(Screen::CONTENT)->getChildren().empty());
    ASSERT_NE(group(), nullptr);
    EXPECT_TRUE(group()->getButtons().empty());

    open();
    ASSERT_EQ(screen->getSystemButtons().size(), 2u);
    // Two and not four: buttons left from the first opening would be counted again here.
    EXPECT_EQ(group()->getButtons().size(), 2u);
    EXPECT_TRUE(screen->getSystemButtons().front()->isToggled());
    EXPECT_TRUE(panel(40)->isVisible()) << "the first system again";
    EXPECT_FALSE(panel(41)->isVisible());
    EXPECT_EQ(gui->getElement(Screen::CONTENT)->getChildren().size(), 2u);
    close();

    // A further battle started: the earlier records are gone, only the new one shows.
    host.local->clearBattleStatistics(true);
    record(7, 0);
    open();
    ASSERT_EQ(screen->getSystemButtons().size(), 1u);
    EXPECT_EQ(screen->getSystemButtons().front()->getCaption()->getSourceText(), L"Ossa");
    EXPECT_EQ(screen->getSystemPanels().size(), 1u);
}

TEST_F(BattleLogTest, TheLocalFactionsColumnIsHighlightedWhateverItsId)
{
    // Has to come before record(), which writes into the table of the current local faction; that
    // is also the table the screen reads.
    host.local = client.getFaction(2);
    record(40, 0, L"Others");
    record(40, 2, L"Mine").shipKills = {{kHumanCorvette, 1}};
    open();
    for (int faction : {0, 2}) {
        // Tested in both directions: faction 2 must be highlighted and faction 0 must not,
        // although 0 is the local id in the other tests.
        const bool mine = faction == 2;
        Panel* cells = column(40, faction);
        ASSERT_NE(cells, nullptr) << faction;
        for (VardaneContainer* cell : cells->getChildren())
            EXPECT_EQ(textOf(cell)->getColour() == kHighlight, mine) << faction << " " << cell->getName();
        const std::string m = "BattleLog/WorkPanel/Subpanel/HeadlinePanel/Headline/ScrollPane/FactionPanel/" +
                              std::to_string(faction) + "/headline/Name";
        TextArea* name = textOf(find(panel(40), m));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->getColour() == kHighlight, mine) << faction;
    }
    // The label column is never highlighted.
    for (VardaneContainer* cell : labels(40)->getChildren())
        EXPECT_NE(textOf(cell)->getColour(), kHighlight);
}

TEST_F(BattleLogTest, TheLogButtonIsTintedAfterBattlesAndWhiteOnceTheLogIsBuilt)
{
    Button* button = logButton();
    ASSERT_NE(button, nullptr);
    // Both entries of twoColours and the element's own colour must change together; the button
    // would otherwise be drawn in a mixture of old and new.
    screen->showBattleLogButton();
    EXPECT_EQ(button->twoColours[0], kTint);
    EXPECT_EQ(button->twoColours[1], kTint);
    EXPECT_EQ(button->getColour(), kTint) << "the texture carries the tint";
    // Even an empty table resets it: the player has looked.
    open();
    EXPECT_EQ(button->twoColours[0], Ogre::ColourValue::White);
    EXPECT_EQ(button->twoColours[1], Ogre::ColourValue::White);
    EXPECT_EQ(button->getColour(), Ogre::ColourValue::White);
}

TEST_F(BattleLogTest, WithoutALocalFactionNothingIsBuiltAndTheHeadlineStays)
{
    record(40, 0);
    // Cleared only after the record is stored, because record() needs a local faction.
    host.local = nullptr;
    // A marker text: if it survives the opening, the screen has not touched the headline, not even
    // to report that there are no battles.
    gui->getTextArea(Screen::HEADLINE)->setTextUtf8("kept");
    screen->showBattleLogButton();
    open();
    EXPECT_EQ(headline(), L"kept");
    EXPECT_TRUE(screen->getSystemButtons().empty());
    // The tint stays, in contrast to the opening with an empty table, since no log was built that
    // the player could have looked at.
    EXPECT_EQ(logButton()->getColour(), kTint);
}

TEST_F(BattleLogTest, ASystemTheClientDoesNotKnowShowsItsNumber)
{
    // 99 is not among the three systems of the galaxy. The caption falls back to the id, and the
    // battle still gets its button and its panel.
    record(99, 0);
    open();
    ASSERT_EQ(screen->getSystemButtons().size(), 1u);
    EXPECT_EQ(screen->getSystemButtons().front()->getCaption()->getSourceText(), L"99");
    EXPECT_NE(panel(99), nullptr);
}
