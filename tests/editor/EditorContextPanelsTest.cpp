// The editor's context panels of ships, other units, star systems, lanes, asteroid fields, fleet spawners and
// markers on the shipped editor screen, with the small hand-built galaxy.
#include <string>
#include <vector>

#include "EditorWorld.h"
#include "gamedata/AsteroidField.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/Marker.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/Starlane.h"
#include "gamedata/Starsystem.h"
#include "gui/Button.h"
#include "gui/ContentPane.h"
#include "gui/ContentPanel.h"
#include "gui/Slider.h"
#include "gui/SliderEvent.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipGroup.h"

namespace {

// A host whose local faction a test can swap through `local`. It starts as null, the state of an
// editor without a player faction; tests point it at a faction of the open galaxy, which they
// borrow and do not own.
struct PanelHost : EditorHost {
    Faction* getLocalFaction() const override { return local; }
    Faction* local = nullptr;
};

// Fixture that starts with the small galaxy open and its own host in place. Tests open a panel
// through the editor's open...Context methods, type or pick in the real widgets and fire commands,
// then compare both sides: what the widgets show and what the game data holds. The editor is
// driven directly, so the private selection fields can be checked as well.
class EditorContextPanelsTest : public EditorTest {
protected:
    // The order matters: the base set-up comes first, then this host takes over, and the galaxy is
    // opened last so that opening it already runs against panelHost.
    void SetUp() override
    {
        EditorTest::SetUp();
        ScreenHost::set(&panelHost);
        openSmallGalaxy();
    }

    // Returns the source text, so a localisation key such as [abbreviation_percent] comes back as
    // written. A missing area gives "<missing>", which makes the comparison fail with a readable
    // value instead of ending in a null access.
    std::string text(const std::string& id) const
    {
        TextArea* area = gui->getTextArea(id);
        return area ? wideToUtf8(area->getSourceText()) : "<missing>";
    }

    // "<missing>" keeps an absent box apart from an empty one, a difference that matters where a
    // test expects "".
    std::string boxText(const std::string& id) const
    {
        TextBox* box = gui->getTextBox(id);
        return box ? wideToUtf8(box->getText()) : "<missing>";
    }

    // The command as the text box fires it on Return.
    void enter(const std::string& box, const std::string& typed, const std::string& command)
    {
        // The typing has to come first: the event carries no text of its own, only the box as its
        // source, so the handler can get the value from nowhere but the box.
        typeInto(box, typed);
        ActionEvent event(command, -1, gui->getTextBox(box), std::string(), std::wstring());
        editor->handleCommand(event);
    }

    // Counts the open message boxes among the direct children of the glass pane. rfind with start
    // 0 can match at position 0 alone, so this is a prefix test on the name, and whatever number
    // follows the # is ignored.
    int messageBoxes() const
    {
        int count = 0;
        for (VardaneContainer* child : gui->getOverlay(GuiManager::GLASS_PANE)->getContentPanel()->getChildren())
            if (child->asPanel() && child->asPanel()->getName().rfind("MessageBox#", 0) == 0)
                ++count;
        return count;
    }

    // Dereferences the editor's game data unchecked, which holds because SetUp has opened a
    // galaxy. The reference must not be kept across a load.
    GameData& data() const { return *editor->mGameData; }
    // Looks the unit up again on every call, so it follows a removal: after a wreck the same id
    // gives null.
    SpaceUnit* ship() const { return data().getSpaceUnit(10020); }
    Starsystem* system(int32_t id) const { return data().getGalaxy()->getStarsystem(id); }

    // ScreenHost is handed the address of this object, so it is a member that lives through the
    // whole test and not a local of SetUp.
    PanelHost panelHost;
};

// The slider holds hitpoints divided by maximum and the label shows the same share as a whole
// percentage: 1 of 3 gives 0.333 and "33". A maximum of 0 must give a share of 0, not a division
// by zero.
TEST_F(EditorContextPanelsTest, TheShipPanelShowsFactionIdNameAliasAndTheHitPointShare)
{
    // Faction -1 belongs to nobody and has to select the row "none"; other ids select the row of
    // the same number.
    const struct {
        int32_t faction;
        int32_t hitpoints;
        int32_t maximum;
        const char* selected;
        float slider;
        const char* shown;
    } cases[] = {
        {-1, 0, 100, "none", 0.0f, "0"},
        {1, 1, 3, "1", 1.0f / 3.0f, "33"},
        {0, 50, 100, "0", 0.5f, "50"},
        {0, 10, 0, "0", 0.0f, "0"},
    };
    SpaceUnit* unit = ship();
    unit->aliasName = L"flag";
    for (const auto& c : cases) {
        unit->factionID = c.faction;
        unit->hitpoints = c.hitpoints;
        unit->hitpointsmax = c.maximum;
        ASSERT_TRUE(editor->openSpaceshipContext(unit, 10, 20));
        // The panel is opened four times without being closed, and the rows stay at three, so
        // opening refills the list instead of adding to it.
        EXPECT_EQ(rows("SpaceshipContextPanel/FactionId/ComboBox"), (std::vector<std::string>{"none", "0", "1"}));
        EXPECT_EQ(selected("SpaceshipContextPanel/FactionId/ComboBox"), c.selected) << c.faction;
        EXPECT_EQ(text("SpaceshipContextPanel/SpaceUnitID/Id"), "10020");
        EXPECT_EQ(boxText("SpaceshipContextPanel/SpaceUnitAlias/TextBox"), "flag");
        EXPECT_FLOAT_EQ(gui->getSlider("SpaceshipContextPanel/Hitpoints/Slider")->getValue(), c.slider);
        EXPECT_EQ(text("SpaceshipContextPanel/Hitpoints/Value"), std::string(c.shown) + "[abbreviation_percent]");
        EXPECT_TRUE(shown("SpaceshipContextPanel"));
    }
    // Opening makes the unit the selection; a null unit is turned down with false.
    EXPECT_EQ(editor->mSelectedUnit, unit);
    EXPECT_FALSE(editor->openSpaceshipContext(nullptr, 0, 0));
    // The fleet manager's way in, by id; a missing id changes nothing.
    editor->mSelectedUnit = nullptr;
    // The selection was cleared just before, so the lookup by id is the one thing that could set
    // it here.
    editor->openSpaceUnitContext(424242, 0, 0);
    EXPECT_EQ(editor->mSelectedUnit, nullptr);
    editor->openSpaceUnitContext(10020, 0, 0);
    EXPECT_EQ(editor->mSelectedUnit, unit);
}

// Nothing typed or picked in this panel reaches the unit before the save command, which reads all
// the widgets at once, stores the values and closes the panel.
TEST_F(EditorContextPanelsTest, SavingTheShipPanelWritesNameAliasFactionAndTruncatedHitPoints)
{
    SpaceUnit* unit = ship();
    unit->hitpoints = 100;
    // An odd maximum makes the truncation visible: half of 99 is 49.5, and 49 is what the save has
    // to store. The current 100 lies above the maximum on purpose, so a value left unchanged would
    // be noticed.
    unit->hitpointsmax = 99;
    editor->openSpaceshipContext(unit, 0, 0);
    typeInto("SpaceshipContextPanel/ShipName/TextBox", "Vigil");
    typeInto("SpaceshipContextPanel/SpaceUnitAlias/TextBox", "escort");
    gui->getSlider("SpaceshipContextPanel/Hitpoints/Slider")->setValue(0.5f);
    // The slider's own report rewrites the share only.
    SliderEvent moved(gui->getSlider("SpaceshipContextPanel/Hitpoints/Slider"), 0.5f);
    // The event is delivered by hand, as the slider would do it while being dragged. The label
    // follows, but the hit points stay at 100 until the save.
    editor->onSliderChanged(moved);
    EXPECT_EQ(text("SpaceshipContextPanel/Hitpoints/Value"), "50[abbreviation_percent]");
    EXPECT_EQ(unit->hitpoints, 100);

    // This only chooses the row; the faction is checked after the save, which takes it from the
    // combo.
    pick("SpaceshipContextPanel/FactionId/ComboBox", "1", "cmd_planetcontext_none");
    run({"cmd_save_spaceship_context"});
    EXPECT_EQ(unit->getDisplayName(), L"Vigil");
    EXPECT_EQ(unit->aliasName, L"escort");
    EXPECT_EQ(unit->factionID, 1);
    // A change of faction removes the unit and files it again, so the id must still lead to the
    // same object afterwards.
    EXPECT_EQ(data().getSpaceUnit(10020), unit);
    EXPECT_EQ(unit->hitpoints, 49);
    EXPECT_TRUE(editor->mFleetPanelDirty);
    EXPECT_FALSE(shown("SpaceshipContextPanel"));
    // The log line is the trace of that removal. Its count tells a real change of faction from a
    // save that leaves the faction alone.
    EXPECT_EQ(logCount("removing spaceunit: 10020"), 1);

    // Saved again with the faction it has: not taken out and filed again.
    editor->openSpaceshipContext(unit, 0, 0);
    run({"cmd_save_spaceship_context"});
    EXPECT_EQ(logCount("removing spaceunit: 10020"), 1);

    // "none" moves it out of its faction.
    editor->openSpaceshipContext(unit, 0, 0);
    pick("SpaceshipContextPanel/FactionId/ComboBox", "none", "cmd_planetcontext_none");
    run({"cmd_save_spaceship_context"});
    // The row "none" is stored as -1, the reverse of what opening the panel does.
    EXPECT_EQ(unit->factionID, -1);

    // A faction missing from the table leaves the combo without a choice, and the faction as it is.
    unit->factionID = 7;
    editor->openSpaceshipContext(unit, 0, 0);
    EXPECT_EQ(selected("SpaceshipContextPanel/FactionId/ComboBox"), "<none>");
    run({"cmd_save_spaceship_context"});
    EXPECT_EQ(unit->factionID, 7);
}

// Wrecking deletes the ship, so every place in the editor that holds a pointer to it has to drop
// it in the same step: the selection, the ship table and the group. A pointer left behind would
// dangle.
TEST_F(EditorContextPanelsTest, OnlyASpaceshipIsWreckedAndTheEditorLetsGoOfIt)
{
    // The star-system panel leaves the system as the selection; the wreck command must not touch it.
    Starsystem* shown = system(100);
    // Systems and ships share the field mSelectedUnit. The wreck command therefore has to check
    // the kind of the selected unit and cannot rely on something being selected.
    ASSERT_TRUE(editor->openStarsystemContext(100, 0, 0, false));
    run({"cmd_create_wreck"});
    EXPECT_EQ(data().getGalaxy()->getStarsystem(100), shown);
    EXPECT_EQ(editor->mSelectedUnit, shown);

    // The cast confirms that unit 10020 really is a spaceship; without that the rest of the test
    // would prove nothing.
    auto* vessel = dynamic_cast<Spaceship*>(ship());
    ASSERT_NE(vessel, nullptr);
    auto* group = new SpaceshipGroup(L"wing", nullptr);
    // The ship is entered in a group and in the ship table by hand, so that there are references
    // for the command to clear.
    group->addShip(vessel);
    editor->mGroups[group->id] = group;
    editor->mSpaceships[10020] = vessel;
    editor->openSpaceshipContext(vessel, 0, 0);
    run({"cmd_create_wreck"});
    EXPECT_EQ(data().getSpaceUnit(10020), nullptr);
    EXPECT_EQ(editor->mSelectedUnit, nullptr);
    EXPECT_EQ(editor->mSpaceships.count(10020), 0u);
    std::vector<Spaceship*> members;
    // The group itself stays; only its member has to be gone.
    group->collectShips(members);
    EXPECT_TRUE(members.empty());
    // The local variable `shown` hides the fixture's method of that name, hence the explicit this.
    EXPECT_FALSE(this->shown("SpaceshipContextPanel"));
    EXPECT_TRUE(editor->mFleetPanelDirty);
    // Nothing selected any more: a second command does nothing.
    run({"cmd_create_wreck"});
}

// The rows run in order on one unit and build on each other. The second "fresh" finds the alias in
// use by the unit itself, which is no conflict; the empty alias then clears it, so the refused
// "taken" must leave "".
TEST_F(EditorContextPanelsTest, AUnitAliasIsStoredWhenFreeOrItsOwnAndRefusedWhenTaken)
{
    // The alias is held by a different unit, which is what makes it taken for 10030.
    SpaceUnit* other = data().getSpaceUnit(10040);
    other->aliasName = L"taken";
    SpaceUnit* unit = data().getSpaceUnit(10030);
    const struct {
        const char* alias;
        const char* stored;
        bool open;
    } cases[] = {
        {"fresh", "fresh", false}, {"fresh", "fresh", false}, {"", "", false}, {"taken", "", true},
    };
    // Boxes that are already open are counted first, so that the test checks the increase and not
    // a fixed total.
    int boxes = messageBoxes();
    for (const auto& c : cases) {
        ASSERT_TRUE(editor->openGenericUnitContext(unit, 5, 5));
        EXPECT_EQ(text("SpaceUnitContextPanel/SpaceUnitID/Id"), "10030");
        typeInto("SpaceUnitContextPanel/SpaceUnitAlias/TextBox", c.alias);
        run({"SpaceUnitContextPanel/Save"});
        EXPECT_EQ(wideToUtf8(unit->aliasName), c.stored) << c.alias;
        EXPECT_EQ(shown("SpaceUnitContextPanel"), c.open) << c.alias;
        // A refusal has to open exactly one more box, and the raised count becomes the new
        // expectation.
        if (c.open)
            EXPECT_EQ(messageBoxes(), ++boxes);
    }
    // Longer than 64 characters: refused, the panel stays with the typed text.
    typeInto("SpaceUnitContextPanel/SpaceUnitAlias/TextBox", std::string(65, 'a'));
    // The panel is still open from the refused row above, so it is not opened again. 65 characters
    // is the first length over the limit of 64.
    run({"SpaceUnitContextPanel/Save"});
    EXPECT_EQ(unit->aliasName, L"");
    EXPECT_TRUE(shown("SpaceUnitContextPanel"));
    EXPECT_FALSE(editor->openGenericUnitContext(nullptr, 0, 0));
}

// The home system box does not show a system but the id of the faction that has this system as its
// home: for 101 that is faction 1.
TEST_F(EditorContextPanelsTest, TheStarSystemPanelShowsItsFieldsAndHidesTheTextsForSeveralSystems)
{
    Starsystem* home = system(101);
    home->aliasName = L"hub";
    // Set to false so that the Active button has to follow the data; system 102 below shows the
    // pressed state.
    home->active = false;
    ASSERT_TRUE(editor->openStarsystemContext(101, 0, 0, false));
    EXPECT_EQ(editor->mSelectedUnit, home);
    EXPECT_EQ(text("StarsystemContextPanel/StarsystemID/ID"), "101");
    EXPECT_EQ(boxText("StarsystemContextPanel/StarsystemName/TextBox"), "System 101");
    EXPECT_EQ(boxText("StarsystemContextPanel/StarsystemAlias/TextBox"), "hub");
    EXPECT_EQ(boxText("StarsystemContextPanel/StarsystemHomeSystem/TextBox"), "1");
    EXPECT_FALSE(gui->getButton("StarsystemContextPanel/Buttons/Active")->isToggled());
    // No local faction (editor mode before any player faction): shown as not explored, no crash.
    EXPECT_FALSE(gui->getButton("StarsystemContextPanel/Buttons/Explored")->isToggled());
    EXPECT_TRUE(shown("StarsystemContextPanel/StarsystemHomeSystem/TextBox"));

    // Explored is a matter of the local faction, so one is needed before the button can show
    // anything but released. Faction 1 knows 101 but not 102.
    panelHost.local = data().getFaction(1);
    // The last argument says that several systems are meant. Id, name, alias and home belong to a
    // single system, so they are hidden, while the toggles, which make sense for a group, stay.
    ASSERT_TRUE(editor->openStarsystemContext(102, 0, 0, true));
    for (const char* hidden : {"StarsystemContextPanel/StarsystemID/ID", "StarsystemContextPanel/StarsystemName/TextBox",
                               "StarsystemContextPanel/StarsystemAlias/TextBox",
                               "StarsystemContextPanel/StarsystemHomeSystem/TextBox"})
        EXPECT_FALSE(shown(hidden)) << hidden;
    EXPECT_TRUE(gui->getButton("StarsystemContextPanel/Buttons/Active")->isToggled());
    EXPECT_FALSE(gui->getButton("StarsystemContextPanel/Buttons/Explored")->isToggled());
    ASSERT_TRUE(editor->openStarsystemContext(101, 0, 0, false));
    EXPECT_TRUE(gui->getButton("StarsystemContextPanel/Buttons/Explored")->isToggled());

    // Only a star system opens it.
    EXPECT_FALSE(editor->openStarsystemContext(10020, 0, 0, false));
    // 10020 is the id of a ship. The refused call must leave the earlier selection in place.
    EXPECT_EQ(editor->mSelectedUnit, home);

    // Without a local faction and without a selection the toggles change nothing.
    panelHost.local = nullptr;
    // No expectation follows the command: the step passes when the handler gets through with a
    // null local faction.
    Button* explored = gui->getButton("StarsystemContextPanel/Buttons/Explored");
    ActionEvent event("cmd_StarsystemExplored", -1, explored, std::string(), std::wstring());
    editor->handleCommand(event);
}

// A system becomes a faction's home only if the typed text is the id of an existing faction and
// the system is not a home already. In the first row faction 0 moves from 100 to 102; in the
// third, 101 is the home of faction 1, so faction 0 stays at 100.
TEST_F(EditorContextPanelsTest, SavingAStarSystemTakesNameAliasAndAFreeHomeSystem)
{
    const struct {
        int32_t system;
        const char* alias;
        const char* home;
        const char* storedAlias;
        int32_t faction0Home;
        bool open;
    } cases[] = {
        // Faction 0 has 100 as its home: 102 is nobody's and becomes its home.
        {102, "far", "0", "far", 102, false},
        // A taken alias: the name is kept, the alias and the home system are not, the panel stays.
        {102, "taken", "0", "", 100, true},
        // Faction 1 already has 101 as its home: nothing changes.
        {101, "", "0", "", 100, false},
        // A text that names no faction, or is no number.
        {102, "", "9", "", 100, false},
        {102, "", "x1", "", 100, false},
    };
    // The alias is held by a space unit, not by a system, so the check for a free alias has to
    // cover both kinds.
    data().getSpaceUnit(10040)->aliasName = L"taken";
    for (const auto& c : cases) {
        // Home and alias are set back before each row, so that no row depends on what the one
        // before it stored.
        data().getFaction(0)->homeSystemID = 100;
        system(c.system)->aliasName.clear();
        ASSERT_TRUE(editor->openStarsystemContext(c.system, 0, 0, false));
        typeInto("StarsystemContextPanel/StarsystemName/TextBox", "Renamed");
        typeInto("StarsystemContextPanel/StarsystemAlias/TextBox", c.alias);
        typeInto("StarsystemContextPanel/StarsystemHomeSystem/TextBox", c.home);
        run({"StarsystemContextPanel/Save"});
        // The name is expected even in the row with the taken alias: it is stored before the alias
        // check stops the save.
        EXPECT_EQ(system(c.system)->name, L"Renamed") << c.system << c.alias << c.home;
        EXPECT_EQ(wideToUtf8(system(c.system)->aliasName), c.storedAlias) << c.system << c.alias << c.home;
        EXPECT_EQ(data().getFaction(0)->homeSystemID, c.faction0Home) << c.system << c.alias << c.home;
        // Faction 1 keeps its home in every row, whatever is typed for faction 0.
        EXPECT_EQ(data().getFaction(1)->homeSystemID, 101) << c.system << c.alias << c.home;
        // Only the refused alias keeps the panel open. A home text that cannot be used is dropped
        // silently and the panel closes.
        EXPECT_EQ(shown("StarsystemContextPanel"), c.open) << c.system << c.alias << c.home;
    }
    run({"StarsystemContextPanel/Cancel"});
    EXPECT_FALSE(shown("StarsystemContextPanel"));
}

// The stored type is the index of the row: 0 is STARLANE and 1 is WORMHOLE, so the order of the
// rows must match the stored numbers.
TEST_F(EditorContextPanelsTest, ALaneOpensWithItsTypeAndTheTypeCommandChangesIt)
{
    // Whichever lane comes first in the map will do, since its type is set here.
    Starlane* lane = data().getGalaxy()->getStarlanes().begin()->second;
    lane->type = 1;
    ASSERT_TRUE(editor->openStarlaneContext(lane, 0, 0));
    EXPECT_EQ(rows("StarlaneContextPanel/Type/ComboBox"), (std::vector<std::string>{"STARLANE", "WORMHOLE"}));
    EXPECT_EQ(selected("StarlaneContextPanel/Type/ComboBox"), "WORMHOLE");
    EXPECT_EQ(text("StarlaneContextPanel/ID/ID"), std::to_string(lane->id));
    pick("StarlaneContextPanel/Type/ComboBox", "STARLANE", "cmd_StarlaneType");
    EXPECT_EQ(lane->type, 0);

    // A null lane does more than fail: it closes the panel and clears the selected lane. The type
    // command works on that selection, so a later pick cannot change the lane shown before.
    EXPECT_FALSE(editor->openStarlaneContext(nullptr, 0, 0));
    EXPECT_FALSE(shown("StarlaneContextPanel"));
    EXPECT_EQ(editor->mSelectedStarlane, nullptr);
    // Without a lane the command does nothing.
    pick("StarlaneContextPanel/Type/ComboBox", "WORMHOLE", "cmd_StarlaneType");
    EXPECT_EQ(lane->type, 0);
}

// Two groups of panels are closed separately. hideObjectContexts takes the panels of things inside
// a system, hideGalaxyContexts those of systems and lanes.
TEST_F(EditorContextPanelsTest, HidingTheObjectPanelsLeavesTheUnitSystemAndLanePanels)
{
    editor->openGenericUnitContext(data().getSpaceUnit(10030), 0, 0);
    editor->openStarlaneContext(data().getGalaxy()->getStarlanes().begin()->second, 0, 0);
    editor->openStarsystemContext(100, 0, 0, false);
    editor->openNoObjectContext(0, 0);
    // The ship is opened last, so it is the selected unit when the panels are hidden. The
    // empty-space panel opened before it is still up, which the next check needs.
    editor->openSpaceshipContext(ship(), 0, 0);
    EXPECT_TRUE(shown("NoObjectContextPanel"));
    editor->hideObjectContexts();
    for (const char* hidden : {"NoObjectContextPanel", "AsteroidFieldContextPanel", "Editor/FleetSpawnContextPanel",
                               "MarkerContextPanel", "PlanetContextMenu", "SpaceshipContextPanel"})
        EXPECT_FALSE(shown(hidden)) << hidden;
    for (const char* open : {"SpaceUnitContextPanel", "StarsystemContextPanel", "StarlaneContextPanel"})
        EXPECT_TRUE(shown(open)) << open;
    // The unit selection is cleared although the system panel stays open; the lane selection has a
    // field of its own and survives.
    EXPECT_EQ(editor->mSelectedUnit, nullptr);
    EXPECT_NE(editor->mSelectedStarlane, nullptr);
    editor->hideGalaxyContexts();
    EXPECT_FALSE(shown("StarsystemContextPanel"));
    EXPECT_FALSE(shown("StarlaneContextPanel"));
}

// The empty-space panel offers what the star-system tool bar creates, by the same commands.
TEST_F(EditorContextPanelsTest, TheEmptySpacePanelFiresEveryCreationCommandOfTheToolBar)
{
    // The names are those of the tool bar's buttons. The panel's buttons are found by command
    // instead, as "NoObjectContextPanel/" plus the command of the button on the bar, so a renamed
    // command needs its element in the panel renamed as well.
    for (const char* tool : {"Planet", "GasPlanet", "Marker", "FleetSpawner", "AsteroidField", "SpaceUnit"}) {
        auto* onBar = dynamic_cast<Button*>(gui->getElement(std::string("Editor/StarsystemTools/") + tool));
        ASSERT_NE(onBar, nullptr) << tool;
        auto* inPanel = dynamic_cast<Button*>(gui->getElement("NoObjectContextPanel/" + onBar->mActionCommand));
        ASSERT_NE(inPanel, nullptr) << onBar->mActionCommand;
        EXPECT_EQ(inPanel->mActionCommand, onBar->mActionCommand);
        // An id with the right prefix is not enough: the button must hang directly in the panel to
        // open and close with it.
        EXPECT_EQ(inPanel->getParent(), gui->getElement("NoObjectContextPanel")) << onBar->mActionCommand;
    }
}

// Each axis is limited on its own against the 1280 by 720 screen. With a panel 200 wide, x 1270
// would become 1080 while y stays as asked.
TEST_F(EditorContextPanelsTest, PanelsNearTheRightOrBottomEdgeEndAtTheEdge)
{
    Panel* panel = gui->getElement("NoObjectContextPanel");
    // The size is read from the panel, so the expected positions follow when its layout changes.
    const Panel::IntPair outer = panel->getOuterSize();
    const struct {
        int x, y, endX, endY;
    } cases[] = {
        {100, 100, 100, 100},
        {1270, 100, 1280 - outer.first, 100},
        {100, 715, 100, 720 - outer.second},
        {1279, 719, 1280 - outer.first, 720 - outer.second},
    };
    for (const auto& c : cases) {
        editor->openNoObjectContext(c.x, c.y);
        EXPECT_EQ(panel->getPosition(), (Panel::IntPair{c.endX, c.endY})) << c.x << "," << c.y;
    }
}

// The boxes show whole numbers cut from the float totals, and a typed total is spread over the
// field's asteroids again.
TEST_F(EditorContextPanelsTest, AFieldShowsItsTotalsAndAnEmptyBoxForAMissingResource)
{
    // One asteroid takes all there is: the totals are what was asked for.
    setKey("galaxyParameters/asteroidField/minAsteroids", "3");
    // Equal minimum and maximum fix the number of asteroids at three, which takes chance out of
    // the count.
    setKey("galaxyParameters/asteroidField/maxAsteroids", "3");
    for (const char* key : {"minBoronium", "maxBoronium", "minChoxid", "maxChoxid"})
        setKey(std::string("galaxyParameters/asteroid/") + key, "100000");
    auto* field = new AsteroidField();
    field->starsystemID = 100;
    // Game data and system id are set before regenerate is called, so that the new asteroids have
    // somewhere to go.
    field->setGameData(&data());
    field->name = L"belt";
    system(100)->addAsteroidField(field);
    ResourceSet start;
    // The fraction tells truncation from rounding: the box has to show 120, not 121.
    start.set(1, 120.7f);
    start.set(2, 30.0f);
    field->regenerate(start);
    ASSERT_FALSE(field->asteroidIDs.empty());
    ASSERT_TRUE(editor->openAsteroidFieldContext(field, 0, 0));
    EXPECT_EQ(boxText("AsteroidFieldContextPanel/AsteroidFieldAlias/TextBox"), "belt");
    // Asteroids carry no ore: an empty box, not a 0.
    EXPECT_EQ(boxText("AsteroidFieldContextPanel/Ore/TextBox"), "");
    EXPECT_EQ(boxText("AsteroidFieldContextPanel/Boronium/TextBox"), "120");
    EXPECT_EQ(boxText("AsteroidFieldContextPanel/Choxid/TextBox"), "30");
    // The command decides which resource is set, and the text comes from the event's source box.
    // That is why the Choxid row can be typed into the Boronium box. A negative total becomes 0;
    // text that is no number, or one too large, keeps the 250 of the first row.
    const struct {
        const char* typed;
        const char* command;
        int type;
        float total;
    } cases[] = {
        {"250", "AsteroidFieldBoronium", 1, 250.0f},
        {"-5", "AsteroidFieldChoxid", 2, 0.0f},
        {"abc", "AsteroidFieldBoronium", 1, 250.0f},
        {"99999999999", "AsteroidFieldBoronium", 1, 250.0f},
    };
    for (const auto& c : cases) {
        enter("AsteroidFieldContextPanel/Boronium/TextBox", c.typed, c.command);
        // The total is a sum of floats over several asteroids, hence the tolerance.
        EXPECT_NEAR(field->sumResources().get(c.type), c.total, 0.01f) << c.typed;
    }
    enter("AsteroidFieldContextPanel/AsteroidFieldAlias/TextBox", "rocks", "AsteroidFieldAlias");
    EXPECT_EQ(field->name, L"rocks");
    EXPECT_FALSE(editor->openAsteroidFieldContext(nullptr, 0, 0));
}

// This panel has no save step: every command writes its field straight to the current spawner.
// Some ids carry the prefix "Editor/" and others do not, although they belong to the same panel,
// so an id has to be copied exactly.
TEST_F(EditorContextPanelsTest, TheSpawnerPanelShowsItsFieldsAndWritesEachAtOnce)
{
    auto* marker = new Marker();
    marker->alias = L"gate";
    // The marker must be in the galaxy before the panel opens, because opening fills the list of
    // destinations.
    data().getGalaxy()->addMarker(marker);
    FleetSpawnObject* spawner = system(101)->getFleetSpawnObjects().at(1);
    spawner->alias = L"raiders";
    spawner->strengthFactionID = -1;
    spawner->destinationAlias = L"gate";
    spawner->spawnIntervallRounds = true;
    spawner->strengthType = 2;
    spawner->layoutCategoryName.clear();
    // Faction 1 is "Brood", so a strength faction of -1 has to appear under that name.
    panelHost.local = data().getFaction(1);
    editor->mLayoutCategories.addCategory("wave");
    editor->openFleetSpawnContext(spawner, 0, 0);
    EXPECT_EQ(editor->mCurrentFleetSpawner, spawner);
    EXPECT_EQ(boxText("Editor/FleetSpawnContextPanel/FleetSpawnAlias/TextBox"), "raiders");
    EXPECT_EQ(rows("FleetSpawnContextPanel/FactionID/ComboBox"), (std::vector<std::string>{"Ardent", "Brood"}));
    EXPECT_EQ(selected("FleetSpawnContextPanel/FactionID/ComboBox"), "Ardent");
    // -1 measures against the local faction.
    EXPECT_EQ(selected("FleetSpawnContextPanel/StrengthFactionID/ComboBox"), "Brood");
    EXPECT_EQ(boxText("Editor/FleetSpawnContextPanel/StrengthTB"), "10");
    // The empty first row stands for no destination and is stored as an empty alias.
    EXPECT_EQ(rows("FleetSpawnContextPanel/Destination/ComboBox"), (std::vector<std::string>{"", "gate"}));
    EXPECT_EQ(selected("FleetSpawnContextPanel/Destination/ComboBox"), "gate");
    EXPECT_EQ(selected("FleetSpawnContextPanel/SpawnIntervallType/ComboBox"), "rounds");
    // The type is stored as a number: 2 shows as "relative starsystem", and picking "absolute"
    // below stores 0.
    EXPECT_EQ(selected("FleetSpawnContextPanel/StrengthType/ComboBox"), "relative starsystem");
    EXPECT_EQ(rows("Editor/FleetSpawnContextPanel/ShipLayoutComboBox"), (std::vector<std::string>{"", "wave"}));
    // An empty category name shows "none".
    EXPECT_EQ(selected("Editor/FleetSpawnContextPanel/ShipLayoutComboBox"), "");

    // A number is read from the start of the text: leading blanks and trailing words are accepted,
    // so " 7 ships" gives 7. Text without a number and a value beyond 32 bits keep the old value,
    // which is why the two rows after it still expect 7. A negative interval is stored as typed.
    const struct {
        const char* box;
        const char* typed;
        const char* command;
        int32_t FleetSpawnObject::*field;
        int32_t stored;
    } numbers[] = {
        {"Editor/FleetSpawnContextPanel/StrengthTB", "42", "cmd_fleetSpawnStrength", &FleetSpawnObject::strength, 42},
        {"Editor/FleetSpawnContextPanel/StrengthTB", " 7 ships", "cmd_fleetSpawnStrength", &FleetSpawnObject::strength, 7},
        {"Editor/FleetSpawnContextPanel/StrengthTB", "many", "cmd_fleetSpawnStrength", &FleetSpawnObject::strength, 7},
        {"Editor/FleetSpawnContextPanel/StrengthTB", "3000000000", "cmd_fleetSpawnStrength", &FleetSpawnObject::strength, 7},
        {"Editor/FleetSpawnContextPanel/MaxStrengthPerShipTB", "5", "cmd_fleetSpawnMaxStrengthPerShip",
         &FleetSpawnObject::maxStrengthPerShip, 5},
        {"FleetSpawnContextPanel/SpawnIntervall/TextBox", "-3", "cmd_spawnIntervall", &FleetSpawnObject::spawnIntervall, -3},
    };
    for (const auto& c : numbers) {
        enter(c.box, c.typed, c.command);
        // The member pointer lets one loop check different fields of the same spawner.
        EXPECT_EQ(spawner->*c.field, c.stored) << c.typed;
    }
    enter("Editor/FleetSpawnContextPanel/FleetSpawnAlias/TextBox", "wolves", "cmd_fleetSpawnAlias");
    EXPECT_EQ(spawner->alias, L"wolves");
    pick("FleetSpawnContextPanel/SpawnIntervallType/ComboBox", "seconds", "cmd_spawnIntervallType");
    EXPECT_FALSE(spawner->spawnIntervallRounds);
    pick("FleetSpawnContextPanel/StrengthType/ComboBox", "absolute", "cmd_strengthType");
    EXPECT_EQ(spawner->strengthType, 0);
    pick("FleetSpawnContextPanel/StrengthFactionID/ComboBox", "Ardent", "cmd_fleetSpawnStrengthFactionID");
    EXPECT_EQ(spawner->strengthFactionID, 0);
    pick("FleetSpawnContextPanel/Destination/ComboBox", "", "cmd_fleetSpawnDestination");
    EXPECT_EQ(spawner->destinationAlias, L"");
    pick("FleetSpawnContextPanel/Destination/ComboBox", "gate", "cmd_fleetSpawnDestination");
    EXPECT_EQ(spawner->destinationAlias, L"gate");
    pick("Editor/FleetSpawnContextPanel/ShipLayoutComboBox", "wave", "cmd_fleetSpawnShipLayout");
    EXPECT_EQ(spawner->layoutCategoryName, "wave");

    // A new faction refills the layouts: the first row shows, none is chosen, the name stays.
    pick("FleetSpawnContextPanel/FactionID/ComboBox", "Brood", "cmd_fleetSpawnFactionID");
    EXPECT_EQ(spawner->factionID, 1);
    // No row is selected after the refill, so the stored name is not overwritten by whatever row
    // happens to be first. Only a deliberate pick of the empty row clears it.
    EXPECT_EQ(selected("Editor/FleetSpawnContextPanel/ShipLayoutComboBox"), "<none>");
    EXPECT_EQ(spawner->layoutCategoryName, "wave");
    pick("Editor/FleetSpawnContextPanel/ShipLayoutComboBox", "", "cmd_fleetSpawnShipLayout");
    EXPECT_EQ(spawner->layoutCategoryName, "");
}

// Spawners refer to their destination by alias and not by pointer, so a rename has to rewrite each
// spawner that names the old alias, in every system, or those fleets would lose their target.
TEST_F(EditorContextPanelsTest, AMarkerRenameCarriesItsSpawnersAlongAndATakenAliasChangesNothing)
{
    GalaxyData* galaxy = data().getGalaxy();
    for (const wchar_t* alias : {L"north", L"south"}) {
        auto* marker = new Marker();
        marker->alias = alias;
        marker->starsystemID = 101;
        galaxy->addMarker(marker);
    }
    // Id 3, faction 1. It sits in another system than the first spawner, to show that the rename
    // reaches beyond one system.
    auto* elsewhere = new FleetSpawnObject(3, 1);
    elsewhere->starsystemID = 102;
    system(102)->addFleetSpawnObject(elsewhere);
    for (FleetSpawnObject* spawner : {system(101)->getFleetSpawnObjects().at(1), elsewhere})
        spawner->destinationAlias = L"north";
    // This one names the other marker and must come through both renames untouched.
    system(101)->getFleetSpawnObjects().at(2)->destinationAlias = L"south";
    Marker* north = galaxy->findMarkerByAlias(L"north");
    ASSERT_TRUE(editor->openMarkerContext(north, 0, 0));
    EXPECT_EQ(boxText("MarkerContextPanel/MarkerAlias/TextBox"), "north");

    enter("MarkerContextPanel/MarkerAlias/TextBox", "pole", "cmd_markerAlias");
    EXPECT_EQ(north->alias, L"pole");
    EXPECT_EQ(galaxy->findMarkerByAlias(L"pole"), north);
    // The old alias must stop resolving; otherwise two aliases would lead to one marker.
    EXPECT_EQ(galaxy->findMarkerByAlias(L"north"), nullptr);
    EXPECT_EQ(system(101)->getFleetSpawnObjects().at(1)->destinationAlias, L"pole");
    EXPECT_EQ(elsewhere->destinationAlias, L"pole");
    EXPECT_EQ(system(101)->getFleetSpawnObjects().at(2)->destinationAlias, L"south");

    enter("MarkerContextPanel/MarkerAlias/TextBox", "south", "cmd_markerAlias");
    EXPECT_EQ(north->alias, L"pole");
    EXPECT_EQ(galaxy->findMarkerByAlias(L"south")->alias, L"south");
    EXPECT_EQ(elsewhere->destinationAlias, L"pole");
    // The refused text stays in the box for correction, so the box and the marker differ at this
    // point.
    EXPECT_EQ(boxText("MarkerContextPanel/MarkerAlias/TextBox"), "south");
    EXPECT_FALSE(editor->openMarkerContext(nullptr, 0, 0));
}

// Two clean-ups with different tests: one deletes the spawners of a given faction, the other those
// whose faction is not in the galaxy.
TEST_F(EditorContextPanelsTest, RemovingAFactionDeletesExactlyItsSpawnersAndOrphansGoOnLoad)
{
    auto* other = new FleetSpawnObject(3, 1);
    other->starsystemID = 102;
    system(102)->addFleetSpawnObject(other);
    // The panel is opened on a spawner about to be deleted, so the editor holds a pointer that has
    // to be cleared along with it.
    editor->openFleetSpawnContext(system(101)->getFleetSpawnObjects().at(1), 0, 0);
    editor->removeFactionFleetSpawnObjects(0);
    EXPECT_TRUE(system(101)->getFleetSpawnObjects().empty());
    ASSERT_EQ(system(102)->getFleetSpawnObjects().size(), 1u);
    EXPECT_EQ(system(102)->getFleetSpawnObjects().at(3), other);
    EXPECT_EQ(other->id, 3);
    EXPECT_EQ(editor->mCurrentFleetSpawner, nullptr);

    // Spawners naming a faction the galaxy lacks.
    auto* orphan = new FleetSpawnObject(4, 9);
    orphan->starsystemID = 100;
    system(100)->addFleetSpawnObject(orphan);
    // Faction 9 does not exist, so spawner 4 goes; the one of faction 1 in system 102 has a living
    // owner and stays.
    editor->removeOrphanFleetSpawnObjects();
    EXPECT_TRUE(system(100)->getFleetSpawnObjects().empty());
    EXPECT_EQ(system(102)->getFleetSpawnObjects().size(), 1u);
}

// Deleting has to find the system by its contents. Going by starsystemID would look for spawner 5
// in system 100, where it is not, and leave system 102 with a pointer to a deleted object.
TEST_F(EditorContextPanelsTest, ADeletedSpawnerLeavesTheSystemThatHoldsItWhateverItsOwnFieldSays)
{
    auto* stray = new FleetSpawnObject(5, 1);
    // A file's field naming another system than the one holding it.
    stray->starsystemID = 100;
    system(102)->addFleetSpawnObject(stray);
    // The decoy stands in the system that the wrong field names, so a removal there would show.
    auto* decoy = new FleetSpawnObject(6, 1);
    decoy->starsystemID = 100;
    system(100)->addFleetSpawnObject(decoy);
    editor->deleteFleetSpawnObject(stray);
    EXPECT_TRUE(system(102)->getFleetSpawnObjects().empty());
    EXPECT_EQ(system(100)->getFleetSpawnObjects().size(), 1u);
    // The check goes by id because the pointer may not be used after the deletion.
    std::map<int32_t, FleetSpawnObject*> left;
    data().collectFleetSpawnObjects(left);
    EXPECT_EQ(left.count(5), 0u);
}

} // namespace
