/*
 * Turns mouse input over a scene into a hovered object and box selections, and ties the camera
 * control, panel, sounds and keys to that scene. setScene binds a scene and makes the ray query
 * for picking; createSelectionRectangle must follow before boxes can be drawn. A drag then starts
 * in the drag handler, is redrawn by mouse and camera messages, and ends either in a selection or
 * in a cancel. The scene reports visuals about to be deleted, so that no pointer to them stays
 * behind, and detachScene lets go of everything made in the scene manager.
 */
#include "scene/SceneController.h"

#include <algorithm>

#include <OgreCamera.h>
#include <OgreMovableObject.h>
#include <OgrePlaneBoundedVolume.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSceneQuery.h>
#include <OgreSphere.h>

#include "audio/AudioManagers.h"
#include "audio/SoundMessage.h"
#include "core/InputCore.h"
#include "core/MouseMessage.h"
#include "core/ScreenSize.h"
#include "gamedata/LocalFaction.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetModel.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "gui/GuiManager.h"
#include "gui/MouseCursor.h"
#include "gui/Panel.h"
#include "gui/RenderWindowSize.h"
#include "scene/CameraControl.h"
#include "scene/Scene.h"
#include "scene/SceneCounters.h"
#include "scene/SceneInput.h"
#include "scene/ScenePanel.h"
#include "scene/SelectionRectangle.h"
#include "scene/SpaceUnitVisual.h"

namespace {

// Compared with the button of a single event and also with the mask of buttons held; equality with
// the mask means that left is held alone.
const int32_t BUTTON_LEFT = 1;
const uint32_t ALL_BITS = 0xFFFFFFFF;
const int32_t SOUND_GENERIC = 44;

// Null when the message is of another kind, which the handlers check before use.
MouseMessage* mouseOf(GameMessage& message) { return dynamic_cast<MouseMessage*>(&message); }

// False while either side is not positive; callers divide by these values, so they must give up
// then.
bool screenSize(float& width, float& height)
{
    const ScreenSize* size = ScreenSize::getSingleton();
    width = static_cast<float>(size->width);
    height = static_cast<float>(size->height);
    return size->width > 0 && size->height > 0;
}

// Also false for a null visual or one without a unit, so query results can be passed in unchecked.
bool isSelectableUnit(const SpaceUnitVisual* visual)
{
    const SpaceUnit* unit = visual ? visual->getSpaceUnit() : nullptr;
    return unit && unit->selectable;
}

} // namespace

const char* const SceneController::RECTANGLE_NODE = "SelectionRectangle";

void SceneController::TogglePart::pause()
{
    // The part's own state changes first, then the scene passes the pause on to its visuals and
    // effects.
    ToggleableEffect::pause();
    if (owner.scene)
        owner.scene->pauseObjects();
}

void SceneController::TogglePart::resume()
{
    ToggleableEffect::resume();
    if (owner.scene)
        owner.scene->resumeObjects();
}

SceneController::SceneController()
    : mousePart(*this), keyPart(*this), togglePart(*this), objectId(nextSceneObjectId())
{
}

// The scene manager must still exist here unless detachScene has already cleared the pointer,
// because the queries are handed back to it.
SceneController::~SceneController()
{
    // A scene that outlives its controller must not call it.
    if (scene && scene->getController() == this)
        scene->setController(nullptr);
    if (InputCore* input = getSceneInput())
        input->removeMouseListener(&mousePart);
    destroyQueries();
    delete rectangle;
    rectangle = nullptr;
    cameraControl.reset();
}

void SceneController::update(float, GameData*) {}

void SceneController::pause() { togglePart.pause(); }

void SceneController::resume() { togglePart.resume(); }

Ogre::Camera* SceneController::activeCamera() const
{
    // The camera control's camera takes precedence; the scene's own camera serves only when there
    // is none.
    if (cameraControl && cameraControl->getCamera())
        return cameraControl->getCamera();
    return scene ? scene->getCamera() : nullptr;
}

void SceneController::destroyQueries()
{
    if (!sceneManager)
        return;
    if (rayQuery)
        sceneManager->destroyQuery(rayQuery);
    if (volumeQuery)
        sceneManager->destroyQuery(volumeQuery);
    rayQuery = nullptr;
    volumeQuery = nullptr;
}

void SceneController::setScene(Scene* value)
{
    // The query belongs to the old scene manager, so it is returned before the pointer changes.
    if (sceneManager && rayQuery) {
        sceneManager->destroyQuery(rayQuery);
        rayQuery = nullptr;
    }
    scene = value;
    sceneManager = scene ? scene->getSceneManager() : nullptr;
    if (scene && !scene->getCamera())
        scene->createCamera();
    // The ray is only a filler: pickAtMouse sets the real ray and mask before each query.
    if (sceneManager)
        rayQuery = sceneManager->createRayQuery(Ogre::Ray(Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_Z), ALL_BITS);
    hovered = nullptr;
    selectionModifiers = 0;
    // Sets the flag only; sounds and camera keys are connected by setActive.
    active = true;
}

void SceneController::setCameraControl(std::unique_ptr<CameraControl> control)
{
    cameraControl = std::move(control);
    if (cameraControl)
        cameraControl->getCameraEvents().addReceiver(this, false);
}

void SceneController::setActive(bool on)
{
    active = on;
    // The panel is touched only when its state differs, so repeated calls with the same value do
    // not show or hide it again.
    if (panel && panel->isActive() != on) {
        panel->setActive(on);
        if (panel->getElement())
            panel->getElement()->setVisible(on, false);
    }
    InputCore* input = getSceneInput();
    MessageReceiver* sounds = getSoundManagerReceiver();
    if (on) {
        soundSender.addReceiver(sounds, false);
        // setCameraControl does not connect the keys, so this has to run after the control is set.
        if (input && cameraControl)
            input->keyDispatcher.addReceiver(cameraControl->getKeyListener(), false);
    } else {
        if (sounds)
            soundSender.removeReceiver(sounds);
        if (input && cameraControl)
            input->keyDispatcher.removeReceiver(cameraControl->getKeyListener());
    }
}

void SceneController::refresh()
{
    if (scene)
        scene->refreshObjects();
    if (panel)
        panel->refresh();
}

void SceneController::detachScene()
{
    if (InputCore* input = getSceneInput())
        input->removeMouseListener(&mousePart);
    // The selection is emptied while the visuals it points to still belong to the attached scene.
    UnitSelection::clearQuietly();
    destroyQueries();
    // The rectangle goes before its node; an OGRE movable detaches itself from its parent when
    // deleted, so the node is still needed at that point.
    delete rectangle;
    rectangle = nullptr;
    if (sceneManager && rectangleNode)
        sceneManager->destroySceneNode(rectangleNode);
    rectangleNode = nullptr;
    // A drag cannot go on in the next scene.
    dragging = false;
    // Cleared last, since the steps above need the scene manager to destroy queries and node.
    scene = nullptr;
    sceneManager = nullptr;
}

// Scene::removeObject calls this just before the delete, so the visual can still be used here but
// must not be kept anywhere.
void SceneController::forgetVisual(SpaceUnitVisual* visual)
{
    UnitSelection::remove(visual);
    if (panel)
        panel->removeFromSelection(visual);
    if (cameraControl) {
        if (cameraControl->getFocus() == visual)
            cameraControl->clearFocusUnlessFollowing();
        // A camera on its way to the visual must not keep it either: it is deleted next.
        cameraControl->forgetObject(visual);
    }
    // The derived controllers act on the hovered object; it must not outlive its visual.
    if (hovered == visual)
        hovered = nullptr;
}

void SceneController::addCameraListener(MessageReceiver* receiver)
{
    if (cameraControl)
        cameraControl->getCameraEvents().addReceiver(receiver, false);
}

void SceneController::removeCameraListener(MessageReceiver* receiver)
{
    if (cameraControl)
        cameraControl->getCameraEvents().removeReceiver(receiver);
}

// A null plane means the ground at y = 0, and a zero size means the render window's own size. A
// hit counts only in front of the camera: from height 10 looking straight down it lies at distance
// 10, while looking up gives false. After a miss, result is no usable point.
bool SceneController::getMousePlaneIntersection(const Ogre::Plane* plane, const Ogre::Vector2& size,
                                                Ogre::Vector3& result, int32_t x, int32_t y)
{
    static const Ogre::Plane ground(Ogre::Vector3::UNIT_Y, 0.0f);
    const Ogre::Plane& target = plane ? *plane : ground;
    Ogre::Vector2 window = size;
    if (window.squaredLength() < 1e-12f) {
        const std::pair<int, int> own = getRenderWindowSize();
        window = Ogre::Vector2(static_cast<float>(own.first), static_cast<float>(own.second));
    }
    Ogre::Camera* camera = activeCamera();
    // A minimised window (a side of 0) has no cursor ray.
    if (!camera || window.x <= 0.0f || window.y <= 0.0f)
        return false;
    // The ray takes relative coordinates, so x = 400 in a window 800 wide becomes 0.5. It is kept
    // in a member because onMouseDragged takes a point from it when the plane is missed.
    mouseRay = camera->getCameraToViewportRay(static_cast<float>(x) / window.x, static_cast<float>(y) / window.y);
    const std::pair<bool, Ogre::Real> hit = mouseRay.intersects(target);
    result = mouseRay.getPoint(hit.second);
    return hit.first && hit.second > 0.0f;
}

SpaceUnitVisual* SceneController::pickableHit(const Ogre::RaySceneQueryResultEntry& entry, const Ogre::Ray& ray) const
{
    if (!entry.movable || !entry.movable->getParentNode())
        return nullptr;
    // Visuals are found by the movable's direct parent node; something attached further down is
    // not recognised unless its own node is registered too.
    SpaceUnitVisual* object = scene->findObjectByNode(entry.movable->getParentNode());
    const SpaceUnit* unit = object ? object->getSpaceUnit() : nullptr;
    if (!unit)
        return nullptr;
    if (unit->unitType == SPACEUNIT_PLANET) {
        // A planet's bounds are larger than the planet: only its sphere counts.
        const auto* planet = dynamic_cast<const Planet*>(unit);
        // The model size is in hundredths of a scene unit, so 150 gives radius 1.5. Without a
        // model the radius is 0 and leaves practically nothing to hit.
        const float radius = planet && planet->getModel() ? static_cast<float>(planet->getModel()->size) * 0.01f : 0.0f;
        const std::pair<bool, Ogre::Real> inside = ray.intersects(Ogre::Sphere(object->getPosition(), radius));
        if (!inside.first || inside.second < 0.0f)
            return nullptr;
    }
    return object;
}

void SceneController::pickAtMouse(GameMessage& event, uint32_t queryMask, float maxDistance)
{
    if (GuiManager::singletonExists() && GuiManager::getSingletonPtr()->getCursor())
        GuiManager::getSingletonPtr()->getCursor()->setCursor("Default");
    SpaceUnitVisual* before = hovered;
    // Cleared before the checks, so each early return leaves nothing hovered; before is kept only
    // to tell whether the object is new.
    hovered = nullptr;
    MouseMessage* mouse = mouseOf(event);
    Ogre::Camera* camera = activeCamera();
    float width = 0.0f, height = 0.0f;
    if (!mouse || !mouse->mouseState || !camera || !rayQuery || !scene || !screenSize(width, height))
        return;
    const Ogre::Ray ray = camera->getCameraToViewportRay(static_cast<float>(mouse->mouseState->x) / width,
                                                         static_cast<float>(mouse->mouseState->y) / height);
    rayQuery->setRay(ray);
    rayQuery->setQueryMask(queryMask);
    // All hits, nearest first: the query meets bounding boxes only, so a box that the finer test below turns
    // away must not hide the ship beside or behind it.
    rayQuery->setSortByDistance(true, 0);
    SpaceUnitVisual* object = nullptr;
    for (const Ogre::RaySceneQueryResultEntry& entry : rayQuery->execute()) {
        // A limit of 0 means none. The hits are sorted, so the first one beyond the limit ends the
        // search.
        if (maxDistance != 0.0f && maxDistance < entry.distance)
            break;
        object = pickableHit(entry, ray);
        if (object)
            break;
    }
    if (!object)
        return;
    hovered = object;
    // The cue plays on entering an object, not on each mouse move over it; leaving to empty space
    // and coming back plays it again.
    if (hovered != before) {
        SoundMessage cue(objectId, "gui", "entered", SOUND_GENERIC);
        soundSender.broadcast(cue, SoundMessage::PLAY_CUE);
    }
}

void SceneController::createSelectionRectangle()
{
    if (!sceneManager)
        return;
    delete rectangle;
    // Node names are unique within a scene manager, so a node left from an earlier call has to go
    // before the name is used again.
    if (sceneManager->hasSceneNode(RECTANGLE_NODE))
        sceneManager->destroySceneNode(RECTANGLE_NODE);
    rectangle = new SelectionRectangle();
    rectangleNode = sceneManager->getRootSceneNode()->createChildSceneNode(RECTANGLE_NODE, Ogre::Vector3::ZERO,
                                                                           Ogre::Quaternion::IDENTITY);
    rectangleNode->attachObject(rectangle);
    // Made once with an empty list and reused; collectInVolume fills in the volumes for each
    // selection.
    if (!volumeQuery)
        volumeQuery = sceneManager->createPlaneBoundedVolumeQuery(Ogre::PlaneBoundedVolumeList(), ALL_BITS);
    boxSelectionEnabled = true;
}

void SceneController::applyBoxSelection(const std::vector<SpaceUnitVisual*>& visuals)
{
    // Removing wins when both modifiers are set. With A selected and B in the box, adding gives A
    // and B, while no modifier gives B alone; an empty box without a modifier therefore clears the
    // selection.
    if (selectionModifiers & MODIFIER_REMOVE) {
        for (SpaceUnitVisual* visual : visuals)
            UnitSelection::remove(visual);
        return;
    }
    if (!(selectionModifiers & MODIFIER_ADD))
        clearSelection(*this);
    for (SpaceUnitVisual* visual : visuals)
        add(visual);
}

// Cancels the drag without selecting anything, leaving the current selection as it was.
void SceneController::endDrag()
{
    dragging = false;
    if (rectangle)
        rectangle->setVisible(false);
    if (InputCore* input = getSceneInput())
        input->removeMouseListener(&mousePart);
}

bool SceneController::onMousePressed(GameMessage& event)
{
    MouseMessage* mouse = mouseOf(event);
    if (!boxSelectionEnabled || !mouse || !mouse->mouseState)
        return false;
    if (mouse->button == BUTTON_LEFT && mouse->mouseState->buttons == BUTTON_LEFT)
        return true;
    // Another button cancels the drag. The held mask is then no longer just the left button, so
    // onMouseDragged begins a new drag only after the other button is released.
    if (mouse->button != BUTTON_LEFT && dragging)
        endDrag();
    return false;
}

void SceneController::updateRectangle(int32_t x, int32_t y)
{
    Ogre::Camera* camera = activeCamera();
    float width = 0.0f, height = 0.0f;
    if (!rectangle || !camera || !screenSize(width, height))
        return;
    // The start corner is kept as a world point and projected anew each time, so it stays on its
    // place in the scene while the camera moves. Multiplying by the projection matrix also divides
    // by w, which gives coordinates from -1 to 1 on screen.
    const Ogre::Vector3 start = camera->getProjectionMatrix() * (camera->getViewMatrix() * dragStartPoint);
    const float nx = static_cast<float>(x) / width * 2.0f - 1.0f;
    // Pixels count downwards but screen coordinates upwards, hence the sign: at 800 by 600, pixel
    // (200, 150) becomes (-0.5, 0.5).
    const float ny = -(static_cast<float>(y) / height * 2.0f - 1.0f);
    rectangle->setCorners(std::min(start.x, nx), std::max(start.y, ny), std::max(start.x, nx), std::min(start.y, ny));
}

bool SceneController::onMouseDragged(GameMessage& event)
{
    MouseMessage* mouse = mouseOf(event);
    // Without a rectangle (none made yet, or its scene went) there is nothing to draw or select with.
    if (!boxSelectionEnabled || !rectangle || !mouse || !mouse->mouseState)
        return false;
    const MouseState& state = *mouse->mouseState;
    // Going on needs the left button among those held, whereas starting below needs it alone.
    if (dragging && (state.buttons & BUTTON_LEFT)) {
        if (!rectangle->isVisible())
            rectangle->setVisible(true);
        updateRectangle(state.x, state.y);
    } else if (!dragging && state.buttons == BUTTON_LEFT) {
        float width = 0.0f, height = 0.0f;
        if (!screenSize(width, height))
            return false;
        dragging = true;
        if (InputCore* input = getSceneInput())
            input->addMouseListener(&mousePart, true);
        Ogre::Vector3 point;
        // Towards the sky the ray misses the ground, so a point far along the ray stands in as the
        // start corner.
        if (!getMousePlaneIntersection(nullptr, Ogre::Vector2::ZERO, point, state.x, state.y))
            point = mouseRay.getPoint(SKY_DRAG_DISTANCE);
        dragStartPoint = point;
        // The pixel is stored beside the world point: updateRectangle draws from the point,
        // selectInRectangle measures from the pixel.
        dragStartPixel[0] = static_cast<float>(state.x);
        dragStartPixel[1] = static_cast<float>(state.y);
    }
    return false;
}

bool SceneController::cameraChannel4(CameraMessage&)
{
    // The projected start corner shifts with the view even when the mouse rests, so the rectangle
    // is computed again from the last known mouse position.
    if (boxSelectionEnabled && dragging && rectangle)
        if (InputCore* input = getSceneInput())
            updateRectangle(input->mouseState.x, input->mouseState.y);
    return false;
}

bool SceneController::selectInRectangle(GameMessage& event)
{
    if (InputCore* input = getSceneInput())
        input->removeMouseListener(&mousePart);
    MouseMessage* mouse = mouseOf(event);
    if (!mouse || !mouse->mouseState || mouse->button != BUTTON_LEFT || !boxSelectionEnabled || !dragging || !rectangle)
        return false;
    // The drag ends before the remaining checks, so a failure below cannot leave a rectangle on
    // screen.
    dragging = false;
    rectangle->setVisible(false);
    float width = 0.0f, height = 0.0f;
    Ogre::Camera* camera = activeCamera();
    if (!camera || !volumeQuery || !scene || !screenSize(width, height))
        return false;
    const float x = static_cast<float>(mouse->mouseState->x);
    const float y = static_cast<float>(mouse->mouseState->y);
    // Taking the smaller and larger value lets the drag run in any direction and keeps left and
    // top the lesser sides.
    const float left = std::min(dragStartPixel[0], x) / width;
    const float right = std::max(dragStartPixel[0], x) / width;
    const float top = std::min(dragStartPixel[1], y) / height;
    const float bottom = std::max(dragStartPixel[1], y) / height;
    // The area is a fraction of the screen: 80 by 60 pixels at 800 by 600 is 0.1 x 0.1 = 0.01. A
    // box below the minimum returns before the selection is touched.
    if ((bottom - top) * (right - left) < MIN_BOX_AREA)
        return false;
    std::vector<SpaceUnitVisual*> collected;
    // The last argument leaves out the far plane, so units at any depth inside the box are
    // collected.
    collectInVolume(camera->getCameraToViewportBoxVolume(left, top, right, bottom, false), collected);
    applyBoxSelection(collected);
    return true;
}

// Expects scene and volumeQuery to be set, which selectInRectangle checks first.
void SceneController::collectInVolume(const Ogre::PlaneBoundedVolume& volume, std::vector<SpaceUnitVisual*>& collected)
{
    Ogre::PlaneBoundedVolumeList volumes;
    volumes.push_back(volume);
    volumeQuery->setVolumes(volumes);
    const int32_t local = LocalFaction::getId();
    for (Ogre::MovableObject* movable : volumeQuery->execute().movables) {
        SpaceUnitVisual* object = movable->getParentNode() ? scene->findObjectByNode(movable->getParentNode()) : nullptr;
        // With a local faction only its own units count; a negative id means there is none and
        // lifts that limit.
        if (!isSelectableUnit(object) || (local >= 0 && object->getFactionId() != local))
            continue;
        // Several movables can hang on one node and lead to the same visual, which must be
        // collected only once.
        if (std::find(collected.begin(), collected.end(), object) == collected.end())
            collected.push_back(object);
    }
}
