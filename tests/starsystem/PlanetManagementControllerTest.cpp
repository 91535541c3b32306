// The planet close-up's controller on a headless scene: the camera placed once per planet, a structure's
// hologram kept inside the planet's orbit band (the cursor put onto the band's edge when the point lies
// outside it), the releases that build or cancel only while something is placed, and ESC.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/InputCore.h"
#include "core/KeyMessage.h"
#include "core/Logging.h"
#include "core/MouseMessage.h"
#include "core/MouseState.h"
#include "core/StartupOptions.h"
#include "gamedata/OrbitalStructureComponentDefinition.h"
#include "gamedata/OrbitalStructureData.h"
#include "gui/ContentPane.h"
#include "gui/ContentPanel.h"
#include "gui/GuiControl.h"
#include "gui/Panel.h"
#include "scene/CameraControl.h"
#include "scene/SceneInput.h"
#include "scene/ScreenProjection.h"
#include "starsystem/OrbitManagementBorders.h"
#include "starsystem/OrbitalStructureVisual.h"
#include "starsystem/PlanetManagementController.h"
#include "support/ShippedGui.h"
#include "PlanetSceneWorld.h"

namespace {

// The screen's side, recorded: its orbit mode is the test's, and what the controller tells it is noted.
class RecordingController : public PlanetManagementController {
public:
    // The controller runs without its second argument here; what it would tell the screen goes
    // through the four overrides below.
    explicit RecordingController(Scene* scene) : PlanetManagementController(scene, nullptr) {}
    bool orbitMode = true;
    // One entry for each construction started, so the size tells how often and the entries tell
    // where.
    std::vector<Ogre::Vector3> built;
    int cancelled = 0;
    int backs = 0;

protected:
    bool inOrbitMode() const override { return orbitMode; }
    void constructionStarted(const Ogre::Vector3& position) override { built.push_back(position); }
    void placementCancelled() override { ++cancelled; }
    void requestBack() override { ++backs; }
};

class PlanetControllerTest : public PlanetSceneWorld {
protected:
    // Leaves each test with a controller whose camera already stands at the planet. The planet is
    // added before build(), so that the scene has a visual for it to hand to placeCamera().
    PlanetControllerTest() : structure("orbital_shipyard", 0, L"NoSuchLayout")
    {
        StartupOptions::getSingleton()->editor = false;
        setGuiRenderWindowSize(1280, 720);
        home = planet(30, PLANET_SOLID);  // at (300, 0, 400), size 1000, orbit radius 150
        build();
        // The middle of the 1280 x 720 window set above.
        input.mouseState.x = 640;
        input.mouseState.y = 360;
        setSceneInput(&input);
        controller = std::make_unique<RecordingController>(scene.get());
        controller->placeCamera(visualOf(home));
    }
    ~PlanetControllerTest() override
    {
        // The controller gives the scene's camera its former pose back when it goes, so it must be
        // destroyed while the base class still holds the scene. The input pointer is cleared
        // afterwards, as it points to a member of this fixture.
        controller.reset();
        setSceneInput(nullptr);
        clearGuiRenderWindowSize();
    }
    // The message points to the fixture's one mouse state, so the held buttons are written there
    // first. The first parameter is the button that changed, the second the buttons still down.
    MouseMessage event(int32_t button, int32_t buttons)
    {
        input.mouseState.buttons = buttons;
        return MouseMessage(&input.mouseState, button, &keys, 0);
    }
    bool release(int32_t button)
    {
        // No button is down any more once the release arrives, hence the 0.
        MouseMessage message = event(button, 0);
        return controller->onMouseReleased(message);
    }
    bool press(int32_t button)
    {
        MouseMessage message = event(button, button);
        return controller->onMousePressed(message);
    }
    bool click(int32_t button)
    {
        // Press and release belong together: a release without its press neither builds nor
        // cancels a placement. The result handed back is that of the release.
        press(button);
        return release(button);
    }
    bool drag(int32_t buttons)
    {
        MouseMessage message = event(0, buttons);
        return controller->onMouseDragged(message);
    }
    // The position at which the scene world's planet() puts every planet; distances in the band
    // are measured from here.
    Ogre::Vector3 centre() const { return Ogre::Vector3(300, 0, 400); }

    OrbitalStructureComponentDefinition structure;
    Planet* home = nullptr;
    InputCore input;
    KeyboardState keys;
    std::unique_ptr<RecordingController> controller;
};

TEST_F(PlanetControllerTest, TheBandIsThePlanetsOrbitBorders)
{
    OrbitManagementBorders* borders = controller->getBorders();
    ASSERT_NE(borders, nullptr);
    EXPECT_FLOAT_EQ(14.0f, borders->getInnerRadius());   // size x 0.01 + 4
    EXPECT_FLOAT_EQ(83.0f, borders->getOuterRadius());   // (size x 0.02 + orbit radius) x 0.5 - 2
    controller->setOrbitRingsVisible(true);
    // The switch is tried in both directions, so the result does not depend on how the rings start
    // out.
    EXPECT_TRUE(controller->areOrbitRingsVisible());
    controller->setOrbitRingsVisible(false);
    EXPECT_FALSE(controller->areOrbitRingsVisible());
}

// The camera stands at 40 degrees off the line from the sun, half its distance above the planet; the same
// planet again moves nothing.
TEST_F(PlanetControllerTest, TheCameraIsPlacedOncePerPlanet)
{
    CameraControl* camera = controller->getCameraControl();
    const Ogre::Vector3 first = camera->getPosition();
    const float distance = visualOf(home)->getBoundingRadius() * 4.0f;
    // (0.6, 0, 0.8) is the direction from the origin to the planet, (300, 0, 400) / 500, turned by
    // 40 degrees about the vertical axis. The camera stands against it, on the side facing the
    // origin.
    const Ogre::Vector3 side = Ogre::Quaternion(Ogre::Degree(-40.0f), Ogre::Vector3::UNIT_Y) * Ogre::Vector3(0.6f, 0, 0.8f);
    EXPECT_TRUE(first.positionEquals(centre() + Ogre::Vector3(-side.x * distance, 0.5f * distance, -side.z * distance), 0.01f))
        << first;
    EXPECT_TRUE(camera->getLookAtPoint().positionEquals(centre(), 0.01f));
    // Moves the camera to a spot of its own, so that a second placement at the same planet would
    // show.
    camera->setPositionAndLookAt(Ogre::Vector3(0, 500, 0), Ogre::Vector3::ZERO);
    controller->placeCamera(visualOf(home));
    EXPECT_TRUE(camera->getPosition().positionEquals(Ogre::Vector3(0, 500, 0), 0.01f)) << "the same planet again";
}

// The star-system view goes on from where its camera stood before the close-up.
TEST_F(PlanetControllerTest, TheViewsCameraIsGivenBackWhenTheCloseUpEnds)
{
    // The fixture's controller has to go first: it would otherwise write its own remembered pose
    // over the one set here.
    controller.reset();
    Ogre::SceneNode* node = scene->getCamera()->getParentSceneNode();
    ASSERT_NE(nullptr, node);
    const Ogre::Quaternion turned(Ogre::Degree(30.0f), Ogre::Vector3::UNIT_Y);
    node->setPosition(1, 2, 3);
    node->setOrientation(turned);
    controller = std::make_unique<RecordingController>(scene.get());
    controller->placeCamera(visualOf(home));
    // Makes sure that the close-up did move the camera; without this the comparison after the
    // reset would prove nothing.
    EXPECT_FALSE(node->getPosition().positionEquals(Ogre::Vector3(1, 2, 3), 0.01f));
    controller.reset();
    EXPECT_EQ(Ogre::Vector3(1, 2, 3), node->getPosition());
    const Ogre::Quaternion back = node->getOrientation();
    // A quaternion and its negative are the same rotation, so the size of the dot product is
    // compared: 1 means the same orientation.
    EXPECT_NEAR(1.0f, std::abs(back.Dot(turned)), 1e-5f) << back;
}

TEST_F(PlanetControllerTest, ThePreviewStaysInsideTheBandAndTheCursorStopsAtItsEdges)
{
    controller->startPlacement(&structure);
    ASSERT_TRUE(controller->isPlacing());
    ASSERT_NE(controller->getPreview(), nullptr);
    EXPECT_EQ(-1, controller->getPreviewUnit()->id);
    EXPECT_EQ(-2, controller->getPreviewUnit()->factionID);
    EXPECT_EQ(nullptr, data.getSpaceUnit(-1)) << "the prototype is never the match's";
    // Of length 1, so the distances in the rows are true distances from the planet's centre.
    const Ogre::Vector3 direction(0.6f, 0.0f, -0.8f);
    // The band runs from 14 to 83 and includes its outer edge. A point outside keeps its direction
    // and is moved to the nearer edge: 83.5 and 500 become 83, and 5 becomes 14.
    const struct {
        const char* name;
        float distance;
        float expected;
        bool cursorMoved;
    } rows[] = {
        {"inside the band", 40.0f, 40.0f, false},
        {"exactly on the outer radius", 83.0f, 83.0f, false},
        {"just outside", 83.5f, 83.0f, true},
        {"far outside", 500.0f, 83.0f, true},
        {"inside the inner radius", 5.0f, 14.0f, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Set anew for each row, so that a cursor left alone can be told from one that was moved.
        input.mouseState.x = 11;
        input.mouseState.y = 22;
        controller->updatePlacementAt(centre() + direction * row.distance);
        const Ogre::Vector3 expected = centre() + direction * row.expected;
        EXPECT_TRUE(controller->getPreviewUnit()->position.positionEquals(expected, 0.001f))
            << controller->getPreviewUnit()->position;
        if (row.cursorMoved) {
            // The cursor goes to the pixel under which the corrected point is seen, so pointer and
            // hologram stay together at the edge.
            const std::pair<int, int> pixel = projectToScreen(expected, scene->getCamera());
            EXPECT_EQ(pixel.first, input.mouseState.x);
            EXPECT_EQ(pixel.second, input.mouseState.y);
        } else {
            EXPECT_EQ(11, input.mouseState.x);
            EXPECT_EQ(22, input.mouseState.y);
        }
    }
    // The planet's centre gives no direction: the preview and the cursor stay.
    const Ogre::Vector3 before = controller->getPreviewUnit()->position;
    input.mouseState.x = 11;
    controller->updatePlacementAt(centre());
    EXPECT_EQ(before, controller->getPreviewUnit()->position);
    EXPECT_EQ(11, input.mouseState.x);
}

TEST_F(PlanetControllerTest, ALeftReleaseBuildsWhereThePreviewStandsAndEndsThePlacement)
{
    controller->startPlacement(&structure);
    controller->updatePlacementAt(centre() + Ogre::Vector3(50, 0, 0));
    // Counted while the hologram is in the scene, so the build must leave exactly one object
    // fewer.
    const size_t objects = scene->getObjectsById().size();
    // The release returns false even though it built something, so callers cannot read from the
    // result whether it had an effect.
    EXPECT_FALSE(click(PlanetManagementController::BUTTON_LEFT)) << "never consumed";
    ASSERT_EQ(1u, controller->built.size());
    EXPECT_TRUE(controller->built[0].positionEquals(centre() + Ogre::Vector3(50, 0, 0), 0.001f));
    EXPECT_FALSE(controller->isPlacing());
    EXPECT_EQ(nullptr, controller->getPreview());
    EXPECT_EQ(nullptr, controller->getPreviewUnit());
    EXPECT_EQ(objects - 1, scene->getObjectsById().size()) << "the hologram left the scene";
}

// Without a placement a release in orbit mode has nothing to build or cancel.
TEST_F(PlanetControllerTest, ReleasesWithoutAPlacementDoNothing)
{
    click(PlanetManagementController::BUTTON_LEFT);
    click(PlanetManagementController::BUTTON_RIGHT);
    EXPECT_TRUE(controller->built.empty());
    EXPECT_EQ(0, controller->cancelled);
    controller->orbitMode = false;
    // No press comes before it: going back needs the release alone, unlike building and
    // cancelling.
    release(PlanetManagementController::BUTTON_RIGHT);
    EXPECT_EQ(1, controller->backs) << "outside orbit mode a right release goes back";
    release(PlanetManagementController::BUTTON_LEFT);
    EXPECT_EQ(1, controller->backs);
}

// The placement begins in the release that drops the component on its slot, and that release reaches the view
// too: it neither builds nor cancels; the next click does.
TEST_F(PlanetControllerTest, TheReleaseThatBeganThePlacementBuildsNothing)
{
    controller->startPlacement(&structure);
    release(PlanetManagementController::BUTTON_LEFT);
    release(PlanetManagementController::BUTTON_RIGHT);
    EXPECT_TRUE(controller->isPlacing());
    EXPECT_TRUE(controller->built.empty());
    EXPECT_EQ(0, controller->cancelled);
    click(PlanetManagementController::BUTTON_LEFT);
    EXPECT_EQ(1u, controller->built.size());
    // A press before the placement began counts for nothing either.
    press(PlanetManagementController::BUTTON_RIGHT);
    // Starting a placement drops the press noted before it, so the release that follows finds no
    // press of its own and the placement stays.
    controller->startPlacement(&structure);
    release(PlanetManagementController::BUTTON_RIGHT);
    EXPECT_TRUE(controller->isPlacing());
    EXPECT_EQ(0, controller->cancelled);
}

TEST_F(PlanetControllerTest, ARightReleaseAfterARightDragTurnsTheCameraAndKeepsThePlacement)
{
    controller->startPlacement(&structure);
    // Press, drag and release form one gesture. The drag marks it as a camera turn, and the
    // release reads that mark before clearing it, which is why the placement survives.
    press(PlanetManagementController::BUTTON_RIGHT);
    EXPECT_FALSE(drag(PlanetManagementController::BUTTON_RIGHT));
    EXPECT_TRUE(controller->wasDragged());
    release(PlanetManagementController::BUTTON_RIGHT);
    EXPECT_FALSE(controller->wasDragged()) << "cleared on every release";
    EXPECT_TRUE(controller->isPlacing());
    EXPECT_EQ(0, controller->cancelled);
    // A plain right click cancels it.
    click(PlanetManagementController::BUTTON_RIGHT);
    EXPECT_EQ(1, controller->cancelled);
    EXPECT_FALSE(controller->isPlacing());
    EXPECT_EQ(nullptr, controller->getPreviewUnit());
}

// ESC opens the in-game menu, except over a tutorial or a story transmission; other keys are not the view's.
class PlanetControllerEscapeTest : public PlanetControllerTest {
protected:
    // The working folder is switched to the content folder before the GUI is loaded, and the old
    // one is kept for the destructor. The two screens are bare controls, enough to be shown,
    // hidden and asked about.
    PlanetControllerEscapeTest()
    {
        previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(VR_CONTENT_DIR);
        gui = shippedgui::load();
        ScreenManager::getSingleton()->setGuiManager(gui);
        for (const char* name : {"Tutorial", "IngameMainMenu"})
            ScreenManager::getSingleton()->registerScreen(name, new GuiControl(nullptr, nullptr));
    }
    ~PlanetControllerEscapeTest() override
    {
        // Runs before the base destructor, so the GUI is released while the controller and the
        // scene still exist.
        shippedgui::release();
        std::filesystem::current_path(previousFolder);
    }
    bool escape(int32_t code = PlanetManagementController::KEY_ESCAPE)
    {
        KeyMessage message(&keys, code, 1);
        return controller->onKeyReleased(message);
    }
    bool menuShown() const { return ScreenManager::getSingleton()->isScreenActive("IngameMainMenu"); }

    std::filesystem::path previousFolder;
    GuiManager* gui = nullptr;
};

TEST_F(PlanetControllerEscapeTest, EscapeOpensTheMenuUnlessATutorialOrATransmissionIsShown)
{
    // 48 stands for a key other than ESC: it is not consumed.
    EXPECT_FALSE(escape(48));
    ScreenManager::getSingleton()->showScreen("Tutorial");
    EXPECT_FALSE(escape());
    EXPECT_FALSE(menuShown());
    ScreenManager::getSingleton()->hideScreen("Tutorial");
    // The transmission is recognised without being a registered screen: it is a panel in the glass
    // pane.
    auto* transmission = new Panel("TransmissionPanel/7", "TransmissionPanel/id/7");
    gui->getOverlay("GlassPane")->getContentPanel()->add(transmission, -1, true);
    EXPECT_FALSE(escape());
    EXPECT_FALSE(menuShown());
    // The panel stays a child of the glass pane and is only hidden, so it is its visibility, not
    // its presence, that holds the menu back.
    transmission->setVisible(false, false);
    EXPECT_TRUE(escape());
    EXPECT_TRUE(menuShown());
    gui->getOverlay("GlassPane")->getContentPanel()->removeChild(transmission, true);
}

} // namespace
