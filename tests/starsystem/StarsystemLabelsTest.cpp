// The labels over the star-system view on the shipped GUI file without a window, over a headless scene
// with the strategy controller attached: the ship info panel's bars and texts by camera distance, the name
// colour by relation, the tactical icons' size, alpha, colour and camera visibility, the planet and stargate
// plates and the clicks on the icons.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include <OgreCamera.h>
#include <OgreResourceGroupManager.h>
#include <OgreTextureManager.h>

#include "core/KeyboardState.h"
#include "core/Logging.h"
#include "core/MouseMessage.h"
#include "core/MouseState.h"
#include "core/Utilities.h"
#include "gamedata/Asteroid.h"
#include "gamedata/ResourceType.h"
#include "gamedata/Stargate.h"
#include "gamedata/Starlane.h"
#include "gui/GuiElementEvent.h"
#include "gui/TextArea.h"
#include "scene/CameraControl.h"
#include "screens/SpaceshipScheme.h"
#include "ships/ShipArmor.h"
#include "ships/ShipShield.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipLayout.h"
#include "starsystem/ShipInfoPanel.h"
#include "starsystem/StarsystemScenePanel.h"
#include "starsystem/StrategyStarsystemController.h"
#include "starsystem/TacticalIconPanel.h"
#include "support/ShippedGui.h"
#include "Scene3DWorld.h"

namespace {

// Builds on the base fixture's scene3DKeys() and adds one hudColors section per relation. The red
// part alone tells the sections apart, 0.1 for own up to 0.5 for space, so a label that read the
// wrong section shows at once. keyColour() repeats the same formula; change the two together.
GlobalKeys labelKeys()
{
    GlobalKeys keys = scene3DKeys();
    // The order sets the index that keyColour() takes: 0 own, 1 alliance, 2 neutral, 3 war, 4
    // space.
    const char* names[] = {"own", "alliance", "neutral", "war", "space"};
    for (int i = 0; i < 5; ++i) {
        const std::string section = std::string("hudColors/") + names[i] + "/";
        // std::to_string writes six decimals, so war becomes "0.400000". The colour checks compare
        // exactly with keyColour(), so a step that needs more decimals could stop matching.
        keys[section + "r"] = std::to_string(0.1f * static_cast<float>(i + 1));
        keys[section + "g"] = "0.5";
        keys[section + "b"] = "0.9";
    }
    return keys;
}

// A ship visual the camera can focus (the bare test visual has no model to measure).
class FocusableShip : public ShipVisual {
public:
    using ShipVisual::ShipVisual;
    float getViewingDistance() const override { return 20.0f; }
};

// The colour labelKeys() wrote for the relation at that index, with Ogre's default alpha of 1. For
// war, index 3, it is (0.4, 0.5, 0.9).
Ogre::ColourValue keyColour(int index) { return Ogre::ColourValue(0.1f * static_cast<float>(index + 1), 0.5f, 0.9f); }

// Tests fill the scene with ship() first and then call attach(), which gives the visuals already
// there their panels and icons. A visual added after attach() has to be announced with
// visualAdded(), as the test on units that come and go does.
class StarsystemLabelsTest : public Scene3DWorld {
protected:
    // Order matters here: the global keys come before anything that reads them, the scratch folder
    // before the logging, the working directory and the texture manager before the GUI file, and
    // build() last.
    StarsystemLabelsTest()
    {
        keys = labelKeys();
        loadGlobals(profile, keys);
        // mkdtemp needs the six X characters at the end and overwrites them in the string's own
        // buffer, which is why the path is held in a writable string and copied to scratch
        // afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "vr-labels-XXXXXX").string();
        // An EXPECT, because googletest's fatal assertions return from the function and cannot be
        // used in a constructor.
        EXPECT_NE(mkdtemp(&pattern[0]), nullptr);
        scratch = pattern;
        // Set before the log folder is set up, so that a path taken from the user's profile ends
        // in the scratch directory, which the destructor deletes.
        setenv("USERPROFILE", scratch.c_str(), 1);
        resetLoggingForTest();
        setupLogFolder("Halcyrex Studios\\Vardane Reach");
        previousFolder = std::filesystem::current_path();
        // Relative paths now start at the content directory. The working directory belongs to the
        // whole process, so the former one is kept for the destructor to restore.
        std::filesystem::current_path(VR_CONTENT_DIR);
        StartupOptions::getSingleton()->editor = false;
        // Ogre allows one texture manager per process. If one exists already, textures stays empty
        // and the reset in the destructor does nothing to the other owner's object.
        if (!Ogre::TextureManager::getSingletonPtr())
            textures = std::make_unique<Ogre::DefaultTextureManager>();
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        // createResourceGroup throws on a name that exists, and the destructor leaves the group in
        // place, so a later test in the same process finds it here.
        if (!groups.resourceGroupExists(SpaceshipScheme::MATERIAL_GROUP))
            groups.createResourceGroup(SpaceshipScheme::MATERIAL_GROUP);
        gui = shippedgui::load();
        build();
    }
    // Takes things down in the reverse sense: the controller lets go of the scene and its labels
    // while the GUI still exists, then the GUI goes, then the textures. Logging is reset before
    // the scratch directory is deleted.
    ~StarsystemLabelsTest() override
    {
        controller.detachScene();
        shippedgui::release();
        textures.reset();
        std::filesystem::current_path(previousFolder);
        resetLoggingForTest();
        unsetenv("USERPROFILE");
        // The overload with an error code reports a failed deletion there instead of throwing,
        // since an exception leaving a destructor would end the process.
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
    }

    // The controller attaches as the application's scene change does; the camera looks from above at the origin.
    void attach()
    {
        controller.setScene(scene.get());
        controller.setActive(true);
        // The 1 in z keeps the line of sight from running exactly parallel to the y axis.
        look(Ogre::Vector3(0.0f, 200.0f, 1.0f), Ogre::Vector3::ZERO);
    }
    // No frame is rendered in these tests, so nothing else brings the camera node's derived
    // transform up to date. Without the _update call a projection right after the move could still
    // use the old position.
    void look(const Ogre::Vector3& from, const Ogre::Vector3& at)
    {
        controller.getCameraControl()->setPositionAndLookAt(from, at);
        scene->getCamera()->getParentSceneNode()->_update(true, false);
    }
    StarsystemScenePanel* labels() const { return controller.getInfoPanel(); }

    // Makes a ship with half its hull, 50 of 100, and a visual at the same place. The unit goes
    // into the match data and the visual into the scene, and the test deletes neither. The
    // returned unit can still be changed before attach() to shape what its labels show.
    Spaceship* ship(int32_t id, int32_t faction, const Ogre::Vector3& at = Ogre::Vector3::ZERO)
    {
        auto* made = new Spaceship(id, SPACEUNIT_SPACESHIP, faction, 1, at, nullptr);
        made->locationType = LOCATION_STARSYSTEM;
        made->name = L"Ship " + std::to_wstring(id);
        made->hitpoints = 50;
        made->hitpointsmax = 100;
        EXPECT_TRUE(data.addSpaceUnit(made, false));
        auto* visual = new FocusableShip(made, scene.get());
        visual->getNode()->setPosition(at);
        scene->addObject(visual);
        return made;
    }
    // at() throws for an id without an entry, so a missing panel fails the test right there.
    ShipInfoPanel* panelOf(int32_t id) const { return labels()->getShipPanels().at(id); }
    TacticalIconPanel* iconOf(int32_t id) const { return labels()->getIcons().at(id); }

    std::unique_ptr<Ogre::DefaultTextureManager> textures;
    GuiManager* gui = nullptr;
    StrategyStarsystemController controller{nullptr};
    std::string scratch;
    std::filesystem::path previousFolder;
};

TEST_F(StarsystemLabelsTest, BarsShrinkWithDistanceAndTheTextsGoBeyondThreeHundred)
{
    Spaceship* made = ship(7, 0);
    made->armor = std::make_unique<ShipArmor>(nullptr, nullptr);
    made->armor->maximum = 40.0f;
    made->armor->current = 60.0f;  // above the maximum: a full bar
    attach();
    ShipInfoPanel* panel = panelOf(7);
    struct Case {
        float distance;
        int width, height, left;
        bool texts;
    };
    // The widths fit 100 - 0.27 x distance, cut to whole pixels and held at 10 or more: 100 gives
    // 73, 299 gives 19.27 and so 19, 333.4 would give 9.98 and stays at 10. The left edge is 90 -
    // width / 2 in integers, for instance 90 - 36 = 54, which keeps the bars centred while they
    // shrink. The rows at 299 and 300 differ in the texts alone.
    const Case cases[] = {
        {0.0f, 100, 7, 40, true},
        {100.0f, 73, 5, 54, true},
        {299.0f, 10 + 9, 2 + 0, 81, true},
        {300.0f, 19, 2, 81, false},
        {333.4f, 10, 2, 85, false},
        {5000.0f, 10, 2, 85, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        // The distance is passed in directly, so the camera plays no part in this table.
        panel->updateAt(c.distance);
        EXPECT_EQ(panel->getHealthBackground()->getSize(), std::make_pair(c.width, c.height));
        EXPECT_EQ(panel->getHealthBackground()->getPosition(), std::make_pair(c.left, 20));
        // 50 of 100 hitpoints fill half the background, cut to whole pixels: 73 / 2 is 36.
        EXPECT_EQ(panel->getHealthBar()->getSize(), std::make_pair(c.width / 2, c.height)) << "half the hull";
        EXPECT_EQ(panel->getArmourBar()->getSize(), std::make_pair(c.width, c.height)) << "armour capped at full";
        // The rows keep a gap of two pixels at any bar height. With a height of 7 the hull row
        // starts at 20, the armour row at 20 + 7 + 2 = 29 and the shield row at 29 + 7 + 2 = 38.
        EXPECT_EQ(panel->getArmourBackground()->getPosition(), std::make_pair(c.left, c.height + 22));
        EXPECT_EQ(panel->getShieldsBackground()->getPosition(), std::make_pair(c.left, 2 * c.height + 24));
        EXPECT_EQ(panel->getNameText()->isVisible(), c.texts);
        EXPECT_EQ(panel->getLevelText()->isVisible(), c.texts);
        EXPECT_TRUE(panel->getHealthBackground()->isVisible());
    }
    EXPECT_EQ(panel->getNameText()->getSourceText(), L"Ship 7");
    EXPECT_EQ(panel->getLevelText()->getSourceText(), L"1");
    // No shield record: neither the shield bar nor its background.
    EXPECT_FALSE(panel->getShieldsBackground()->isVisible());
    EXPECT_FALSE(panel->getShieldsBar()->isVisible());
}

// A frame that changes nothing leaves the children alone; what changes between two frames at the same distance
// still reaches them.
TEST_F(StarsystemLabelsTest, ChangesBetweenFramesAtTheSameDistanceReachTheBarsAndTexts)
{
    Spaceship* made = ship(7, 0);
    attach();
    ShipInfoPanel* panel = panelOf(7);
    // Sets the state that the later calls are compared with. The distance stays at 100 throughout,
    // so a panel that skipped its work whenever the distance was unchanged would fail below.
    panel->updateAt(100.0f);
    EXPECT_EQ(panel->getHealthBar()->getSize().first, 36) << "half of 73";
    made->hitpoints = 25;
    made->level = 3;
    made->name = L"Renamed";
    // The test owns the shield and the ship gets a plain pointer to it.
    auto shield = std::make_unique<ShipShield>(made);
    shield->capacity = 100;
    shield->energy = 100.0f;
    made->shield = shield.get();
    panel->updateAt(100.0f);
    // 25 of 100 hitpoints on a background of 73 pixels give 18.25, cut to 18.
    EXPECT_EQ(panel->getHealthBar()->getSize().first, 18);
    EXPECT_EQ(panel->getLevelText()->getSourceText(), L"3");
    EXPECT_EQ(panel->getNameText()->getSourceText(), L"Renamed");
    EXPECT_TRUE(panel->getShieldsBackground()->isVisible()) << "a shield record came";
    EXPECT_EQ(panel->getShieldsBar()->getSize().first, 73);
    made->hitpoints = 0;
    panel->updateAt(100.0f);
    EXPECT_FALSE(panel->getHealthBar()->isVisible()) << "nothing left of the hull";
    // The ship lives in the match data until the fixture goes, longer than the local shield, so
    // the pointer is cleared before the shield is destroyed.
    made->shield = nullptr;
}

TEST_F(StarsystemLabelsTest, AShipWithoutANameShowsItsLayoutsNameAndLongNamesAreCut)
{
    Spaceship* unnamed = ship(8, 0);
    // An empty name makes the panel fall back to the layout's name, with the leading underscore
    // dropped and the inner one turned into a space.
    unnamed->name.clear();
    unnamed->getLayout()->name = L"_Humans_Corvette";
    Spaceship* talker = ship(9, 0);
    // The length has to be above MAX_NAME_LENGTH, or the size check below would show no cut.
    talker->name = std::wstring(200, L'x');
    attach();
    EXPECT_EQ(panelOf(8)->getNameText()->getSourceText(), L"Humans Corvette");
    EXPECT_EQ(panelOf(9)->getNameText()->getSourceText().size(), ShipInfoPanel::MAX_NAME_LENGTH);
    EXPECT_EQ(panelOf(9)->getContent()->getId(), "shipInfoPanel/id/9") << "named by the id, not the name";
    EXPECT_TRUE(panelOf(9)->getHealthBar()->isHoverSuppressed()) << "the mouse goes through to the view";
}

TEST_F(StarsystemLabelsTest, AShieldRecordShowsItsRowAndAMaximumOfZeroHidesTheBar)
{
    Spaceship* made = ship(7, 0);
    made->hitpointsmax = 0;  // a prototype or a broken savegame
    made->armor = std::make_unique<ShipArmor>(nullptr, nullptr);
    auto shield = std::make_unique<ShipShield>(made);
    // 50 of 200 is a quarter, which at distance 0 makes 25 of the 100 pixels.
    shield->capacity = 200;
    shield->energy = 50.0f;
    made->shield = shield.get();
    attach();
    ShipInfoPanel* panel = panelOf(7);
    panel->updateAt(0.0f);
    EXPECT_FALSE(panel->getHealthBar()->isVisible()) << "hull maximum 0";
    EXPECT_EQ(panel->getHealthBar()->getSize().first, 0);
    EXPECT_FALSE(panel->getArmourBar()->isVisible()) << "armour maximum 0";
    EXPECT_TRUE(panel->getShieldsBackground()->isVisible());
    EXPECT_TRUE(panel->getShieldsBar()->isVisible());
    EXPECT_EQ(panel->getShieldsBar()->getSize(), std::make_pair(25, 7));
    // These inputs have no usable quotient: 1 / 0 is infinite, 1 / -5 is negative and NaN stays
    // NaN. All three must come back as 0, because the result is turned into a width in pixels.
    EXPECT_EQ(ShipInfoPanel::fillRatio(1.0f, 0.0f, false), 0.0f);
    EXPECT_EQ(ShipInfoPanel::fillRatio(1.0f, -5.0f, true), 0.0f);
    EXPECT_EQ(ShipInfoPanel::fillRatio(std::nanf(""), 10.0f, false), 0.0f);
    // Cleared for the same reason as in the test above: the shield is a local and the ship
    // outlives it.
    made->shield = nullptr;
}

TEST_F(StarsystemLabelsTest, TheNameTakesTheRelationColourAndTheOwnFactionIsOwnWhateverTheTable)
{
    // A third faction is needed to have an ally and an enemy of faction 0, the local one, at the
    // same time.
    FactionDefinition third;
    third.id = 2;
    data.createFaction(third, true);
    // Status 1 reads as war towards faction 2 below. Giving it to faction 0 towards itself shows
    // that the test for the own faction comes before the look into the table.
    data.setDiplomacyStatus(0, 0, 1);
    data.setDiplomacyStatus(0, 1, 2);
    data.setDiplomacyStatus(1, 0, 2);
    data.setDiplomacyStatus(0, 2, 1);
    data.setDiplomacyStatus(2, 0, 1);
    ship(10, 0);
    ship(11, 1);
    ship(12, 2);
    attach();
    EXPECT_EQ(panelOf(10)->getNameText()->getColour(), keyColour(0)) << "own";
    EXPECT_EQ(panelOf(11)->getNameText()->getColour(), keyColour(1)) << "alliance";
    EXPECT_EQ(panelOf(12)->getNameText()->getColour(), keyColour(3)) << "status 1 is war";
    data.setDiplomacyStatus(0, 1, 3);
    // Called directly, so the check does not depend on when a frame refreshes the colours.
    panelOf(11)->updateNameColour();
    EXPECT_EQ(panelOf(11)->getNameText()->getColour(), keyColour(2)) << "ceasefire is neutral";
    EXPECT_EQ(iconOf(10)->getRelationKey(), "own");
    EXPECT_EQ(iconOf(12)->getRelationKey(), "war");
}

TEST_F(StarsystemLabelsTest, IconsGrowAndBrightenNearTheCameraInTheirRelationColour)
{
    ship(20, 0);
    // The faction is changed after ship() has added the unit as one of faction 1. An id the match
    // does not know falls to the fifth section, "space".
    ship(21, 1)->factionID = 9;  // a faction the match does not hold
    attach();
    TacticalIconPanel* own = iconOf(20);
    EXPECT_EQ(own->getHoverColour(), keyColour(0));
    // The normal colour is the hover colour less 0.2 in each part, held at 0: 0.1 becomes 0, 0.5
    // becomes 0.3 and 0.9 becomes 0.7.
    const Ogre::ColourValue darker(0.0f, 0.3f, 0.7f, 1.0f);
    EXPECT_NEAR(own->getNormalColour().r, darker.r, 1e-5f);
    EXPECT_NEAR(own->getNormalColour().g, darker.g, 1e-5f);
    EXPECT_EQ(iconOf(21)->getRelationKey(), "space");
    EXPECT_EQ(iconOf(21)->getHoverColour(), keyColour(4));

    // At about 400 units the closeness is 0, which leaves the smallest size and the lowest alpha.
    look(Ogre::Vector3(0.0f, 400.0f, 1.0f), Ogre::Vector3::ZERO);
    own->update();
    EXPECT_EQ(own->getSize(), std::make_pair(22, 22)) << "far";
    EXPECT_NEAR(own->getColour().a, 0.55f, 1e-4f);
    // 150 units are half of the 300 at which closeness reaches 0, so the icon gains half of 26
    // pixels and half of 0.8 in alpha: 22 + 13 = 35 and 0.55 + 0.4 = 0.95.
    look(Ogre::Vector3(0.0f, 0.0f, 150.0f), Ogre::Vector3::ZERO);
    own->update();
    EXPECT_EQ(own->getSize(), std::make_pair(22 + 13, 22 + 13)) << "half way";
    EXPECT_NEAR(own->getColour().a, 0.55f + 0.4f, 1e-3f);
    EXPECT_EQ(TacticalIconPanel::closeness(0.0f), 1.0f);
    EXPECT_EQ(TacticalIconPanel::closeness(300.0f), 0.0f);
    // Centred on the projected point (the window's middle, where the camera looks).
    const std::pair<int, int> centre = labels()->projectToScreen(Ogre::Vector3::ZERO);
    // Half of 35 is 17 in integers.
    EXPECT_EQ(own->getPosition(), std::make_pair(centre.first - 17, centre.second - 17));
}

TEST_F(StarsystemLabelsTest, AnIconTheCameraDoesNotSeeStaysHiddenAndComesBackByItself)
{
    ship(30, 0);
    attach();
    TacticalIconPanel* icon = iconOf(30);
    look(Ogre::Vector3(0.0f, 0.0f, 100.0f), Ogre::Vector3(0.0f, 0.0f, 200.0f));  // the ship behind the camera
    labels()->update();
    // The icon keeps two states apart, what was asked for and what the camera sees, and it is
    // visible when both allow it. The request survives while the ship is out of view.
    EXPECT_TRUE(icon->isRequestedVisible());
    EXPECT_TRUE(icon->isHiddenByCamera());
    EXPECT_FALSE(icon->isVisible());
    icon->setVisible(true, false);
    EXPECT_FALSE(icon->isVisible()) << "asked for, but unseen";
    EXPECT_FALSE(panelOf(30)->isVisible()) << "a ship behind the camera has no panel";
    look(Ogre::Vector3(0.0f, 0.0f, 100.0f), Ogre::Vector3::ZERO);
    // Nobody asks for the icon again here; the frame finds the ship in view and lifts the camera's
    // part of the hiding.
    labels()->update();
    EXPECT_TRUE(icon->isVisible());
    EXPECT_TRUE(panelOf(30)->isVisible());
}

TEST_F(StarsystemLabelsTest, PlatesNameTheFarSystemAndTheOwnerOnlyWhenThereIsOne)
{
    Starlane* lane = addLane(*galaxy, 1, 2);
    // The view shows system 1 and the lane runs from 1 to 2, so the gate's plate must name the
    // other end.
    system->createStargate(lane, &data, false);
    SpaceUnit base(40, SPACEUNIT_STARGATE, -1, 1, LOCATION_STARSYSTEM, Ogre::Vector3(10.0f, 0.0f, 0.0f));
    auto* gate = new Stargate(base, lane->id, "");
    // Lane 999 does not exist in the galaxy. The plate is still made, with an empty text.
    auto* lost = new Stargate(SpaceUnit(41, SPACEUNIT_STARGATE, -1, 1, LOCATION_STARSYSTEM, Ogre::Vector3::ZERO),
                              999, "");
    for (SpaceUnit* made : {static_cast<SpaceUnit*>(gate), static_cast<SpaceUnit*>(lost)}) {
        ASSERT_TRUE(data.addSpaceUnit(made, false));
        scene->addObject(new ShipVisual(made, scene.get()));
    }
    // Both planets get the same name, so a difference in the width of their plates can come from
    // the owner's emblem alone.
    Planet* owned = addPlanet(*system, 42, 0);
    owned->name = L"Home";
    Planet* free = addPlanet(*system, 43, -1);
    free->name = L"Home";
    for (Planet* planet : {owned, free})
        scene->addObject(new ShipVisual(planet, scene.get()));
    attach();
    EXPECT_EQ(labels()->getStargatePlates().at(40)->getSourceText(), L"System 2");
    EXPECT_EQ(labels()->getStargatePlates().at(41)->getSourceText(), L"") << "no lane, no name";
    Panel* ownedPlate = labels()->getPlanetPlates().at(42);
    Panel* freePlate = labels()->getPlanetPlates().at(43);
    auto* freeName = dynamic_cast<TextArea*>(freePlate->findChild("Scene3D/PlanetPanel/PlanetName", true));
    ASSERT_NE(freeName, nullptr);
    EXPECT_FALSE(freePlate->findChild("PlanetPanel/FactionIcon", true)->isVisible());
    EXPECT_GT(freeName->getSize().first, 0);
    // The hidden emblem must not reserve room, or the name would sit off centre over a free
    // planet.
    EXPECT_EQ(freePlate->getSize().first, freeName->getSize().first) << "the name's width alone";
    EXPECT_TRUE(ownedPlate->findChild("PlanetPanel/FactionIcon", true)->isVisible());
    EXPECT_GT(ownedPlate->getSize().first, freePlate->getSize().first) << "the emblem widens it";
    // Both planets are seen: plates shown and centred over them, a hundred pixels up.
    labels()->update();
    EXPECT_TRUE(freePlate->isVisible());
    const std::pair<int, int> at = labels()->projectToScreen(Ogre::Vector3::ZERO);
    EXPECT_EQ(freePlate->getPosition().second, at.second - 100);
    EXPECT_EQ(freePlate->getPosition().first, at.first - freePlate->getSize().first / 2);
    // Owners change: the plates are built again, the free planet's now with the emblem.
    free->factionID = 0;
    scene->refreshStarsystemElements();
    // The rebuild replaces the plates, so the plate is looked up by id again; freePlate and
    // ownedPlate must not be used from here on.
    EXPECT_TRUE(labels()->getPlanetPlates().at(43)->findChild("PlanetPanel/FactionIcon", true)->isVisible());
}

TEST_F(StarsystemLabelsTest, APressOnTheIconOfAHiddenShipSelectsItAndTheReleaseEndsTheTacticalViewAndFocusesIt)
{
    ship(50, 0);
    ship(51, 0, Ogre::Vector3(5.0f, 0.0f, 0.0f));
    ship(52, 0, Ogre::Vector3(-5.0f, 0.0f, 0.0f));
    attach();
    MouseState mouse;
    KeyboardState keys;
    MouseMessage press(&mouse, StarsystemScenePanel::MOUSE_BUTTON_LEFT, &keys, 2);
    // Hands the event straight to the icon without a hit test, and returns whether the icon took
    // it.
    auto pressOn = [&](int32_t id) {
        GuiElementEvent event;
        event.source = iconOf(id);
        event.input = &press;
        return iconOf(id)->fireGuiEvent(GUI_EVENT_PRESSED, event);
    };
    EXPECT_FALSE(pressOn(50)) << "a visible ship is picked in the view, not through its icon";
    EXPECT_TRUE(controller.getSelected().empty());
    EXPECT_FALSE(iconOf(50)->takesMouse()) << "the mouse goes through to the ship";
    // Hiding the visual is what turns the icon into a mouse target: takesMouse() is false before
    // this loop and true after it.
    for (int32_t id : {50, 51, 52})
        scene->findObject(id)->hide();  // far away, by the distance rule
    EXPECT_TRUE(iconOf(50)->takesMouse());
    EXPECT_TRUE(pressOn(50));
    EXPECT_EQ(controller.getSelected(), UnitSelection::List{scene->findObject(50)});
    EXPECT_TRUE(pressOn(51)) << "a plain press replaces";
    EXPECT_EQ(controller.getSelected(), UnitSelection::List{scene->findObject(51)});
    controller.setSelectionModifiers(SceneController::MODIFIER_ADD);
    EXPECT_TRUE(pressOn(52)) << "with shift it adds";
    EXPECT_EQ(controller.getSelected().size(), 2u);

    // The release is a focus request: it ends the tactical view first, then the camera flies to the unit.
    controller.setTacticalView(true, 0, false);
    // An ASSERT, since the later check that the view has ended would prove nothing if it had never
    // begun.
    ASSERT_TRUE(controller.isTacticalView());
    MouseMessage release(&mouse, StarsystemScenePanel::MOUSE_BUTTON_LEFT, &keys, 3);
    GuiElementEvent event;
    event.source = iconOf(52);
    event.input = &release;
    EXPECT_TRUE(iconOf(52)->fireGuiEvent(GUI_EVENT_RELEASED, event));
    EXPECT_FALSE(controller.isTacticalView());
    EXPECT_FALSE(controller.getCameraControl()->isTacticalView());
    // The focus needs a viewing distance, which is why ship() makes a FocusableShip and not the
    // bare visual.
    EXPECT_EQ(controller.getCameraControl()->getFocus(), scene->findObject(52));

    // A right click on the icon is one on its ship: the release goes on to the view, which finds the ship
    // under the icon, and the camera stays.
    MouseMessage right(&mouse, 3, &keys, 3);
    // The event object is used again with a new source and input. Ship 50 is a different ship from
    // the focused one, so a focus request from the right button would show in the focus check.
    event.source = iconOf(50);
    event.input = &right;
    EXPECT_FALSE(iconOf(50)->fireGuiEvent(GUI_EVENT_RELEASED, event));
    EXPECT_FALSE(iconOf(50)->mouseReleased(right)) << "the icon lets the right button through";
    EXPECT_EQ(controller.getCameraControl()->getFocus(), scene->findObject(52));
    const GuiRect at = iconOf(50)->getScreenRect();
    // An icon without a width would make the middle point below meaningless.
    ASSERT_GT(at.w, 0);
    EXPECT_EQ(labels()->unitAt(at.x + at.w / 2, at.y + at.h / 2), scene->findObject(50));
    EXPECT_EQ(labels()->unitAt(at.x - 400, at.y - 400), nullptr);
}

TEST_F(StarsystemLabelsTest, TheAsteroidInfoListsTheResourcesInTypeOrderAndIsReplacedOnEachShow)
{
    attach();
    ResourceSet resources;
    // Type 2 is set before type 0, so the order in the panel cannot be the order of insertion. The
    // amounts are cut, not rounded: 12.7 shows as 12.
    resources.set(2, 12.7f);
    resources.set(0, 5.2f);
    Asteroid rock(70, 1, resources);
    labels()->showAsteroidInfo(&rock, 300, 200);
    Panel* info = labels()->getAsteroidInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getName(), "AsteroidInfoPanel");
    // The panel stands 20 pixels right of and below the given point: 300 + 20 and 200 + 20.
    EXPECT_EQ(info->getPosition(), std::make_pair(320, 220));
    EXPECT_EQ(info->getSize(), std::make_pair(150, 100));
    ASSERT_EQ(info->getChildren().size(), 2u);
    auto* first = dynamic_cast<TextArea*>(info->getChildren()[0]);
    auto* second = dynamic_cast<TextArea*>(info->getChildren()[1]);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->getName(), "AsteroidInfoPanelRes" + resourceTypeToString(0));
    EXPECT_EQ(first->getSourceText(), utf8ToWide(resourceTypeToString(0) + ": 5"));
    EXPECT_EQ(second->getSourceText(), utf8ToWide(resourceTypeToString(2) + ": 12"));
    labels()->showAsteroidInfo(&rock, 10, 10);
    // Counts the container's children by name, because getAsteroidInfo() returns a single panel
    // and could not reveal an older one left behind.
    int shown = 0;
    for (VardaneContainer* child : labels()->getContainer()->getChildren())
        shown += child->getName() == "AsteroidInfoPanel" ? 1 : 0;
    EXPECT_EQ(shown, 1) << "one panel at a time";
    labels()->hideAsteroidInfo();
    EXPECT_EQ(labels()->getAsteroidInfo(), nullptr);
    EXPECT_EQ(labels()->asteroidAt(640, 360), -1) << "the scene shows no asteroid";
}

TEST_F(StarsystemLabelsTest, RemovedVisualsTakeTheirPanelAndIconAlong)
{
    ship(60, 0);
    attach();
    ASSERT_EQ(labels()->getShipPanels().size(), 1u);
    Panel* container = labels()->getContainer();
    const size_t before = container->getChildCount();
    scene->removeObjectById(60);
    EXPECT_TRUE(labels()->getShipPanels().empty());
    EXPECT_TRUE(labels()->getIcons().empty());
    // One ship accounts for two children, its info panel and its tactical icon.
    EXPECT_EQ(container->getChildCount(), before - 2);
    // The destructor detaches once more, so detaching a controller without a scene has to stay
    // harmless.
    controller.detachScene();
    EXPECT_EQ(container->getChildCount(), 0u) << "everything goes with the scene";
}

// The frame places the labels from a list it gathers again when units come and go or a panel is replaced.
TEST_F(StarsystemLabelsTest, UnitsThatComeOrGoOrGetANewPanelWhileTheViewRunsArePlacedInTheNextFrame)
{
    ship(60, 0);
    attach();
    labels()->update();
    // One ship goes and another comes between two frames, so the number of units is the same in
    // both. A list gathered again on a changed count alone would still hold ship 60.
    scene->removeObjectById(60);
    ship(61, 0, Ogre::Vector3(20.0f, 0.0f, 0.0f));
    labels()->visualAdded(scene->findObject(61));  // as the scene's factory announces it
    labels()->update();
    ASSERT_EQ(labels()->getShipPanels().size(), 1u);
    ShipInfoPanel* panel = panelOf(61);
    TacticalIconPanel* icon = iconOf(61);
    EXPECT_TRUE(panel->isVisible()) << "a panel is made hidden and shown by the frame";
    const std::pair<int, int> screen = labels()->projectToScreen(Ogre::Vector3(20.0f, 0.0f, 0.0f));
    EXPECT_EQ(panel->getPosition(), std::make_pair(screen.first - StarsystemScenePanel::SHIP_PANEL_OFFSET_X,
                                                   screen.second - StarsystemScenePanel::SHIP_PANEL_OFFSET_Y));
    EXPECT_EQ(icon->getPosition().first + icon->getSize().first / 2, screen.first);
    // Kept as a value, since panel points to the old object and must not be used after the
    // replacement.
    const std::pair<int, int> placed = panel->getPosition();
    labels()->replaceShipPanel(scene->findObject(61));
    ShipInfoPanel* replaced = panelOf(61);
    ASSERT_NE(replaced, nullptr);
    EXPECT_FALSE(replaced->isVisible());
    labels()->update();
    EXPECT_TRUE(replaced->isVisible());
    EXPECT_EQ(replaced->getPosition(), placed);
}

TEST_F(StarsystemLabelsTest, NamedPanelsOfShipsCloseTogetherStackAboveTheNearestAndLoneOnesStayOverTheirShips)
{
    // Three ships side by side within a few pixels, one far to the side; the camera 150 units over them, where
    // the names show. The nearest ship (under the camera) keeps its place.
    ship(70, 0, Ogre::Vector3(0.0f, 0.0f, 0.0f));
    ship(71, 0, Ogre::Vector3(3.0f, 0.0f, 2.0f));
    ship(72, 0, Ogre::Vector3(-3.0f, 0.0f, 4.0f));
    ship(73, 0, Ogre::Vector3(60.0f, 0.0f, 0.0f));
    attach();
    look(Ogre::Vector3(0.0f, 150.0f, 1.0f), Ogre::Vector3::ZERO);
    labels()->update();
    // The place a panel takes when nothing pushes it: the ship's projected point less the fixed
    // offsets.
    auto natural = [&](const Ogre::Vector3& at) {
        const std::pair<int, int> screen = labels()->projectToScreen(at);
        return std::make_pair(screen.first - StarsystemScenePanel::SHIP_PANEL_OFFSET_X,
                              screen.second - StarsystemScenePanel::SHIP_PANEL_OFFSET_Y);
    };
    // The stacking concerns panels that show their names, so 150 units must be within the range of
    // the texts, which ends at 300.
    ASSERT_TRUE(panelOf(70)->showsTexts());
    EXPECT_EQ(panelOf(70)->getPosition(), natural(Ogre::Vector3(0.0f, 0.0f, 0.0f)));
    EXPECT_EQ(panelOf(73)->getPosition(), natural(Ogre::Vector3(60.0f, 0.0f, 0.0f))) << "a lone ship's panel";
    // The crowded ones: no two of their drawn rows meet, and each stays in its ship's column.
    struct Rows {
        int left, top, right, bottom;
    };
    std::vector<Rows> rows;
    for (int32_t id : {70, 71, 72}) {
        ShipInfoPanel* panel = panelOf(id);
        ASSERT_TRUE(panel->isVisible()) << id;
        const auto at = panel->getPosition();
        // The compared box leaves out 30 pixels at both sides of the panel and takes the height it
        // occupies at the moment.
        rows.push_back({at.first + 30, at.second, at.first + ShipInfoPanel::WIDTH - 30,
                        at.second + panel->occupiedHeight()});
    }
    // Compares each pair once. Two boxes meet when each begins before the other ends on both axes;
    // edges that merely touch do not count.
    for (size_t a = 0; a < rows.size(); ++a)
        for (size_t b = a + 1; b < rows.size(); ++b)
            EXPECT_FALSE(rows[a].left < rows[b].right && rows[b].left < rows[a].right && rows[a].top < rows[b].bottom &&
                         rows[b].top < rows[a].bottom)
                << "the panels of ships " << 70 + a << " and " << 70 + b << " overlap";
    // Panels are moved up or down but not sideways, so a name can still be matched with its ship.
    EXPECT_EQ(panelOf(71)->getPosition().first, natural(Ogre::Vector3(3.0f, 0.0f, 2.0f)).first);
    // The next frame places them the same way: no drifting.
    const auto before = panelOf(72)->getPosition();
    // A layout that started from the already shifted positions would creep a little further with
    // this second frame.
    labels()->update();
    EXPECT_EQ(panelOf(72)->getPosition(), before);
}

} // namespace
