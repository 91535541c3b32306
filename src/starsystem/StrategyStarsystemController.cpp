// The strategy controller's life with a scene (attach, detach, the frame), the mouse-over rules (the HUD's
// dead zones, asteroid fields, the default command, the armed command's validity and the cursor tint) and
// the selection overrides. Clicks and orders are in StrategyStarsystemOrders.cpp, keys and the HUD's
// messages in StrategyStarsystemKeys.cpp.
#include "starsystem/StrategyStarsystemController.h"

#include <climits>
#include <cstdlib>

#include <OgreCamera.h>
#include <OgreRay.h>
#include <OgreSceneNode.h>

#include "core/Globals.h"
#include "core/Logging.h"
#include "core/Utilities.h"
#include "core/MouseMessage.h"
#include "core/MouseState.h"
#include "gamedata/AsteroidField.h"
#include "gamedata/GameData.h"
#include "gamedata/LocalFaction.h"
#include "gamedata/OrbitalStructureData.h"
#include "gamedata/OrbitalStructureOrder.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Stargate.h"
#include "gamedata/Starsystem.h"
#include "gamedata/UnitCommandDefinition.h"
#include "gamedata/UnitCommandType.h"
#include "gamedata/UnitCommands.h"
#include "gui/GuiManager.h"
#include "gui/Panel.h"
#include "gui/RenderWindowSize.h"
#include "gui/MouseCursor.h"
#include "gui/ScreenManager.h"
#include "missions/Mission.h"
#include "scene/CameraControl.h"
#include "scene/NamedNode.h"
#include "scene/ScenePanel.h"
#include "scene/ScreenProjection.h"
#include "scene/SpaceUnitVisual.h"
#include "starsystem/Scene3D.h"
#include "starsystem/StarsystemScenePanel.h"
#include "starsystem/StrategyStarsystemGui.h"
#include "starsystem/TacticalIconPanel.h"

namespace {

// Used both to look the screen up in the ScreenManager and to show or hide it, so setScene and
// detachScene act on the same screen.
const char* const HUD_SCREEN = "StrategyStarsystem";

// False when no mission runs, so outside missions the camera hears the mouse in onMouseMoved.
bool missionFixesCamera()
{
    const Mission* mission = DebugStarsystem::runningMission();
    return mission && mission->fixedCamera;
}

// Jumps are open without a mission, and in one that lets the player reach the galaxy map.
bool jumpsAllowed()
{
    const Mission* mission = DebugStarsystem::runningMission();
    return !mission || mission->galaxyMapAllowed;
}

// Null while no GuiManager exists, so callers test the result before they use it.
MouseCursor* cursor()
{
    return GuiManager::singletonExists() ? GuiManager::getSingletonPtr()->getCursor() : nullptr;
}

// The range test comes first because shifting a 32-bit value by a negative count or by 32 and more
// is undefined in C++. With mask 0x100A, command 3 gives 0x100A >> 3 = 0x201, whose low bit is
// set, so the result is true; command 2 gives 0x402 and false.
bool hasCommand(uint32_t mask, int32_t command) { return command >= 0 && command < 32 && ((mask >> command) & 1u); }

// A null visual counts as in removal too. Code that has seen false here may therefore use the
// visual and its space unit without further null tests.
bool inRemoval(const SpaceUnitVisual* visual) { return !visual || visual->isDead() || !visual->getSpaceUnit(); }

// A missing GUI or a missing panel counts as not shown, so setScene then goes on to show the HUD.
bool letterboxShown()
{
    GuiManager* gui = GuiManager::singletonExists() ? GuiManager::getSingletonPtr() : nullptr;
    Panel* letterbox = gui ? gui->getElement("GlassPane/LetterBoxTop") : nullptr;
    return letterbox && letterbox->isVisible();
}

} // namespace

// The arguments are red, green, blue and alpha: a valid target tints the cursor green, an invalid
// one blue. onMouseMoved picks between the two while a command is armed.
const Ogre::ColourValue StrategyStarsystemController::CURSOR_VALID(0.5f, 1.0f, 0.5f, 0.8f);
const Ogre::ColourValue StrategyStarsystemController::CURSOR_INVALID(0.5f, 0.5f, 1.0f, 0.8f);

// The fade speed is read from the game parameters once, here; later changes go through
// setTacticalFadeSpeed.
StrategyStarsystemController::StrategyStarsystemController(MessageReceiver* application)
    : DebugStarsystem(application),
      tacticalFadeSpeed(getGameParameterFloat("sceneVariables", "starsystem", "tacticalInfoFadeSpeed"))
{
    // Done in the constructor, and so ahead of any createInfoPanel call on this controller.
    TacticalIconPanel::installFactory();
}

// The panel is taken down here while the base class is still whole: destroyInfoPanel asks the base
// for the camera control and the registered panel.
StrategyStarsystemController::~StrategyStarsystemController() { destroyInfoPanel(); }

// Can be called repeatedly: the old panel goes first, so at most one exists. If the scene, the GUI
// or the element is absent, infoPanel stays null, which is why its users test it.
void StrategyStarsystemController::createInfoPanel()
{
    destroyInfoPanel();
    Scene3D* starsystem = starsystemScene();
    if (!starsystem || !GuiManager::singletonExists() ||
        !GuiManager::getSingletonPtr()->getElement(StarsystemScenePanel::ELEMENT))
        return;
    // The panel receives the address of the selection held by the base class, not a list built for
    // it here.
    infoPanel = new StarsystemScenePanel(&getSelected(), starsystem, getCameraControl(), this);
    setPanel(infoPanel);
    // The cast picks the CameraListener part of the panel. destroyInfoPanel must use the same
    // cast, because the address of a base part can differ from that of the whole object.
    if (getCameraControl())
        getCameraControl()->getCameraEvents().addReceiver(static_cast<CameraListener*>(infoPanel), false);
    infoPanel->init();
    infoPanel->setActive(true);
    if (Panel* element = infoPanel->getElement())
        element->setVisible(true, false);
}

// Undoes createInfoPanel and does nothing without a panel. The camera events and the base class
// must let go of the pointer before the delete, or they would be left with a dangling one.
void StrategyStarsystemController::destroyInfoPanel()
{
    if (!infoPanel)
        return;
    if (getCameraControl())
        getCameraControl()->getCameraEvents().removeReceiver(static_cast<CameraListener*>(infoPanel));
    // The element is touched only if the GUI still lists this very pointer under the name. After a
    // rebuild the name may belong to another element, and the old pointer is then only compared,
    // not followed.
    if (Panel* element = infoPanel->getElement())
        if (GuiManager::singletonExists() &&
            GuiManager::getSingletonPtr()->getElement(StarsystemScenePanel::ELEMENT) == element)
            element->setVisible(false, false);
    // Another panel registered with the base class in the meantime is left in place.
    if (getPanel() == infoPanel)
        setPanel(nullptr);
    delete infoPanel;
    infoPanel = nullptr;
}

void StrategyStarsystemController::releaseGui() { destroyInfoPanel(); }

void StrategyStarsystemController::restoreGui()
{
    // Without a scene there is nothing to label.
    if (getScene())
        createInfoPanel();
}

// Null both without a scene and with a scene of another type, so one test covers the two cases.
Scene3D* StrategyStarsystemController::starsystemScene() const { return dynamic_cast<Scene3D*>(getScene()); }

// ---- attach, detach, frame ------------------------------------------------------------------------------

void StrategyStarsystemController::setScene(Scene* scene)
{
    // The base class goes first because helpers further down, such as prepareBattleCamera, fetch
    // the scene through getScene() and not from the argument.
    DebugStarsystem::setScene(scene);
    Scene3D* starsystem = dynamic_cast<Scene3D*>(scene);
    // A null scene or one of another type ends here, before any listener is registered.
    if (!starsystem)
        return;
    // This registration and the console's on the next line have their counterparts in detachScene;
    // whoever adds a listener here must remove it there.
    starsystem->getSceneEventDispatcher().addReceiver(&battleEffectPart, false);
    ConsoleCommandListener::registerListener(&consolePart);
    starsystem->createSightRadiiRenderTarget();
    ScreenManager* screens = ScreenManager::getSingletonPtr();
    GuiControl* hud = screens ? screens->getScreen(HUD_SCREEN) : nullptr;
    // The HUD hears the selection and sends its picks to this controller's scene-event listener.
    if (StrategyStarsystemGui* strategyHud = dynamic_cast<StrategyStarsystemGui*>(hud))
        strategyHud->attachController(this);
    // The HUD was attached above in either case; a visible letterbox only keeps it from being
    // shown now.
    if (hud && !letterboxShown())
        screens->showScreen(HUD_SCREEN);
    if (isBattleMode())
        prepareBattleCamera();
    setCommandMode(0, false);
    // The mask starts at 0, and selectionMask ANDs with it while the indicator is active. Without
    // these bits the selection would then have no commands at all.
    moveIndicatorMask |= MOVE_INDICATOR_COMMANDS;
    createMoveIndicator();
    starsystem->setMoveLinesKeep(!isBattleMode());
    // The switch belongs to the controller and outlives a scene, so a new scene has to be told of
    // it again.
    if (heightIndicatorsOn)
        starsystem->setHeightIndicatorsVisible(true);
    // The spheres are built once per scene so that each mouse move only tests a ray against them.
    // The field pointers are borrowed from the system's data, hence the clearing here and in
    // detachScene.
    asteroidFieldSpheres.clear();
    if (Starsystem* system = starsystem->getStarsystemData())
        for (AsteroidField* field : system->asteroidFields)
            if (field)
                asteroidFieldSpheres.emplace_back(Ogre::Sphere(field->center, field->radius), field);
}

// Sets the opening picture of a battle: sorts the spaceships into own and other, turns the own
// ones towards the others, places the camera behind a target and pauses the objects.
void StrategyStarsystemController::prepareBattleCamera()
{
    Scene* scene = getScene();
    CameraControl* camera = getCameraControl();
    if (!scene || !camera)
        return;
    const int32_t local = LocalFaction::getId();
    std::vector<SpaceUnitVisual*> own, other;
    for (auto& entry : scene->getObjectsById()) {
        SpaceUnitVisual* visual = entry.second;
        if (!visual || visual->getUnitKind() != SPACEUNIT_SPACESHIP || !visual->getSpaceUnit())
            continue;
        (visual->getFactionId() == local ? own : other).push_back(visual);
    }
    // Object id 0 is preferred as the camera's target, then id 1, then the first own ship found.
    SpaceUnitVisual* target = scene->findObject(0);
    if (!target)
        target = scene->findObject(1);
    if (!target && !own.empty())
        target = own.front();
    // Both sides need a ship, as a direction takes two centres. All own ships share that one
    // direction and so stand parallel: with centres (0, 0, 0) and (300, 0, 400) each faces (0.6,
    // 0, 0.8).
    if (!other.empty() && !own.empty()) {
        const Ogre::Vector3 towards = (computeCentre(other) - computeCentre(own)).normalisedCopy();
        for (SpaceUnitVisual* visual : own) {
            visual->getSpaceUnit()->face = towards;
            visual->getSpaceUnit()->up = Ogre::Vector3::UNIT_Y;
            visual->alignToUnit();
            visual->update(0.0f, getGameData());
        }
    }
    // Comes after the turning above so that the camera uses the new facing. It sits 40 behind and
    // 40 above: a target at (100, 0, 0) facing +x puts the camera at (60, 40, 0), looking at the
    // ship.
    if (target && target->getSpaceUnit()) {
        const Ogre::Vector3 position = target->getPosition();
        const Ogre::Vector3 forward = target->getSpaceUnit()->face.normalisedCopy();
        camera->setPositionAndLookAt(position + Ogre::Vector3(0.0f, 40.0f, 0.0f) - 40.0f * forward, position);
    } else {
        // Without a usable target the camera looks down on the origin from 300 above.
        camera->setPositionAndLookAt(Ogre::Vector3(0.0f, 300.0f, 0.0f), Ogre::Vector3::ZERO);
    }
    // The battle runs once the server says so; the application resumes the scene then.
    scene->pauseObjects();
}

// Undoes setScene. The order matters: the view, the indicator, the listeners and the labels are
// cleared while scene and camera can still be reached, and the base class detaches last.
void StrategyStarsystemController::detachScene()
{
    Scene3D* starsystem = starsystemScene();
    setTacticalView(false, 1, true);
    updateMoveIndicator(INDICATOR_OFF);
    destroyMoveIndicator();
    asteroidFieldSpheres.clear();
    // The old field's radius must be hidden before the pointer is dropped, since
    // highlightAsteroidField hides only the field it remembers.
    if (starsystem && hoveredAsteroidField)
        starsystem->setAsteroidFieldRadiusVisible(hoveredAsteroidField, false);
    hoveredAsteroidField = nullptr;
    if (starsystem && !starsystem->isBattle()) {
        ScreenManager* screens = ScreenManager::getSingletonPtr();
        if (screens && screens->getScreen(HUD_SCREEN) && screens->isScreenActive(HUD_SCREEN))
            screens->hideScreen(HUD_SCREEN);
    }
    // The scene goes after this: the HUD lets go of it and of this controller (a battle's HUD stays shown
    // until the client hides it).
    if (StrategyStarsystemGui* strategyHud = StrategyStarsystemGui::find()) {
        strategyHud->detachController(this);
        strategyHud->setScene(nullptr);
    }
    ConsoleCommandListener::unregisterListener(&consolePart);
    disableCutSceneEditor();
    if (starsystem) {
        starsystem->getSceneEventDispatcher().removeReceiver(&battleEffectPart);
        Starsystem* system = starsystem->getStarsystemData();
        CameraControl* camera = getCameraControl();
        // The camera's place and target are written into the star system's data before the base
        // class detaches the scene.
        if (system && camera) {
            system->cameraRemembered = true;
            system->cameraPosition = camera->getPosition();
            system->cameraTarget = camera->getLookAtPoint();
        }
    }
    // Must precede the base call, as it still needs the camera control to unsubscribe the panel.
    destroyInfoPanel();
    DebugStarsystem::detachScene();
}

void StrategyStarsystemController::update(float dt, GameData* data)
{
    DebugStarsystem::update(dt, data);
    // The labels are refreshed before the active test, so they follow the scene even while the
    // controller is inactive.
    if (infoPanel && getScene())
        infoPanel->update();
    if (!isActive())
        return;
    // The indicator is redrawn each frame, not just on mouse moves.
    if (moveIndicatorActive)
        updateMoveIndicator(INDICATOR_DRAW);
    advanceTacticalFade(dt);
}

// ---- mouse over ----------------------------------------------------------------------------------------

bool StrategyStarsystemController::inHudDeadZone(int32_t x, int32_t y)
{
    // Three areas: a full-width strip at the top, a deeper part in its middle and the lower left
    // corner. For example (800, 50) and (100, 1000) are inside, (500, 50) and (500, 1000) are not.
    return y < 36 || (y < 62 && x >= 572 && x <= 1092) || (y > 927 && x < 394);
}

Ogre::Vector3 StrategyStarsystemController::pointUnderCursorAtHeight(int32_t x, int32_t y, float height)
{
    // Ogre's constructor takes the distance along the normal, so this is the plane y = height.
    const Ogre::Plane plane(Ogre::Vector3::UNIT_Y, height);
    Ogre::Vector3 point = Ogre::Vector3::ZERO;
    if (!getMousePlaneIntersection(&plane, Ogre::Vector2::ZERO, point, x, y))
        return Ogre::Vector3::ZERO;
    return point;
}

void StrategyStarsystemController::setCursorColour(const Ogre::ColourValue& colour)
{
    if (MouseCursor* shown = cursor())
        shown->setColour(colour, false);
}

// Both results are reset first, so a null field with distance 0 means that nothing was hit.
void StrategyStarsystemController::pickAsteroidField(int32_t x, int32_t y, AsteroidField*& field, float& distance)
{
    field = nullptr;
    distance = 0.0f;
    Ogre::Camera* camera = getScene() ? getScene()->getCamera() : nullptr;
    const std::pair<int, int> size = getRenderWindowSize();
    // The size test also keeps the divisions below from dividing by zero.
    if (!camera || size.first <= 0 || size.second <= 0 || asteroidFieldSpheres.empty())
        return;
    // Ogre expects viewport coordinates from 0 to 1: x = 640 in a window 1280 wide becomes 0.5.
    const Ogre::Ray ray = camera->getCameraToViewportRay(float(x) / float(size.first), float(y) / float(size.second));
    for (const auto& entry : asteroidFieldSpheres) {
        const std::pair<bool, Ogre::Real> hit = ray.intersects(entry.first);
        // For a ray that starts inside a sphere Ogre reports a hit at distance 0. The second test
        // drops it, so a field that surrounds the camera is not picked.
        if (hit.first && hit.second > 0.0f) {
            field = entry.second;
            distance = hit.second;
        }
    }
}

void StrategyStarsystemController::highlightAsteroidField(AsteroidField* field)
{
    // The mouse usually stays on the same field, or on none, from one move to the next; the scene
    // is told only of changes.
    if (field == hoveredAsteroidField)
        return;
    if (Scene3D* starsystem = starsystemScene()) {
        if (hoveredAsteroidField && hoveredAsteroidField->kind == SPACEUNIT_ASTEROID_FIELD)
            starsystem->setAsteroidFieldRadiusVisible(hoveredAsteroidField, false);
        if (field && field->kind == SPACEUNIT_ASTEROID_FIELD)
            starsystem->setAsteroidFieldRadiusVisible(field, true);
    }
    // Remembered even for a field of another kind, whose radius is not shown, because the next
    // comparison needs it.
    hoveredAsteroidField = field;
}

// One move runs in a fixed order: camera, dead zones, field pick, unit pick, highlight, command
// and tint, then the move indicator. The result is true only if the indicator took the move.
bool StrategyStarsystemController::onMouseMoved(GameMessage& event)
{
    if (!isActive())
        return false;
    // Stands before the dead-zone test, so the camera also hears moves over the HUD's bars.
    if (!missionFixesCamera() && getCameraControl())
        getCameraControl()->onMouseMoved(event);
    auto* mouse = dynamic_cast<MouseMessage*>(&event);
    const MouseState* state = mouse ? mouse->mouseState : nullptr;
    if (!state)
        return false;
    const int32_t x = state->x, y = state->y;
    if (inHudDeadZone(x, y)) {
        if (MouseCursor* shown = cursor())
            shown->setCursor("Default");
        if (infoPanel)
            infoPanel->hideAsteroidInfo();
        return false;
    }
    AsteroidField* field = nullptr;
    float fieldDistance = 0.0f;
    pickAsteroidField(x, y, field, fieldDistance);
    // A wheel turn skips the pick, and the object hovered so far stays hovered.
    if (state->relZ == 0) {
        pickAtMouse(event, 0xFFFFFFFFu, fieldDistance);
        // A ship's icon or name stands for it where its model is too small (or hidden) for the pick.
        if (!getHoveredObject() && infoPanel)
            setHoveredObject(infoPanel->unitAt(x, y));
    }
    SpaceUnitVisual* hovered = getHoveredObject();
    // A unit under the cursor wins over the field behind it. The computed command relies on this,
    // since computeDefaultCommand would put the field first.
    if (hovered)
        field = nullptr;
    highlightAsteroidField(field);
    if (infoPanel)
        // The field's own nebula under the rocks does not count as a unit under the cursor.
        infoPanel->followCursorForAsteroid(
            x, y, (!hovered || hovered->getUnitKind() == SPACEUNIT_NEBULAR) && !selectionIsLocal());
    // White clears the tint of an earlier armed command; the armed branch below sets it again
    // where needed.
    setCursorColour(Ogre::ColourValue::White);
    // The default command is worked out anew with each move, but an armed one is kept and only
    // checked against the target.
    if (!commandArmed) {
        setCommandMode(computeDefaultCommand(hovered, field, x, y), false);
    } else if (!isEmpty()) {
        armedTargetValid = isArmedCommandValid(hovered, x, y);
        setCursorColour(armedTargetValid ? CURSOR_VALID : CURSOR_INVALID);
    }
    if (!moveIndicatorActive)
        return false;
    // Shift held: the mouse lifts or lowers the goal.
    if (getSelectionModifiers() & MODIFIER_ADD)
        updateMoveIndicator(INDICATOR_HEIGHT_DRAG, state->relY);
    else
        updateMoveIndicator(INDICATOR_FIX_CURSOR);
    return true;
}

// The first visual speaks for the whole selection; the others are not looked at.
bool StrategyStarsystemController::selectionIsLocal() const
{
    return !isEmpty() && getSelected().front() && getSelected().front()->getFactionId() == LocalFaction::getId();
}

// The union of the units' masks: one able unit is enough to offer a command. Masks 0x0A and 0x11
// give 0x1B, and an active indicator with mask 0x100A cuts that down to 0x0A.
uint32_t StrategyStarsystemController::selectionMask() const
{
    uint32_t mask = 0;
    for (const SpaceUnitVisual* visual : getSelected())
        if (!inRemoval(visual))
            mask |= visual->getSpaceUnit()->commandMask;
    if (moveIndicatorActive)
        mask &= moveIndicatorMask;
    return mask;
}

// False also for something that is no stargate, so it does not prove that a gate is there; callers
// test the kind themselves. A gate can be locked for everyone or for single factions.
bool StrategyStarsystemController::stargateLockedForLocal(const SpaceUnitVisual* visual) const
{
    const auto* gate = visual ? dynamic_cast<const Stargate*>(visual->getSpaceUnit()) : nullptr;
    if (!gate)
        return false;
    return gate->locked || gate->lockedFactions.count(LocalFaction::getId()) > 0;
}

int32_t StrategyStarsystemController::computeDefaultCommand(SpaceUnitVisual* hovered, AsteroidField* field,
                                                            int32_t x, int32_t y)
{
    if (!selectionIsLocal())
        return UNITCOMMAND_IDLE;
    const uint32_t mask = selectionMask();
    const bool move = hasCommand(mask, UNITCOMMAND_MOVE);
    // Past this block either a field is given or hovered is a live visual with a unit, which is
    // what lets the lines below use hovered unchecked when there is no field.
    if (inRemoval(hovered) && !field) {
        if (!move)
            return UNITCOMMAND_IDLE;
        // The goal lies at the height of the first selected unit, so a move into empty space keeps
        // to its level. front() is usable because selectionIsLocal has tested it.
        orderPoint = pointUnderCursorAtHeight(x, y, getSelected().front()->getPosition().y);
        return UNITCOMMAND_MOVE;
    }
    // The field's own kind value lets it share the switch with the unit kinds.
    const int32_t kind = field ? TARGET_ASTEROID_FIELD : hovered->getUnitKind();
    const SpaceUnit* unit = field ? nullptr : hovered->getSpaceUnit();
    const bool own = unit && unit->factionID == LocalFaction::getId();
    const bool attack = hasCommand(mask, UNITCOMMAND_ATTACK);
    switch (kind) {
    case SPACEUNIT_SPACESHIP:
    case SPACEUNIT_DEEPSPACESTRUCTURE:
        if (own)
            return UNITCOMMAND_IDLE;
        if (attack)
            return UNITCOMMAND_ATTACK;
        // Without an attack command, a foreign ship or deep-space structure is a move target only
        // while the move indicator is active.
        return moveIndicatorActive && move ? UNITCOMMAND_MOVE : UNITCOMMAND_IDLE;
    case SPACEUNIT_PLANET:
        return move ? UNITCOMMAND_MOVE : UNITCOMMAND_IDLE;
    case SPACEUNIT_STRUCTURE: {
        if (own) {
            const auto* structure = dynamic_cast<const OrbitalStructureData*>(unit);
            const OrbitalStructureOrder* order = structure ? structure->findComponentInstance() : nullptr;
            // An own structure with a repair dock offers repair in place of a plain move.
            return order && order->getSpecialComponentType() == STRUCTURE_REPAIRDOCK ? UNITCOMMAND_LET_REPAIR
                                                                                      : UNITCOMMAND_MOVE;
        }
        if (attack)
            return UNITCOMMAND_ATTACK;
        return move ? UNITCOMMAND_MOVE : UNITCOMMAND_IDLE;
    }
    case SPACEUNIT_STARGATE:
        // Once the gate is open and the selection can jump, a mission that forbids jumps gives
        // idle, not a move. The move below is for locked gates and units that cannot jump.
        if (!stargateLockedForLocal(hovered) && hasCommand(mask, UNITCOMMAND_JUMP))
            return jumpsAllowed() ? UNITCOMMAND_JUMP : UNITCOMMAND_IDLE;
        return moveIndicatorActive && move ? UNITCOMMAND_MOVE : UNITCOMMAND_IDLE;
    case TARGET_ASTEROID_FIELD:
        if (hasCommand(mask, UNITCOMMAND_BUILD_MININGSTATION))
            return UNITCOMMAND_BUILD_MININGSTATION;
        return move ? UNITCOMMAND_MOVE : UNITCOMMAND_IDLE;
    default:
        return UNITCOMMAND_IDLE;
    }
}

bool StrategyStarsystemController::isArmedCommandValid(SpaceUnitVisual* hovered, int32_t x, int32_t y)
{
    if (isEmpty())
        return false;
    // Only a null pointer counts as empty space. A visual in removal is not empty space and yet
    // yields no unit, so it blocks a move and is no target for jump or repair.
    const bool none = hovered == nullptr;
    const SpaceUnit* unit = inRemoval(hovered) ? nullptr : hovered->getSpaceUnit();
    switch (currentCommand) {
    case UNITCOMMAND_MOVE:
    case UNITCOMMAND_BUILD_STRUCTURE:
        return none;
    case UNITCOMMAND_JUMP:
        // Without a mission jumps are open, as for the default command.
        return unit && hovered->getUnitKind() == SPACEUNIT_STARGATE && !stargateLockedForLocal(hovered) &&
               jumpsAllowed();
    case UNITCOMMAND_WARP: {
        if (!none)
            return false;
        Ogre::Vector3 ground = Ogre::Vector3::ZERO;
        getMousePlaneIntersection(nullptr, Ogre::Vector2::ZERO, ground, x, y);
        const SpaceUnit* first = getSelected().front() ? getSelected().front()->getSpaceUnit() : nullptr;
        const float minimum = getGameParameterFloat("spaceshipBaseParameter", "warp", "minDistance");
        // Compares squares to spare the root. With a minimum of 100, a point 120 away passes, as
        // 14400 >= 10000. The distance is measured from the first selected unit alone.
        return first && first->position.squaredDistance(ground) >= minimum * minimum;
    }
    case UNITCOMMAND_ATTACK:
    case UNITCOMMAND_DEFEND:
    case UNITCOMMAND_SCAN:
    case UNITCOMMAND_ENERGYTRANSFER:
    case UNITCOMMAND_TRACTORBEAM:
    case UNITCOMMAND_TACTICALSCAN:
        return !none;
    case UNITCOMMAND_BUILD_MININGSTATION: {
        if (!none)
            return false;
        Ogre::Vector3 ground = Ogre::Vector3::ZERO;
        getMousePlaneIntersection(nullptr, Ogre::Vector2::ZERO, ground, x, y);
        Scene3D* starsystem = starsystemScene();
        Starsystem* system = starsystem ? starsystem->getStarsystemData() : nullptr;
        // The cursor's point in the plane decides, not the field highlighted by the camera ray.
        return system && system->findAsteroidFieldInRange(ground) != nullptr;
    }
    case UNITCOMMAND_REPAIR:
        // Only a damaged unit qualifies: 80 of 100 hit points give 0.8 and pass, 100 of 100 do
        // not. The test for a positive maximum comes first to avoid dividing by zero.
        return unit && unit->hitpointsmax > 0 && float(unit->hitpoints) / float(unit->hitpointsmax) < 1.0f;
    case UNITCOMMAND_LET_REPAIR:
        // Here the target does the repairing, so it is the target's own commands that must include
        // repair.
        return unit && unit->isCommandAllowed(UNITCOMMAND_REPAIR);
    case UNITCOMMAND_SUBLIGHTFIELD:
        // Needs no target; a selection is enough.
        return true;
    default:
        return false;
    }
}

// Command and armed flag change together here, and the cursor is refreshed last because it is
// chosen from the new command.
void StrategyStarsystemController::setCommandMode(int32_t command, bool armed)
{
    currentCommand = command;
    commandArmed = armed;
    showCommandCursor();
}

void StrategyStarsystemController::showCommandCursor()
{
    MouseCursor* shown = cursor();
    if (!shown)
        return;
    if (currentCommand == UNITCOMMAND_IDLE) {
        shown->setCursor("Default");
    } else if (const UnitCommandDefinition* definition = UnitCommands::getCommand(currentCommand)) {
        // A command without a definition or a cursor name leaves the present cursor as it is.
        if (!definition->cursor.empty())
            shown->setCursor(definition->cursor);
    }
}

// ---- selection -----------------------------------------------------------------------------------------

void StrategyStarsystemController::add(SpaceUnitVisual* visual)
{
    // The base class decides whether the visual joins; comparing the sizes shows whether it did,
    // so the move lines are switched on only for a real addition.
    const size_t before = getSelected().size();
    DebugStarsystem::add(visual);
    if (getSelected().size() != before)
        if (Scene3D* starsystem = starsystemScene())
            starsystem->setShipMoveLinesVisible(true);
}

void StrategyStarsystemController::remove(SpaceUnitVisual* visual)
{
    // The base class removes first, so that isEmpty() below sees the selection as it is
    // afterwards.
    DebugStarsystem::remove(visual);
    // The null test matters: with nothing hovered, a null visual would otherwise match.
    if (visual && visual == getHoveredObject()) {
        setHoveredObject(nullptr);
        setCommandMode(UNITCOMMAND_MOVE, false);
    }
    // Comes last so that idle overrides the move command set above once the selection is empty.
    if (isEmpty())
        setCommandMode(UNITCOMMAND_IDLE, false);
}
