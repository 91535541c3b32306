/*
 * Turns mouse and keys in the editor's star system view into selections, context menus and edits
 * of the shown system. Each mouse move stores what lies under the cursor: a scene visual picked by
 * the base class, and asteroid fields, fleet spawners, markers and waypoints found by their
 * distance from the mouse ray. Releases, right clicks, drags and the delete key then act on this
 * stored state without searching again. A release also notes whether the camera was dragged, and
 * the click handlers check that before they act. Attaching a scene connects the controller to the
 * console and the editor screen, and detaching must undo this before the scene's objects go.
 */
#include "editor/StarsystemEditorController.h"

#include <cmath>

#include <OgreCamera.h>

#include "core/KeyMessage.h"
#include "core/KeyNames.h"
#include "core/MouseMessage.h"
#include "core/MouseState.h"
#include "core/SceneType.h"
#include "core/ValueMessage.h"
#include "editor/Editor.h"
#include "editor/StarsystemEditorPanel.h"
#include "gamedata/AsteroidField.h"
#include "gamedata/FleetSpawnObject.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/Marker.h"
#include "gamedata/Planet.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Starsystem.h"
#include "gamedata/Waypoint.h"
#include "gamedata/WaypointLists.h"
#include "gui/GuiManager.h"
#include "gui/Panel.h"
#include "gui/RenderWindowSize.h"
#include "gui/ScreenManager.h"
#include "scene/CameraControl.h"
#include "scene/UnitSelection.h"
#include "screens/ConsolePanel.h"
#include "starsystem/MarkerBillboard.h"
#include "starsystem/PlanetVisual.h"
#include "starsystem/Scene3D.h"
#include "starsystem/SelectionCircle.h"

const Ogre::Vector3 StarsystemEditorController::CAMERA_START(0.0f, 2000.0f, -100.0f);
// Yellow means not selected and red means selected. Hovering darkens the yellow and lightens the
// red, so all four states can be told apart.
const Ogre::ColourValue StarsystemEditorController::SPAWNER_PLAIN(1.0f, 0.95f, 0.0f, 1.0f);
const Ogre::ColourValue StarsystemEditorController::SPAWNER_HOVERED(0.75f, 0.75f, 0.0f, 1.0f);
const Ogre::ColourValue StarsystemEditorController::SPAWNER_SELECTED(1.0f, 0.0f, 0.0f, 1.0f);
const Ogre::ColourValue StarsystemEditorController::SPAWNER_SELECTED_HOVERED(1.0f, 0.25f, 0.25f, 1.0f);

namespace {

const int32_t BUTTON_LEFT = 1;
const int32_t BUTTON_RIGHT = 2;
const int32_t KEY_LEFT_SHIFT = 52;
const char* const CIRCLE_MATERIAL = "WhiteSelectionCircle";

// Gives null for a message that is no mouse message, so callers test the result before reading it.
MouseMessage* mouseOf(GameMessage& message) { return dynamic_cast<MouseMessage*>(&message); }

bool finite(const Ogre::Vector3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

Ogre::Vector3 markerPosition(const Marker& marker) { return Ogre::Vector3(marker.x, marker.y, marker.z); }

// The distance of a point from the whole line through the ray (behind the camera too); infinite for a point
// that is not finite, so it is never a candidate.
float lineDistance(const Ogre::Ray& ray, const Ogre::Vector3& point)
{
    if (!finite(point))
        return std::numeric_limits<float>::infinity();
    const Ogre::Vector3 origin = ray.getOrigin();
    // The ray length serves only to get a second point on the line. Normalising removes it again,
    // so it does not affect the distance.
    const Ogre::Vector3 direction = (ray.getPoint(StarsystemEditorController::HOVER_RAY_LENGTH) - origin).normalisedCopy();
    // The cross product with a unit vector has the length of the perpendicular distance. From
    // origin (0, 10, 0) along (0, -1, 0), the point (3, 0, 4) gives the offset (3, -10, 4), the
    // product (4, 0, -3) and so the distance 5.
    return (point - origin).crossProduct(direction).length();
}

PlanetVisual* asPlanet(SpaceUnitVisual* visual)
{
    return visual && visual->getUnitKind() == SPACEUNIT_PLANET ? dynamic_cast<PlanetVisual*>(visual) : nullptr;
}

// Spaceships, structures and deep-space structures get the spaceship context.
bool isShipLike(const SpaceUnit& unit)
{
    return unit.unitType == SPACEUNIT_SPACESHIP || unit.unitType == SPACEUNIT_STRUCTURE ||
           unit.unitType == SPACEUNIT_DEEPSPACESTRUCTURE;
}

// Must hold before a visual's unit is read: it rules out null, dead visuals and visuals without a
// unit.
bool isLive(const SpaceUnitVisual* visual) { return visual && !visual->isDead() && visual->getSpaceUnit(); }

} // namespace

// ---- lifecycle -------------------------------------------------------------------------------------------

StarsystemEditorController::StarsystemEditorController(MessageReceiver* application) : DebugStarsystem(application) {}

StarsystemEditorController::~StarsystemEditorController()
{
    // Within a destructor this call runs this class's own detachScene, so the console listener,
    // the panel and the editor's pointer to this controller are undone while the members still
    // exist.
    if (getScene())
        detachScene();
    mFleetSpawnerCircles.clear();
}

Editor* StarsystemEditorController::findEditorScreen()
{
    // Looked up on every use instead of being stored, so no pointer to a closed screen can be left
    // over. The result is null without a screen manager or without that screen, and callers have
    // to allow for it.
    ScreenManager* screens = ScreenManager::getSingletonPtr();
    return screens ? dynamic_cast<Editor*>(screens->getScreen(Editor::SCREEN_NAME)) : nullptr;
}

Scene3D* StarsystemEditorController::getStarsystemScene() const { return dynamic_cast<Scene3D*>(getScene()); }

Starsystem* StarsystemEditorController::getShownStarsystem() const
{
    Scene3D* scene = getStarsystemScene();
    return scene ? scene->getStarsystemData() : nullptr;
}

void StarsystemEditorController::setScene(Scene* scene)
{
    // The base class has to bind the scene first, because getShownStarsystem and the steps below
    // read it back through getScene.
    DebugStarsystem::setScene(scene);
    ConsoleCommandListener::registerListener(&mConsolePart);
    Starsystem* shown = getShownStarsystem();
    if (shown)
        for (const auto& entry : shown->getFleetSpawnObjects())
            showFleetSpawner(entry.second);
    if (Editor* editor = findEditorScreen()) {
        editor->mStarsystemEditorController = this;
        editor->setSelectedStarsystem(shown);
    }
    if (Scene3D* starsystem = getStarsystemScene()) {
        starsystem->showWaypoints(true);
        starsystem->showMarkers();
    }
    // There may be no panel at this point, since createScenePanel makes none when the GUI or its
    // element is absent.
    if (mPanel)
        mPanel->rebuildMarkerPanels();
}

void StarsystemEditorController::createScenePanel()
{
    Scene3D* scene = getStarsystemScene();
    // An earlier panel is taken out of the camera's listeners and out of the base class before it
    // is freed; otherwise both would keep a pointer to a deleted panel. This happens before the
    // checks below, so a failed check leaves no panel at all.
    if (mPanel) {
        removeCameraListener(static_cast<CameraListener*>(mPanel.get()));
        setPanel(nullptr);
        mPanel.reset();
    }
    if (!scene || !GuiManager::singletonExists() ||
        !GuiManager::getSingletonPtr()->getElement(StarsystemEditorPanel::ELEMENT))
        return;
    mPanel = std::make_unique<StarsystemEditorPanel>(&getSelected(), scene, getCameraControl(), scene->getGameData(),
                                                     scene->getStarsystemData());
    setPanel(mPanel.get());
    addCameraListener(static_cast<CameraListener*>(mPanel.get()));
    if (!mPanel->isActive()) {
        mPanel->setActive(true);
        if (mPanel->getElement())
            mPanel->getElement()->setVisible(true, false);
    }
}

void StarsystemEditorController::resetCamera()
{
    if (CameraControl* camera = getCameraControl()) {
        camera->clearFocusUnlessFollowing();
        // The camera looks at the origin from 2000 along y and -100 along z, which is about 3
        // degrees off the y axis.
        camera->setPositionAndLookAt(CAMERA_START, Ogre::Vector3::ZERO);
    }
}

void StarsystemEditorController::detachScene()
{
    ConsoleCommandListener::unregisterListener(&mConsolePart);
    // Before the plates panel goes: closing the cut-scene editor puts that panel back in its place.
    disableCutSceneEditor();
    if (mPanel) {
        // Same order as in createScenePanel: listener, base class pointer, then the panel itself.
        // The element outlives the panel, so it is hidden here or it would stay on the screen.
        removeCameraListener(static_cast<CameraListener*>(mPanel.get()));
        setPanel(nullptr);
        if (mPanel->getElement())
            mPanel->getElement()->setVisible(false, false);
        mPanel.reset();
    }
    // The triangles' billboards belong to the scene that goes.
    mFleetSpawnerCircles.clear();
    mAsteroidFieldCircle.reset();
    mMarkerCircle.reset();
    DebugStarsystem::detachScene();
    if (Editor* editor = findEditorScreen()) {
        editor->setSelectedStarsystem(nullptr);
        // Cleared only if it still points here, so a controller that has registered itself in the
        // meantime keeps its place.
        if (editor->mStarsystemEditorController == this)
            editor->mStarsystemEditorController = nullptr;
    }
    // These pointers are borrowed from the scene and its star system. Left set, they would be used
    // by the first release or key after another scene is attached.
    mHoveredAsteroidField = nullptr;
    mHoveredFleetSpawner = nullptr;
    mSelectedFleetSpawner = nullptr;
    mSelectedPlanet = nullptr;
    mHoveredWaypoint = nullptr;
    mHoveredMarker = nullptr;
}

void StarsystemEditorController::setActive(bool on)
{
    DebugStarsystem::setActive(on);
    if (Editor* editor = findEditorScreen()) {
        // The two groups of toggles exclude each other: while this view is active, the galaxy
        // map's are off. Context menus are closed on both changes, because they refer to an object
        // of the view being switched.
        editor->setGalaxyMapTogglesEnabled(!on);
        editor->setStarsystemTogglesEnabled(on);
        editor->hideObjectContexts();
    }
}

bool StarsystemEditorController::leaveToGalaxyMap()
{
    // The controller does not switch the view itself; it broadcasts the request on channel 0 and
    // returns the broadcast's result.
    ValueMessage change = makeSceneChangeMessage(GALAXY_MAP, 0);
    change.channel = 0;
    return getEventSender().broadcast(change, 0);
}

void StarsystemEditorController::update(float dt, GameData* data)
{
    DebugStarsystem::update(dt, data);
    if (isActive() && mPanel && getScene())
        mPanel->updateShipIcons(dt);
}

void StarsystemEditorController::forgetVisual(SpaceUnitVisual* visual)
{
    // The selected planet is remembered apart from the base class's selection, so it must be
    // dropped here as well. Otherwise the next mouse release would try to hide the mark of a
    // visual that is gone.
    if (visual == mSelectedPlanet)
        mSelectedPlanet = nullptr;
    DebugStarsystem::forgetVisual(visual);
}

void StarsystemEditorController::setEditMode(int mode)
{
    mEditMode = mode;
    // Leaving the spaceship mode also discards the chosen spawn layout, so coming back to it
    // starts without one.
    if (mode != MODE_SPACESHIPS)
        if (Editor* editor = findEditorScreen()) {
            editor->hideShipPanels();
            editor->mSpawnLayout = nullptr;
        }
}

SelectionCircle* StarsystemEditorController::getFleetSpawnerCircle(int32_t id) const
{
    auto found = mFleetSpawnerCircles.find(id);
    return found == mFleetSpawnerCircles.end() ? nullptr : found->second.get();
}

// ---- hover -----------------------------------------------------------------------------------------------

void StarsystemEditorController::setHoveredPlanetMarker(SpaceUnitVisual* visual, bool shown)
{
    // Visuals that are no planets, null, and planets without a marker are passed over silently, so
    // callers can hand in whatever is hovered.
    PlanetVisual* planet = asPlanet(visual);
    MarkerBillboard* marker = planet ? planet->getHighlightMarker() : nullptr;
    if (marker)
        shown ? marker->show() : marker->hide();
}

void StarsystemEditorController::setSelectedPlanetMarker(SpaceUnitVisual* visual, bool shown)
{
    PlanetVisual* planet = asPlanet(visual);
    MarkerBillboard* marker = planet ? planet->getSelectedMarker() : nullptr;
    if (marker)
        shown ? marker->show() : marker->hide();
}

bool StarsystemEditorController::mouseRay(int32_t x, int32_t y, Ogre::Ray& ray) const
{
    const Ogre::Camera* camera = activeCamera();
    const std::pair<int, int> window = getRenderWindowSize();
    // An empty window is refused because its size is the divisor below. In a window of 800 by 600,
    // the pixel (400, 300) becomes (0.5, 0.5), the middle of the view.
    if (!camera || window.first <= 0 || window.second <= 0)
        return false;
    ray = camera->getCameraToViewportRay(static_cast<float>(x) / static_cast<float>(window.first),
                                         static_cast<float>(y) / static_cast<float>(window.second));
    return true;
}

bool StarsystemEditorController::onMouseMoved(GameMessage& event)
{
    if (!isActive())
        return false;
    if (getCameraControl())
        getCameraControl()->onMouseMoved(event);
    noteKeyboard(event);
    MouseMessage* mouse = mouseOf(event);
    if (!mouse || !mouse->mouseState)
        return true;
    const MouseState& state = *mouse->mouseState;
    Ogre::Vector3 ground;
    const bool onGround = getMousePlaneIntersection(nullptr, Ogre::Vector2::ZERO, ground, state.x, state.y) &&
                          finite(ground);
    if (onGround)
        mGroundPoint = ground;
    // Kept from before the pick, so that the planet highlight is switched only when the hovered
    // visual really changes.
    SpaceUnitVisual* before = getHoveredObject();
    // While the wheel turns there is no new pick, and the visual hovered before stays hovered.
    if (state.relZ == 0)
        pickAtMouse(event, 0xFFFFFFFFu, 0.0f);
    SpaceUnitVisual* hovered = getHoveredObject();
    if (before && before != hovered)
        setHoveredPlanetMarker(before, false);
    Editor* editor = findEditorScreen();
    if (hovered) {
        if (editor)
            editor->showSpaceUnitName(hovered->getSpaceUnit());
        if (hovered != before)
            setHoveredPlanetMarker(hovered, true);
    } else {
        if (editor)
            editor->showSpaceUnitName(nullptr);
        // Unlike mGroundPoint, which follows the cursor wherever it meets the ground, this point
        // changes only while no visual is hovered.
        if (onGround)
            mFreeSpacePoint = ground;
    }
    Ogre::Ray ray;
    if (mouseRay(state.x, state.y, ray))
        updateHoveredEditorObjects(ray);
    return true;
}

std::unique_ptr<SelectionCircle> StarsystemEditorController::makeHoverCircle(float radius) const
{
    // Used for both the asteroid field and the marker circle; they differ in radius alone. Callers
    // make sure there is a scene manager first.
    return std::make_unique<SelectionCircle>(SPAWNER_PLAIN, nullptr, getSceneManager(), radius, 100, CIRCLE_MATERIAL,
                                             Ogre::Vector2(7.5f, 7.5f), SelectionCircle::UNIT_SELECTED_CUE, false,
                                             2.0f, SelectionCircle::RING);
}

void StarsystemEditorController::colourSpawner(FleetSpawnObject* spawner, bool hovered)
{
    SelectionCircle* circle = spawner ? getFleetSpawnerCircle(spawner->id) : nullptr;
    if (!circle)
        return;
    // The colour depends on mSelectedFleetSpawner, so a caller that changes the selection must do
    // so before calling this. A spawner without a circle is ignored.
    const bool selected = spawner == mSelectedFleetSpawner;
    circle->setColour(hovered ? (selected ? SPAWNER_SELECTED_HOVERED : SPAWNER_HOVERED)
                              : (selected ? SPAWNER_SELECTED : SPAWNER_PLAIN));
}

void StarsystemEditorController::updateHoveredEditorObjects(const Ogre::Ray& ray)
{
    Starsystem* shown = getShownStarsystem();
    if (!shown)
        return;
    // A shown star system implies an attached scene, so getScene needs no check of its own here.
    GameData* data = getScene()->getGameData();
    GalaxyData* galaxy = data ? data->getGalaxy() : nullptr;
    float best = HOVER_START_DISTANCE;
    AsteroidField* field = nullptr;
    for (AsteroidField* candidate : shown->asteroidFields) {
        if (!candidate)
            continue;
        const float distance = lineDistance(ray, candidate->center);
        // The ray must pass through the field's sphere, and among several such fields the one
        // whose centre lies closest to the ray wins.
        if (distance < best && distance < candidate->radius) {
            field = candidate;
            best = distance;
        }
    }
    // Fields can be large, so their distance must not widen the reach of the small objects tested
    // next. If the cap were 50, a field hit at 300 would let a spawner at 40 win, while a field
    // hit at 10 would keep its place because 40 is not closer.
    if (best > HOVER_POINT_DISTANCE)
        best = HOVER_POINT_DISTANCE;
    FleetSpawnObject* spawner = nullptr;
    for (const auto& entry : shown->getFleetSpawnObjects()) {
        if (!entry.second)
            continue;
        const float distance = lineDistance(ray, entry.second->position);
        if (distance < best) {
            spawner = entry.second;
            field = nullptr;
            best = distance;
        }
    }
    Marker* marker = nullptr;
    // A closer marker displaces both the field and the spawner, so at most one of the three is
    // hovered after this loop. The comparison is strict, so on equal distances the earlier
    // candidate stays.
    if (galaxy)
        for (Marker* candidate : galaxy->getMarkersInStarsystem(shown->id)) {
            const float distance = lineDistance(ray, markerPosition(*candidate));
            if (distance < best) {
                marker = candidate;
                field = nullptr;
                spawner = nullptr;
                best = distance;
            }
        }

    if (!field) {
        mHoveredAsteroidField = nullptr;
        mAsteroidFieldCircle.reset();
    } else {
        if (field != mHoveredAsteroidField)
            mHoveredAsteroidField = field;
        // A circle made for another field keeps its first radius.
        if (!mAsteroidFieldCircle && getSceneManager())
            mAsteroidFieldCircle = makeHoverCircle(field->radius);
        if (mAsteroidFieldCircle)
            mAsteroidFieldCircle->setPosition(field->center.x, field->center.y, field->center.z);
    }

    // The previous spawner gets its unhovered colour back before the new one is coloured, which
    // also works when both are the same. Its id is read for this, so the pointer must have been
    // cleared if the spawner was deleted.
    if (mHoveredFleetSpawner) {
        colourSpawner(mHoveredFleetSpawner, false);
        mHoveredFleetSpawner = nullptr;
    }
    if (spawner) {
        mHoveredFleetSpawner = spawner;
        colourSpawner(spawner, true);
    }

    if (!marker) {
        mHoveredMarker = nullptr;
        mMarkerCircle.reset();
    } else {
        if (marker != mHoveredMarker)
            mHoveredMarker = marker;
        if (!mMarkerCircle && getSceneManager())
            mMarkerCircle = makeHoverCircle(MARKER_CIRCLE_RADIUS);
        if (mMarkerCircle)
            mMarkerCircle->setPosition(marker->x, marker->y, marker->z);
    }

    // Waypoints compete with the distance left over from the objects above, but a closer one does
    // not clear them. A waypoint and a marker can thus be hovered together, and the delete and
    // drag chains decide by their order which one is meant.
    mHoveredWaypoint = nullptr;
    if (galaxy)
        for (Waypoint* waypoint : galaxy->getWaypointLists().collectWaypoints(shown->id, true)) {
            // A missing waypoint is given the current best distance, which fails the strict
            // comparison and so skips it.
            const float distance = waypoint ? lineDistance(ray, waypoint->position) : best;
            if (distance < best) {
                mHoveredWaypoint = waypoint;
                best = distance;
            }
        }
}

// ---- buttons ---------------------------------------------------------------------------------------------

bool StarsystemEditorController::onMouseReleased(GameMessage& event)
{
    if (!isActive())
        return false;
    if (mHoveredFleetSpawner) {
        FleetSpawnObject* before = mSelectedFleetSpawner;
        // The selection changes before either spawner is coloured, because colourSpawner compares
        // with it: the old one turns yellow again and the new one gets the red of selected and
        // hovered.
        mSelectedFleetSpawner = mHoveredFleetSpawner;
        if (before && before != mHoveredFleetSpawner)
            colourSpawner(before, false);
        colourSpawner(mHoveredFleetSpawner, true);
    } else if (mSelectedFleetSpawner) {
        // A release away from any spawner ends the spawner selection. The pointer is cleared first
        // so that the recolouring sees it as unselected.
        FleetSpawnObject* before = mSelectedFleetSpawner;
        mSelectedFleetSpawner = nullptr;
        colourSpawner(before, false);
    }
    if (mSelectedPlanet && mSelectedPlanet != getHoveredObject())
        setSelectedPlanetMarker(mSelectedPlanet, false);
    // Stored before the base class handles the release, as both click handlers rely on this value
    // to tell a click from a camera drag.
    mCameraDragged = getCameraControl() && getCameraControl()->wasDragged();
    DebugStarsystem::onMouseReleased(event);
    return true;
}

bool StarsystemEditorController::onLeftClick(GameMessage& event)
{
    noteKeyboard(event);
    Editor* editor = findEditorScreen();
    if (editor)
        editor->hideObjectContexts();
    // The press is used up even if the click is then ignored as a drag, so it cannot cause a
    // waypoint or ship to be made by a later release.
    const bool pressed = mLeftPressSeen;
    mLeftPressSeen = false;
    if (mCameraDragged)
        return false;
    SpaceUnitVisual* hovered = getHoveredObject();
    if (asPlanet(hovered) && isLive(hovered)) {
        // A single click marks the planet but leaves the unit selection alone; a double click is
        // what puts it into the selection.
        mSelectedPlanet = hovered;
        setSelectedPlanetMarker(hovered, true);
        return true;
    }
    // Only free space gets a new waypoint. A click on a hovered one falls through to the ordinary
    // selection below.
    if (pressed && mEditMode == MODE_WAYPOINTS && !mHoveredWaypoint) {
        createWaypoint();
        return true;
    }
    // If no units were created, the click goes on and selects like in the other modes.
    if (pressed && mEditMode == MODE_SPACESHIPS && createSpaceUnits())
        return true;
    selectVisual(hovered, *this, (getSelectionModifiers() & MODIFIER_ADD) != 0);
    // A click that leaves nothing selected also releases the camera's focus, unless the camera is
    // following something.
    if (isEmpty() && getCameraControl())
        getCameraControl()->clearFocusUnlessFollowing();
    return false;
}

bool StarsystemEditorController::onRightClick(GameMessage& event)
{
    MouseMessage* mouse = mouseOf(event);
    const int32_t x = mouse && mouse->mouseState ? mouse->mouseState->x : 0;
    const int32_t y = mouse && mouse->mouseState ? mouse->mouseState->y : 0;
    Ogre::Vector3 ground;
    const bool onGround = mouse && mouse->mouseState &&
                          getMousePlaneIntersection(nullptr, Ogre::Vector2::ZERO, ground, x, y) && finite(ground);
    // Remembered even when the click turns out to be a camera drag, since the check for that comes
    // afterwards.
    if (onGround)
        mRightClickPoint = ground;
    if (mCameraDragged)
        return true;
    Editor* editor = findEditorScreen();
    if (!editor)
        return true;
    SpaceUnitVisual* hovered = getHoveredObject();
    // Editor objects come before units, so a marker close to a ship opens the marker's menu. The
    // menu for free space needs a ground point, so a click that misses the ground opens nothing.
    if (mHoveredAsteroidField)
        editor->openAsteroidFieldContext(mHoveredAsteroidField, x, y);
    else if (mHoveredFleetSpawner)
        editor->openFleetSpawnContext(mHoveredFleetSpawner, x, y);
    else if (mHoveredMarker)
        editor->openMarkerContext(mHoveredMarker, x, y);
    else if (isLive(hovered)) {
        SpaceUnit* unit = hovered->getSpaceUnit();
        if (unit->unitType == SPACEUNIT_PLANET)
            editor->openPlanetContext(unit->id, x, y);
        else if (isShipLike(*unit))
            editor->openSpaceshipContext(unit, x, y);
        else
            editor->openGenericUnitContext(unit, x, y);
    } else if (onGround) {
        editor->openNoObjectContext(x, y);
    }
    return true;
}

bool StarsystemEditorController::onMouseDoubleClick(GameMessage& event)
{
    if (!isActive())
        return false;
    MouseMessage* mouse = mouseOf(event);
    SpaceUnitVisual* hovered = getHoveredObject();
    // The planet replaces the whole selection instead of joining it. Other double clicks change
    // nothing but still count as handled.
    if (mouse && mouse->button == BUTTON_LEFT && asPlanet(hovered) && isLive(hovered)) {
        clearSelection(*this);
        add(hovered);
    }
    return true;
}

bool StarsystemEditorController::onMouseDragged(GameMessage& event)
{
    if (!isActive())
        return false;
    MouseMessage* mouse = mouseOf(event);
    if (!mouse || !mouse->mouseState)
        return DebugStarsystem::onMouseDragged(event);
    const MouseState& state = *mouse->mouseState;
    // The first step that acts ends the chain.
    const bool handled = dragHoveredAsteroidField(state) || dragSelectedFleetSpawner(state) ||
                         dragHoveredWaypoint(state) || dragHoveredMarker(state) || dragPlanetOnOrbit(state) ||
                         dragHoveredUnit(state);
    // The base class sees the drag only if none of the steps acted. After an edit it is skipped,
    // so the camera control is given the event directly below.
    if (!handled)
        return DebugStarsystem::onMouseDragged(event);
    if (getCameraControl())
        getCameraControl()->onMouseDragged(event);
    return true;
}

// ---- keys ------------------------------------------------------------------------------------------------

bool StarsystemEditorController::onKeyReleased(GameMessage& event)
{
    // The console's key also works while the cut-scene editor has switched this view off, so the console
    // that opened it can close it again.
    if (toggleConsole(event))
        return true;
    const bool base = DebugStarsystem::onKeyReleased(event);
    // The base class has already handled the key by now, but an inactive view reports false
    // whatever the base class answered.
    if (!isActive())
        return false;
    auto* key = dynamic_cast<KeyMessage*>(&event);
    if (!key)
        return base;
    noteKeyboard(event);
    const std::string name = keyBindingName(key->keyCode);
    if (key->keyCode == KEY_LEFT_SHIFT) {
        // Releasing the left shift key ends the creating mode, which matters only in the spaceship
        // mode; in other modes the base class's answer stands.
        if (mEditMode != MODE_SPACESHIPS)
            return base;
        if (Editor* editor = findEditorScreen())
            editor->mCreatingMode = false;
        return true;
    }
    if (name == "A")
        return mEditMode == MODE_SPACESHIPS ? createSpaceUnits() : base;
    if (name == "T") {
        if (Scene3D* scene = getStarsystemScene())
            scene->setSightRadiiVisible(!scene->areSightRadiiShown());
        return base;
    }
    if (name == "DEL") {
        // The key counts as handled even if there was nothing to delete.
        deleteStep();
        return true;
    }
    return base;
}

void StarsystemEditorController::deleteStep()
{
    // One key press removes one kind of thing: each step that succeeds ends the chain, and one
    // that fails passes on to the next. With a waypoint hovered while ships are selected, the
    // waypoint goes and the ships stay.
    if (mHoveredWaypoint && deleteWaypoint(mHoveredWaypoint))
        return;
    if (deleteHoveredAsteroidField())
        return;
    if (mHoveredFleetSpawner && deleteFleetSpawner(mHoveredFleetSpawner))
        return;
    // A referenced marker asks first.
    if (mHoveredMarker && deleteOrAskHoveredMarker())
        return;
    if (deleteHoveredPlanet())
        return;
    // Reached only when nothing under the cursor was deleted, so the selected units come last.
    deleteSelectedUnits();
}

// ---- the console ---------------------------------------------------------------------------------------

bool StarsystemEditorController::toggleConsole(GameMessage& event)
{
    auto* key = dynamic_cast<KeyMessage*>(&event);
    if (!key || key->keyCode != ConsolePanel::TOGGLE_KEY || !getScene())
        return false;
    ScreenManager* screens = ScreenManager::getSingletonPtr();
    // Without a console screen the key is reported as not handled and goes on through the normal
    // key handling.
    if (!screens || !screens->getScreen(ConsolePanel::SCREEN))
        return false;
    screens->toggleScreen(ConsolePanel::SCREEN);
    return true;
}

bool StarsystemEditorController::handleConsoleCommand(const std::string& word,
                                                      const std::vector<std::string>& arguments)
{
    // The arguments are checked before the command word, so "enable" or "disable" meant for
    // something else is left to other listeners. True means that the command was recognised, not
    // that the cut-scene editor actually changed its state.
    if (!getScene() || !isCutSceneEditorWord(arguments))
        return false;
    if (word == "enable")
        enableCutSceneEditor();
    else if (word == "disable")
        disableCutSceneEditor();
    else
        return false;
    return true;
}
