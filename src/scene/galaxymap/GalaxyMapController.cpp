/*
 * Turns mouse, key and camera events on the galaxy map into hovering, route previews, move orders
 * and camera flights. A mouse move picks the system under the cursor, or failing that a starlane,
 * and clicks act on that hover. Routes live in the process-wide RouteFinder, shared by preview,
 * drag and order. An order runs from issueMoveOrder to sendAlongRoute, which sends one jump per
 * hop. Focusing on a system saves the view, flies there and then requests the other scene;
 * setActive restores the view on return. setScene binds camera and panel, detachScene releases
 * them.
 */
#include "scene/galaxymap/GalaxyMapController.h"

#include <algorithm>
#include <limits>

#include <OgreBillboard.h>
#include <OgreCamera.h>
#include <OgreSceneNode.h>

#include "core/GeometryHelpers.h"
#include "core/KeyConfig.h"
#include "core/KeyMessage.h"
#include "core/Logging.h"
#include "core/MouseMessage.h"
#include "core/SceneType.h"
#include "core/ScreenSize.h"
#include "core/Segment.h"
#include "core/ValueMessage.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/LocalFaction.h"
#include "gamedata/RouteFinder.h"
#include "gamedata/Stargate.h"
#include "gamedata/Starlane.h"
#include "gamedata/Starsystem.h"
#include "gamedata/UnitCommandType.h"
#include "gui/GuiControl.h"
#include "gui/GuiManager.h"
#include "gui/MouseCursor.h"
#include "gui/Panel.h"
#include "gui/ScreenManager.h"
#include "scene/CameraControl.h"
#include "scene/GalaxyMapAvoidMode.h"
#include "scene/ObjectMessage.h"
#include "scene/ScreenProjection.h"
#include "scene/galaxymap/GalaxyMapPanel.h"
#include "scene/galaxymap/GalaxyMapScene.h"
#include "scene/galaxymap/StarsystemMarker.h"
#include "ships/MoveUnitsMessage.h"

const Ogre::Vector3 GalaxyMapController::START_POSITION(0.0f, 2000.0f, 400.0f);
const Ogre::Vector3 GalaxyMapController::FALLBACK_POSITION(1000.0f, 500.0f, 0.0f);

namespace {

const int32_t BUTTON_LEFT = 1;
const int32_t BUTTON_RIGHT = 2;
// Hover channels of the selection sender (the selection's own joined/left channels are 5 and 6).
const int32_t HOVER_ENTERED = 0;
const int32_t HOVER_LEFT = 1;
const char* const SCREEN = "GalaxyMap";

// Null for a message of another kind; the handlers test for that before they read a button or
// position.
MouseMessage* mouseOf(GameMessage& message) { return dynamic_cast<MouseMessage*>(&message); }

void setCursor(const char* id)
{
    if (GuiManager::singletonExists())
        if (MouseCursor* cursor = GuiManager::getSingletonPtr()->getCursor())
            cursor->setCursor(id);
}

GuiControl* galaxyMapScreen()
{
    return ScreenManager::singletonExists() ? ScreenManager::getSingletonPtr()->getScreen(SCREEN) : nullptr;
}

} // namespace

GalaxyMapController::GalaxyMapController() = default;

GalaxyMapController::~GalaxyMapController()
{
    // The panel is registered with the scene, the camera control and this controller, so it is
    // taken out of them while they can still be reached.
    destroyPanel();
}

Faction* GalaxyMapController::localFaction() const
{
    GameData* data = getScene() ? getScene()->getGameData() : nullptr;
    // A negative id means nobody plays here, as for a spectator. The result is null then, and also
    // without a scene or game data.
    const int32_t id = LocalFaction::getId();
    return data && id >= 0 ? data->getFaction(id) : nullptr;
}

StarsystemMarker* GalaxyMapController::getHoveredMarker() const
{
    return dynamic_cast<StarsystemMarker*>(getHoveredObject());
}

Starsystem* GalaxyMapController::hoveredSystem() const
{
    StarsystemMarker* marker = getHoveredMarker();
    return marker ? marker->getStarsystem() : nullptr;
}

bool GalaxyMapController::reachable(const Starsystem* system) const
{
    const Faction* local = localFaction();
    // Also false without a local faction, so a true answer proves that localFaction() is not null;
    // the route code relies on that when it passes the faction on.
    return system && local && Faction::canUseAnyStarlane(*system, *local);
}

bool GalaxyMapController::cameraTakesEvents() const
{
    // While the control holds the mouse capture, the handlers below pass it nothing. The test also
    // covers a missing control, so callers may use the pointer after a true answer.
    return getCameraControl() && !getCameraControl()->hasMouseCapture();
}

Ogre::Vector3 GalaxyMapController::cameraPosition() const
{
    return getCameraControl() ? getCameraControl()->getPosition() : Ogre::Vector3::ZERO;
}

// ---- binding ----------------------------------------------------------------------------------------------

void GalaxyMapController::setScene(Scene* scene)
{
    // A controller that is already bound ignores another scene, and null is ignored as well.
    if (getScene() || !scene)
        return;
    SceneController::setScene(scene);
    scene->setController(this);
    // The route finder is the process's: nothing of an earlier galaxy may stay in it.
    RouteFinder::getSingleton()->clear();
    RouteFinder::getSingleton()->selectedSystem = nullptr;
    galaxyScene = dynamic_cast<GalaxyMapScene*>(scene);
    markers = galaxyScene ? &galaxyScene->getMarkers() : nullptr;
    focusPending = false;
    // The base version is called on purpose: this class's own setActive would also show the screen
    // and might restore a saved camera view.
    SceneController::setActive(true);
    setCameraControl(std::make_unique<CameraControl>(GALAXY_MAP, scene->getCamera(), this, scene->getGameData(),
                                                     START_POSITION, Ogre::Vector3::ZERO));
    // createPanel does nothing while a panel exists, so an old one has to go before a new one can
    // be built with the camera control made above.
    destroyPanel();
    createPanel();
    placeCameraAtHome();
    // cameraChannel3 compares the camera's position with this one, so it needs a real starting
    // point before the first camera event.
    lastCameraPosition = cameraPosition();
}

void GalaxyMapController::createPanel()
{
    if (galaxyPanel || !galaxyScene || !GuiManager::singletonExists())
        return;
    // The panel works directly on this controller's selection list, so it sees changes to the
    // selection without a copy. destroyPanel has to undo each registration made below.
    galaxyPanel = new GalaxyMapPanel(GalaxyMapPanel::ELEMENT, &getSelected(), galaxyScene, getCameraControl(), this);
    setPanel(galaxyPanel);
    if (getCameraControl())
        getCameraControl()->getCameraEvents().addReceiver(static_cast<CameraListener*>(galaxyPanel), false);
    // The cast picks the listener part of the panel, and destroyPanel uses the same cast, so that
    // the address registered is also the one removed.
    addReceiver(static_cast<SceneEventListener*>(galaxyPanel), false);
    galaxyScene->setSelection(galaxyPanel);
    if (!galaxyPanel->isActive()) {
        galaxyPanel->setActive(true);
        if (Panel* element = galaxyPanel->getElement())
            element->setVisible(true, false);
    }
}

void GalaxyMapController::destroyPanel()
{
    if (!galaxyPanel)
        return;
    galaxyPanel->markDestroying();
    // The registrations end before the delete below; otherwise the next scene or camera event
    // would reach a deleted panel.
    removeReceiver(static_cast<SceneEventListener*>(galaxyPanel));
    if (getCameraControl())
        getCameraControl()->getCameraEvents().removeReceiver(static_cast<CameraListener*>(galaxyPanel));
    if (galaxyScene)
        galaxyScene->setSelection(nullptr);
    hoveredLane = nullptr;
    delete galaxyPanel;
    galaxyPanel = nullptr;
    setPanel(nullptr);
}

void GalaxyMapController::detachScene()
{
    // This must come first: it unregisters the panel through the camera control and the scene
    // pointer, which are both dropped further down.
    destroyPanel();
    if (Scene* scene = getScene())
        if (scene->getController() == this)
            scene->setController(nullptr);
    markers = nullptr;
    galaxyScene = nullptr;
    setCameraControl(nullptr);
    focusPending = false;
    focusStarsystemId = -1;
    hoveredLane = nullptr;
    RouteFinder::getSingleton()->clear();
    RouteFinder::getSingleton()->selectedSystem = nullptr;
    SceneController::setActive(false);
    SceneController::detachScene();
}

void GalaxyMapController::setActive(bool on)
{
    SceneController::setActive(on);
    GuiControl* screen = galaxyMapScreen();
    if (on) {
        // Back from the system flown into: the camera stands where the player left the map, and takes
        // input at once (a flight back would stop short of it and hold the keys until it arrived).
        if (focusStarsystemId >= 0) {
            // Back to "no system", so a later activation without a new flight leaves the camera
            // where it is.
            focusStarsystemId = -1;
            if (CameraControl* camera = getCameraControl()) {
                camera->restoreView(savedCameraPosition, savedCameraOrientation, savedLookAtPoint);
                // Moves along with the camera. With the old value the next camera event would
                // compare positions across this jump and could take it for flying past the hovered
                // system.
                lastCameraPosition = savedCameraPosition;
            }
        }
        if (galaxyScene)
            galaxyScene->refreshMovementLines();
        RouteFinder::getSingleton()->clear();
        if (GuiManager::singletonExists())
            GuiManager::getSingletonPtr()->show(SCREEN);
        if (screen)
            screen->setActive(true);
    } else {
        // Only a screen that is still active is switched off and hidden, so deactivating twice
        // does no second hide.
        if (screen && screen->isActive()) {
            screen->setActive(false);
            if (GuiManager::singletonExists())
                GuiManager::getSingletonPtr()->hide(SCREEN);
        }
        RouteFinder::getSingleton()->clear();
    }
}

void GalaxyMapController::refresh()
{
    // The lane's traffic and the route planned are the last round's.
    clearHoveredLane();
    if (galaxyScene)
        galaxyScene->clearRouteHighlight();
    RouteFinder::getSingleton()->clear();
    RouteFinder::getSingleton()->selectedSystem = nullptr;
    SceneController::refresh();
    // A left-button release can send the last order's units along a changed route. With the list
    // empty it sends nothing until a right click gives a new order.
    orderUnitIds.clear();
}

void GalaxyMapController::update(float dt, GameData* gameData)
{
    SceneController::update(dt, gameData);
    // The camera stands still while the map is not active, though the base class is still stepped.
    if (isActive() && getCameraControl())
        getCameraControl()->update(dt);
}

void GalaxyMapController::forgetVisual(SpaceUnitVisual* visual)
{
    if (visual && visual == getHoveredObject())
        hoveredLane = nullptr;
    SceneController::forgetVisual(visual);
}

// ---- picking ----------------------------------------------------------------------------------------------

void GalaxyMapController::pickStarsystem(GameMessage& event)
{
    // Each marker is projected to the screen and given a square around its centre. Among the
    // squares that contain the cursor, the system nearest to the camera wins.
    MouseMessage* mouse = mouseOf(event);
    Ogre::Camera* camera = galaxyScene ? galaxyScene->getCamera() : nullptr;
    if (!mouse || !mouse->mouseState || !camera || !markers)
        return;
    const int mx = mouse->mouseState->x;
    const int my = mouse->mouseState->y;
    const Ogre::Vector3 up = camera->getDerivedUp();
    const Ogre::Vector3 eye = cameraPosition();
    const float markerScale = galaxyScene->getSceneScale();
    StarsystemMarker* winner = nullptr;
    float best = std::numeric_limits<float>::max();
    // The map is walked by id so that a tie always goes the same way.
    std::vector<std::pair<int32_t, StarsystemMarker*>> ordered(markers->begin(), markers->end());
    std::sort(ordered.begin(), ordered.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : ordered) {
        StarsystemMarker* marker = entry.second;
        const Starsystem* system = marker ? marker->getStarsystem() : nullptr;
        if (!system)
            continue;
        const Ogre::Vector3 position = marker->getPosition();
        const std::pair<int, int> centre = projectToScreen(position, camera);
        // A point above the marker along the camera's up direction, which shows how large the
        // system looks on screen. With scale 3 and scene scale 1 it lies 6 units up.
        const Ogre::Vector3 top = position + up * (2.0f * static_cast<float>(system->scale) * markerScale);
        const std::pair<int, int> edge = projectToScreen(top, camera);
        // Screen y grows downwards, so the upper point has the smaller y: centre 400 and edge 370
        // give r = 30. The lower bound keeps far systems, which shrink to a few pixels, possible
        // to hit.
        const int r = std::max(centre.second - edge.second, PICK_HALF_SIZE);
        // The limits themselves are outside: with centre x 500 and r = 30 the cursor hits from 471
        // to 529.
        if (!(centre.first - r < mx && mx < centre.first + r && centre.second - r < my && my < centre.second + r))
            continue;
        const float distance = position.squaredDistance(eye);
        // Strictly less, so at equal distance the system met first, the one with the lower id,
        // stays the winner.
        if (distance < best) {
            best = distance;
            winner = marker;
        }
    }
    SpaceUnitVisual* before = getHoveredObject();
    // Resting on the same system, or still on none, sends no events.
    if (winner == before)
        return;
    if (before) {
        ObjectMessage left(before);
        broadcast(left, HOVER_LEFT);
    }
    if (winner) {
        ObjectMessage entered(winner);
        broadcast(entered, HOVER_ENTERED);
    }
    // Set after both broadcasts, so a listener that asks for the hovered object during them still
    // gets the previous one.
    setHoveredObject(winner);
}

void GalaxyMapController::clearHoveredLane()
{
    if (!hoveredLane)
        return;
    // The pointer is also the sign that the panel shows lane information, so both are cleared
    // together.
    hoveredLane = nullptr;
    if (galaxyPanel)
        galaxyPanel->hideStarlaneMovementInfo();
}

void GalaxyMapController::pickStarlane(GameMessage& event)
{
    MouseMessage* mouse = mouseOf(event);
    Ogre::Camera* camera = galaxyScene ? galaxyScene->getCamera() : nullptr;
    const ScreenSize* size = ScreenSize::getSingleton();
    GameData* data = galaxyScene ? galaxyScene->getGameData() : nullptr;
    GalaxyData* galaxy = data ? data->getGalaxy() : nullptr;
    if (!mouse || !mouse->mouseState || !camera || !galaxy || size->width <= 0 || size->height <= 0)
        return;
    const int mx = mouse->mouseState->x;
    const int my = mouse->mouseState->y;
    // Ogre takes viewport coordinates from 0 to 1: x = 480 on a screen 1920 wide becomes 0.25. The
    // size check above keeps this from dividing by zero.
    const Ogre::Ray ray = camera->getCameraToViewportRay(static_cast<float>(mx) / static_cast<float>(size->width),
                                                         static_cast<float>(my) / static_cast<float>(size->height));
    // segmentDistance compares two segments, so the endless view ray is cut off at a fixed length.
    const Segment view(ray.getOrigin(), ray.getOrigin() + ray.getDirection() * LANE_RAY_LENGTH);
    std::set<int32_t> laneIds;
    // Only the lanes that the scene reports as having movement can be hovered.
    galaxyScene->collectMovementLaneIds(laneIds);
    // Lanes are drawn between the markers, at the stored positions times the scene scale.
    const float scale = galaxyScene->getSceneScale();
    // The limit is a squared distance, so the scale goes in squared: at scale 2 it is four times
    // as large, which doubles the distance allowed.
    const float threshold = LANE_PICK_DISTANCE_SQUARED * scale * scale;
    // The set is walked by ascending id and the first lane within the limit is taken, not the
    // nearest one.
    for (int32_t laneId : laneIds) {
        const Starlane* lane = galaxy->getStarlane(laneId);
        StarsystemMarker* to = lane ? galaxyScene->getMarker(lane->to) : nullptr;
        StarsystemMarker* from = lane ? galaxyScene->getMarker(lane->from) : nullptr;
        if (!to || !from)
            continue;
        const float distance = segmentDistance(view, Segment(to->getPosition(), from->getPosition()));
        if (distance * distance >= threshold)
            continue;
        // On the same lane the information just follows the cursor; it is built anew only when the
        // lane changes.
        if (hoveredLane == lane) {
            if (galaxyPanel)
                galaxyPanel->moveStarlaneMovementInfo(mx, my);
        } else {
            hoveredLane = lane;
            if (galaxyPanel)
                galaxyPanel->showStarlaneMovementInfo(*lane, mx, my);
        }
        return;
    }
    clearHoveredLane();
}

// ---- mouse ------------------------------------------------------------------------------------------------

bool GalaxyMapController::onMouseMoved(GameMessage& event)
{
    // A move that the camera uses up ends here, so the hover and the route shown stay as they
    // were.
    if (cameraTakesEvents() && getCameraControl()->onMouseMoved(event))
        return true;
    pickStarsystem(event);
    // A system takes precedence over a lane: lanes end at the markers, so near a marker both would
    // often match.
    if (!getHoveredObject())
        pickStarlane(event);
    else
        clearHoveredLane();
    if (galaxyScene)
        galaxyScene->clearRouteHighlight();
    if (galaxyPanel && !galaxyPanel->selectedIds().empty()) {
        RouteFinder* routes = RouteFinder::getSingleton();
        routes->clear();
        Starsystem* target = hoveredSystem();
        Faction* local = localFaction();
        GameData* data = galaxyScene ? galaxyScene->getGameData() : nullptr;
        GalaxyData* galaxy = data ? data->getGalaxy() : nullptr;
        // A preview only: the route is planned from the selection's system and highlighted, but no
        // order is sent. reachable has also made sure that local is not null.
        if (target && galaxy && reachable(target)) {
            Starsystem* start = galaxy->getStarsystem(galaxyPanel->getSelectionSystemId());
            if (routes->findRoute(galaxy, local, start, target))
                galaxyScene->highlightRoute(std::vector<Starsystem*>(routes->route.begin(), routes->route.end()));
        }
        setCursor("GalaxyMoveOK");
    }
    return false;
}

bool GalaxyMapController::onMousePressed(GameMessage& event)
{
    MouseMessage* mouse = mouseOf(event);
    // A left press hands the hovered system to the route finder as a waypoint to grab. The drag
    // handler does its work only while selectedSystem is set.
    if (mouse && mouse->button == BUTTON_LEFT)
        if (Starsystem* system = hoveredSystem())
            return RouteFinder::getSingleton()->selectOnRoute(system);
    return false;
}

bool GalaxyMapController::onMouseDragged(GameMessage& event)
{
    if (cameraTakesEvents())
        getCameraControl()->onMouseDragged(event);
    pickStarsystem(event);
    RouteFinder* routes = RouteFinder::getSingleton();
    Starsystem* system = hoveredSystem();
    Faction* local = localFaction();
    GameData* data = galaxyScene ? galaxyScene->getGameData() : nullptr;
    GalaxyData* galaxy = data ? data->getGalaxy() : nullptr;
    // Nothing to bend while no waypoint is grabbed, while the cursor is still on the grabbed one,
    // or over a system the faction cannot reach.
    if (!system || !routes->selectedSystem || system == routes->selectedSystem || !reachable(system) || !galaxy)
        return false;
    // Dragging changes the route and its highlight only; the units get their orders when the
    // button is released.
    routes->splitRoute(system, true);
    RouteFinder::SystemList walked;
    if (routes->walkRoute(&walked, galaxy, local))
        galaxyScene->highlightRoute(std::vector<Starsystem*>(walked.begin(), walked.end()));
    return true;
}

bool GalaxyMapController::onMouseReleased(GameMessage& event)
{
    if (cameraTakesEvents())
        getCameraControl()->onMouseReleased(event);
    // Called for whichever button was released; issueMoveOrder tells them apart.
    if (hoveredSystem())
        issueMoveOrder(event);
    // A release outside the ship list closes it, while one over the list leaves it open.
    if (galaxyPanel && !galaxyPanel->isShipListHovered()) {
        if (galaxyPanel->isShipListOpen())
            galaxyPanel->closeShipList();
        if (galaxyScene)
            galaxyScene->refreshMovementLines();
    }
    return true;
}

bool GalaxyMapController::onMouseDoubleClick(GameMessage&)
{
    const Faction* local = localFaction();
    const Starsystem* system = hoveredSystem();
    // Only a system the local faction has explored can be entered by double click; without a local
    // faction none can.
    if (system && local && local->hasExplored(system->id))
        focusOnStarsystem(getHoveredMarker());
    return true;
}

bool GalaxyMapController::onKeyStroke(GameMessage& event)
{
    const auto* key = dynamic_cast<const KeyMessage*>(&event);
    // The key is looked up in the key configuration, so the test follows the player's bindings.
    // Other keys are reported as not handled.
    if (!key || KeyConfig::getSingleton()->findAction(key->keyCode) != HOME_ACTION)
        return false;
    placeCameraAtHome();
    return true;
}

// ---- orders -----------------------------------------------------------------------------------------------

bool GalaxyMapController::avoidModeOn() const
{
    // The galaxy map's screen itself carries the avoid mode; if it is missing or of another kind,
    // the mode counts as off.
    const auto* mode = dynamic_cast<const GalaxyMapAvoidMode*>(galaxyMapScreen());
    return mode && mode->isAvoidModeOn();
}

void GalaxyMapController::issueMoveOrder(GameMessage& event)
{
    Starsystem* target = hoveredSystem();
    Faction* local = localFaction();
    GameData* data = galaxyScene ? galaxyScene->getGameData() : nullptr;
    GalaxyData* galaxy = data ? data->getGalaxy() : nullptr;
    MouseMessage* mouse = mouseOf(event);
    if (!target || !mouse || !galaxy)
        return;
    // In avoid mode a release flips the local faction's mark on the system and makes its sun
    // billboard again. It returns before the order code, so no ship moves.
    if (avoidModeOn()) {
        if (local) {
            bool& avoided = target->avoidedBy[local->id];
            avoided = !avoided;
        }
        if (StarsystemMarker* marker = getHoveredMarker())
            marker->createSunBillboard();
        return;
    }
    RouteFinder* routes = RouteFinder::getSingleton();
    if (mouse->button == BUTTON_RIGHT) {
        // The old order is dropped before the tests below, so a right click that leads to nothing
        // leaves no units or route behind for a later left click.
        orderUnitIds.clear();
        routes->clear();
        // A new route has no grabbed waypoint yet.
        routes->selectedSystem = nullptr;
        if (!galaxyPanel || galaxyPanel->selectedIds().empty() || !reachable(target))
            return;
        // The panel's selection may name units that no longer exist; only those the game data
        // still knows are taken.
        for (int32_t id : galaxyPanel->selectedIds())
            if (data->getSpaceUnit(id))
                orderUnitIds.push_back(id);
        // A right click on the system where the selection already is means stop: the units get an
        // idle order and no route is planned.
        if (target->id == galaxyPanel->getSelectionSystemId()) {
            MoveUnitsMessage stop(false, senderId, -1, UNITCOMMAND_IDLE, -1);
            stop.unitIds = orderUnitIds;
            if (!stop.unitIds.empty())
                sendOrderInParts(stop, getUnitCommandSender());
            return;
        }
        routes->findRoute(galaxy, local, galaxy->getStarsystem(galaxyPanel->getSelectionSystemId()), target);
    } else {
        // With another button the existing route is bent through the target and sent to the units
        // remembered from the last right click. Releasing on the grabbed waypoint itself changes
        // nothing.
        if (target == routes->selectedSystem || !reachable(target))
            return;
        if (routes->splitRoute(target, false))
            routes->walkRoute(nullptr, galaxy, local);
    }
    sendAlongRoute();
}

void GalaxyMapController::sendAlongRoute()
{
    // Sends one jump order per hop, aimed at the gate in the hop's first system. A route 10, 11,
    // 12 gives two orders: the gate in 10 leading to 11, not queued, then the gate in 11 leading
    // to 12, queued.
    GameData* data = galaxyScene ? galaxyScene->getGameData() : nullptr;
    RouteFinder* routes = RouteFinder::getSingleton();
    std::vector<int32_t> ids;
    // Units gone since the order was first given are left out.
    for (int32_t id : orderUnitIds)
        if (data && data->getSpaceUnit(id))
            ids.push_back(id);
    if (!ids.empty()) {
        MoveUnitsMessage jump(false, senderId, -1, UNITCOMMAND_JUMP, -1);
        jump.unitIds = ids;
        bool queued = false;
        // A copy, so the loop and the highlight below do not depend on the route finder's list,
        // which is shortened at the end.
        const std::vector<Starsystem*> route(routes->route.begin(), routes->route.end());
        // The systems the ships can reach along the route: jumps beyond a gap would aim at gates of systems
        // they never get to, so the order and the route shown end at the last one.
        size_t reached = route.size();
        // Written as i + 1 < size because size - 1 would wrap round to a huge number for an empty
        // route.
        for (size_t i = 0; i + 1 < route.size(); ++i) {
            const Starsystem* current = route[i];
            const Starsystem* next = route[i + 1];
            if (!current || !next) {
                reached = i + 1;
                break;
            }
            const Starlane* lane = nullptr;
            // Two lookups per hop: first the lane whose other end is the next system, then the
            // gate in the current system that belongs to this lane.
            for (const auto& entry : current->starlanes)
                if (entry.second && entry.second->otherEnd(current->id) == next->id) {
                    lane = entry.second;
                    break;
                }
            const Stargate* gate = nullptr;
            if (lane)
                for (const Stargate* candidate : current->stargates)
                    if (candidate && candidate->starlaneID == lane->id) {
                        gate = candidate;
                        break;
                    }
            if (!gate) {
                if (lane)
                    writeLog("Error: couldn't find Stargate for StarlaneID: " + std::to_string(lane->id), "log.txt");
                else
                    writeLog("Error: couldn't find Starlane from StarsystemID: " + std::to_string(current->id) +
                                 " to StarsystemID: " + std::to_string(next->id),
                             "log.txt");
                // Systems 0 to i can still be reached. If the lane from index 1 to 2 is missing in
                // a route of four, reached is 2: one jump has been sent and two systems remain.
                reached = i + 1;
                break;
            }
            jump.targetId = gate->id;
            jump.targetPosition = gate->position;
            jump.queued = queued;
            sendOrderInParts(jump, getUnitCommandSender());
            // Only the first order goes out unqueued; the later jumps are marked to follow it.
            queued = true;
        }
        if (reached < route.size()) {
            // The shared route is cut as well, so a later drag or click starts from the part that
            // was really ordered.
            routes->route.resize(reached);
            if (galaxyScene)
                galaxyScene->highlightRoute(std::vector<Starsystem*>(route.begin(), route.begin() + reached));
        }
    }
    if (galaxyScene)
        galaxyScene->refreshMovementLines();
}

// ---- camera -----------------------------------------------------------------------------------------------

void GalaxyMapController::focusOnStarsystem(StarsystemMarker* marker)
{
    if (!marker || !marker->getStarsystem() || !getCameraControl())
        return;
    // The id outlives the flight: cameraChannel1 uses it to request the system's view, and
    // setActive sees from it that there is a saved view to restore.
    focusStarsystemId = marker->getStarsystem()->id;
    focusPending = true;
    // The view has to be saved before moveTo below, which sends the camera away from it.
    savedCameraPosition = lastCameraPosition = cameraPosition();
    savedLookAtPoint = getCameraControl()->getLookAtPoint();
    if (const Ogre::SceneNode* node = getCameraControl()->getNode())
        savedCameraOrientation = node->getOrientation();
    getCameraControl()->moveTo(marker->getPosition());
}

void GalaxyMapController::focusOnStarsystemId(int32_t starsystemId)
{
    if (!galaxyScene)
        return;
    // An id without a marker on the map is ignored.
    if (StarsystemMarker* marker = galaxyScene->getMarker(starsystemId))
        focusOnStarsystem(marker);
}

void GalaxyMapController::requestStarsystemView(int32_t starsystemId)
{
    // The controller does not change the scene itself: it broadcasts the request, and the
    // receivers of its event sender act on it.
    ValueMessage change = makeSceneChangeMessage(STARSYSTEM, starsystemId);
    getEventSender().broadcast(change, 0);
}

bool GalaxyMapController::cameraChannel1(CameraMessage&)
{
    // This camera event matters only after focusOnStarsystem. Clearing the flag first means that
    // one flight requests the view once, and other camera moves request nothing.
    if (!focusPending)
        return false;
    focusPending = false;
    if (focusStarsystemId >= 0)
        requestStarsystemView(focusStarsystemId);
    return false;
}

bool GalaxyMapController::cameraChannel3(CameraMessage&)
{
    const Ogre::Vector3 now = cameraPosition();
    if (StarsystemMarker* marker = getHoveredMarker()) {
        // The directions from the last and the present camera position to the system are compared;
        // once the camera has passed, they point opposite ways and the product is negative. With
        // the system at x = 100, going from 90 to 105 gives -5 * 10 = -50, while going to 95 gives
        // 5 * 10 = 50.
        const Ogre::Vector3 p = marker->getPosition();
        // The zooming camera passed the hovered system: into its view.
        if ((p - now).dotProduct(p - lastCameraPosition) < 0.0f && marker->getStarsystem())
            requestStarsystemView(marker->getStarsystem()->id);
    }
    // Updated after the test and also without a hovered system, so each comparison covers just the
    // step since the last event.
    lastCameraPosition = now;
    return false;
}

void GalaxyMapController::placeCameraAtHome()
{
    CameraControl* camera = getCameraControl();
    if (!camera)
        return;
    const Faction* local = localFaction();
    GameData* data = galaxyScene ? galaxyScene->getGameData() : nullptr;
    const GalaxyData* galaxy = data ? data->getGalaxy() : nullptr;
    // Null without a local faction or galaxy data, or if the faction's camera system is not found;
    // the camera then goes to the fixed fallback view of the origin.
    const Starsystem* home = local && galaxy ? galaxy->getStarsystem(local->cameraStarsystemID) : nullptr;
    if (home) {
        const Ogre::Vector3 p = home->position * galaxyScene->getSceneScale();
        // The eye stands above and a little behind the home system, looking at it. A home at (10,
        // 0, 20) with scene scale 2 lies at (20, 0, 40), which puts the eye at (20, 300, 140).
        camera->startMove(Ogre::Vector3(p.x, p.y + 300.0f, p.z + 100.0f), p);
    } else {
        camera->setPositionAndLookAt(FALLBACK_POSITION, Ogre::Vector3::ZERO);
    }
}
