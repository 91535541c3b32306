// The editor's planet context menu on the shipped editor screen: the owner, focus and technology rows, the
// sliders by consistency with both ends of the stepped ones reachable, the placement beside the cursor and
// the populate command.
#include <map>
#include <string>
#include <vector>

#include "EditorWorld.h"
#include "gamedata/Faction.h"
#include "gamedata/FleetSpawnObject.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetDynamics.h"
#include "gamedata/PlanetModelGas.h"
#include "gamedata/PlanetModelSolid.h"
#include "gamedata/PlanetTypes.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/Starsystem.h"
#include "gamedata/Waypoint.h"
#include "gamedata/WaypointList.h"
#include "gamedata/WaypointLists.h"
#include "gui/Button.h"
#include "gui/Slider.h"
#include "gui/ContentPane.h"
#include "gui/ScreenManager.h"
#include "gui/SliderEvent.h"
#include "screens/PlanetManagementControl.h"
#include "support/TestFiles.h"

namespace {

// Drives the planet context menu of an editor opened on a small galaxy and checks both what the
// widgets show and what ends up in the planet. SetUp writes the size, population and technology
// limits, then opens the galaxy; a test adds planets to star system 100 with makePlanet, opens the
// menu on one by id and works it through pick, slide, typeInto and run. A slider carries the id of
// the planet it was filled for, so a slider event finds its planet through the slider. Later tests
// save and reopen the galaxy, and hand over to the planet management screen and back.
class EditorPlanetMenuTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // The expected slider numbers derive from these limits: solid sizes 5 to 12 give eight
        // positions, gas sizes 20 to 30 give eleven, and a highest technology level of 5 gives the
        // six rows "0" to "5".
        setKey("galaxyParameters/planet/minSizeSolid", "5");
        setKey("galaxyParameters/planet/maxSizeSolid", "12");
        setKey("galaxyParameters/planet/minSizeGas", "20");
        setKey("galaxyParameters/planet/maxSizeGas", "30");
        setKey("galaxyParameters/planetCharacteristicsDistribution/nativeMaxPopulation", "40");
        setKey("research/technologies/maxLevel", "5");
        openSmallGalaxy();
    }

    // Builds a planet by hand in star system 100. Solid and gas planets get a model whose size, 7
    // or 25, lies inside the limits of SetUp; another consistency gives a planet without a model.
    // An owner of -1 means no owner.
    Planet* makePlanet(int32_t id, int32_t consistency, int32_t owner)
    {
        Starsystem* system = editor->mGameData->getGalaxy()->getStarsystem(100);
        PlanetModel* model = nullptr;
        if (consistency == PLANET_SOLID) {
            auto* solid = new PlanetModelSolid();
            solid->water = 0.25f;
            solid->ice = 0.5f;
            solid->vegetation = 0.75f;
            model = solid;
        } else if (consistency == PLANET_GAS) {
            model = new PlanetModelGas();
        }
        Planet* planet;
        if (model) {
            model->size = consistency == PLANET_SOLID ? 7 : 25;
            model->temperature = 0.125f;
            planet = new Planet(Ogre::Vector3::ZERO, id, consistency, model, 0, 0, L"World", system);
        } else {
            // Without a model the full constructor is not used, so the id, the consistency and the
            // location have to be set one by one.
            planet = new Planet();
            planet->id = id;
            planet->consistency = consistency;
            planet->locationID = system->id;
        }
        planet->factionID = owner;
        // The planet is entered twice: in its star system's own list and among the units of the
        // game data, without which one of the two ways of finding it would fail.
        system->planets.push_back(planet);
        editor->mGameData->addSpaceUnit(planet, false);
        return planet;
    }

    // A missing text area reads as "<missing>" and not as an empty string, so a check for an
    // emptied label cannot pass just because the widget id is wrong.
    std::string text(const std::string& id) const
    {
        TextArea* area = gui->getTextArea(id);
        return area ? wideToUtf8(area->getSourceText()) : "<missing>";
    }

    // An overlay that does not exist counts as not shown.
    bool overlayShown(const std::string& name) const
    {
        ContentPane* overlay = gui->getOverlay(name);
        return overlay && overlay->isVisible();
    }
    // True when both overlays are visible. Its negation already holds when one is hidden, so a
    // test that expects both gone asks for each by name.
    bool editorOverlaysShown() const { return overlayShown("Editor") && overlayShown("EditorScenes"); }
    bool planetScreenActive() const { return ScreenManager::getSingleton()->isScreenActive("PlanetManagement"); }
    // The planet screen as the loader makes it from the editor's GUI files; the editor shown as the loader's
    // last step shows it.
    PlanetManagementControl* makePlanetScreen()
    {
        auto* screen = new PlanetManagementControl(gui, gui->getOverlay("PlanetManagement"));
        screen->init();
        return screen;
    }
    // Matches the text anywhere inside a log entry, so whatever the logger puts before or after it
    // does not matter.
    bool logged(const std::string& line) const
    {
        for (const std::string& entry : logFileLines("log.txt"))
            if (entry.find(line) != std::string::npos)
                return true;
        return false;
    }

    Slider* slider(const std::string& name) const { return gui->getSlider("PlanetContextMenu/" + name + "/Slider"); }
    std::string label(const std::string& name) const { return text("PlanetContextMenu/" + name + "/Slider/Label"); }

    // The slider moved to the value, reporting as the toolkit does.
    void slide(const std::string& name, float value)
    {
        Slider* moved = slider(name);
        // A failed ASSERT returns from this helper but not from the test, so a loop that calls it
        // goes on with its next row.
        ASSERT_NE(moved, nullptr) << name;
        // The slider gets its value before the event is sent, so the handler finds the same number
        // in the slider and in the event.
        moved->setValue(value);
        SliderEvent event(moved, value);
        editor->onSliderChanged(event);
    }
};

TEST_F(EditorPlanetMenuTest, TheOwnerRowsAreThePlanetRacesAndTheTechnologyRowsFollowTheOwner)
{
    addFaction(*editor->mGameData, 2, L"Krogul", 4);
    Faction* ardent = editor->mGameData->getFaction(0);
    // Levels 2 and 4 differ from both ends of the 0 to 5 range, so a selected "2" cannot be
    // confused with the first or the last row.
    ardent->minTechlevel = 2;
    ardent->maxTechlevel = 4;
    makePlanet(30001, PLANET_SOLID, 0);
    makePlanet(30002, PLANET_SOLID, -1);

    editor->openPlanetContext(30001, 100, 100);
    EXPECT_EQ(editor->mSelectedPlanetId, 30001);
    EXPECT_TRUE(shown("PlanetContextMenu"));
    EXPECT_EQ(rows("PlanetContextMenu/Faction/cb"), (std::vector<std::string>{"<none>", "Ardent", "Brood"}));
    EXPECT_EQ(selected("PlanetContextMenu/Faction/cb"), "Ardent");
    // The row carries the faction id as its value beside the visible name; Brood is faction 1.
    auto* row = dynamic_cast<ListRow*>(gui->getComboBox("PlanetContextMenu/Faction/cb")->getList()->findItem("Brood"));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->mValue, 1);
    EXPECT_EQ(rows("PlanetContextMenu/Focus/cb"),
              (std::vector<std::string>{"auto", "mixed", "industrial", "research", "culture"}));
    const std::vector<std::string> levels{"0", "1", "2", "3", "4", "5"};
    EXPECT_EQ(rows("PlanetContextMenu/TechLevelMin/Cb"), levels);
    EXPECT_EQ(rows("PlanetContextMenu/TechLevelMax/Cb"), levels);
    // The highest level starts at the owner's start level.
    EXPECT_EQ(selected("PlanetContextMenu/TechLevelMax/Cb"), "2");
    EXPECT_EQ(selected("PlanetContextMenu/TechLevelMin/Cb"), "0");
    EXPECT_EQ(text("PlanetContextMenu/FactionMinTechLevel"), "(2)");
    EXPECT_EQ(text("PlanetContextMenu/FactionMaxTechLevel"), "(4)");

    // No owner: "<none>", and the technology rows keep what they showed.
    editor->openPlanetContext(30002, 100, 100);
    EXPECT_EQ(selected("PlanetContextMenu/Faction/cb"), "<none>");
    EXPECT_EQ(rows("PlanetContextMenu/TechLevelMax/Cb"), levels);
    EXPECT_EQ(selected("PlanetContextMenu/TechLevelMax/Cb"), "2");
    pick("PlanetContextMenu/Faction/cb", "<none>", "cmd_planetcontext_factionchanged");
    EXPECT_TRUE(rows("PlanetContextMenu/TechLevelMax/Cb").empty());
    EXPECT_EQ(text("PlanetContextMenu/FactionMinTechLevel"), "");
    pick("PlanetContextMenu/Faction/cb", "Brood", "cmd_planetcontext_factionchanged");
    EXPECT_EQ(rows("PlanetContextMenu/TechLevelMin/Cb"), levels);

    // An id no planet has opens nothing.
    editor->openPlanetContext(4242, 0, 0);
    // The selection still names the planet of the last opening that succeeded.
    EXPECT_EQ(editor->mSelectedPlanetId, 30002);
}

TEST_F(EditorPlanetMenuTest, TheSlidersFollowTheConsistencyAndCarryThePlanetId)
{
    Planet* solid = makePlanet(30001, PLANET_SOLID, 0);
    // Three different numbers, so a slider that read the wrong population field would show up in
    // the table below.
    solid->getDynamics()->maxPopulationActual = 50;
    solid->getDynamics()->additionalPopulation = 10;
    solid->getDynamics()->nativePopulation = 3;
    editor->openPlanetContext(30001, 0, 0);
    // The value is the slider's position and the shown text is its label. They differ for Size:
    // the position counts from the smallest size, so size 7 with a minimum of 5 sits at 7 - 5 = 2
    // while the label reads "7".
    const struct {
        const char* name;
        float value;
        const char* shown;
    } solidRows[] = {{"Water", 0.25f, "0.25"}, {"Ice", 0.5f, "0.5"}, {"Vegetation", 0.75f, "0.75"},
                     {"Temperatur", 0.125f, "0.125"}, {"Size", 2.0f, "7"}, {"PopulationHuman", 10.0f, "10"},
                     {"NativePopulation", 3.0f, "3"}};
    for (const auto& row : solidRows) {
        EXPECT_FLOAT_EQ(slider(row.name)->getValue(), row.value) << row.name;
        EXPECT_EQ(label(row.name), row.shown) << row.name;
        EXPECT_EQ(slider(row.name)->mActionValue, 30001) << row.name;
    }
    // Sizes 5 to 12 are eight choices; the free capacity 50 is reachable with 51.
    EXPECT_EQ(slider("Size")->getSteps(), 8);
    EXPECT_EQ(slider("PopulationHuman")->getSteps(), 51);
    // Forty steps from nativeMaxPopulation 40 are the positions 0 to 39, so 39 is the upper end.
    EXPECT_EQ(slider("NativePopulation")->getSteps(), 40);

    // A gas planet moves only the size; the model sliders stay where they were.
    makePlanet(30002, PLANET_GAS, -1);
    editor->openPlanetContext(30002, 0, 0);
    // For gas the range is 20 to 30, which is 30 - 20 + 1 = 11 steps, and size 25 sits at position
    // 5.
    EXPECT_EQ(slider("Size")->getSteps(), 11);
    EXPECT_FLOAT_EQ(slider("Size")->getValue(), 5.0f);
    EXPECT_EQ(label("Size"), "25");
    EXPECT_FLOAT_EQ(slider("Water")->getValue(), 0.25f);
    // The model sliders still carry the id of the solid planet and not that of the gas planet now
    // open.
    EXPECT_EQ(slider("Water")->mActionValue, 30001);

    // A consistency with no model empties the six labels.
    makePlanet(30003, 7, -1);
    editor->openPlanetContext(30003, 0, 0);
    for (const char* name : {"Water", "Temperatur", "Vegetation", "Ice", "PopulationHuman", "Size"})
        EXPECT_EQ(label(name), "") << name;
}

TEST_F(EditorPlanetMenuTest, TheSliderRowsWriteThePlanetAndBothEndsAreReachable)
{
    Planet* solid = makePlanet(30001, PLANET_SOLID, 0);
    // This capacity is the limit that the last two PopulationHuman rows run up to and past.
    solid->getDynamics()->maxPopulationActual = 50;
    editor->openPlanetContext(30001, 0, 0);
    auto* model = dynamic_cast<PlanetModelSolid*>(solid->getModel());
    // The rows are applied in order to the same planet, and a later row overwrites an earlier one
    // of the same name. Size adds the position to the minimum: 4 gives 5 + 4 = 9, 7 gives 12 and 0
    // gives 5, which covers both ends of the range.
    const struct {
        const char* name;
        float value;
        const char* shown;
    } rows[] = {
        {"Size", 4.0f, "9"},  {"Size", 7.0f, "12"}, {"Size", 0.0f, "5"},
        {"Water", 0.5f, "0.5"}, {"Temperatur", 0.3f, "0.3"}, {"Ice", 0.0f, "0"}, {"Vegetation", 1.0f, "1"},
        {"NativePopulation", 39.0f, "39"}, {"PopulationHuman", 50.0f, "50"},
        // Past the free capacity the planet keeps the capacity; the label shows the slider.
        {"PopulationHuman", 80.0f, "80"},
    };
    for (const auto& row : rows) {
        slide(row.name, row.value);
        EXPECT_EQ(label(row.name), row.shown) << row.name << " " << row.value;
    }
    // What is left is the last write for each name: Size ended at position 0, which is size 5.
    EXPECT_EQ(model->size, 5);
    EXPECT_FLOAT_EQ(model->water, 0.5f);
    EXPECT_FLOAT_EQ(model->temperature, 0.3f);
    EXPECT_FLOAT_EQ(model->ice, 0.0f);
    EXPECT_FLOAT_EQ(model->vegetation, 1.0f);
    EXPECT_EQ(solid->getDynamics()->nativePopulation, 39);
    // Position 50 stored 50; position 80 was then held at the capacity of 50, although its label
    // read "80".
    EXPECT_EQ(solid->getDynamics()->additionalPopulation, 50u);

    // The Fill label shows a single decimal, so 0.25 reads "0.2", where the Water label would show
    // "0.25".
    slide("Fill", 0.25f);
    EXPECT_EQ(label("Fill"), "0.2");

    // A slider whose planet is gone changes nothing.
    slider("Water")->mActionValue = 4242;
    slide("Water", 0.9f);
    EXPECT_FLOAT_EQ(model->water, 0.5f);
}

TEST_F(EditorPlanetMenuTest, TheMenuOpensLeftOfTheCursorNearTheRightEdgeAndIsCentredVertically)
{
    makePlanet(30001, PLANET_SOLID, -1);
    Panel* menu = gui->getElement("PlanetContextMenu");
    // The expected positions are worked out from the menu's real outer size, so the test does not
    // depend on the layout's exact width and height.
    const Panel::IntPair outer = menu->getOuterSize();
    // The screen is 720 high and the menu is centred in it, so the cursor height of 700 passed
    // below must have no effect.
    const int top = 720 / 2 - outer.second / 2;
    // The menu starts at the cursor while it fits on the 1280 wide screen, otherwise it ends
    // there. With a width of 300, x = 100 stays 100 and x = 1230 becomes 930, while x = 980 fits
    // exactly and stays 980.
    const struct {
        int x, endX;
    } cases[] = {{100, 100}, {1280 - 50, 1280 - 50 - outer.first}, {1280 - outer.first, 1280 - outer.first}};
    for (const auto& c : cases) {
        editor->openPlanetContext(30001, c.x, 700);
        EXPECT_EQ(menu->getPosition(), (Panel::IntPair{c.endX, top})) << c.x;
    }
}

TEST_F(EditorPlanetMenuTest, CreateGivesTheOwnerAndTakesTheAliasOnlyForAFaction)
{
    Planet* planet = makePlanet(30001, PLANET_SOLID, 0);
    planet->aliasName = L"old";
    editor->openPlanetContext(30001, 0, 0);
    typeInto("PlanetContextMenu/AliasName", "new");
    pick("PlanetContextMenu/Faction/cb", "<none>", "cmd_planetcontext_factionchanged");
    // Without an owner, Create clears the faction but ignores the typed alias, and the menu stays
    // open.
    run({"PlanetContextMenu/Create"});
    EXPECT_EQ(planet->factionID, -1);
    EXPECT_EQ(planet->aliasName, L"old");
    EXPECT_TRUE(shown("PlanetContextMenu"));

    // An owner without a chosen focus: owned, nothing populated, the alias stays.
    pick("PlanetContextMenu/Faction/cb", "Brood", "cmd_planetcontext_factionchanged");
    run({"PlanetContextMenu/Create"});
    EXPECT_EQ(planet->factionID, 1);
    EXPECT_EQ(planet->aliasName, L"old");

    // The alias typed at the start is still in its field, so once both owner and focus are chosen
    // the third Create takes it over.
    pick("PlanetContextMenu/Focus/cb", "industrial", "cmd_planetcontext_focus");
    run({"PlanetContextMenu/Create"});
    EXPECT_EQ(planet->factionID, 1);
    EXPECT_EQ(planet->aliasName, L"new");

    typeInto("PlanetContextMenu/AliasName", "renamed");
    // This command writes the alias by itself, with no Create needed.
    run({"cmd_planetcontext_setalias_name"});
    EXPECT_EQ(planet->aliasName, L"renamed");
    run({"PlanetContextMenu/Cancel"});
    EXPECT_FALSE(shown("PlanetContextMenu"));
}

// What the menu shows as set is what the saved galaxy gives back: owner, populated slots, alias; and beside
// the planet a spawner's destination, faction and alias, a waypoint list and a placed ship's faction.
TEST_F(EditorPlanetMenuTest, WhatTheMenuSetIsBackAfterASaveAndAReopen)
{
    makePlanet(30001, PLANET_SOLID, -1);
    editor->openPlanetContext(30001, 0, 0);
    typeInto("PlanetContextMenu/AliasName", "Capital");
    pick("PlanetContextMenu/Faction/cb", "Brood", "cmd_planetcontext_factionchanged");
    pick("PlanetContextMenu/Focus/cb", "industrial", "cmd_planetcontext_focus");
    run({"PlanetContextMenu/Create"});
    std::map<int32_t, FleetSpawnObject*> spawners;
    // The map holds pointers to the spawners of the open galaxy, so setting a field through it
    // changes what will be saved.
    editor->getGameData()->collectFleetSpawnObjects(spawners);
    ASSERT_EQ(spawners.count(1), 1u);
    spawners[1]->alias = L"wave_a";
    spawners[1]->destinationAlias = L"gate_a";
    // A waypoint list named in its panel, ordered, with one waypoint; the placed ship handed to faction 1.
    typeInto("Editor/WaypointPanel/WaypointListID", "patrol");
    // The command takes the name of the new list from the text field filled just before.
    run({"AddWaypointList"});
    WaypointList* patrol = editor->getGameData()->getGalaxy()->getWaypointLists().findList("patrol");
    ASSERT_NE(patrol, nullptr);
    patrol->ordered = true;
    auto* point = new Waypoint();
    point->starsystemID = 100;
    point->active = true;
    point->radius = 250.0f;
    point->position = Ogre::Vector3(10.0f, 0.0f, -40.0f);
    patrol->addWaypoint(point);
    SpaceUnit* ship = editor->getGameData()->getSpaceUnit(10020);
    ASSERT_NE(ship, nullptr);
    ship->factionID = 1;
    const Planet* set = editor->getGameData()->getGalaxy()->findPlanet(30001);
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->factionID, 1);
    // The slot count is kept as a plain number, because the planet it came from belongs to the
    // galaxy that is closed before the comparison.
    const size_t components = set->collectFreeSlots().size();
    ASSERT_TRUE(editor->saveGameData("", "", "kept"));

    // The screen manager owns the editor's screen: it deletes the old one, and the new one takes its name.
    editor->closeGalaxy();
    ScreenManager::getSingleton()->removeScreen("Editor");
    // The fixture's editor pointer has to be replaced, since its helpers work through it and the
    // old editor went with its screen.
    editor = new Editor(gui, gui->getOverlay("Editor"));
    editor->loadGameData("", "", "kept");
    ASSERT_NE(editor->getGameData(), nullptr);
    const Planet* back = editor->getGameData()->getGalaxy()->findPlanet(30001);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->factionID, 1);
    EXPECT_EQ(back->aliasName, L"Capital");
    EXPECT_EQ(back->collectFreeSlots().size(), components);
    // These entries point into the galaxy that was closed, so they are dropped before the spawners
    // are collected again.
    spawners.clear();
    editor->getGameData()->collectFleetSpawnObjects(spawners);
    ASSERT_EQ(spawners.count(1), 1u);
    EXPECT_EQ(spawners[1]->alias, L"wave_a");
    EXPECT_EQ(spawners[1]->destinationAlias, L"gate_a");
    // The test never set this faction, so the 0 has to come from the small galaxy and survive the
    // save.
    EXPECT_EQ(spawners[1]->factionID, 0);
    const WaypointList* route = editor->getGameData()->getGalaxy()->getWaypointLists().findList("patrol");
    ASSERT_NE(route, nullptr);
    EXPECT_TRUE(route->ordered);
    ASSERT_EQ(route->getWaypoints().size(), 1u);
    const Waypoint* stop = route->getWaypoints()[0];
    EXPECT_EQ(stop->starsystemID, 100);
    EXPECT_TRUE(stop->active);
    EXPECT_FLOAT_EQ(stop->radius, 250.0f);
    EXPECT_TRUE(stop->position.positionEquals(Ogre::Vector3(10.0f, 0.0f, -40.0f), 0.01f));
    const SpaceUnit* shipBack = editor->getGameData()->getSpaceUnit(10020);
    ASSERT_NE(shipBack, nullptr);
    EXPECT_EQ(shipBack->factionID, 1);
}

} // namespace

TEST_F(EditorPlanetMenuTest, ManageShowsThePlanetScreenInPlaceOfTheEditorsOverlaysUntilItsBackButton)
{
    Planet* planet = makePlanet(30001, PLANET_SOLID, 0);
    // The command needs a shown star system as well as a chosen planet, and opening the menu by id
    // is not relied on to set it.
    editor->mSelectedStarsystem = editor->mGameData->getGalaxy()->getStarsystem(100);
    PlanetManagementControl* screen = makePlanetScreen();
    ScreenManager::getSingleton()->showScreen("Editor");
    // Making and initialising the control is enough to register it with the screen manager under
    // its name.
    ASSERT_EQ(ScreenManager::getSingleton()->getScreen("PlanetManagement"), screen);
    editor->openPlanetContext(30001, 100, 100);
    ASSERT_TRUE(editorOverlaysShown());

    run({"cmd_open_planetgement"});
    EXPECT_FALSE(shown("PlanetContextMenu"));
    EXPECT_TRUE(planetScreenActive());
    EXPECT_TRUE(overlayShown("PlanetManagement"));
    EXPECT_EQ(screen->getPlanet(), planet);
    EXPECT_FALSE(overlayShown("Editor"));
    EXPECT_FALSE(overlayShown("EditorScenes"));
    // The host records each switch of the view's pointer input. A single false so far means it was
    // turned off once and not turned on again.
    EXPECT_EQ(host.controllerListeners, std::vector<bool>{false}) << "the view hears no pointer meanwhile";
    editor->update(0.1f);
    EXPECT_FALSE(overlayShown("Editor")) << "they stay away while the screen is open";

    // Its Back button: the screen goes, and at the editor's next update its overlays are back.
    ActionEvent back("close_overlay", -1, nullptr, std::string(), std::wstring());
    screen->handleAction(back);
    EXPECT_FALSE(planetScreenActive());
    EXPECT_FALSE(overlayShown("PlanetManagement"));
    // Closing the screen does not bring the editor's overlays back by itself; the editor notices
    // it in its next update.
    editor->update(0.1f);
    EXPECT_TRUE(editorOverlaysShown());
    EXPECT_EQ(host.controllerListeners, (std::vector<bool>{false, true})) << "and hears it again";
    EXPECT_TRUE(ScreenManager::getSingleton()->isScreenActive("Editor")) << "the editor screen itself never left";
}

TEST_F(EditorPlanetMenuTest, ARefusedPlanetScreenIsLoggedAndLeavesTheEditorsOverlays)
{
    makePlanet(30001, PLANET_SOLID, 0);
    // An owner the galaxy lacks: the planet screen shows nothing for it.
    makePlanet(30002, PLANET_SOLID, 9);
    Starsystem* system = editor->mGameData->getGalaxy()->getStarsystem(100);
    struct Case {
        const char* what;
        bool withScreen;
        int32_t planet;
        Starsystem* shown;
        const char* line;
    };
    ScreenManager::getSingleton()->showScreen("Editor");
    // The order matters: the case without a screen has to come first, because the screen made for
    // the second case stays registered for the ones after it.
    const Case cases[] = {
        {"no screen", false, 30001, system, "Editor: no \"PlanetManagement\" screen, the planet screen cannot open"},
        {"no planet chosen", true, -1, system, "Editor: no planet of a shown star system is chosen"},
        {"no shown system", true, 30001, nullptr, "Editor: no planet of a shown star system is chosen"},
        {"an unknown owner", true, 30002, system, "Editor: the planet screen refused planet 30002"},
    };
    for (const Case& c : cases) {
        if (c.withScreen && !ScreenManager::getSingleton()->getScreen("PlanetManagement"))
            makePlanetScreen();
        // Two cases expect the same line, so an old log would let the second of them pass without
        // a new entry.
        clearLogFiles();
        host.controllerListeners.clear();
        // Planet and star system are set directly, so the two can be combined in ways the menu
        // would not produce.
        editor->mSelectedPlanetId = c.planet;
        editor->mSelectedStarsystem = c.shown;
        run({"cmd_open_planetgement"});
        EXPECT_TRUE(logged(c.line)) << c.what;
        EXPECT_FALSE(planetScreenActive()) << c.what;
        EXPECT_FALSE(overlayShown("PlanetManagement")) << c.what;
        EXPECT_TRUE(editorOverlaysShown()) << c.what;
        // The view's input, if the screen took it, is given back.
        EXPECT_TRUE(host.controllerListeners.empty() || host.controllerListeners.back()) << c.what;
        // A further update shows that a refusal leaves nothing pending that would hide the
        // overlays later.
        editor->update(0.1f);
        EXPECT_TRUE(editorOverlaysShown()) << c.what;
    }
}
