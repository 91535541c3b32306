// The strategy controller's clicks and orders: selection by click, the armed command, right and middle
// click orders, the debug spawn, drags, the planet close-up, the camera reset and the way back to the
// galaxy map.
#include "starsystem/StrategyStarsystemController.h"

#include "core/MouseMessage.h"
#include "core/MouseState.h"
#include "core/SceneType.h"
#include "core/Utilities.h"
#include "core/ValueMessage.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/LocalFaction.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitIDManager.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Starsystem.h"
#include "gamedata/UnitCommandDefinition.h"
#include "gamedata/UnitCommandType.h"
#include "gamedata/UnitCommands.h"
#include "gui/ScreenManager.h"
#include "missions/Mission.h"
#include "scene/CameraControl.h"
#include "scene/SpaceUnitVisual.h"
#include "screens/PlanetManagementControl.h"
#include "ships/MoveUnitsMessage.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipLayout.h"
#include "starsystem/Scene3D.h"

namespace {

const int32_t BUTTON_LEFT = 1;
const int32_t BUTTON_MIDDLE = 4;

bool cameraFixedByMission()
{
    const Mission* mission = DebugStarsystem::runningMission();
    // Without a running mission the camera counts as free.
    return mission && mission->fixedCamera;
}

const MouseState* stateOf(GameMessage& event)
{
    auto* mouse = dynamic_cast<MouseMessage*>(&event);
    // Null both for other message types and for a mouse message that carries no state, so callers
    // have one test to make.
    return mouse ? mouse->mouseState : nullptr;
}

bool screenShown(const char* name)
{
    ScreenManager* screens = ScreenManager::getSingletonPtr();
    return screens && screens->getScreen(name) && screens->isScreenActive(name);
}

// The commands a right or middle click gives to a point or a target under the cursor.
bool isMoveLikeCommand(int32_t command)
{
    return command == UNITCOMMAND_MOVE || command == UNITCOMMAND_JUMP || command == UNITCOMMAND_BUILD_STRUCTURE ||
           command == UNITCOMMAND_BUILD_MININGSTATION || command == UNITCOMMAND_LET_REPAIR;
}

bool canExecute(const SpaceUnitVisual* visual, int32_t command)
{
    // Dead or missing visuals and visuals without a unit are refused before the unit is asked, so
    // callers can pass selection entries unchecked.
    const SpaceUnit* unit = visual && !visual->isDead() ? visual->getSpaceUnit() : nullptr;
    return unit && unit->isCommandAllowed(command);
}

} // namespace

// The click is offered in a fixed order: a pending spawn takes it first, then a camera pan
// suppresses it, then an armed command uses it up, and only otherwise does it change the
// selection. Only the spawn reports it as handled.
bool StrategyStarsystemController::onLeftClick(GameMessage& event)
{
    const MouseState* state = stateOf(event);
    if (!state)
        return false;
    if (hasSpawnRequest()) {
        spawnShip(state->x, state->y);
        return true;
    }
    CameraControl* camera = getCameraControl();
    if (camera && camera->isPanDragging())
        return false;
    if (commandArmed) {
        const UnitCommandDefinition* definition = UnitCommands::getCommand(currentCommand);
        SpaceUnitVisual* hovered = getHoveredObject();
        // The selection must not be empty, because the position branch reads its front element.
        if (armedTargetValid && !isEmpty() && definition) {
            // The command's definition picks the kind of order. One that needs no target is sent
            // to a point with target -1; one that does is sent to the hovered unit's id, and
            // without such a unit nothing is sent.
            const bool positionOrder = !definition->needsTarget;
            std::vector<int32_t> ids;
            for (SpaceUnitVisual* visual : getSelected())
                if (canExecute(visual, currentCommand))
                    ids.push_back(visual->getUnitId());
            if (positionOrder) {
                // The cursor only gives a ray, so a height is needed to get a point from it. The
                // first selected unit supplies it: with that unit at y = 40, the point is taken at
                // height 40 for the entire selection.
                orderPoint = pointUnderCursorAtHeight(state->x, state->y, getSelected().front()->getPosition().y);
                MoveUnitsMessage order =
                    MoveUnitsMessage::createToPosition(senderId, false, -1, currentCommand, orderPoint, -1, -1, false);
                order.unitIds = ids;
                sendOrderInParts(order, getUnitCommandSender());
            } else if (hovered && hovered->getSpaceUnit()) {
                MoveUnitsMessage order(false, senderId, -1, currentCommand, hovered->getUnitId());
                order.unitIds = ids;
                sendOrderInParts(order, getUnitCommandSender());
            }
        }
        // The command is disarmed whether or not an order went out, so a click on an invalid
        // target also ends the command mode.
        setCommandMode(UNITCOMMAND_IDLE, false);
    } else {
        selectVisual(getHoveredObject(), *this, (getSelectionModifiers() & MODIFIER_ADD) != 0);
        // A click that leaves nothing selected also releases the camera's focus, unless the camera
        // is following.
        if (isEmpty() && camera)
            camera->clearFocusUnlessFollowing();
        showCommandCursor();
    }
    if (moveIndicatorActive)
        updateMoveIndicator(INDICATOR_OFF);
    return false;
}

void StrategyStarsystemController::closeStrategyScreens()
{
    ScreenManager* screens = ScreenManager::getSingletonPtr();
    if (!screens)
        return;
    // The screen is looked up before its state is asked, so names without a screen are skipped.
    for (const char* name : {"Empire", "Research", "ShipDesigner", "FleetManager", "Diplomacy", "SpaceshipContextMenu"})
        if (screens->getScreen(name) && screens->isScreenActive(name))
            screens->hideScreen(name);
}

bool StrategyStarsystemController::onRightClick(GameMessage&)
{
    CameraControl* camera = getCameraControl();
    // A right button that is panning or holding the mouse for the camera must not also give an
    // order or close screens.
    if (camera && (camera->isPanDragging() || camera->hasMouseCapture()))
        return false;
    closeStrategyScreens();
    if (commandArmed) {
        // A right click only takes the armed command back; the click goes on to others.
        setCommandMode(UNITCOMMAND_IDLE, false);
        showCommandCursor();
    }
    if (currentCommand == UNITCOMMAND_IDLE || !selectionIsLocal())
        return false;
    // This call and the attack below never both send an order. ATTACK is not a move-like command,
    // so for it issueMoveOrder shows the move lines and returns; for a move-like command the
    // attack test fails.
    issueMoveOrder();
    SpaceUnitVisual* hovered = getHoveredObject();
    const int32_t kind = hovered ? hovered->getUnitKind() : -1;
    // Only ships, structures and deep space structures can be attacked this way. Hovering a
    // planet, for example, sends nothing, yet the click still counts as handled.
    if (currentCommand == UNITCOMMAND_ATTACK && hovered && hovered->getSpaceUnit() &&
        (kind == SPACEUNIT_SPACESHIP || kind == SPACEUNIT_STRUCTURE || kind == SPACEUNIT_DEEPSPACESTRUCTURE)) {
        MoveUnitsMessage order(false, senderId, -1, UNITCOMMAND_ATTACK, hovered->getUnitId());
        for (SpaceUnitVisual* visual : getSelected())
            if (canExecute(visual, UNITCOMMAND_ATTACK))
                order.unitIds.push_back(visual->getUnitId());
        sendOrderInParts(order, getUnitCommandSender());
    }
    return true;
}

bool StrategyStarsystemController::onMiddleClick(GameMessage&)
{
    // Other commands, ATTACK among them, leave the click unhandled. For a move-like one it is
    // consumed even if issueMoveOrder finds nothing to send.
    if (!isMoveLikeCommand(currentCommand))
        return false;
    issueMoveOrder();
    return true;
}

void StrategyStarsystemController::issueMoveOrder()
{
    if (isEmpty())
        return;
    const Mission* mission = DebugStarsystem::runningMission();
    // A mission that keeps the galaxy map closed also bars jumps; with no mission running there is
    // no such limit.
    if (currentCommand == UNITCOMMAND_JUMP && mission && !mission->galaxyMapAllowed)
        return;
    if (!selectionIsLocal())
        return;
    // This comes before the move-like test on purpose of order: a right click with ATTACK also
    // turns the lines on, though no move order follows.
    if (Scene3D* starsystem = starsystemScene())
        starsystem->setShipMoveLinesVisible(true);
    if (!isMoveLikeCommand(currentCommand))
        return;
    std::vector<int32_t> ids;
    for (SpaceUnitVisual* visual : getSelected())
        if (canExecute(visual, currentCommand))
            ids.push_back(visual->getUnitId());
    // Selected units that may not carry out the command are left out, and if none remain no order
    // is sent.
    if (ids.empty())
        return;
    SpaceUnitVisual* hovered = getHoveredObject();
    const SpaceUnit* targetUnit = hovered ? hovered->getSpaceUnit() : nullptr;
    const int32_t target = targetUnit ? hovered->getUnitId() : -1;
    // The height offset raises or lowers the goal above the point under the cursor: a point at y =
    // 5 with an offset of 20 gives a goal at y = 25. The hovered unit, if there is one, travels
    // along as the target id, otherwise -1.
    Ogre::Vector3 goal = orderPoint + Ogre::Vector3(0.0f, getHeightOffset(), 0.0f);
    if (currentCommand == UNITCOMMAND_JUMP) {
        // The order point stays where the cursor last met empty space; a jump goes to the gate itself.
        if (!targetUnit || hovered->getUnitKind() != SPACEUNIT_STARGATE)
            return;
        // Replaces the whole goal, so the height offset has no effect on a jump.
        goal = targetUnit->position;
    }
    MoveUnitsMessage order =
        MoveUnitsMessage::createToPosition(senderId, false, -1, currentCommand, goal, target, -1, false);
    order.unitIds = ids;
    sendOrderInParts(order, getUnitCommandSender());
}

void StrategyStarsystemController::spawnShip(int32_t x, int32_t y)
{
    GameData* data = getGameData();
    Scene3D* starsystem = starsystemScene();
    // A faction id of -1 in the request stands for the local player's faction.
    const int32_t factionId = getSpawnFactionId() == -1 ? LocalFaction::getId() : getSpawnFactionId();
    Faction* faction = data ? data->getFaction(factionId) : nullptr;
    // The designer's open layout answers an unnamed request once the designer lands in a match.
    SpaceshipLayout* layout =
        faction && !getSpawnLayoutName().empty() ? faction->findLayoutByName(getSpawnLayoutName()) : nullptr;
    // The request is cleared only after its faction and layout name have been read, but before the
    // checks. A click that cannot spawn anything thus still ends the request, and the next click
    // is an ordinary one.
    clearSpawnRequest();
    if (!faction || !layout || !starsystem)
        return;
    Ogre::Vector3 ground = Ogre::Vector3::ZERO;
    getMousePlaneIntersection(nullptr, Ogre::Vector2::ZERO, ground, x, y);
    // A small random height keeps ships from all lying in one plane: a hit at y = 0 ends up
    // between -3 and 3.
    ground.y += randomFloat(-3.0f, 3.0f);
    auto* ship = new Spaceship(SpaceUnitIDManager::nextID(), SPACEUNIT_SPACESHIP, faction->id,
                               starsystem->getStarsystem(), ground, layout);
    ship->locationType = 0;
    // If the game data refuses the ship, it still belongs to this method and is deleted here. Once
    // accepted it must not be freed here.
    if (!data->addSpaceUnit(ship, true)) {
        delete ship;
        return;
    }
    // Adding the unit may already have given it a visual, so one is created only when it is
    // absent.
    if (!ship->getVisual())
        starsystem->createUnitVisual(ship);
}

bool StrategyStarsystemController::onMousePressed(GameMessage& event)
{
    auto* mouse = dynamic_cast<MouseMessage*>(&event);
    // Pressing any button but the left cancels a pending spawn. The left one must keep it, since
    // onLeftClick places the ship. Either way the press goes on to the base class.
    if (hasSpawnRequest() && mouse && mouse->button != BUTTON_LEFT)
        clearSpawnRequest();
    return DebugStarsystem::onMousePressed(event);
}

bool StrategyStarsystemController::onMouseDragged(GameMessage& event)
{
    if (!isActive())
        return false;
    const MouseState* state = stateOf(event);
    // The whole button value is compared, so this applies when the middle button alone is held.
    // Such a drag is consumed before the camera or the base handler sees it.
    if (state && state->buttons == BUTTON_MIDDLE)
        return true;
    if (SceneController::onMouseDragged(event))
        return true;
    // The camera receives the drag only if the context menu is closed, the mission does not fix
    // the camera and no drag of the controller's own is under way.
    if (!screenShown("SpaceshipContextMenu") && !cameraFixedByMission() && getCameraControl() && !isDragging())
        getCameraControl()->onMouseDragged(event);
    if (moveIndicatorActive && state && state->buttons == BUTTON_LEFT)
        updateMoveIndicator(INDICATOR_OFF);
    return false;
}

bool StrategyStarsystemController::onMouseDoubleClick(GameMessage& event)
{
    if (!isActive())
        return false;
    auto* mouse = dynamic_cast<MouseMessage*>(&event);
    SpaceUnitVisual* hovered = getHoveredObject();
    CameraControl* camera = getCameraControl();
    // An active controller consumes the double click even when there is nothing to go to.
    if (!mouse || mouse->button != BUTTON_LEFT || !hovered || !camera)
        return true;
    // The camera goes to the ship or planet itself: no flight back out of the tactical view.
    const int32_t kind = hovered->getUnitKind();
    setTacticalView(false, 1, kind != SPACEUNIT_PLANET && kind != SPACEUNIT_SPACESHIP);
    if (hovered->getUnitKind() == SPACEUNIT_SPACESHIP) {
        if (!cameraFixedByMission())
            camera->jumpToObject(hovered);
    } else if (hovered->getUnitKind() == SPACEUNIT_PLANET) {
        Scene* scene = getScene();
        // Set before the camera is sent off, so the flag is ready when cameraChannel1 runs. In a
        // battle it stays false: the camera still focuses the planet, but the management screen
        // does not open.
        planetCloseUp = !(scene && scene->isBattle());
        camera->focusObject(hovered);
        clearSelection(*this);
        add(hovered);
    }
    return true;
}

bool StrategyStarsystemController::cameraChannel1(CameraMessage& message)
{
    DebugStarsystem::cameraChannel1(message);
    CameraControl* camera = getCameraControl();
    SpaceUnitVisual* focus = camera ? camera->getFocus() : nullptr;
    // Only a close-up begun by a double click on a planet gets past this point; focusing a planet
    // by other means leaves the flag unset and the screens alone.
    if (!focus || focus->getUnitKind() != SPACEUNIT_PLANET || !planetCloseUp)
        return false;
    // Cleared at once so that one double click opens the planet screen one time, however many
    // camera messages follow.
    planetCloseUp = false;
    ScreenManager* screens = ScreenManager::getSingletonPtr();
    if (screens) {
        if (screens->getScreen("StrategyStarsystem"))
            screens->hideScreen("StrategyStarsystem");
        if (auto* planets = dynamic_cast<PlanetManagementControl*>(screens->getScreen("PlanetManagement"))) {
            Scene3D* starsystem = starsystemScene();
            // The planet's id is taken while the focus still holds; the focus is released only
            // after the screens have been switched.
            planets->showPlanet(focus->getUnitId(), starsystem ? starsystem->getStarsystemData() : nullptr);
            screens->showScreen("PlanetManagement");
        }
    }
    camera->clearFocusUnlessFollowing();
    return false;
}

void StrategyStarsystemController::focusObject(SpaceUnitVisual* visual)
{
    // The tactical view is left before the base class moves the camera, so that the two do not
    // compete for its position.
    setTacticalView(false, 0, false);
    DebugStarsystem::focusObject(visual);
}

void StrategyStarsystemController::resetCamera()
{
    CameraControl* camera = getCameraControl();
    if (!camera)
        return;
    camera->clearFocusUnlessFollowing();
    GameData* data = getGameData();
    const Faction* local = data ? data->getFaction(LocalFaction::getId()) : nullptr;
    if (!local)
        return;
    Ogre::Vector3 position = local->position;
    const Ogre::Vector3 offset = position - local->pivot;
    // A home position too close to the pivot is pushed outwards along its own direction. If
    // HOME_VIEW_DISTANCE were 100, a position 50 away on the x axis would move to 100 on that
    // axis. A position equal to the pivot has no direction to normalise, so straight up is used
    // instead.
    if (offset.length() < HOME_VIEW_DISTANCE)
        position = local->pivot + (offset.isZeroLength() ? Ogre::Vector3::UNIT_Y : offset.normalisedCopy()) *
                                      HOME_VIEW_DISTANCE;
    camera->setPositionAndLookAt(position, local->pivot);
}

void StrategyStarsystemController::backToGalaxyMap()
{
    // Leaving a battle sends only the message with the battle's id, on channel 9, and returns
    // without asking for a scene change. Outside a battle the change to the galaxy map is
    // requested directly.
    if (isBattleMode()) {
        // The client reads the battle from the second value.
        ValueMessage retreat(MSG_BATTLE_VALUE, -1, 2, -1, getBattleId());
        getBattleSender().broadcast(retreat, 9);
        return;
    }
    ValueMessage change = makeSceneChangeMessage(GALAXY_MAP, 0);
    getEventSender().broadcast(change, 0);
}
