// The scene controller on a headless root: box selection by left drags fed through the input core, picking
// under the cursor with its hover cue, the click rules, the selection events and what the selection
// refuses, and what is left after a visual or the scene goes.
#include <string>

#include <gtest/gtest.h>

#include <OgreCamera.h>

#include "CameraWorld.h"
#include "audio/SoundMessage.h"
#include "core/MouseMessage.h"
#include "core/SceneType.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetModel.h"
#include "missions/Mission.h"
#include "scene/ObjectMessage.h"
#include "scene/SelectionRectangle.h"

namespace {

class SceneControllerTest : public CameraWorld {
protected:
    // A camera high above the ground looking down, with box selection; cubes of 20 units on the ground.
    void openOverGround(const Ogre::Vector3& position = Ogre::Vector3(0.0f, 1000.0f, 1.0f))
    {
        open(STARSYSTEM, position, Ogre::Vector3::ZERO, true);
        own[0] = cube(1, Ogre::Vector3(-200.0f, 0.0f, 0.0f), 1);
        own[1] = cube(2, Ogre::Vector3(0.0f, 0.0f, 0.0f), 1);
        own[2] = cube(3, Ogre::Vector3(200.0f, 0.0f, 0.0f), 1);
        enemy = cube(4, Ogre::Vector3(0.0f, 0.0f, 200.0f), 2);
        view->getSceneManager()->getRootSceneNode()->_update(true, false);
        controller->addReceiver(&selectionEvents, false);
        controller->getSoundSender().addReceiver(&sounds, false);
    }
    CubeVisual* cube(int id, const Ogre::Vector3& position, int faction, int type = SPACEUNIT_SPACESHIP,
                     float scale = 0.2f)
    {
        auto* visual = new CubeVisual(unit(id, type, faction), view.get(), position, scale);
        view->addObject(visual);
        return visual;
    }
    // A planet unit (id 9) whose picking sphere has the radius size x 0.01; the test deletes it.
    static Planet* planetOfSize(int size)
    {
        auto* planet = new Planet();
        planet->id = 9;
        planet->unitType = SPACEUNIT_PLANET;
        auto* model = new PlanetModel();
        model->size = size;
        planet->setModel(model);
        return planet;
    }
    // Where a world point lands on the 1280 x 720 screen.
    std::pair<int, int> pixelOf(const Ogre::Vector3& point)
    {
        Ogre::Camera* c = view->getCamera();
        const Ogre::Vector3 d = c->getProjectionMatrix() * (c->getViewMatrix() * point);
        return {static_cast<int>((d.x + 1.0f) * 0.5f * 1280.0f), static_cast<int>((1.0f - d.y) * 0.5f * 720.0f)};
    }
    // A left drag from one pixel to another; the drag begins where the motion passes the threshold.
    void leftDrag(std::pair<int, int> from, std::pair<int, int> to, bool release = true)
    {
        moveCursorTo(from.first - 4, from.second - 4);
        input.mousePressed(0);
        input.mouseMoved(4, 4, 0);
        moveCursorTo(to.first, to.second);
        if (release)
            input.mouseReleased(0);
    }
    void boxAround(const std::vector<SpaceUnitVisual*>& visuals)
    {
        Ogre::Vector3 low(1e9f), high(-1e9f);
        for (SpaceUnitVisual* v : visuals) {
            low.makeFloor(v->getPosition());
            high.makeCeil(v->getPosition());
        }
        const auto a = pixelOf(low + Ogre::Vector3(-40.0f, 0.0f, -40.0f));
        const auto b = pixelOf(high + Ogre::Vector3(40.0f, 0.0f, 40.0f));
        leftDrag(a, b);
    }
    std::vector<SpaceUnitVisual*> selection() const { return controller->getSelected(); }
    MouseMessage moveEvent(std::pair<int, int> at)
    {
        input.mouseState.x = at.first;
        input.mouseState.y = at.second;
        return MouseMessage(&input.mouseState, 0, &input.keyboardState, 1);
    }
    int enteredCues() const
    {
        int count = 0;
        for (const auto& m : sounds.messages) {
            const auto& s = dynamic_cast<const SoundMessage&>(*m);
            count += s.soundBank == "gui" && s.cue == "entered" && s.category == 44 && m->channel == 0 ? 1 : 0;
        }
        return count;
    }

    CubeVisual* own[3] = {nullptr, nullptr, nullptr};
    CubeVisual* enemy = nullptr;
    KeepingReceiver selectionEvents;
    KeepingReceiver sounds;
};

using Visuals = std::vector<SpaceUnitVisual*>;

TEST_F(SceneControllerTest, ALeftDragSelectsTheOwnSelectableCubesInsideAndTintsTheArea)
{
    openOverGround();
    ASSERT_NE(controller->getSelectionRectangle(), nullptr);
    EXPECT_EQ(controller->getSelectionRectangle()->getQueryFlags(), 0u);
    boxAround({own[0], own[1], enemy});
    EXPECT_EQ(selection(), (Visuals{own[0], own[1]})); // the enemy is inside but not the player's
    EXPECT_TRUE(own[0]->selected);
    EXPECT_FALSE(own[2]->selected);
    ASSERT_EQ(selectionEvents.messages.size(), 2u);
    EXPECT_EQ(selectionEvents.messages[0]->channel, 5);
    EXPECT_EQ(selectionEvents.at<ObjectMessage>(0).value, 1);
    EXPECT_FALSE(controller->isDragging());
    EXPECT_FALSE(controller->getSelectionRectangle()->isVisible());
}

TEST_F(SceneControllerTest, TheRectangleIsShownWhileDraggingFromTheStartToTheCursor)
{
    openOverGround();
    leftDrag({300, 200}, {700, 500}, false);
    ASSERT_TRUE(controller->isDragging());
    EXPECT_TRUE(controller->getSelectionRectangle()->isVisible());
    // The start lies on the ground under the cursor.
    EXPECT_NEAR(controller->getDragStartPoint().y, 0.0f, 1e-2f);
    input.mouseReleased(0);
    EXPECT_FALSE(controller->getSelectionRectangle()->isVisible());
}

TEST_F(SceneControllerTest, ABoxWithoutAreaKeepsTheSelection)
{
    openOverGround();
    selectVisual(own[2], *controller, false);
    const auto at = pixelOf(own[0]->getPosition());
    leftDrag(at, at);
    EXPECT_EQ(selection(), (Visuals{own[2]}));
}

TEST_F(SceneControllerTest, ADragStartedOnEmptySkyStartsFarAlongTheRayAndStillSelects)
{
    // A shallow view: the top of the screen shows sky above the horizon.
    openOverGround(Ogre::Vector3(0.0f, 100.0f, 1000.0f));
    leftDrag({20, 30}, {1260, 700}, false);
    ASSERT_TRUE(controller->isDragging());
    const Ogre::Vector3 eye = view->getCamera()->getDerivedPosition();
    EXPECT_NEAR(controller->getDragStartPoint().distance(eye), SceneController::SKY_DRAG_DISTANCE, 2.0f); // the ray starts on the near plane
    EXPECT_GT(controller->getDragStartPoint().y, 0.0f);
    input.mouseReleased(0);
    EXPECT_EQ(selection(), (Visuals{own[0], own[1], own[2]}));
}

TEST_F(SceneControllerTest, PressingTheRightButtonEndsALeftDragReleasingItDoesNot)
{
    struct Case {
        bool press;
        bool selects;
    } cases[] = {{true, false}, {false, true}};
    for (const Case& c : cases) {
        openOverGround();
        leftDrag(pixelOf(own[0]->getPosition() - 40.0f), pixelOf(own[0]->getPosition() + 40.0f), false);
        if (c.press)
            input.mousePressed(1);
        else
            input.mouseReleased(1);
        EXPECT_EQ(controller->isDragging(), !c.press);
        input.mouseReleased(0);
        if (c.press)
            input.mouseReleased(1);
        EXPECT_EQ(!selection().empty(), c.selects) << c.press;
        EXPECT_FALSE(controller->getSelectionRectangle()->isVisible());
    }
}

TEST_F(SceneControllerTest, ModifiersAddToOrRemoveFromTheSelection)
{
    struct Case {
        int modifiers;
        int boxed;
        Visuals expected;
    };
    openOverGround();
    const Case cases[] = {{0, 0, {own[0]}},
                          {SceneController::MODIFIER_ADD, 1, {own[0], own[1]}},
                          {SceneController::MODIFIER_REMOVE, 0, {own[1]}},
                          {0, 2, {own[2]}}};
    for (const Case& c : cases) {
        controller->setSelectionModifiers(c.modifiers);
        boxAround({own[c.boxed]});
        EXPECT_EQ(selection(), c.expected) << c.modifiers << " " << c.boxed;
    }
}

TEST_F(SceneControllerTest, HoveringSoundsOncePerNewObject)
{
    openOverGround();
    const auto onCube = pixelOf(own[1]->getPosition());
    // Each event carries the input's cursor: one event per pick.
    auto pick = [this](std::pair<int, int> at, float maxDistance = 0.0f) {
        auto event = moveEvent(at);
        controller->pickAtMouse(event, 0xFFFFFFFF, maxDistance);
        return controller->getHoveredObject();
    };
    EXPECT_EQ(pick(onCube), own[1]);
    EXPECT_EQ(pick(onCube), own[1]);
    EXPECT_EQ(enteredCues(), 1);
    EXPECT_EQ(pick(pixelOf(Ogre::Vector3(-100.0f, 0.0f, -100.0f))), nullptr);
    EXPECT_EQ(pick(onCube), own[1]);
    EXPECT_EQ(enteredCues(), 2);
    // Beyond the distance given nothing is hovered.
    EXPECT_EQ(pick(onCube, 500.0f), nullptr);
}

TEST_F(SceneControllerTest, APlanetIsPickedOnlyInsideItsSphere)
{
    openOverGround();
    Planet* planet = planetOfSize(1000); // radius 10, in a cube 100 wide
    auto* visual = new CubeVisual(planet, view.get(), Ogre::Vector3(0.0f, 0.0f, -300.0f), 1.0f);
    view->addObject(visual);
    cube(5, Ogre::Vector3(0.0f, -80.0f, -325.0f), 1); // under the planet's centre: hidden by it
    view->getSceneManager()->getRootSceneNode()->_update(true, false);
    auto rim = moveEvent(pixelOf(Ogre::Vector3(35.0f, 50.0f, -300.0f)));
    controller->pickAtMouse(rim, 0xFFFFFFFF, 0.0f);
    EXPECT_EQ(controller->getHoveredObject(), nullptr);
    auto centre = moveEvent(pixelOf(Ogre::Vector3(0.0f, 0.0f, -300.0f)));
    controller->pickAtMouse(centre, 0xFFFFFFFF, 0.0f);
    EXPECT_EQ(controller->getHoveredObject(), visual);
    view->removeObject(visual);
    delete planet;
}

TEST_F(SceneControllerTest, AShipIsPickedThroughABoxThatIsNoHit)
{
    // The ray query meets bounding boxes: the ship lies under a box that is nearer to the camera.
    struct Case {
        const char* blocker;
        float maxDistance;
        bool picked;
    } cases[] = {{"planet beside its sphere", 0.0f, true}, {"bare entity", 0.0f, true},
                 {"planet beside its sphere", 1050.0f, false}}; // the box at 1034, the ship at 1077
    for (const Case& c : cases) {
        openOverGround();
        Planet* planet = planetOfSize(1000); // radius 10, in a cube 100 wide
        SpaceUnitVisual* planetVisual = nullptr;
        const Ogre::Vector3 shipAt(300.0f, 0.0f, -300.0f);
        if (std::string(c.blocker) == "bare entity") {
            // No visual stands behind it (an engine glow, a ring): the box hides nothing.
            Ogre::SceneNode* node = view->getSceneManager()->getRootSceneNode()->createChildSceneNode(
                shipAt + Ogre::Vector3(-10.0f, 150.0f, 10.0f));
            node->attachObject(view->getSceneManager()->createEntity(Ogre::SceneManager::PT_CUBE));
        } else {
            planetVisual = new CubeVisual(planet, view.get(), shipAt + Ogre::Vector3(-35.0f, 0.0f, 0.0f), 1.0f);
            view->addObject(planetVisual);
        }
        CubeVisual* ship = cube(5, shipAt, 1);
        view->getSceneManager()->getRootSceneNode()->_update(true, false);
        auto onShip = moveEvent(pixelOf(shipAt + Ogre::Vector3(0.0f, 10.0f, 0.0f)));
        controller->pickAtMouse(onShip, 0xFFFFFFFF, c.maxDistance);
        EXPECT_EQ(controller->getHoveredObject(), c.picked ? ship : nullptr) << c.blocker << " " << c.maxDistance;
        if (planetVisual)
            view->removeObject(planetVisual);
        delete planet;
    }
}

TEST_F(SceneControllerTest, ClickRules)
{
    openOverGround();
    selectVisual(own[0], *controller, false);
    selectVisual(own[1], *controller, true);
    EXPECT_EQ(selection(), (Visuals{own[0], own[1]}));
    selectVisual(own[1], *controller, true); // an own ship toggles
    EXPECT_EQ(selection(), (Visuals{own[0]}));
    selectVisual(enemy, *controller, true); // an enemy replaces
    EXPECT_EQ(selection(), (Visuals{enemy}));
    selectVisual(own[2], *controller, true); // the selection is not the player's: replaced
    EXPECT_EQ(selection(), (Visuals{own[2]}));
    selectVisual(nullptr, *controller, true);
    EXPECT_TRUE(selection().empty());
    EXPECT_FALSE(own[2]->selected);

    selectVisual(own[0], *controller, false);
    own[0]->getSpaceUnit()->selectable = false;
    EXPECT_FALSE(selectionContains(*controller, own[0]));
    selectVisual(own[0], *controller, false); // no longer selectable: cleared
    EXPECT_TRUE(selection().empty());
}

TEST_F(SceneControllerTest, TheLetterboxAndAFactionMixAreRefused)
{
    openOverGround();
    controller->add(enemy);
    controller->add(own[0]); // the first is not the player's
    EXPECT_EQ(selection(), (Visuals{enemy}));
    clearSelection(*controller);

    auto* mission = new Mission();
    mission->cinemaMood = true;
    MissionManager::getSingleton()->setMission(mission);
    controller->add(own[0]);
    EXPECT_TRUE(selection().empty());
    mission->cinemaMood = false;
    controller->add(own[0]);
    controller->add(own[0]); // once only
    EXPECT_EQ(selection(), (Visuals{own[0]}));
    mission->cinemaMood = true;
    selectVisual(own[1], *controller, false); // a click during the cut-scene clears
    EXPECT_TRUE(selection().empty());
}

TEST_F(SceneControllerTest, SelectionQueriesAndTheCentre)
{
    openOverGround();
    EXPECT_EQ(computeCentre({}), Ogre::Vector3::ZERO);
    EXPECT_TRUE(computeCentre({own[0], own[2], enemy}).positionEquals(Ogre::Vector3(0.0f, 0.0f, 200.0f / 3.0f), 1e-3f));
    controller->add(own[0]);
    EXPECT_TRUE(controller->containsUnit(1, true));
    controller->add(own[1]);
    EXPECT_TRUE(controller->containsUnit(1, false));
    EXPECT_FALSE(controller->containsUnit(1, true));
    EXPECT_FALSE(controller->containsUnit(3, false));
}

TEST_F(SceneControllerTest, ARemovedVisualLeavesTheSelectionTheCameraAndTheHover)
{
    openOverGround();
    selectVisual(own[1], *controller, false);
    auto onCube = moveEvent(pixelOf(own[1]->getPosition()));
    controller->pickAtMouse(onCube, 0xFFFFFFFF, 0.0f);
    ASSERT_EQ(controller->getHoveredObject(), own[1]);
    camera().focusOn(own[1], 100.0f); // a move towards it is running
    view->removeObject(own[1]);
    EXPECT_TRUE(selection().empty());
    EXPECT_EQ(controller->getHoveredObject(), nullptr);
    EXPECT_EQ(camera().getFocus(), nullptr);
    EXPECT_EQ(selectionEvents.messages.back()->channel, 6);
    step(0.05f, 5); // the camera goes on without it
}

// A flight to a focused object (the stargate menu's, the ship list's double click) ends with the object in
// the middle of the view, whatever height and side it started from.
TEST_F(SceneControllerTest, AFlightToAFocusedObjectEndsWithTheObjectInTheMiddleOfTheView)
{
    for (const Ogre::Vector3& start : {Ogre::Vector3(0.0f, 1000.0f, 1.0f), Ogre::Vector3(-600.0f, 900.0f, 700.0f)}) {
        openOverGround(start);
        camera().focusOn(own[2], 100.0f);
        for (int frame = 0; frame < 2000 && camera().isInputLocked(); ++frame)
            step(0.02f);
        ASSERT_FALSE(camera().isInputLocked()) << "the flight from " << start << " did not end";
        EXPECT_LT(camera().getLookAtPoint().distance(own[2]->getPosition()), 1.0f) << "from " << start;
        const auto at = pixelOf(own[2]->getPosition());
        EXPECT_NEAR(at.first, 640, 8) << "from " << start;
        EXPECT_NEAR(at.second, 360, 8) << "from " << start;
    }
}

TEST_F(SceneControllerTest, WithoutARectangleDragsAndReleasesDoNothing)
{
    // A controller that made its rectangle for one scene and none for the next.
    SceneController plain;
    input.mouseDispatcher.addReceiver(plain.getMouseListener(), false);
    ViewScene first(root.get(), &data, STARSYSTEM);
    plain.setScene(&first);
    plain.createSelectionRectangle();
    ASSERT_TRUE(plain.isBoxSelectionEnabled());
    plain.detachScene();
    EXPECT_TRUE(plain.isBoxSelectionEnabled());
    EXPECT_EQ(plain.getSelectionRectangle(), nullptr);
    ViewScene second(root.get(), &data, STARSYSTEM);
    plain.setScene(&second);
    moveCursorTo(100, 100);
    input.mousePressed(0);
    input.mouseMoved(50, 50, 0);
    input.mouseMoved(50, 50, 0);
    EXPECT_FALSE(plain.isDragging());
    input.mouseReleased(0);
    EXPECT_TRUE(plain.getSelected().empty());
    plain.detachScene();
}

TEST_F(SceneControllerTest, AWindowWithoutSizePicksNothingAndDrawsNoBox)
{
    openOverGround();
    ScreenSize::getSingleton()->width = 0;
    auto onCube = moveEvent({640, 360});
    controller->pickAtMouse(onCube, 0xFFFFFFFF, 0.0f);
    EXPECT_EQ(controller->getHoveredObject(), nullptr);
    EXPECT_EQ(enteredCues(), 0);
    leftDrag({300, 200}, {700, 500}, false);
    EXPECT_FALSE(controller->isDragging());
    input.mouseReleased(0);
    EXPECT_TRUE(selection().empty());
    Ogre::Vector3 point;
    EXPECT_FALSE(controller->getMousePlaneIntersection(nullptr, Ogre::Vector2(0.0f, 720.0f), point, 10, 10));
}

} // namespace
