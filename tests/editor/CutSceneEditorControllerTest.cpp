// The cut-scene editor's scene controller on a headless root, fed through the input core: hovering, left
// drags that move or (with R and Z) turn the object under the cursor, camera drags, the key frame of a
// camera dummy following it, the selection on release, and units that go from the scene mid-drag.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/KeyTranslation.h"
#include "core/SceneType.h"
#include "editor/CutSceneEditorController.h"
#include "editor/KeyFrameEditor.h"
#include "scene/CameraWorld.h"

namespace {

const int32_t OIS_R = 0x13;
// The game's table follows the German layout: its "Z" is where the input library names Y.
const int32_t OIS_Z = 0x15;

// Writes down what the controller asks of the editor, with the dummy's pose at that moment.
class RecordingEditor : public KeyFrameEditor {
public:
    struct Call {
        std::string what;
        SpaceUnitVisual* visual;
        Ogre::Vector3 position;
        Ogre::Vector3 face;
    };
    void selectKeyFrame(SpaceUnitVisual* visual) override { record("select", visual); }
    void copyCameraKeyFrame(SpaceUnitVisual* visual) override { record("copy", visual); }
    void record(const char* what, SpaceUnitVisual* visual)
    {
        const SpaceUnit* unit = visual->getSpaceUnit();
        calls.push_back({what, visual, unit ? unit->position : Ogre::Vector3::ZERO,
                         unit ? unit->face : Ogre::Vector3::ZERO});
    }
    std::vector<Call> calls;
};

class CutSceneEditorControllerTest : public CameraWorld {
protected:
    CutSceneEditorControllerTest()
    {
        view = std::make_unique<ViewScene>(root.get(), &data, STARSYSTEM);
        editorController = std::make_unique<CutSceneEditorController>(view.get(), &editor);
        input.mouseDispatcher.addReceiver(editorController->getMouseListener(), false);
    }
    ~CutSceneEditorControllerTest() override
    {
        input.mouseDispatcher.removeReceiver(editorController->getMouseListener());
        editorController.reset();
    }
    // A cube of 40 units on the ground at the point, its unit a little above it.
    CubeVisual* cube(int id, const Ogre::Vector3& position, int type = SPACEUNIT_SPACESHIP)
    {
        SpaceUnit* shown = unit(id, type, 1);
        shown->position = position + Ogre::Vector3(0.0f, 30.0f, 0.0f);
        auto* visual = new CubeVisual(shown, view.get(), position, 0.4f);
        view->addObject(visual);
        view->getSceneManager()->getRootSceneNode()->_update(true, false);
        return visual;
    }
    std::pair<int, int> pixelOf(const Ogre::Vector3& point)
    {
        Ogre::Camera* c = view->getCamera();
        const Ogre::Vector3 d = c->getProjectionMatrix() * (c->getViewMatrix() * point);
        return {static_cast<int>((d.x + 1.0f) * 0.5f * 1280.0f), static_cast<int>((1.0f - d.y) * 0.5f * 720.0f)};
    }
    Ogre::Vector3 groundUnder(int x, int y)
    {
        Ogre::Vector3 point;
        EXPECT_TRUE(editorController->getMousePlaneIntersection(nullptr, Ogre::Vector2::ZERO, point, x, y));
        return point;
    }
    // Hover the pixel, press left, and pass the drag threshold by moving (dx, dy) in single steps.
    void startLeftDrag(std::pair<int, int> at)
    {
        moveCursorTo(at.first, at.second);
        input.mousePressed(0);
    }
    void dragBy(int dx, int dy, int steps)
    {
        for (int i = 0; i < steps; ++i)
            input.mouseMoved(dx, dy, 0);
    }
    std::vector<SpaceUnitVisual*> selection() const { return editorController->getSelected(); }

    RecordingEditor editor;
    std::unique_ptr<CutSceneEditorController> editorController;
};

TEST_F(CutSceneEditorControllerTest, ItsCameraLooksFromTheStartPositionAtTheOrigin)
{
    CameraControl* camera = editorController->getCameraControl();
    ASSERT_NE(nullptr, camera);
    EXPECT_EQ(2, camera->getViewType());
    EXPECT_EQ(view->getCamera(), camera->getCamera());
    EXPECT_TRUE(camera->getPosition().positionEquals(Ogre::Vector3(0.0f, 1000.0f, 200.0f), 1e-3f));
    EXPECT_TRUE(camera->getLookAtPoint().positionEquals(Ogre::Vector3::ZERO));
    EXPECT_EQ(editorController.get(), camera->getController());
    // R and Z are the program's key codes 17 and 24.
    EXPECT_EQ(17, translateKeyCode(OIS_R));
    EXPECT_EQ(24, translateKeyCode(OIS_Z));
}

TEST_F(CutSceneEditorControllerTest, ALeftDragFromAShipPutsItOnTheGroundUnderTheCursorEachStep)
{
    CubeVisual* ship = cube(10, Ogre::Vector3::ZERO);
    SpaceUnit* unit = ship->getSpaceUnit();
    startLeftDrag(pixelOf(Ogre::Vector3::ZERO));
    EXPECT_EQ(ship, editorController->getHoveredObject());
    dragBy(5, 0, 4);  // the fourth pixel passes the threshold: the first drag step
    EXPECT_EQ(ship, editorController->getGrabbedVisual());
    Ogre::Vector3 expected = groundUnder(input.mouseState.x, input.mouseState.y);
    EXPECT_TRUE(unit->position.positionEquals(expected, 1e-2f));
    EXPECT_FLOAT_EQ(0.0f, unit->position.y);
    const Ogre::Vector3 before = unit->position;
    dragBy(10, 20, 3);
    expected = groundUnder(input.mouseState.x, input.mouseState.y);
    EXPECT_TRUE(unit->position.positionEquals(expected, 1e-2f));
    EXPECT_TRUE(unit->lastPosition.positionEquals(groundUnder(input.mouseState.x - 10, input.mouseState.y - 20), 1e-2f));
    EXPECT_NE(before, unit->position);
    EXPECT_TRUE(editor.calls.empty());  // not a camera dummy

    input.mouseReleased(0);
    EXPECT_EQ(nullptr, editorController->getGrabbedVisual());
    EXPECT_EQ(std::vector<SpaceUnitVisual*>{ship}, selection());
}

TEST_F(CutSceneEditorControllerTest, HoldingRAndZTurnsAboutUpOneDegreeAPixelAndROnlyMoves)
{
    CubeVisual* ship = cube(10, Ogre::Vector3::ZERO);
    SpaceUnit* unit = ship->getSpaceUnit();
    unit->face = Ogre::Vector3::UNIT_Z;
    const Ogre::Vector3 start = unit->position;
    input.keyPressed(OIS_Z);
    input.keyPressed(OIS_R);
    startLeftDrag(pixelOf(Ogre::Vector3::ZERO));
    dragBy(1, 0, 3);  // below the threshold: moves, no drag
    input.mouseMoved(30, 7, 0);  // the drag: 30 pixels across
    const Ogre::Vector3 turned = Ogre::Quaternion(Ogre::Degree(30.0f), Ogre::Vector3::UNIT_Y) * Ogre::Vector3::UNIT_Z;
    EXPECT_TRUE(unit->face.positionEquals(turned, 1e-4f));
    EXPECT_EQ(start, unit->position);
    EXPECT_EQ(Ogre::Vector3::UNIT_Y, unit->up);
    input.mouseMoved(-30, 0, 0);
    EXPECT_TRUE(unit->face.positionEquals(Ogre::Vector3::UNIT_Z, 1e-4f));

    // Z let go: the same drag moves the object instead.
    input.keyReleased(OIS_Z);
    input.mouseMoved(10, 0, 0);
    EXPECT_TRUE(unit->position.positionEquals(groundUnder(input.mouseState.x, input.mouseState.y), 1e-2f));
    EXPECT_TRUE(unit->face.positionEquals(Ogre::Vector3::UNIT_Z, 1e-4f));
    input.mouseReleased(0);
    input.keyReleased(OIS_R);
}

TEST_F(CutSceneEditorControllerTest, ACameraDummySelectsItsKeyFrameAndCopiesItsPoseEveryStep)
{
    CubeVisual* dummy = cube(20, Ogre::Vector3::ZERO, SPACEUNIT_CAMERA_DUMMY);
    startLeftDrag(pixelOf(Ogre::Vector3::ZERO));
    dragBy(2, 0, 2);  // the second passes the threshold
    dragBy(8, 0, 2);
    ASSERT_EQ(6u, editor.calls.size());
    for (size_t i = 0; i < editor.calls.size(); i += 2) {
        EXPECT_EQ("select", editor.calls[i].what);
        EXPECT_EQ("copy", editor.calls[i + 1].what);
        EXPECT_EQ(dummy, editor.calls[i + 1].visual);
        // The copy sees the pose after the step.
        EXPECT_FLOAT_EQ(0.0f, editor.calls[i + 1].position.y);
    }
    EXPECT_TRUE(editor.calls.back().position.positionEquals(dummy->getSpaceUnit()->position));
    input.mouseReleased(0);
}

TEST_F(CutSceneEditorControllerTest, ADragFromEmptySpaceMovesTheCameraEvenOverAShipAndKeepsTheSelection)
{
    CubeVisual* ship = cube(10, Ogre::Vector3::ZERO);
    const std::pair<int, int> onShip = pixelOf(Ogre::Vector3::ZERO);
    moveCursorTo(onShip.first, onShip.second);
    input.mousePressed(0);
    input.mouseReleased(0);
    ASSERT_EQ(std::vector<SpaceUnitVisual*>{ship}, selection());
    const Ogre::Vector3 shipAt = ship->getSpaceUnit()->position;

    moveCursorTo(onShip.first - 200, onShip.second);
    ASSERT_EQ(nullptr, editorController->getHoveredObject());
    const Ogre::Vector3 cameraAt = editorController->getCameraControl()->getPosition();
    input.mousePressed(0);
    input.mousePressed(1);
    dragBy(10, 0, 30);  // across the ship
    EXPECT_NE(cameraAt, editorController->getCameraControl()->getPosition());
    EXPECT_EQ(shipAt, ship->getSpaceUnit()->position);
    EXPECT_EQ(nullptr, editorController->getGrabbedVisual());
    input.mouseReleased(0);
    input.mouseReleased(1);
    EXPECT_EQ(std::vector<SpaceUnitVisual*>{ship}, selection());
}

TEST_F(CutSceneEditorControllerTest, AReleaseOverNothingClearsTheSelectionAndTheFocus)
{
    CubeVisual* ship = cube(10, Ogre::Vector3::ZERO);
    const std::pair<int, int> onShip = pixelOf(Ogre::Vector3::ZERO);
    moveCursorTo(onShip.first, onShip.second);
    input.mousePressed(0);
    input.mouseReleased(0);
    CameraControl* camera = editorController->getCameraControl();
    camera->focusObject(ship);
    ASSERT_EQ(ship, camera->getFocus());
    // Once there the camera no longer follows: a release over nothing may clear its focus.
    for (int frame = 0; frame < 200 && camera->getMode() != CameraControl::MODE_FREE; ++frame)
        editorController->update(0.05f, &data);
    ASSERT_EQ(CameraControl::MODE_FREE, camera->getMode());
    ASSERT_EQ(ship, camera->getFocus());
    moveCursorTo(onShip.first + 300, onShip.second + 200);
    input.mousePressed(0);
    input.mouseReleased(0);
    EXPECT_TRUE(selection().empty());
    EXPECT_FALSE(ship->selected);
    EXPECT_EQ(nullptr, editorController->getCameraControl()->getFocus());
}

TEST_F(CutSceneEditorControllerTest, ACursorRayThatMeetsNoGroundLeavesTheObjectWhereItIs)
{
    CubeVisual* ship = cube(10, Ogre::Vector3::ZERO);
    SpaceUnit* unit = ship->getSpaceUnit();
    startLeftDrag(pixelOf(Ogre::Vector3::ZERO));
    dragBy(5, 0, 4);
    ASSERT_EQ(ship, editorController->getGrabbedVisual());
    const Ogre::Vector3 placed = unit->position;
    // The camera turned to look up at the sky: no ray through the window meets the ground in front.
    editorController->getCameraControl()->setPositionAndLookAt(Ogre::Vector3(0.0f, 10.0f, 0.0f),
                                                               Ogre::Vector3(0.0f, 1000.0f, 10.0f));
    dragBy(5, 0, 3);
    EXPECT_EQ(placed, unit->position);
    EXPECT_TRUE(std::isfinite(unit->position.x));
    input.mouseReleased(0);
}

TEST_F(CutSceneEditorControllerTest, ADeadObjectIsNotMoved)
{
    CubeVisual* ship = cube(10, Ogre::Vector3::ZERO);
    SpaceUnit* unit = ship->getSpaceUnit();
    const Ogre::Vector3 start = unit->position;
    ship->setDead(true);
    startLeftDrag(pixelOf(Ogre::Vector3::ZERO));
    dragBy(5, 0, 4);
    EXPECT_EQ(start, unit->position);
    input.mouseReleased(0);
}

TEST_F(CutSceneEditorControllerTest, AShipRemovedMidDragEndsTheGrabAndTheHover)
{
    CubeVisual* ship = cube(10, Ogre::Vector3::ZERO);
    cube(11, Ogre::Vector3(300.0f, 0.0f, 0.0f));
    const std::pair<int, int> onShip = pixelOf(Ogre::Vector3::ZERO);
    moveCursorTo(onShip.first, onShip.second);
    input.mousePressed(0);
    input.mouseReleased(0);
    ASSERT_EQ(std::vector<SpaceUnitVisual*>{ship}, selection());
    startLeftDrag(onShip);
    dragBy(5, 0, 4);
    ASSERT_EQ(ship, editorController->getGrabbedVisual());

    // The scene tells only its own controller, not this one; the visual is deleted.
    view->removeObjectById(10);
    ASSERT_EQ(nullptr, view->findObject(10));
    dragBy(5, 0, 3);
    EXPECT_EQ(nullptr, editorController->getGrabbedVisual());
    EXPECT_EQ(nullptr, editorController->getHoveredObject());
    input.mouseReleased(0);
    EXPECT_TRUE(selection().empty());
    editorController->update(0.1f, &data);
}

} // namespace
