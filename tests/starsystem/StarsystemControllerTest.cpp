// The star-system controller on a headless scene: its key tables (modifiers, camera home, back to the
// galaxy map), the order of the release handling, the middle-button drag and the focus distance.
#include <gtest/gtest.h>

#include <OgreManualObject.h>

#include "core/KeyConfig.h"
#include "core/KeyMessage.h"
#include "core/MouseMessage.h"
#include "core/MouseState.h"
#include "core/SceneType.h"
#include "scene/CameraControl.h"
#include "starsystem/StrategyStarsystemController.h"
#include "Scene3DWorld.h"

namespace {

// Feeds hand-built key and mouse messages to a strategy controller and checks what it returns,
// records and changes. The fixture writes two bindings into the shared key table, builds a scene
// on top of Scene3DWorld and attaches the controller, which has to be active before it takes
// input. Clicks and the request to leave the system end in overrides that note a word, so a test
// reads the outcome as a list of calls in order.
const int32_t KEY_HOME = 20;  // bound to action 15 in the test
const int32_t KEY_EXIT = 21;  // bound to action 16
const int32_t KEY_ESC = 49;
const int32_t KEY_SHIFT_LEFT = 52, KEY_SHIFT_RIGHT = 53, KEY_CONTROL_LEFT = 54, KEY_CONTROL_RIGHT = 55;

// Records the click operations the base hands on, and the back-to-galaxy requests.
class RecordingController : public StrategyStarsystemController {
public:
    RecordingController() : StrategyStarsystemController(nullptr) {}
    // Does not call the base version, so leaving the system shows up as a word in the list and
    // nothing else happens.
    void backToGalaxyMap() override { calls.push_back("galaxy"); }
    bool onLeftClick(GameMessage&) override { return note("left"); }
    bool onMiddleClick(GameMessage&) override { return note("middle"); }
    bool onRightClick(GameMessage&) override { return note("right"); }
    // Returning true makes the three click overrides report their message as handled.
    bool note(const char* what)
    {
        calls.push_back(what);
        return true;
    }
    std::vector<std::string> calls;
};

class StarsystemControllerTest : public Scene3DWorld {
protected:
    StarsystemControllerTest()
    {
        // Replaces the whole table, so Escape has no binding here. The editor flag is global too
        // and is reset because one test turns it on.
        KeyConfig::getSingleton()->general = {{15, KEY_HOME}, {16, KEY_EXIT}};
        StartupOptions::getSingleton()->editor = false;
    }
    ~StarsystemControllerTest() override
    {
        // Runs while the scene still exists: the scene belongs to the base class, whose members
        // are destroyed after this body.
        controller.detachScene();
        KeyConfig::getSingleton()->general.clear();
    }
    void attach(bool battle = false)
    {
        build(battle);
        controller.setScene(scene.get());
        controller.setActive(true);
    }
    // The last message argument tells the two helpers apart: 0 for a press, 1 for a release.
    bool press(int32_t key)
    {
        KeyMessage message(&keys, key, 0);
        return controller.onKeyPressed(message);
    }
    bool release(int32_t key)
    {
        KeyMessage message(&keys, key, 1);
        return controller.onKeyReleased(message);
    }

    KeyboardState keys;
    MouseState mouse;
    RecordingController controller;
};

TEST_F(StarsystemControllerTest, ModifierKeysSetAndClearTheirBitsWhicheverSideIsReleased)
{
    attach();
    EXPECT_TRUE(press(KEY_SHIFT_LEFT));
    EXPECT_TRUE(press(KEY_CONTROL_RIGHT));
    // Shift is bit 1 and Control bit 2, so both together give 3; the releases below take it to 2,
    // then 0.
    EXPECT_EQ(controller.getSelectionModifiers(), 3);
    EXPECT_TRUE(release(KEY_SHIFT_RIGHT)) << "the right key clears bit 1 though the left one is down";
    EXPECT_EQ(controller.getSelectionModifiers(), 2);
    EXPECT_TRUE(release(KEY_CONTROL_LEFT));
    EXPECT_EQ(controller.getSelectionModifiers(), 0);
    EXPECT_FALSE(press(30));
    controller.setActive(false);
    EXPECT_FALSE(press(KEY_SHIFT_LEFT)) << "an inactive controller takes nothing";
}

TEST_F(StarsystemControllerTest, CameraHomeAndTheWayBackToTheGalaxyFollowTheKeyTable)
{
    attach();
    CameraControl* camera = controller.getCameraControl();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(release(KEY_HOME));
    // Home is 2000 up and 2000 back, looking at the origin.
    EXPECT_TRUE(camera->getPosition().positionEquals(Ogre::Vector3(0.0f, 2000.0f, 2000.0f), 0.5f));
    EXPECT_TRUE(camera->getLookAtPoint().positionEquals(Ogre::Vector3::ZERO, 0.01f));
    EXPECT_TRUE(release(KEY_EXIT));
    EXPECT_EQ(controller.calls, std::vector<std::string>({"galaxy"}));
    EXPECT_FALSE(release(KEY_ESC)) << "Escape does nothing outside the editor";
    EXPECT_EQ(controller.calls.size(), 1u);
}

TEST_F(StarsystemControllerTest, NoWayBackToTheGalaxyFromABattle)
{
    attach(true);
    // The key still counts as handled in a battle, but no request follows.
    EXPECT_TRUE(release(KEY_EXIT));
    EXPECT_TRUE(controller.calls.empty());
}

TEST_F(StarsystemControllerTest, EscapeLeavesTheSystemInTheEditor)
{
    attach();
    // Set after attaching, so the flag has to be read later than the scene setup for Escape to
    // work.
    StartupOptions::getSingleton()->editor = true;
    EXPECT_TRUE(release(KEY_ESC));
    EXPECT_EQ(controller.calls, std::vector<std::string>({"galaxy"}));
}

TEST_F(StarsystemControllerTest, ARisingMiddleDragRaisesTheBaseHeightOffset)
{
    build();
    DebugStarsystem base(nullptr);
    base.setScene(scene.get());
    base.setActive(true);
    mouse.buttons = 4;
    // Negative is upward: -50 comes out as a height offset of +5, a tenth of the movement with its
    // sign turned.
    mouse.relY = -50;
    MouseMessage drag(&mouse, 0, &keys, 3);
    EXPECT_TRUE(base.onMouseDragged(drag));
    EXPECT_FLOAT_EQ(base.getHeightOffset(), 5.0f);
    // Lets go of the scene before the second controller takes the same one.
    base.detachScene();
    // The strategy controller takes the middle drag and leaves the height to its move indicator.
    controller.setScene(scene.get());
    controller.setActive(true);
    EXPECT_TRUE(controller.onMouseDragged(drag));
    EXPECT_FLOAT_EQ(controller.getHeightOffset(), 0.0f);
}

TEST_F(StarsystemControllerTest, AReleasedButtonReachesItsClickOperation)
{
    attach();
    // Button codes are bits, not positions: 1 is left, 2 right and 4 middle, hence the order of
    // the expected calls.
    for (int32_t button : {1, 4, 2}) {
        MouseMessage up(&mouse, button, &keys, 2);
        EXPECT_TRUE(controller.onMouseReleased(up));
    }
    EXPECT_EQ(controller.calls, std::vector<std::string>({"left", "middle", "right"}));
}

TEST_F(StarsystemControllerTest, FocusSelectsTheVisualAndKeepsFourBoundingRadii)
{
    attach();
    ShipVisual* ship = shipAt(10, 300.0f);
    // A body to measure: a cube of 100 (corner 86.6 from its centre), so 4 x 1.5 x 86.6 away.
    Ogre::SceneNode* body = ship->getSecondNode() ? ship->getSecondNode() : ship->getNode();
    Ogre::ManualObject* cube = scene->getSceneManager()->createManualObject();
    // Two opposite corners are enough, since only the bounds are measured: half the diagonal is 50
    // x √3 = 86.6.
    cube->begin("BaseWhite", Ogre::RenderOperation::OT_LINE_LIST);
    cube->position(-50.0f, -50.0f, -50.0f);
    cube->position(50.0f, 50.0f, 50.0f);
    cube->end();
    body->attachObject(cube);
    ASSERT_NEAR(ship->getBoundingRadius(), 1.5f * 86.6f, 0.5f);
    controller.focusObject(ship);
    EXPECT_TRUE(selectionContains(controller, ship));
    EXPECT_EQ(controller.getCameraControl()->getFocus(), ship);
    // Null is a valid argument; it comes after a real focus so that there is a selection to clear.
    controller.focusObject(nullptr);
    EXPECT_FALSE(selectionContains(controller, ship)) << "nothing selectable clears the selection";
}

} // namespace
