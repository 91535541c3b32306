/*
 * Runs the close-up of one planet: it takes over the scene's camera, frames the planet and moves a
 * hologram of a new structure inside the planet's orbit band. startPlacement() builds a prototype
 * unit and its visual, mouse moves carry the cursor's ground point through updatePlacement() and
 * updatePlacementAt() to that preview, and a button release ends it in confirmPlacement() or
 * cancelPlacement(). The flags placing and pressedWhilePlacing decide what a release means. The
 * camera's pose is saved in setScene() and put back by the destructor.
 */
#include "starsystem/PlanetManagementController.h"

#include <OgreCamera.h>
#include <OgreQuaternion.h>
#include <OgreSceneNode.h>

#include "core/InputCore.h"
#include "core/KeyMessage.h"
#include "core/Logging.h"
#include "core/MouseMessage.h"
#include "core/MouseState.h"
#include "core/StartupOptions.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/LocalFaction.h"
#include "gamedata/OrbitalStructureComponentDefinition.h"
#include "gamedata/OrbitalStructureData.h"
#include "gamedata/OrbitalStructureOrder.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "gamedata/SpaceUnitType.h"
#include "gui/ContentPane.h"
#include "gui/ContentPanel.h"
#include "gui/GuiManager.h"
#include "gui/MouseCursor.h"
#include "gui/Panel.h"
#include "gui/ScreenManager.h"
#include "scene/CameraControl.h"
#include "scene/Scene.h"
#include "scene/SceneInput.h"
#include "scene/ScreenProjection.h"
#include "scene/SpaceUnitVisual.h"
#include "screens/PlanetManagementControl.h"
#include "screens/ScreenHost.h"
#include "ships/Spaceship.h"
#include "starsystem/OrbitManagementBorders.h"
#include "starsystem/OrbitalStructureVisual.h"
#include "starsystem/PlanetVisual.h"
#include "starsystem/Scene3D.h"

namespace {

const char* const TRANSMISSION_PREFIX = "TransmissionPanel/id/";

bool editorMode() { return StartupOptions::getSingleton()->editor; }

ScreenManager* screens() { return ScreenManager::getSingletonPtr(); }

bool screenActive(const char* name)
{
    ScreenManager* manager = screens();
    return manager && manager->getScreen(name) && manager->isScreenActive(name);
}

// A story transmission on the glass pane keeps ESC for itself.
bool transmissionShown()
{
    GuiManager* gui = GuiManager::singletonExists() ? GuiManager::getSingletonPtr() : nullptr;
    ContentPane* glass = gui ? gui->getOverlay("GlassPane") : nullptr;
    Panel* elements = glass ? glass->getContentPanel() : nullptr;
    if (!elements)
        return false;
    // rfind() with start 0 can match only at index 0, so this is a test for a name that begins
    // with the prefix.
    for (VardaneContainer* child : elements->getChildren())
        if (child && child->isVisible() && child->getName().rfind(TRANSMISSION_PREFIX, 0) == 0)
            return true;
    return false;
}

const MouseState* stateOf(GameMessage& event)
{
    auto* mouse = dynamic_cast<MouseMessage*>(&event);
    return mouse ? mouse->mouseState : nullptr;
}

// 0 for an event that is no mouse message, which equals neither button constant, so the release
// handler takes no action on it.
int32_t buttonOf(GameMessage& event)
{
    auto* mouse = dynamic_cast<MouseMessage*>(&event);
    return mouse ? mouse->button : 0;
}

} // namespace

PlanetManagementController::PlanetManagementController(Scene* scene, PlanetManagementControl* screen)
    : owner(screen)
{
    // Inside the constructor this call resolves to this class's own setScene(). Without a scene
    // there is no camera control, which is why its users test the pointer.
    if (scene)
        setScene(scene);
}

PlanetManagementController::~PlanetManagementController()
{
    // A placement that is still open ends with the view.
    removePreview();
    placing = false;
    // The star-system view goes on from where it stood before the close-up (once this view's camera control,
    // which turns the same camera, is gone).
    setCameraControl(nullptr);
    // The saved node is the parent of the scene's camera, so nothing is put back once the scene
    // has been taken away.
    if (cameraNode && getScene()) {
        cameraNode->setPosition(viewPosition);
        cameraNode->setOrientation(viewOrientation);
    }
}

void PlanetManagementController::setScene(Scene* scene)
{
    SceneController::setScene(scene);
    if (!scene)
        return;
    Ogre::Camera* camera = scene->getCamera() ? scene->getCamera() : scene->createCamera();
    cameraNode = camera ? camera->getParentSceneNode() : nullptr;
    // The pose has to be read before the camera control below is made, since that control works on
    // the same camera.
    if (cameraNode) {
        viewPosition = cameraNode->getPosition();
        viewOrientation = cameraNode->getOrientation();
    }
    setCameraControl(std::make_unique<CameraControl>(VIEW_TYPE, camera, this, scene->getGameData(),
                                                     Ogre::Vector3(0.0f, 1000.0f, 200.0f), Ogre::Vector3::ZERO));
}

// ---- camera ------------------------------------------------------------------------------------------------

void PlanetManagementController::placeCamera(SpaceUnitVisual* planet)
{
    // Planets are compared by unit id, not by pointer: another visual of the same planet replaces
    // the stored pointer but leaves the camera where the player has turned it.
    const bool same = focusedPlanet && planet && focusedPlanet->getUnitId() == planet->getUnitId();
    focusedPlanet = planet;
    CameraControl* camera = getCameraControl();
    if (same || !planet || !camera)
        return;
    const Ogre::Vector3 centre = planet->getPosition();
    const float distance = planet->getBoundingRadius() * 4.0f;
    // From the system's centre out to the planet, turned by 40 degrees: the sun lights the side in view.
    const Ogre::Vector3 out = centre.normalisedCopy();
    // Worked example: a planet at (1000, 0, 0) with radius 50 gives distance 200 and out (1, 0,
    // 0). The turn makes side about (0.77, 0, 0.64), so the camera stands near (847, 100, -129), a
    // little above the planet and on the sun's side of it.
    const Ogre::Vector3 side = Ogre::Quaternion(Ogre::Degree(-40.0f), Ogre::Vector3::UNIT_Y) * out;
    const Ogre::Vector3 position(centre.x - side.x * distance, centre.y + 0.5f * distance, centre.z - side.z * distance);
    camera->setPositionAndLookAt(position, centre);
}

void PlanetManagementController::focusObject(SpaceUnitVisual* object)
{
    if (CameraControl* camera = getCameraControl())
        if (object)
            camera->focusObject(object);
}

OrbitManagementBorders* PlanetManagementController::getBorders() const
{
    // Only a planet visual has the band. With no focus, or another kind of visual, the result is
    // null: the ring methods then do nothing and a preview cannot be moved.
    auto* planet = dynamic_cast<PlanetVisual*>(focusedPlanet);
    return planet ? planet->getOrbitManagementBorders() : nullptr;
}

bool PlanetManagementController::areOrbitRingsVisible() const
{
    OrbitManagementBorders* borders = getBorders();
    return borders && borders->isVisible();
}

void PlanetManagementController::setOrbitRingsVisible(bool visible)
{
    if (OrbitManagementBorders* borders = getBorders())
        borders->setVisible(visible);
}

// ---- placement ---------------------------------------------------------------------------------------------

void PlanetManagementController::startPlacement(Producible* producible)
{
    // A placement still under way is dropped first, without a word to the screen, so at most one
    // preview exists at a time.
    removePreview();
    placing = false;
    pressedWhilePlacing = false;
    auto* definition = dynamic_cast<PlanetComponentDefinition*>(producible);
    Scene* scene = getScene();
    if (!definition || !scene)
        return;
    previewOrder = std::make_unique<OrbitalStructureOrder>(definition, -1, -1, -1);
    ScreenHost* host = ScreenHost::get();
    GameData* data = scene->getGameData();
    Faction* faction = nullptr;
    // The layout is looked up in the faction that will own the structure: in the editor the owner
    // of the focused planet, taken from the server's data, otherwise the local player's faction.
    if (editorMode()) {
        GameData* server = host ? host->getServerGameData() : nullptr;
        const SpaceUnit* planet = focusedPlanet ? focusedPlanet->getSpaceUnit() : nullptr;
        faction = server && planet ? server->getFaction(planet->factionID) : nullptr;
    } else {
        faction = data ? data->getFaction(LocalFaction::getId()) : nullptr;
    }
    // A layout the faction lacks builds the structure without one.
    auto* structure = dynamic_cast<OrbitalStructureComponentDefinition*>(definition);
    const SpaceshipLayout* layout = faction && structure ? faction->findLayoutByName(structure->layoutId) : nullptr;
    // The prototype is nobody's and lives only here: never in the game data, never sent.
    const Spaceship ship(-1, SPACEUNIT_STRUCTURE, -2, scene->getStarsystem(), Ogre::Vector3::ZERO, layout);
    previewUnit = new OrbitalStructureData(*previewOrder, data, ship);
    auto* starsystem = dynamic_cast<Scene3D*>(scene);
    auto* made = starsystem ? static_cast<SpaceUnitVisual*>(starsystem->createUnitVisual(previewUnit)) : nullptr;
    preview = dynamic_cast<OrbitalStructureVisual*>(made);
    // A scene that is no Scene3D ends here as well. removePreview() then frees the order and the
    // prototype unit, and placing stays false.
    if (!preview) {
        writeLog("PlanetManagementController: no visual for the structure '" + definition->id +
                     "' in this view, nothing to place",
                 "log.txt");
        removePreview();
        return;
    }
    preview->showAsHologram();
    placing = true;
    // The prototype starts at the origin. This call puts it under the cursor at once instead of
    // waiting for the next mouse move.
    updatePlacement();
}

void PlanetManagementController::removePreview()
{
    // The visual was made for previewUnit, so it leaves the scene before the unit is deleted. The
    // scene owns the visual, while the unit belongs to this class and is deleted by hand. A second
    // call finds null pointers and does nothing.
    if (preview) {
        if (Scene* scene = getScene())
            scene->removeObject(preview);
        preview = nullptr;
    }
    previewOrder.reset();
    delete previewUnit;
    previewUnit = nullptr;
}

void PlanetManagementController::movePreview(const Ogre::Vector3& position)
{
    if (!previewUnit || !preview || preview->isDead())
        return;
    // Both copies of the position must move together: the node is what the player sees, the unit's
    // position is what confirmPlacement() hands to the screen.
    previewUnit->position = position;
    if (preview->getNode())
        preview->getNode()->setPosition(position);
}

void PlanetManagementController::putCursorAt(const Ogre::Vector3& point)
{
    const std::pair<int, int> pixel = projectToScreen(point, getScene() ? getScene()->getCamera() : nullptr);
    GuiManager* gui = GuiManager::singletonExists() ? GuiManager::getSingletonPtr() : nullptr;
    if (MouseCursor* cursor = gui ? gui->getCursor() : nullptr)
        cursor->moveTo(pixel.first, pixel.second);
    // The stored mouse position has to follow the drawn cursor, because updatePlacement() casts
    // its next ray from there and would otherwise start again from the old pixel outside the band.
    if (InputCore* input = getSceneInput()) {
        input->mouseState.x = pixel.first;
        input->mouseState.y = pixel.second;
    }
}

void PlanetManagementController::updatePlacement()
{
    const InputCore* input = getSceneInput();
    if (!placing || !input)
        return;
    Ogre::Vector3 point = Ogre::Vector3::ZERO;
    if (!getMousePlaneIntersection(nullptr, Ogre::Vector2::ZERO, point, input->mouseState.x, input->mouseState.y))
        return;
    updatePlacementAt(point);
}

void PlanetManagementController::updatePlacementAt(const Ogre::Vector3& point)
{
    OrbitManagementBorders* borders = getBorders();
    if (!placing || !focusedPlanet || !borders)
        return;
    const Ogre::Vector3 centre = focusedPlanet->getPosition();
    const Ogre::Vector3 offset = point - centre;
    const float length = offset.length();
    // Written as a negated comparison so that a NaN length is turned away together with 0; both
    // would spoil the division below.
    if (!(length > 0.0f))
        return;
    const Ogre::Vector3 direction = offset / length;
    const float inner = borders->getInnerRadius(), outer = borders->getOuterRadius();
    if (length > outer || length < inner) {
        // With the planet at the origin, inner radius 100 and outer radius 300, a point at (400,
        // 0, 0) is pulled back to (300, 0, 0) and one at (50, 0, 0) is pushed out to (100, 0, 0).
        // A point exactly on either radius is not clamped.
        const Ogre::Vector3 clamped = centre + direction * (length > outer ? outer : inner);
        movePreview(clamped);
        putCursorAt(clamped);
        return;
    }
    movePreview(point);
}

void PlanetManagementController::confirmPlacement()
{
    // A release without a structure under way has nothing to build.
    if (!placing || !previewUnit)
        return;
    // The position is copied because removePreview() deletes the unit that holds it. The placement
    // is fully closed before the screen hears of it, so the screen finds no preview left over.
    const Ogre::Vector3 position = previewUnit->position;
    removePreview();
    placing = false;
    constructionStarted(position);
}

void PlanetManagementController::cancelPlacement()
{
    if (!placing)
        return;
    removePreview();
    placementCancelled();
    placing = false;
}

// ---- input -------------------------------------------------------------------------------------------------

bool PlanetManagementController::inOrbitMode() const { return owner && owner->isPlacementMode(); }

void PlanetManagementController::constructionStarted(const Ogre::Vector3& position)
{
    if (owner)
        owner->onConstructionStarted(position);
}

void PlanetManagementController::placementCancelled()
{
    if (owner)
        owner->selectCurrentSlot();
}

void PlanetManagementController::requestBack()
{
    // The request counts only while the management screen exists and is active, and it is not made
    // in the editor.
    if (owner && !editorMode() && screenActive("PlanetManagement"))
        owner->requestBack();
}

bool PlanetManagementController::onMousePressed(GameMessage&)
{
    // The camera control has no press of its own to hear.
    if (placing)
        pressedWhilePlacing = true;
    return false;
}

bool PlanetManagementController::onMouseReleased(GameMessage& event)
{
    // The drag flag is read and cleared before any early return, so that one drag cannot affect a
    // later click.
    const bool wasDragged = dragged;
    dragged = false;
    const int32_t button = buttonOf(event);
    if (!inOrbitMode()) {
        if (button == BUTTON_RIGHT)
            requestBack();
        return false;
    }
    if (CameraControl* camera = getCameraControl())
        camera->onMouseReleased(event);
    // The release of the drop that began the placement is not a click on the view.
    if (!pressedWhilePlacing)
        return false;
    // A left release builds even after a drag, since the preview also follows the cursor while
    // that button is held. A right drag turns the camera, so its release must not cancel the
    // placement.
    if (button == BUTTON_LEFT)
        confirmPlacement();
    else if (button == BUTTON_RIGHT && !wasDragged)
        cancelPlacement();
    return false;
}

bool PlanetManagementController::onMouseMoved(GameMessage& event)
{
    if (!inOrbitMode())
        return false;
    if (CameraControl* camera = getCameraControl())
        camera->onMouseMoved(event);
    updatePlacement();
    return false;
}

bool PlanetManagementController::onMouseDragged(GameMessage& event)
{
    dragged = true;
    if (!inOrbitMode())
        return false;
    const MouseState* state = stateOf(event);
    // The right button must be the whole value of the button state. Any other value, or an event
    // without a mouse state, moves the preview instead of the camera.
    if (state && state->buttons == BUTTON_RIGHT) {
        if (CameraControl* camera = getCameraControl())
            camera->onMouseDragged(event);
    } else {
        updatePlacement();
    }
    return false;
}

bool PlanetManagementController::onKeyReleased(GameMessage& event)
{
    auto* key = dynamic_cast<KeyMessage*>(&event);
    if (!key || key->keyCode != KEY_ESCAPE)
        return false;
    // Here the key is left unhandled, so the tutorial or the transmission can still receive it.
    if (screenActive("Tutorial") || transmissionShown())
        return false;
    GuiManager* gui = GuiManager::singletonExists() ? GuiManager::getSingletonPtr() : nullptr;
    // Just the last popup of the list is closed, and the same key press goes on to open the menu.
    if (gui && !gui->getPopups().empty()) {
        Panel* popup = gui->getPopups().back();
        popup->setVisible(false, false);
        gui->removePopup(popup);
    }
    if (ScreenManager* manager = screens())
        if (manager->getScreen("IngameMainMenu"))
            manager->showScreen("IngameMainMenu");
    return true;
}

void PlanetManagementController::FramePart::frameUpdate(float dt, GameData* gameData)
{
    // The camera control advances first, so the controller's own update runs with this frame's
    // camera.
    if (CameraControl* camera = owner.getCameraControl())
        camera->update(dt, gameData);
    owner.update(dt, gameData);
}
