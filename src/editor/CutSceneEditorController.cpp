/*
 * Turns mouse events into hovering, selecting, dragging and turning of scene objects, and hands
 * other drags to the camera control. Hover and grab are kept as unit ids; the mouse handlers and
 * update start with forgetGoneVisuals, which turns the ids back into visuals the scene still has.
 * Dragging a camera dummy calls the editor before and after the change, so that the right key
 * frame is current when the new pose is copied.
 */
#include "editor/CutSceneEditorController.h"

#include <algorithm>
#include <memory>

#include <OgreMath.h>
#include <OgreQuaternion.h>
#include <OgreSceneManager.h>

#include "core/InputCore.h"
#include "core/MouseMessage.h"
#include "editor/KeyFrameEditor.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "scene/CameraControl.h"
#include "scene/Scene.h"
#include "scene/SceneInput.h"
#include "scene/SpaceUnitVisual.h"

namespace {

const int32_t BUTTON_LEFT = 1;
const Ogre::Vector3 START_POSITION(0.0f, 1000.0f, 200.0f);

// Null if the message is not a mouse message or carries no state; the caller has to check.
const MouseState* mouseStateOf(GameMessage& message)
{
    auto* mouse = dynamic_cast<MouseMessage*>(&message);
    return mouse ? mouse->mouseState : nullptr;
}

} // namespace

CutSceneEditorController::CutSceneEditorController(Scene* scene, KeyFrameEditor* editor) : editor(editor)
{
    if (scene)
        setScene(scene);
}

CutSceneEditorController::~CutSceneEditorController() = default;

void CutSceneEditorController::setScene(Scene* value)
{
    SceneController::setScene(value);
    // Ids kept from the former scene could match unrelated objects in the new one.
    grabbedUnitId = -1;
    hoveredUnitId = -1;
    Scene* bound = getScene();
    if (!bound)
        return;
    setCameraControl(std::make_unique<CameraControl>(CAMERA_KIND, bound->getCamera(), this, bound->getGameData(),
                                                     START_POSITION, Ogre::Vector3::ZERO));
}

void CutSceneEditorController::update(float dt, GameData* gameData)
{
    forgetGoneVisuals();
    if (CameraControl* camera = getCameraControl())
        camera->update(dt, gameData);
}

bool CutSceneEditorController::inScene(const SpaceUnitVisual* visual)
{
    Scene* bound = getScene();
    if (!visual || !bound)
        return false;
    // Pointers only compared, never followed: the visual may be gone.
    for (const auto& entry : bound->getObjectsById())
        if (entry.second == visual)
            return true;
    return false;
}

void CutSceneEditorController::forgetGoneVisuals()
{
    Scene* bound = getScene();
    SpaceUnitVisual* hovered = bound && hoveredUnitId >= 0 ? bound->findObject(hoveredUnitId) : nullptr;
    if (!hovered)
        hoveredUnitId = -1;
    // The hovered pointer is fetched again from its id each time, so one to a deleted visual is
    // replaced before a handler uses it.
    setHoveredObject(hovered);
    if (grabbedUnitId >= 0 && (!bound || !bound->findObject(grabbedUnitId)))
        grabbedUnitId = -1;
    // A gone visual leaves the selection quietly: it can no longer be told it was deselected.
    for (auto it = selected.begin(); it != selected.end();) {
        if (inScene(*it)) {
            ++it;
            continue;
        }
        if (CameraControl* camera = getCameraControl())
            camera->forgetObject(*it);
        // erase gives the next position, so the loop goes on without a step of its own.
        it = selected.erase(it);
    }
    // The camera may be focused on a visual that is not selected, so the loop above does not cover
    // it.
    if (CameraControl* camera = getCameraControl())
        if (camera->getFocus() && !inScene(camera->getFocus()))
            camera->forgetObject(camera->getFocus());
}

SpaceUnitVisual* CutSceneEditorController::getGrabbedVisual()
{
    Scene* bound = getScene();
    return bound && grabbedUnitId >= 0 ? bound->findObject(grabbedUnitId) : nullptr;
}

// A press grabs nothing yet; that happens on the first drag step in onMouseDragged.
bool CutSceneEditorController::onMousePressed(GameMessage& event)
{
    forgetGoneVisuals();
    if (CameraControl* camera = getCameraControl())
        camera->getMouseListener()->mouseDown(event);
    return true;
}

bool CutSceneEditorController::onMouseMoved(GameMessage& event)
{
    forgetGoneVisuals();
    pickAtMouse(event, Ogre::SceneManager::ENTITY_TYPE_MASK, 0.0f);
    SpaceUnitVisual* hovered = getHoveredObject();
    // The id is stored beside the pointer because forgetGoneVisuals finds the visual again by it.
    hoveredUnitId = hovered ? hovered->getUnitId() : -1;
    if (CameraControl* camera = getCameraControl())
        camera->getMouseListener()->mouseMove(event);
    return true;
}

// One degree for each unit of relX, so 15 turns the face by 15 degrees about the up axis, which
// must have length 1. Normalising keeps rounding errors from adding up over many drag steps.
void CutSceneEditorController::turn(SpaceUnitVisual& visual, int32_t relX)
{
    SpaceUnit* unit = visual.getSpaceUnit();
    if (!unit)
        return;
    const Ogre::Quaternion rotation(Ogre::Degree(static_cast<float>(relX)), unit->up);
    unit->face = (rotation * unit->face).normalisedCopy();
}

void CutSceneEditorController::moveToCursor(SpaceUnitVisual& visual, int32_t x, int32_t y)
{
    Ogre::Vector3 point;
    // A ray that never meets the ground (parallel, or from above it looking up) has no point to go to:
    // the object stays where it is.
    if (!getMousePlaneIntersection(nullptr, Ogre::Vector2::ZERO, point, x, y))
        return;
    SpaceUnit* unit = visual.getSpaceUnit();
    if (unit && !visual.isDead())
        unit->setPosition(point);
}

bool CutSceneEditorController::onMouseDragged(GameMessage& event)
{
    forgetGoneVisuals();
    const MouseState* mouse = mouseStateOf(event);
    SpaceUnitVisual* grabbed = getGrabbedVisual();
    SpaceUnitVisual* hovered = getHoveredObject();
    // Without an object, a mouse state or the left button, the drag belongs to the camera.
    if ((!grabbed && !hovered) || !mouse || !(mouse->buttons & BUTTON_LEFT)) {
        if (CameraControl* camera = getCameraControl())
            camera->getMouseListener()->mouseDrag(event);
        return true;
    }
    // The first step grabs the hovered object. Later steps find it by id, so it stays grabbed even
    // when the cursor slips off it.
    if (!grabbed) {
        grabbed = hovered;
        grabbedUnitId = grabbed->getUnitId();
    }
    const bool dummy = grabbed->getUnitKind() == SPACEUNIT_CAMERA_DUMMY;
    // Selects the dummy's time line first; otherwise the copy below would write the pose into the
    // key frame of another one.
    if (dummy && editor)
        editor->selectKeyFrame(grabbed);
    InputCore* input = getSceneInput();
    if (input && input->isKeyPressed(KEY_TURN_FIRST) && input->isKeyPressed(KEY_TURN_SECOND))
        turn(*grabbed, mouse->relX);
    else
        moveToCursor(*grabbed, mouse->x, mouse->y);
    // Runs after the turn or move, so the key frame gets the new pose. If the object could not
    // move, its unchanged pose is copied.
    if (dummy && editor)
        editor->copyCameraKeyFrame(grabbed);
    return true;
}

bool CutSceneEditorController::onMouseReleased(GameMessage& event)
{
    forgetGoneVisuals();
    grabbedUnitId = -1;
    CameraControl* camera = getCameraControl();
    // A release that ends a camera pan goes to the camera alone and leaves the selection as it
    // was.
    if (camera && camera->isPanDragging()) {
        camera->getMouseListener()->mouseUp(event);
        return true;
    }
    // Never additive: the hovered visual becomes the selection, none clears it.
    selectVisual(getHoveredObject(), *this, false);
    if (isEmpty() && camera)
        camera->clearFocusUnlessFollowing();
    return true;
}
