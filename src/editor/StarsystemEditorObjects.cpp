// The star-system editor's objects besides planets: fleet spawners (yellow triangles with plates and
// destination lines), markers, waypoints of the panel's current list, asteroid fields and space units; their
// creation at the clicked points, their drags on a plane through them and their deletion.
#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include <OgreCamera.h>
#include <OgrePlane.h>
#include <OgreQuaternion.h>

#include "core/GameMessage.h"
#include "core/KeyMessage.h"
#include "core/Logging.h"
#include "core/MouseMessage.h"
#include "core/MouseState.h"
#include "core/Utilities.h"
#include <set>

#include "editor/Editor.h"
#include "editor/StarsystemEditorController.h"
#include "editor/StarsystemEditorPanel.h"
#include "gamedata/AsteroidField.h"
#include "gamedata/DeepSpaceStructure.h"
#include "gamedata/FleetSpawnObject.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/Marker.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitIDManager.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/SpaceUnitVisualView.h"
#include "gamedata/Starsystem.h"
#include "gamedata/Waypoint.h"
#include "gamedata/WaypointList.h"
#include "gamedata/WaypointLists.h"
#include "gui/GuiManager.h"
#include "scene/SpaceUnitVisual.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipLayout.h"
#include "starsystem/Scene3D.h"
#include "starsystem/SelectionCircle.h"

namespace {

// The drags compare these with the whole button mask by equality, so an extra button held makes a
// different case: left with middle is neither the move nor the turn of dragHoveredUnit.
const int32_t BUTTONS_LEFT = 1;
const int32_t BUTTONS_LEFT_AND_RIGHT = 3;
const int32_t BUTTONS_MIDDLE = 4;
const int32_t KEY_LEFT_SHIFT = 52;
const float SPAWNER_RADIUS = 15.0f;
const int SPAWNER_BILLBOARDS = 100;
const float WAYPOINT_RADIUS = 100.0f;
const float ADDED_UNIT_SPACING = 5.0f;
const char* const REFERENCE_SEPARATOR = ",         ";

// One NaN or infinite component rejects the whole point. The drags write a hit into an object's
// position only after this test, because a bad value stored there would spoil the next drag plane
// built from it.
bool finite(const Ogre::Vector3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// The order counts: the null test must come before the two calls on the visual. A visual marked
// dead is skipped even while it still has its unit.
bool isLive(const SpaceUnitVisual* visual) { return visual && !visual->isDead() && visual->getSpaceUnit(); }

// The marker is still one of the galaxy's (it may have gone while a question was open).
bool holdsMarker(const GalaxyData& galaxy, const Marker* marker)
{
    // The scan compares addresses and does not read through the marker, so it can be asked about
    // one that has been deleted meanwhile.
    for (const auto& entry : galaxy.getMarkers())
        if (entry.second == marker)
            return true;
    return false;
}

// Unit ids above the file limit would not come back from a saved galaxy.
bool unitIdLeft()
{
    // The 1 is taken from the limit and not added to the used id, so the test cannot overflow. A
    // last id of MAX_FILE_ID - 1 still allows one more unit; at MAX_FILE_ID creation is refused
    // and logged.
    if (SpaceUnitIDManager::getLastUsedID() <= SpaceUnit::MAX_FILE_ID - 1)
        return true;
    writeLog("StarsystemEditorController: no unit id left, no space unit made", "log.txt");
    return false;
}

} // namespace

// ---- shared ----------------------------------------------------------------------------------------------

void StarsystemEditorController::noteKeyboard(GameMessage& event)
{
    // Only the address of the event's keyboard state is kept, no copy, so leftShiftHeld reads the
    // state as it is at the time of its call and the pointed-to object must outlive the event. An
    // event without a keyboard leaves the earlier address in place.
    if (auto* mouse = dynamic_cast<MouseMessage*>(&event)) {
        if (mouse->keyboardState)
            mKeyboard = mouse->keyboardState;
    } else if (auto* key = dynamic_cast<KeyMessage*>(&event)) {
        if (key->keyboardState)
            mKeyboard = key->keyboardState;
    }
}

// The left press is noted only while the controller is active, but the event goes on to the base
// class in either case, and the base class alone decides the result.
bool StarsystemEditorController::onMousePressed(GameMessage& event)
{
    auto* mouse = dynamic_cast<MouseMessage*>(&event);
    if (isActive() && mouse && mouse->button == BUTTONS_LEFT)
        mLeftPressSeen = true;
    return DebugStarsystem::onMousePressed(event);
}

// Before the first event that carried a keyboard the answer is false. The key is searched in the
// list of pressed keys, so other keys held with it do not matter.
bool StarsystemEditorController::leftShiftHeld() const
{
    return mKeyboard && std::find(mKeyboard->pressedKeys.begin(), mKeyboard->pressedKeys.end(), KEY_LEFT_SHIFT) !=
                            mKeyboard->pressedKeys.end();
}

// For an object at (10, 5, 20) the usual plane is y = 5, so a drag changes x and z and keeps the
// height. With the middle button alone the plane passes through the object at right angles to the
// line to the camera, so the height can change too. On false the caller's hit is left as it was,
// and the drags then move nothing.
bool StarsystemEditorController::dragPlaneHit(const MouseState& state, const Ogre::Vector3& at, Ogre::Vector3& hit)
{
    if (!finite(at))
        return false;
    // The normal is vertical, so only the height of the plane's point matters; its x and z can
    // stay 0.
    Ogre::Plane plane(Ogre::Vector3::UNIT_Y, Ogre::Vector3(0.0f, at.y, 0.0f));
    if (state.buttons == BUTTONS_MIDDLE) {
        const Ogre::Camera* camera = activeCamera();
        if (!camera)
            return false;
        // The vector from the object to the camera becomes the plane's normal. It must have a
        // length before it is normalised, hence the test below.
        const Ogre::Vector3 normal = camera->getDerivedPosition() - at;
        // The camera at the object gives no plane to move on.
        if (!finite(normal) || normal.squaredLength() <= std::numeric_limits<float>::min())
            return false;
        plane = Ogre::Plane(normal.normalisedCopy(), at);
    }
    Ogre::Vector3 point;
    // The intersection goes into a local first, so a miss or a non-finite result does not reach
    // the caller's variable.
    if (!getMousePlaneIntersection(&plane, Ogre::Vector2::ZERO, point, state.x, state.y) || !finite(point))
        return false;
    hit = point;
    return true;
}

// ---- fleet spawners --------------------------------------------------------------------------------------

void StarsystemEditorController::createFleetSpawner(int32_t factionId)
{
    Starsystem* shown = getShownStarsystem();
    if (!shown)
        return;
    // The counter is tested before an id is taken, so a refused creation uses none up. A counter
    // that equals MAX_ID is already refused.
    if (FleetSpawnObject::getIdCounter() >= FleetSpawnObject::MAX_ID) {
        writeLog("StarsystemEditorController: no fleet spawner id left, no spawner made", "log.txt");
        return;
    }
    auto* spawner = new FleetSpawnObject(FleetSpawnObject::takeEditorId(), factionId);
    spawner->starsystemID = shown->id;
    spawner->position = mRightClickPoint;
    // From here the star system holds the record; deleteFleetSpawner later takes it out again and
    // frees it.
    shown->addFleetSpawnObject(spawner);
    showFleetSpawner(spawner);
}

// The circle and the plate are made independently: without a scene manager the spawner still gets
// its plate, and without a panel its circle. Calling this again for the same id replaces the
// circle, and the new one starts in the plain colour.
void StarsystemEditorController::showFleetSpawner(FleetSpawnObject* spawner)
{
    if (!spawner)
        return;
    if (Ogre::SceneManager* manager = getSceneManager()) {
        auto circle = std::make_unique<SelectionCircle>(
            SPAWNER_PLAIN, nullptr, manager, SPAWNER_RADIUS, SPAWNER_BILLBOARDS, "WhiteSelectionCircle",
            Ogre::Vector2(7.5f, 7.5f), SelectionCircle::UNIT_SELECTED_CUE, false, 2.0f, SelectionCircle::TRIANGLE);
        circle->setPosition(spawner->position.x, spawner->position.y, spawner->position.z);
        mFleetSpawnerCircles[spawner->id] = std::move(circle);
    }
    if (mPanel) {
        mPanel->addFleetSpawnPanel(spawner);
        mPanel->refreshFleetSpawnPanel(spawner);
    }
}

// The plate and the circle are found by the spawner's id, so they go while the record can still be
// read. The record is then taken out of the star system, the selection and the editor's context
// let go of it, and the delete comes last.
bool StarsystemEditorController::deleteFleetSpawner(FleetSpawnObject* spawner)
{
    if (!spawner)
        return false;
    if (mPanel)
        mPanel->removeFleetSpawnPanel(spawner->id);
    mFleetSpawnerCircles.erase(spawner->id);
    Starsystem* shown = getShownStarsystem();
    if (!shown)
        return true;
    shown->removeFleetSpawnObject(spawner);
    Editor* editor = findEditorScreen();
    if (spawner == mSelectedFleetSpawner) {
        mSelectedFleetSpawner = nullptr;
        if (editor)
            editor->hideObjectContexts();
    }
    // The spawner's context panel must not keep the record that goes now.
    if (editor && editor->mCurrentFleetSpawner == spawner)
        editor->mCurrentFleetSpawner = nullptr;
    delete spawner;
    // The hover is dropped whichever spawner it named, so it cannot keep the address just freed.
    mHoveredFleetSpawner = nullptr;
    return true;
}

// Unlike the drags of markers, waypoints and fields, this one moves the selected spawner, not the
// hovered one. The record's position is written first, since the circle, the plates and the
// destination line follow from it.
bool StarsystemEditorController::dragSelectedFleetSpawner(const MouseState& state)
{
    FleetSpawnObject* spawner = mSelectedFleetSpawner;
    Ogre::Vector3 hit;
    if (!spawner || !dragPlaneHit(state, spawner->position, hit))
        return false;
    spawner->position = hit;
    if (SelectionCircle* circle = getFleetSpawnerCircle(spawner->id))
        circle->setPosition(hit.x, hit.y, hit.z);
    if (mPanel) {
        mPanel->placeFleetSpawnPanels();
        mPanel->refreshFleetSpawnPanel(spawner);
    }
    return true;
}

// ---- markers ---------------------------------------------------------------------------------------------

void StarsystemEditorController::createMarker(const std::wstring& alias)
{
    Starsystem* shown = getShownStarsystem();
    Scene3D* scene = getStarsystemScene();
    GameData* data = scene ? scene->getGameData() : nullptr;
    GalaxyData* galaxy = data ? data->getGalaxy() : nullptr;
    if (!shown || !galaxy)
        return;
    auto* marker = new Marker();
    marker->alias = alias;
    marker->starsystemID = shown->id;
    marker->x = mRightClickPoint.x;
    marker->y = mRightClickPoint.y;
    marker->z = mRightClickPoint.z;
    // Adding the marker is also the test for a free alias. If the galaxy refuses it, the marker
    // still belongs to this method and is deleted here; if it accepts, the galaxy keeps it.
    if (!galaxy->addMarker(marker)) {
        writeLog("StarsystemEditorController: the marker alias '" + wideToUtf8(alias) + "' is taken, no marker made",
                 "log.txt");
        delete marker;
        return;
    }
    scene->showMarkers();
    if (mPanel)
        mPanel->rebuildMarkerPanels();
}

// The separator goes before each reference but the first, so three references get two separators,
// and an empty list leaves the bracketed key with its colon and space.
std::string StarsystemEditorController::markerReferenceMessage(const std::vector<std::wstring>& references)
{
    std::wstring text = L"[remove_marker_with_references]: ";
    for (size_t i = 0; i < references.size(); ++i) {
        if (i > 0)
            text += utf8ToWide(REFERENCE_SEPARATOR);
        text += references[i];
    }
    return wideToUtf8(text);
}

// True means that the key press was dealt with, not that the marker is gone: with references it
// still exists until confirmMarkerDeletion runs. False means that nothing is hovered, there is no
// game data, or the direct deletion failed.
bool StarsystemEditorController::deleteOrAskHoveredMarker()
{
    Marker* marker = mHoveredMarker;
    Scene3D* scene = getStarsystemScene();
    GameData* data = scene ? scene->getGameData() : nullptr;
    if (!marker || !data)
        return false;
    if (!data->isMarkerReferenced(&marker->alias))
        return deleteHoveredMarker();
    // The answer names no marker: the one asked about is kept until then.
    mMarkerAskedAbout = marker;
    const std::string message = markerReferenceMessage(data->listMarkerReferences(&marker->alias));
    if (GuiManager* gui = GuiManager::singletonExists() ? GuiManager::getSingletonPtr() : nullptr)
        gui->showMessageBox(1, message, "dialog_box_remove_marker", findEditorScreen());
    return true;
}

bool StarsystemEditorController::confirmMarkerDeletion()
{
    // The remembered marker is cleared before the deletion, so a second answer finds nothing to
    // do. It may have gone since the question was asked; deleteMarker looks it up in the galaxy
    // before reading it.
    Marker* marker = mMarkerAskedAbout;
    mMarkerAskedAbout = nullptr;
    return marker && deleteMarker(marker);
}

bool StarsystemEditorController::deleteHoveredMarker() { return mHoveredMarker && deleteMarker(mHoveredMarker); }

// Shared by the direct deletion and the confirmed one. The references go first, then the pointers
// kept by the controller and the editor, then the marker itself, and the scene and the plates are
// rebuilt last from what is left.
bool StarsystemEditorController::deleteMarker(Marker* marker)
{
    Scene3D* scene = getStarsystemScene();
    GameData* data = scene ? scene->getGameData() : nullptr;
    GalaxyData* galaxy = data ? data->getGalaxy() : nullptr;
    // This test must stay ahead of the first read of the marker, because the one kept from a
    // question may no longer exist.
    if (!galaxy || !holdsMarker(*galaxy, marker))
        return false;
    // The references are cleared by a copy of the alias, so that call does not depend on the
    // marker's own string.
    const std::wstring alias = marker->alias;
    data->clearMarkerReferences(&alias);
    if (marker == mHoveredMarker) {
        mHoveredMarker = nullptr;
        mMarkerCircle.reset();
    }
    if (marker == mMarkerAskedAbout)
        mMarkerAskedAbout = nullptr;
    if (Editor* editor = findEditorScreen())
        if (editor->mSelectedMarker == marker)
            editor->mSelectedMarker = nullptr;
    // The hover, the open question and the editor's selection have let go of the marker by now,
    // and it is not read below this line.
    galaxy->removeMarker(marker);
    scene->showMarkers();
    // The references are already cleared, so a spawner's alias can no longer tell whether it aimed
    // here. Each spawner that has a circle is therefore refreshed, while dragHoveredMarker can
    // pick them by alias.
    if (mPanel) {
        mPanel->rebuildMarkerPanels();
        // The spawners that aimed at it name no target any more.
        if (Starsystem* shown = getShownStarsystem())
            for (const auto& entry : shown->getFleetSpawnObjects())
                if (entry.second && mFleetSpawnerCircles.count(entry.first))
                    mPanel->refreshFleetSpawnPanel(entry.second);
    }
    return true;
}

// The marker keeps its place as three separate coordinates, which are joined to a vector for the
// drag plane. The alias does not change, so references to the marker stay valid while it moves.
bool StarsystemEditorController::dragHoveredMarker(const MouseState& state)
{
    Marker* marker = mHoveredMarker;
    Ogre::Vector3 hit;
    if (!marker || !dragPlaneHit(state, Ogre::Vector3(marker->x, marker->y, marker->z), hit))
        return false;
    marker->x = hit.x;
    marker->y = hit.y;
    marker->z = hit.z;
    if (mMarkerCircle)
        mMarkerCircle->setPosition(hit.x, hit.y, hit.z);
    if (Scene3D* scene = getStarsystemScene())
        scene->showMarkers();
    if (mPanel) {
        mPanel->rebuildMarkerPanels();
        // The destination lines of the spawners aiming at it follow.
        if (Starsystem* shown = getShownStarsystem())
            for (const auto& entry : shown->getFleetSpawnObjects())
                if (entry.second && entry.second->destinationAlias == marker->alias)
                    mPanel->refreshFleetSpawnPanel(entry.second);
    }
    return true;
}

// ---- waypoints -------------------------------------------------------------------------------------------

void StarsystemEditorController::createWaypoint()
{
    Editor* editor = findEditorScreen();
    Starsystem* shown = getShownStarsystem();
    Scene3D* scene = getStarsystemScene();
    if (!editor || !shown || !scene)
        return;
    // Without a current list no waypoint is made, but the scene's waypoints are still shown anew
    // below.
    if (WaypointList* list = editor->getCurrentWaypointList()) {
        auto* waypoint = new Waypoint();
        waypoint->active = false;
        waypoint->starsystemID = shown->id;
        waypoint->radius = WAYPOINT_RADIUS;
        // A waypoint goes to the free-space point, whereas spawners, markers and asteroid fields
        // use the point of the last right click.
        waypoint->position = mFreeSpacePoint;
        list->addWaypoint(waypoint);
        editor->refreshWaypointLists();
        // The size is read after the addition, so a list that held three waypoints now has four
        // and index 3, the last, is selected. The lists on the screen are refreshed before that,
        // so that they know the new entry.
        editor->selectWaypoint(static_cast<int>(list->getWaypoints().size()) - 1);
        if (mPanel)
            mPanel->rebuildWaypointPanels();
    }
    scene->showWaypoints(true);
}

bool StarsystemEditorController::deleteWaypoint(Waypoint* waypoint)
{
    Scene3D* scene = getStarsystemScene();
    GameData* data = scene ? scene->getGameData() : nullptr;
    GalaxyData* galaxy = data ? data->getGalaxy() : nullptr;
    // The waypoint is searched in the galaxy's lists, so it need not be in the list the editor
    // currently shows. A null waypoint, or one that no list holds, ends in false with nothing
    // changed.
    WaypointList* list = galaxy && waypoint ? galaxy->getWaypointLists().findListOf(waypoint) : nullptr;
    if (!list)
        return false;
    if (waypoint == mHoveredWaypoint)
        mHoveredWaypoint = nullptr;
    if (mPanel)
        mPanel->removeWaypointPanel(waypoint);
    list->removeWaypoint(waypoint);
    if (mPanel)
        mPanel->rebuildWaypointPanels();
    if (Editor* editor = findEditorScreen())
        editor->refreshWaypointLists();
    scene->showWaypoints(true);
    // The list only gives up the pointer, so the record is freed here, after the hover, the
    // plates, the editor's lists and the scene have been updated without it.
    delete waypoint;
    return true;
}

// The new position is stored before the scene and the plates are updated, as both take it from the
// waypoint. The plates are just placed again, not rebuilt, because a move changes neither their
// number nor their order.
bool StarsystemEditorController::dragHoveredWaypoint(const MouseState& state)
{
    Waypoint* waypoint = mHoveredWaypoint;
    Ogre::Vector3 hit;
    if (!waypoint || !dragPlaneHit(state, waypoint->position, hit))
        return false;
    waypoint->position = hit;
    Scene3D* scene = getStarsystemScene();
    if (scene)
        scene->showWaypoints(true);
    GameData* data = scene ? scene->getGameData() : nullptr;
    if (mPanel && data && data->getGalaxy())
        mPanel->placeWaypointPanels();
    return true;
}

// ---- asteroid fields -------------------------------------------------------------------------------------

void StarsystemEditorController::createAsteroidField()
{
    Starsystem* shown = getShownStarsystem();
    Scene3D* scene = getStarsystemScene();
    GameData* data = scene ? scene->getGameData() : nullptr;
    if (!shown || !data)
        return;
    AsteroidField* field = AsteroidField::generate(data, shown->id, mRightClickPoint);
    if (!field)
        return;
    shown->addAsteroidField(field);
    // The field lists its asteroids by id only, so each is looked up in the game data. An id that
    // finds no unit, or a unit of another type, gets no visual.
    for (int32_t id : field->asteroidIDs) {
        SpaceUnit* asteroid = data->getSpaceUnit(id);
        if (asteroid && asteroid->unitType == SPACEUNIT_ASTEROID)
            scene->createUnitVisualIfSceneShown(asteroid);
    }
}

bool StarsystemEditorController::deleteHoveredAsteroidField()
{
    Starsystem* shown = getShownStarsystem();
    AsteroidField* field = mHoveredAsteroidField;
    if (!shown || !field)
        return false;
    // The asteroids are destroyed while the field can still name them, then the field leaves the
    // star system. After that its address is only compared, not read through.
    field->destroyAsteroids();
    shown->removeAsteroidField(field);
    if (Editor* editor = findEditorScreen())
        if (editor->mSelectedAsteroidField == field)
            editor->mSelectedAsteroidField = nullptr;
    mHoveredAsteroidField = nullptr;
    return true;
}

// The field's centre sets the drag plane, so the usual drag keeps the centre's height. The field
// is moved through its own setPosition, while the hover circle has to be moved here.
bool StarsystemEditorController::dragHoveredAsteroidField(const MouseState& state)
{
    AsteroidField* field = mHoveredAsteroidField;
    Ogre::Vector3 hit;
    if (!field || !dragPlaneHit(state, field->center, hit))
        return false;
    field->setPosition(hit);
    if (mAsteroidFieldCircle)
        mAsteroidFieldCircle->setPosition(hit.x, hit.y, hit.z);
    return true;
}

// ---- space units -----------------------------------------------------------------------------------------

bool StarsystemEditorController::createSpaceUnits()
{
    // A click does one of two things. With a layout chosen and a known faction it builds one new
    // unit at the ground point; otherwise, in adding mode, it places the units picked in the fleet
    // panel. A layout whose faction is unknown falls through to the second case.
    Editor* editor = findEditorScreen();
    Starsystem* shown = getShownStarsystem();
    Scene3D* scene = getStarsystemScene();
    GameData* data = scene ? scene->getGameData() : nullptr;
    if (!editor || !shown || !data)
        return false;
    SpaceshipLayout* layout = editor->getLayoutToCreate();
    const int32_t owner = editor->getSpawnFactionId();
    if (layout && data->getFaction(owner)) {
        // The limit is checked before nextID, so a refused click takes no id.
        if (!unitIdLeft())
            return false;
        const int32_t id = SpaceUnitIDManager::nextID();
        Spaceship* unit = layout->isStructure()
                              ? new DeepSpaceStructure(id, owner, shown->id, mGroundPoint, layout, 1.0f)
                              : new Spaceship(id, SPACEUNIT_SPACESHIP, owner, shown->id, mGroundPoint, layout);
        unit->locationType = 0;
        // The unit passes to the game data only if it is accepted; otherwise it is still owned
        // here and deleted, and the id taken for it stays used.
        if (!data->addSpaceUnit(unit, false)) {
            delete unit;
            return false;
        }
        scene->createUnitVisualIfSceneShown(unit);
        editor->registerCreatedShip(unit, leftShiftHeld());
        return true;
    }
    if (!editor->mAddingMode)
        return false;
    std::set<SpaceUnit*> chosen;
    int32_t addingOwner = -1;
    editor->collectShipsToAdd(chosen, addingOwner);
    // Placed in the order of their ids, whatever order the fleet panel's rows were picked in.
    Fleetmanager::UnitTable units;
    // The table is keyed by id, which gives the order of placing; the set alone would be ordered
    // by address and could differ from run to run.
    for (SpaceUnit* unit : chosen)
        if (unit)
            units[unit->id] = unit;
    Starsystem* location = editor->mSelectedStarsystem;
    // Without a chosen owner or a current system there is nowhere to put them.
    if (addingOwner < 0 || !location)
        return false;
    addUnitsToScene(units, addingOwner, *location);
    // Adding mode ends only once the units are placed; a click refused above leaves it on, so the
    // user can try again.
    editor->leaveAddingMode();
    return true;
}

void StarsystemEditorController::addUnitsToScene(const std::map<int32_t, SpaceUnit*>& units, int32_t owner,
                                                 Starsystem& location)
{
    Scene3D* scene = getStarsystemScene();
    GameData* data = scene ? scene->getGameData() : nullptr;
    if (!data)
        return;
    int k = 0;
    for (const auto& entry : units) {
        SpaceUnit* unit = entry.second;
        if (!unit)
            continue;
        // Owner, position and location are set before the unit is added, so the visual made at the
        // end starts from the new values.
        unit->factionID = owner;
        // The counter rises only for units that exist, so a null entry leaves no gap. Units with
        // ids 4, 9 and 12 stand at 0, 5 and 10 along z from the ground point.
        unit->setPosition(mGroundPoint + Ogre::Vector3(0.0f, 0.0f, ADDED_UNIT_SPACING * static_cast<float>(k++)));
        unit->locationID = location.id;
        unit->locationType = 0;
        if (data->getSpaceUnit(unit->id)) {
            // It leaves the scene and the game data for its new place; it is not destroyed.
            scene->removeObjectById(unit->id);
            data->removeSpaceUnit(unit->id, false);
        }
        if (data->addSpaceUnit(unit, false))
            scene->createUnitVisualIfSceneShown(unit);
    }
}

// Each live selected unit leaves the game data, its visual is marked dead and its owner is reset.
// The units are not deleted here but collected and handed to the editor together; the set holds a
// unit once even if two visuals share it. The result is true even for an empty selection.
bool StarsystemEditorController::deleteSelectedUnits()
{
    Scene3D* scene = getStarsystemScene();
    GameData* data = scene ? scene->getGameData() : nullptr;
    std::set<SpaceUnit*> removed;
    // A copy: marking a visual dead may change the selection.
    const std::vector<SpaceUnitVisual*> selected = getSelected();
    for (SpaceUnitVisual* visual : selected) {
        if (!isLive(visual))
            continue;
        SpaceUnit* unit = visual->getSpaceUnit();
        // The hover is dropped before the visual is marked dead, so later mouse events do not work
        // on a dying visual.
        if (visual == getHoveredObject())
            setHoveredObject(nullptr);
        if (data)
            data->removeSpaceUnit(unit->id, false);
        visual->setDead(true);
        unit->factionID = -1;
        removed.insert(unit);
    }
    if (Editor* editor = findEditorScreen())
        editor->refreshAndRelease(removed);
    return true;
}

// False is returned only when no live unit is hovered. Once there is one, the drag counts as
// handled even if the mouse misses the plane or another button combination is held, and the unit
// then keeps its pose.
bool StarsystemEditorController::dragHoveredUnit(const MouseState& state)
{
    SpaceUnitVisual* visual = getHoveredObject();
    if (!isLive(visual))
        return false;
    SpaceUnit* unit = visual->getSpaceUnit();
    if (state.buttons == BUTTONS_LEFT) {
        // The plane lies at the unit's own height, so a left drag moves it in x and z alone. There
        // is no camera-facing plane here as in dragPlaneHit.
        const Ogre::Plane plane(Ogre::Vector3::UNIT_Y, Ogre::Vector3(0.0f, unit->position.y, 0.0f));
        Ogre::Vector3 hit;
        if (!getMousePlaneIntersection(&plane, Ogre::Vector2::ZERO, hit, state.x, state.y) || !finite(hit))
            return true;
        unit->setPosition(hit);
    } else if (state.buttons == BUTTONS_LEFT_AND_RIGHT) {
        // One degree per pixel of horizontal movement, about the vertical axis.
        const Ogre::Quaternion turn(Ogre::Degree(static_cast<float>(state.relX)), Ogre::Vector3::UNIT_Y);
        // A movement of 90 pixels turns a face of (0, 0, 1) to (1, 0, 0). The up vector is turned
        // by the same rotation, so the angle between the two is kept and a tilted unit stays
        // tilted.
        const Ogre::Vector3 face = turn * unit->face;
        if (!finite(face) || face.squaredLength() <= 0.0f)
            return true;
        // Both vectors are brought back to length 1 on each event, so the rounding errors of many
        // small turns do not add up. A face without a direction was turned away above, since it
        // cannot be normalised.
        unit->face = face.normalisedCopy();
        unit->up = (turn * unit->up).normalisedCopy();
    } else {
        return true;
    }
    // The editor runs no motion: the visual goes straight to the new pose.
    if (SpaceUnitVisualView* shown = unit->getVisual())
        shown->setTargetPose(unit->getPose());
    return true;
}
