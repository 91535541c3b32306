/*
 * Steers the designer's camera and carries a module or structure from the list to the place where
 * it is dropped. beginPlacement takes over the layout, decides whether it is a module or a
 * structure, and has the scene make a ghost and list the matching free mounts. While the mouse
 * moves, placeAt casts a ray through the cursor, moves the ghost and records what was hit;
 * onMouseReleased turns that record into an attached module, a new layout or a cancelled
 * placement. The ways out of a placement end in endPlacement, which resets the shared state. The
 * ghost borrows the placed layout, so it is destroyed before that layout is released.
 */
#include "shipdesigner/ShipDesignerSceneController.h"

#include <OgreCamera.h>
#include <OgreSceneNode.h>

#include "core/Globals.h"
#include "core/KeyMessage.h"
#include "core/MouseMessage.h"
#include "core/MouseState.h"
#include "core/SceneType.h"
#include "gui/Panel.h"
#include "gui/ScreenManager.h"
#include "scene/CameraControl.h"
#include "shipdesigner/ShipDesignerControl.h"
#include "shipdesigner/ShipDesignerScene.h"
#include "ships/ShipHull.h"
#include "ships/SpaceshipLayout.h"
#include "starsystem/ShipModuleVisual.h"
#include "starsystem/SpaceshipVisual.h"

namespace {

float cameraDistance(const char* key) { return Globals::getSingleton()->getNumberOrZero("camera", "shipdesigner", key); }

// Hull categories of the modules that snap to mounts: human, Xor and Arthrox modules.
const int32_t kHumanModule = 1;
const int32_t kXorModule = 4;
const int32_t kArthroxModule = 7;
// A selected mount's marker shows a little larger than the others.
const float kHighlightScale = 1.25f;

} // namespace

ShipDesignerSceneController::ShipDesignerSceneController(ShipDesignerScene* scene, Panel* panel, int sceneRace,
                                                         bool editor)
    : framePart(*this), viewportPanel(panel), race(sceneRace), editorMode(editor)
{
    // Must be read before setScene, which places the camera at this distance.
    shipDistance = cameraDistance("distanceShips");
    designer = findDesigner();
    if (scene)
        setScene(scene);
}

ShipDesignerSceneController::~ShipDesignerSceneController()
{
    // detachScene cancels as well, but it runs only when a scene is attached; this call ends a
    // placement without one.
    if (isBusy())
        cancelPlacement();
    if (getScene())
        detachScene();
}

void ShipDesignerSceneController::setScene(Scene* scene)
{
    SceneController::setScene(scene);
    if (!scene)
        return;
    scene->setController(this);
    // A second way to the designer, for when findDesigner found no such screen at construction.
    if (!designer)
        if (auto* own = dynamic_cast<ShipDesignerScene*>(scene))
            designer = own->getDesigner();
    Ogre::Camera* camera = scene->getCamera() ? scene->getCamera() : scene->createCamera();
    setCameraControl(std::make_unique<CameraControl>(SHIPDESIGNER, camera, this, scene->getGameData(),
                                                     Ogre::Vector3(0.0f, 1000.0f, 200.0f), Ogre::Vector3::ZERO));
    if (CameraControl* control = getCameraControl()) {
        // 12 above the ground and as far out as the distance it keeps, so the camera's z is always that
        // distance and a change of distance moves it by the difference.
        control->setPositionAndLookAt(Ogre::Vector3(0.0f, 12.0f, shipDistance), Ogre::Vector3::ZERO);
        control->setLookAtTarget(Ogre::Vector3::ZERO);
    }
}

void ShipDesignerSceneController::detachScene()
{
    // Cancelled while the scene is still attached, because the ghost and the markers are removed
    // through it.
    if (isBusy())
        cancelPlacement();
    // A scene that has meanwhile been given another controller keeps that one.
    if (Scene* scene = getScene())
        if (scene->getController() == this)
            scene->setController(nullptr);
    SceneController::detachScene();
    setCameraControl(nullptr);
}

void ShipDesignerSceneController::update(float dt, GameData* gameData)
{
    SceneController::update(dt, gameData);
    if (CameraControl* control = getCameraControl())
        control->update(dt);
}

// Moves the camera along its parent's z by the change in distance: going from 30 to 80 shifts it
// by +50. The value is looked up on each call, so reloaded settings take effect with the next
// layout shown. A null layout leaves the camera where it is.
void ShipDesignerSceneController::adjustDistance(const SpaceshipLayout* layout)
{
    if (!layout)
        return;
    const float distance = cameraDistance(layout->isStructure() ? "distanceStructures" : "distanceShips");
    Scene* scene = getScene();
    if (Ogre::SceneNode* node = scene ? scene->getCameraNode() : nullptr) {
        node->translate(0.0f, 0.0f, distance - shipDistance, Ogre::Node::TS_PARENT);
        // The camera keeps looking at the model from its new place.
        if (CameraControl* control = getCameraControl())
            control->lookAt(control->getLookAtPoint());
    }
    // Stored even when there is no camera node, since it is the base of the next difference and
    // the distance viewFromTop uses.
    shipDistance = distance;
}

// The camera takes moves, drags and releases; a press starts nothing of its own here.
bool ShipDesignerSceneController::onMousePressed(GameMessage&) { return false; }

bool ShipDesignerSceneController::onMouseMoved(GameMessage& event)
{
    CameraControl* control = getCameraControl();
    // The camera sees the move first, but the ghost follows whether or not the camera took it; the
    // return value speaks for the camera alone.
    const bool taken = control && !control->hasMouseCapture() && control->onMouseMoved(event);
    if (isBusy())
        if (const auto* mouse = dynamic_cast<const MouseMessage*>(&event); mouse && mouse->mouseState) {
            // placeAt expects pixels inside the viewport, so the panel's corner is subtracted: a
            // cursor at (500, 300) over a panel at (200, 100) becomes (300, 200).
            Ogre::Vector2 at(static_cast<float>(mouse->mouseState->x), static_cast<float>(mouse->mouseState->y));
            if (viewportPanel)
                at -= viewportPanel->getScreenPosition();
            placeAt(static_cast<int>(at.x), static_cast<int>(at.y));
        }
    return taken;
}

bool ShipDesignerSceneController::onMouseDragged(GameMessage& event)
{
    // A hull or module is dragged out of the list with the button held: it moves the ghost, not the camera.
    if (isBusy())
        return onMouseMoved(event);
    CameraControl* control = getCameraControl();
    return control && !control->hasMouseCapture() && control->onMouseDragged(event);
}

bool ShipDesignerSceneController::onMouseReleased(GameMessage& event)
{
    CameraControl* control = getCameraControl();
    const bool taken = control && !control->hasMouseCapture() && control->onMouseReleased(event);
    // The hit left by the latest placeAt decides here. A module with a target layout is attached
    // or cancelled, and a module without one starts a layout wherever it is dropped.
    if (modulePlacement && targetLayout) {
        if (hit)
            attachModule();
        else
            cancelPlacement();
    } else if (modulePlacement) {
        // The first module starts a layout of its own; the next ones snap to its mounts.
        if (designer && placedLayout)
            targetLayout = designer->createSoloLayout(*placedLayout);
        if (ShipDesignerScene* scene = designerScene())
            scene->destroyGhost();
        // Released only after createSoloLayout has read it and the ghost that borrows it is gone.
        placedLayout.reset();
        endPlacement();
    } else if (structurePlacement) {
        // The hit and the hull are read out first, because cancelPlacement clears the one and
        // releases the layout holding the other.
        const bool placed = hit;
        ShipHull* hull = placedLayout ? placedLayout->getHull() : nullptr;
        cancelPlacement();
        if (placed && designer)
            designer->beginPendingLayout(hull);
    }
    return taken;
}

// Null without a scene or with a scene of another type, so callers test it.
ShipDesignerScene* ShipDesignerSceneController::designerScene() const
{
    return dynamic_cast<ShipDesignerScene*>(getScene());
}

ShipDesignerControl* ShipDesignerSceneController::findDesigner() const
{
    ScreenManager* screens = ScreenManager::getSingleton();
    return screens ? dynamic_cast<ShipDesignerControl*>(screens->getScreen(ShipDesignerControl::SCREEN)) : nullptr;
}

Ogre::Vector2 ShipDesignerSceneController::viewportSize() const
{
    // The panel's size wins; otherwise the width and height are entries 2 and 3 of the scene's
    // rectangle. Zero makes placeAt do nothing.
    if (viewportPanel) {
        const Panel::IntPair size = viewportPanel->getSize();
        return Ogre::Vector2(static_cast<float>(size.first), static_cast<float>(size.second));
    }
    const ShipDesignerScene* scene = designerScene();
    const int* rect = scene ? scene->getViewportRect() : nullptr;
    return rect ? Ogre::Vector2(static_cast<float>(rect[2]), static_cast<float>(rect[3])) : Ogre::Vector2::ZERO;
}

// Takes ownership of the layout. A placement still running is cancelled first, even if the new one
// then cannot start for lack of a layout or scene.
void ShipDesignerSceneController::beginPlacement(std::unique_ptr<SpaceshipLayout> layout)
{
    if (isBusy())
        cancelPlacement();
    ShipDesignerScene* scene = designerScene();
    if (!layout || !scene)
        return;
    if (designer)
        targetLayout = designer->getCurrentLayout();
    const ShipHull* hull = layout->getHull();
    // A layout without a hull gets -1, which matches no module category, so it is placed as a
    // structure.
    const int32_t category = hull ? hull->hulltype : -1;
    // A hull of type 1 or 7 is a module with or without a target, but type 4 is one only when a
    // layout is open. With no target, type 4 therefore takes the structure path and ends in
    // beginPendingLayout, while type 1 ends in createSoloLayout.
    modulePlacement = category == kHumanModule || category == kArthroxModule ||
                      (category == kXorModule && targetLayout != nullptr);
    structurePlacement = !modulePlacement;
    hit = false;
    side = false;
    placedLayout = std::move(layout);
    scene->createGhost(placedLayout.get());
    if (!modulePlacement || !targetLayout)
        return;
    // Only a module with a target layout has mounts to snap to. Each found mount is stored under
    // its sphere, radius first and then x, y and z, the order in which placeAt unpacks it.
    scene->hideMountPoints();
    std::vector<ShipDesignerScene::MountPoint> found;
    scene->collectMountPoints(placedLayout->getHull(), found);
    for (const ShipDesignerScene::MountPoint& point : found)
        mountPoints.emplace(Sphere{MOUNT_RADIUS, point.position.x, point.position.y, point.position.z}, point);
}

// Run on each placeAt before testing, so a mount the cursor has left shrinks back to normal size.
void ShipDesignerSceneController::resetMarkers()
{
    for (auto& entry : mountPoints)
        if (entry.second.marker && entry.second.marker->getEntityNode())
            entry.second.marker->getEntityNode()->setScale(Ogre::Vector3::UNIT_SCALE);
}

void ShipDesignerSceneController::placeAt(int x, int y)
{
    ShipDesignerScene* scene = designerScene();
    Ogre::Camera* camera = activeCamera();
    const Ogre::Vector2 size = viewportSize();
    // The size test also protects the division below from a zero width or height.
    if (!isBusy() || !scene || !camera || size.x <= 0.0f || size.y <= 0.0f)
        return;
    // Ogre wants screen positions from 0 to 1, so x = 200 in a viewport 800 wide becomes 0.25.
    const Ogre::Ray ray =
        camera->getCameraToViewportRay(static_cast<float>(x) / size.x, static_cast<float>(y) / size.y);
    // Found anew on each move, so moving off a mount before the release undoes the hit.
    hit = false;
    resetMarkers();
    Ogre::SceneNode* ghostNode = scene->getGhostNode();
    if (modulePlacement) {
        selectedMount = nullptr;
        for (auto& entry : mountPoints) {
            const Ogre::Sphere sphere(Ogre::Vector3(entry.first[1], entry.first[2], entry.first[3]), entry.first[0]);
            const std::pair<bool, Ogre::Real> test = ray.intersects(sphere);
            // Ogre reports distance 0 when the ray starts inside the sphere, so a mount sphere
            // surrounding the camera is not counted as hit.
            if (!test.first || test.second <= 0.0f)
                continue;
            hit = true;
            // Points into mountPoints, so it is valid only until that container is cleared.
            selectedMount = &entry.second;
            if (ghostNode) {
                ghostNode->setPosition(entry.second.position);
                ghostNode->setOrientation(entry.second.orientation);
            }
            if (entry.second.marker && entry.second.marker->getEntityNode())
                entry.second.marker->getEntityNode()->setScale(Ogre::Vector3(kHighlightScale));
            // Stopping at the first sphere hit, in the container's order, keeps at most one mount
            // selected and enlarged.
            break;
        }
        if (hit)
            return;
    } else {
        // A structure has a single target, a sphere around the origin. Hitting it snaps the ghost
        // to the centre; otherwise the ghost follows the cursor below.
        const std::pair<bool, Ogre::Real> test =
            ray.intersects(Ogre::Sphere(Ogre::Vector3::ZERO, STRUCTURE_RADIUS));
        if (test.first && test.second > 0.0f) {
            hit = true;
            if (ghostNode)
                ghostNode->setPosition(Ogre::Vector3::ZERO);
            return;
        }
    }
    Ogre::Vector3 point;
    getMousePlaneIntersection(nullptr, size, point, x, y);
    if (ghostNode)
        ghostNode->setPosition(point);
    // A module away from the mounts faces the side of the ship the cursor is on.
    if (modulePlacement && ((point.z > 0.0f && !side) || (point.z < 0.0f && side)))
        flipGhost();
}

// Mirrors the ghost by negating its z scale, so a second flip restores it. side remembers the
// state: starting at false, a point at z = 5 flips and sets it to true, z = 3 changes nothing, and
// z = -2 flips back. At z = 0 the caller leaves the ghost as it is.
void ShipDesignerSceneController::flipGhost()
{
    if (ShipDesignerScene* scene = designerScene())
        if (Ogre::SceneNode* node = scene->getGhostNode()) {
            const Ogre::Vector3 scale = node->getScale();
            node->setScale(scale.x, scale.y, -scale.z);
        }
    side = !side;
}

void ShipDesignerSceneController::refreshDesignerModules()
{
    if (designer)
        designer->updateModuleButtonsFromScene();
}

// Leaves placedLayout and targetLayout alone; callers release the placed layout themselves.
void ShipDesignerSceneController::endPlacement()
{
    modulePlacement = false;
    structurePlacement = false;
    hit = false;
    side = false;
    selectedMount = nullptr;
    mountPoints.clear();
}

void ShipDesignerSceneController::cancelPlacement()
{
    ShipDesignerScene* scene = designerScene();
    // Read before endPlacement clears the flag. Markers are hidden only with a target layout,
    // since beginPlacement shows them only then.
    if (modulePlacement) {
        if (targetLayout && scene)
            scene->hideMountPoints();
        refreshDesignerModules();
        mountPoints.clear();
    }
    if (scene)
        scene->destroyGhost();
    placedLayout.reset();
    endPlacement();
}

// Works on the mount chosen by the last placeAt and falls back to cancelling if the mount, the
// layout or the scene is missing.
void ShipDesignerSceneController::attachModule()
{
    ShipDesignerScene* scene = designerScene();
    if (!selectedMount || !placedLayout || !scene) {
        cancelPlacement();
        return;
    }
    // 1. The module goes on the mount of the layout that owns it.
    if (SpaceshipLayout* owner = selectedMount->layout)
        owner->addModule(placedLayout->getHull(), const_cast<ModuleMount*>(selectedMount->mount));
    // 2. Markers and ghost go; their mount records go with them below.
    selectedMount = nullptr;
    // Until endPlacement clears them, the records in mountPoints still hold pointers to the
    // markers removed here, so nothing in between may read them.
    scene->hideMountPoints();
    scene->destroyGhost();
    // 3. A Xor layout may take a new root; otherwise the same layout is rebuilt with its new module.
    if (race == 1 && designer && designer->rebaseModularLayout())
        scene->showLayout(targetLayout);
    else
        scene->showLayout(nullptr);
    // 4. The designer follows the change.
    refreshDesignerModules();
    // addModule was handed the hull, not this layout, so the dragged layout ends here.
    placedLayout.reset();
    endPlacement();
    if (designer) {
        designer->buildLayoutBoards();
        designer->updateDetails();
    }
}

void ShipDesignerSceneController::viewFromTop()
{
    // Looks from straight above with x as the up direction, because y, the viewing axis here,
    // cannot serve as up.
    if (CameraControl* control = getCameraControl())
        control->orbitTo(Ogre::Vector3::UNIT_Y, Ogre::Vector3::UNIT_X, shipDistance);
}

void ShipDesignerSceneController::viewThreeQuarter(float distance)
{
    CameraControl* control = getCameraControl();
    if (!control)
        return;
    // The two turns give an up direction of about (0.71, 0, -0.71) and move the z axis to about
    // (0.5, 0.5, 0.71), which is 30 degrees above the ground plane.
    const Ogre::Quaternion aboutY(Ogre::Degree(45.0f), Ogre::Vector3::UNIT_Y);
    const Ogre::Vector3 up = aboutY * Ogre::Vector3::UNIT_X;
    const Ogre::Quaternion aboutUp(Ogre::Degree(-45.0f), up);
    control->orbitTo((aboutY * aboutUp) * Ogre::Vector3::UNIT_Z, up, distance);
}

bool ShipDesignerSceneController::onKeyPressed(GameMessage& event)
{
    const auto* key = dynamic_cast<const KeyMessage*>(&event);
    // Other keys return false and so stay unhandled here.
    if (!key || key->keyCode != RELOAD_KEY)
        return false;
    // The settings are reloaded before the camera reads its parameters, or it would pick up the
    // old values. shipDistance itself changes only with the next adjustDistance.
    Globals::getSingleton()->reload();
    if (CameraControl* control = getCameraControl())
        control->readParameters();
    return true;
}
