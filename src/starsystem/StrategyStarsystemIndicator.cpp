// The strategy controller's 3-D move goal (rings at the goal and at the raised goal, a ring around the
// ships' centre through the goal, the plane and lines that join them) and the tactical view (the camera's
// tactical settings, height indicators and sight radii, the overlay sky box faded over frames).
#include "starsystem/StrategyStarsystemController.h"

#include <algorithm>

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreManualObject.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include "core/InputCore.h"
#include "core/Logging.h"
#include "gamedata/LocalFaction.h"
#include "gamedata/SpaceUnitType.h"
#include "gui/GuiManager.h"
#include "gui/MouseCursor.h"
#include "scene/CameraControl.h"
#include "scene/NamedNode.h"
#include "scene/SceneInput.h"
#include "scene/ScreenProjection.h"
#include "scene/SpaceUnitVisual.h"
#include "scene/UnitSelection.h"
#include "starsystem/Scene3D.h"

namespace {

// Draws the goal of a move order in space and switches the tactical view. createMoveIndicator()
// builds hidden rings, lines and a plane in the scene's manager, updateMoveIndicator() moves the
// goal and its height according to the mode it is given, and drawMoveIndicator() places the parts.
// The state shared between calls is moveGoal, the height offset, indicatorScale and savedCursor,
// the pixel through which the goal is aimed. The tactical view shares the height indicators and
// sight radii with the move goal, so each checks the other's state before hiding them.
// advanceTacticalFade() then blends the overlay sky box over the following frames.
const char* const PLANE_MESH = "general_gui_plane3DMI.mesh";
const char* const PLANE_MATERIAL = "scene/3DMI/plane";
const char* const LINE_MATERIAL = "scene/3DMI/structlines";

MouseCursor* guiCursor()
{
    // The singleton is tested before it is fetched, so this code also runs without a GUI; callers
    // treat null as having no cursor to show or move.
    return GuiManager::singletonExists() ? GuiManager::getSingletonPtr()->getCursor() : nullptr;
}

std::unique_ptr<NamedNode> makeCircle(Ogre::SceneManager* manager, const std::string& name, float divisor,
                                      const std::string& material)
{
    auto circle = std::make_unique<NamedNode>(name, 1.0f, divisor, manager, Ogre::Vector3::ZERO);
    if (Ogre::ManualObject* outline = circle->getManualObject()) {
        outline->setMaterialName(0, material, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
        // A decoration is never picked.
        outline->setQueryFlags(0);
    }
    // Circles are built once at size 1 and start hidden; placeCircle() later gives them their
    // radius through the node's scale.
    circle->getNode()->setVisible(false);
    return circle;
}

void placeCircle(NamedNode* circle, const Ogre::Vector3& position, float scale, bool visible)
{
    // Before the indicator is created and after it is destroyed the circles are null, and
    // updateMoveIndicator() may still switch them off then.
    if (!circle)
        return;
    circle->getNode()->setPosition(position);
    circle->getNode()->setScale(Ogre::Vector3(scale));
    circle->getNode()->setVisible(visible);
}

} // namespace

// ---- creation on attach, deletion on detach ----------------------------------------------------------------

void StrategyStarsystemController::createMoveIndicator()
{
    // Creating twice would meet the fixed object names again, so whatever an earlier call built
    // goes first.
    destroyMoveIndicator();
    Scene* scene = getScene();
    Ogre::SceneManager* manager = scene ? scene->getSceneManager() : nullptr;
    if (!manager)
        return;
    // The manager is remembered so that destroyMoveIndicator() can tell whether the objects belong
    // to the scene attached at that time.
    indicatorSceneManager = manager;
    goalCircle = makeCircle(manager, "mCircleMoveGoal_XZ", 20.0f, LINE_MATERIAL);
    heightCircle = makeCircle(manager, "mCircleMoveGoal_Y", 20.0f, "scene/3DMI/main");
    radiusCircle = makeCircle(manager, "mCircleMoveRadius", 80.0f, "scene/3DMI/radius");
    createLine3D(manager, "m3DMIlines", indicatorLines);
    if (indicatorLines.object) {
        indicatorLines.object->setMaterialName(0, LINE_MATERIAL,
                                               Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
        indicatorLines.object->setDynamic(true);
    }
    indicatorPlane = manager->getRootSceneNode()->createChildSceneNode(Ogre::Vector3::ZERO,
                                                                       Ogre::Quaternion::IDENTITY);
    // The node exists with or without the mesh, so the later code can move and scale it either
    // way; only the entity is optional.
    if (Ogre::ResourceGroupManager::getSingleton().resourceExistsInAnyGroup(PLANE_MESH)) {
        indicatorPlaneEntity = manager->createEntity("Mesh/plane3DMI", PLANE_MESH,
                                                     Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
        indicatorPlaneEntity->setQueryFlags(0);
        // The mesh lies in a models group, its material with the scene's materials: named here.
        indicatorPlaneEntity->setMaterialName(PLANE_MATERIAL, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
        indicatorPlane->attachObject(indicatorPlaneEntity);
    } else {
        writeLog(std::string("StrategyStarsystemController: mesh '") + PLANE_MESH +
                     "' not found, the move goal is shown without its plane",
                 "log.txt");
    }
    // This has to follow attachObject(): a node's visibility call reaches the objects attached at
    // that moment, and one attached later would show.
    indicatorPlane->setVisible(false);
}

void StrategyStarsystemController::destroyMoveIndicator()
{
    // What an earlier attach left lives in its own scene manager, which goes with its scene: only objects of
    // the scene still attached are handed back.
    Scene* scene = getScene();
    const bool ours = indicatorSceneManager && scene && scene->getSceneManager() == indicatorSceneManager;
    if (ours) {
        goalCircle.reset();
        heightCircle.reset();
        radiusCircle.reset();
        destroyLine3D(indicatorLines);
        // The entity goes before the node it hangs on. It is null when the mesh was not found.
        if (indicatorPlaneEntity)
            indicatorSceneManager->destroyEntity(indicatorPlaneEntity);
        if (indicatorPlane)
            indicatorSceneManager->destroySceneNode(indicatorPlane);
    } else {
        (void)goalCircle.release();
        (void)heightCircle.release();
        (void)radiusCircle.release();
        indicatorLines = Line3D();
    }
    // All pointers are nulled on both paths, so a second call finds nothing of its own and does no
    // harm.
    indicatorPlaneEntity = nullptr;
    indicatorPlane = nullptr;
    indicatorSceneManager = nullptr;
    indicatorSegments.clear();
}

// ---- the move goal -----------------------------------------------------------------------------------------

std::vector<SpaceUnitVisual*> StrategyStarsystemController::ownShipsOfSelection() const
{
    std::vector<SpaceUnitVisual*> ships;
    // Dead units, units without data, other kinds and other factions are left out, so a mixed
    // selection moves only the player's living ships and an empty result is normal.
    const int32_t local = LocalFaction::getId();
    for (SpaceUnitVisual* visual : getSelected())
        if (visual && !visual->isDead() && visual->getSpaceUnit() && visual->getUnitKind() == SPACEUNIT_SPACESHIP &&
            visual->getFactionId() == local)
            ships.push_back(visual);
    return ships;
}

std::array<int32_t, 2> StrategyStarsystemController::currentCursor() const
{
    if (const InputCore* input = getSceneInput())
        return {{input->mouseState.x, input->mouseState.y}};
    // Without scene input the last stored position stands in for the live one.
    return savedCursor;
}

void StrategyStarsystemController::putCursorAt(int32_t x, int32_t y)
{
    if (MouseCursor* shown = guiCursor())
        shown->moveTo(x, y);
    // The input's position is the one the next mouse event starts from, with or without a cursor element.
    if (InputCore* input = getSceneInput()) {
        input->mouseState.x = x;
        input->mouseState.y = y;
    }
}

void StrategyStarsystemController::updateMoveIndicator(int32_t mode, int32_t verticalMotion)
{
    Scene3D* starsystem = starsystemScene();
    // Switching off is handled before the ships are looked at, so the indicator can still be taken
    // down once the last selected ship is dead or deselected.
    if (mode == INDICATOR_OFF) {
        // The height indicators have three users: this one, the player's own switch and the
        // tactical view. They are hidden only when neither of the others needs them.
        if (starsystem && !heightIndicatorsOn && !tacticalView)
            starsystem->setHeightIndicatorsVisible(false);
        moveIndicatorActive = false;
        placeCircle(goalCircle.get(), Ogre::Vector3::ZERO, 1.0f, false);
        placeCircle(heightCircle.get(), Ogre::Vector3::ZERO, 1.0f, false);
        placeCircle(radiusCircle.get(), Ogre::Vector3::ZERO, 1.0f, false);
        if (indicatorLines.object)
            clearLine3D(indicatorLines);
        indicatorSegments.clear();
        if (MouseCursor* shown = guiCursor())
            shown->setVisible(true, false);
        // The offset goes back to zero so that the next move order starts level with the ships.
        setHeightOffset(0.0f);
        if (indicatorPlane)
            indicatorPlane->setVisible(false);
        return;
    }
    const std::vector<SpaceUnitVisual*> ships = ownShipsOfSelection();
    // With no own ship there is no centre to measure from. This also comes before INDICATOR_ON
    // changes anything, so the cursor is not hidden for nothing.
    if (ships.empty())
        return;
    if (mode == INDICATOR_ON) {
        if (starsystem && !starsystem->areHeightIndicatorsOn())
            starsystem->setHeightIndicatorsVisible(true);
        moveIndicatorActive = true;
        for (NamedNode* circle : {goalCircle.get(), heightCircle.get(), radiusCircle.get()})
            if (circle)
                circle->getNode()->setVisible(true);
        if (indicatorPlane)
            indicatorPlane->setVisible(true);
        if (MouseCursor* shown = guiCursor())
            shown->setVisible(false, false);
        // The ray below starts from savedCursor, so it has to hold the present position before the
        // first goal is computed. This mode does not return but goes on to that step.
        savedCursor = currentCursor();
    }
    const Ogre::Vector3 centre = computeCentre(ships);
    // The goal plane lies one unit below the ships' centre: a centre at y 5 gives a plane at y 4.
    const float height = centre.y - 1.0f;
    CameraControl* camera = getCameraControl();
    const bool rotated = camera && camera->hasMouseCapture();
    const bool dragged = camera && camera->isPanDragging();
    Ogre::Camera* sceneCamera = getScene() ? getScene()->getCamera() : nullptr;
    if (rotated && !dragged) {
        // While the camera turns the goal stays put and the cursor is kept on it.
        const std::pair<int, int> pixel = projectToScreen(moveGoal, sceneCamera);
        putCursorAt(pixel.first, pixel.second);
        savedCursor = {{pixel.first, pixel.second}};
    } else {
        // The ray uses the stored pixel and not the live one, so the goal follows the mouse only
        // when savedCursor is refreshed: here while panning, or in INDICATOR_FIX_CURSOR.
        if (dragged && !rotated)
            savedCursor = currentCursor();
        // A ray that misses the ships' plane (the cursor above the horizon) keeps the last goal.
        const Ogre::Plane plane(Ogre::Vector3::UNIT_Y, height);
        Ogre::Vector3 point = Ogre::Vector3::ZERO;
        if (getMousePlaneIntersection(&plane, Ogre::Vector2::ZERO, point, savedCursor[0], savedCursor[1]))
            moveGoal = point;
    }
    const Ogre::Vector3 eye = camera ? camera->getPosition()
                                     : (sceneCamera ? sceneCamera->getDerivedPosition() : Ogre::Vector3::ZERO);
    // The scale grows with the distance from the eye to keep the rings about the same size on
    // screen: 300 units away gives 3, before the limits are applied.
    indicatorScale = std::clamp(eye.distance(moveGoal) * 0.01f, INDICATOR_MIN_SCALE, INDICATOR_MAX_SCALE);
    if (mode == INDICATOR_HEIGHT_DRAG) {
        // Positive motion lowers the goal: 10 pixels at scale 3 take 10 * 0.1 * 3 = 3 units off.
        // The cursor is then put back, so a height drag does not also shift the goal sideways.
        setHeightOffset(getHeightOffset() - float(verticalMotion) * 0.1f * indicatorScale);
        putCursorAt(savedCursor[0], savedCursor[1]);
    } else if (mode == INDICATOR_FIX_CURSOR) {
        // The goal was already computed above from the older pixel, so the new one takes effect at
        // the next call.
        savedCursor = currentCursor();
    } else if (mode == INDICATOR_DRAW) {
        drawMoveIndicator(Ogre::Vector3(centre.x, height, centre.z), height);
    }
}

void StrategyStarsystemController::drawMoveIndicator(const Ogre::Vector3& base, float height)
{
    // Only the offset separates the two rings: the goal ring stays on the plane while the raised
    // one moves straight up or down from it.
    const Ogre::Vector3 goal = moveGoal;
    const Ogre::Vector3 raised = goal + Ogre::Vector3(0.0f, getHeightOffset(), 0.0f);
    const float ring = 2.0f * indicatorScale;
    // Used as the scale of a circle of size 1, this makes the ring around the ships' centre pass
    // through the goal.
    const float radius = base.distance(goal);
    placeCircle(goalCircle.get(), goal, ring, true);
    placeCircle(heightCircle.get(), raised, ring, true);
    placeCircle(radiusCircle.get(), base, radius, true);
    if (indicatorPlane) {
        indicatorPlane->setPosition(base);
        indicatorPlane->setScale(Ogre::Vector3(radius));
    }
    indicatorSegments.clear();
    auto segment = [this](const Ogre::Vector3& from, const Ogre::Vector3& to) {
        indicatorSegments.push_back(from);
        indicatorSegments.push_back(to);
    };
    // The ring points lie where the horizontal line from the centre's axis to the goal meets the goal's ring.
    // A goal straight above or below the centre has no such line: then only the rings and the radius ring's
    // diameters are drawn, and the three segments to the ring points are left out.
    const Ogre::Vector3 axis(base.x, goal.y, base.z);
    const float away = (goal - axis).length();
    if (away > 1e-4f) {
        // With base (0, 4, 0), goal (10, 4, 0) and ring 2 the factor is (10 - 2) / 10 = 0.8 and
        // the point is (8, 4, 0); an offset of 5 puts its partner at (8, 9, 0). A goal closer than
        // the ring's radius gives a negative factor, and the point falls on the ring's far side,
        // beyond the axis.
        const Ogre::Vector3 onGoalRing = axis + (goal - axis) * ((away - ring) / away);
        const Ogre::Vector3 onHeightRing = onGoalRing + Ogre::Vector3(0.0f, getHeightOffset(), 0.0f);
        segment(base, onGoalRing);
        segment(onGoalRing, onHeightRing);
        segment(base, onHeightRing);
    }
    segment(Ogre::Vector3(base.x, height, base.z + radius), Ogre::Vector3(base.x, height, base.z - radius));
    segment(Ogre::Vector3(base.x + radius, height, base.z), Ogre::Vector3(base.x - radius, height, base.z));
    if (!indicatorLines.object)
        return;
    // Points are stored in pairs, so half their number is the count of lines: five normally, two
    // when the goal is on the axis. The loop has to set as many as are announced here.
    beginLine3DUpdate(indicatorLines, indicatorSegments.size() / 2);
    for (size_t i = 0; i + 1 < indicatorSegments.size(); i += 2)
        setLine3DPoints(indicatorLines, indicatorSegments[i], indicatorSegments[i + 1], 1.0f);
    endLine3DUpdate(indicatorLines);
}

// ---- the tactical view -------------------------------------------------------------------------------------

void StrategyStarsystemController::setTacticalView(bool on, int32_t cameraArgument, bool keep)
{
    // A repeated request changes nothing; it would otherwise restart the fade from its first
    // value.
    if (on == tacticalView)
        return;
    CameraControl* camera = getCameraControl();
    // The camera refuses while it flies somewhere on its own; then the view stays as it is.
    if (!camera || !camera->setTacticalView(on, cameraArgument != 0, keep))
        return;
    Scene3D* starsystem = starsystemScene();
    if (on) {
        // The fade starts just inside the open range from 0 to 1, because advanceTacticalFade()
        // takes either end to mean that no fade is running.
        tacticalFade = 0.1f;
        if (starsystem) {
            starsystem->setHeightIndicatorsVisible(true);
            starsystem->setSightRadiiVisible(true);
        }
        tacticalView = true;
    } else {
        tacticalFade = 0.9f;
        if (starsystem) {
            // Leaving the view returns the height indicators to the player's own switch instead of
            // simply hiding them.
            starsystem->setHeightIndicatorsVisible(heightIndicatorsOn);
            if (!moveIndicatorActive)
                starsystem->setSightRadiiVisible(false);
        }
        tacticalView = false;
    }
}

void StrategyStarsystemController::advanceTacticalFade(float dt)
{
    // This test ends the fade by itself: the step that reaches 0 or 1 still passes that end value
    // to the sky box, and the next call returns here.
    if (!(tacticalFade > 0.0f && tacticalFade < 1.0f))
        return;
    // The direction comes from the current view, so toggling in mid-fade turns it round. With
    // speed 1 and dt 0.25, fading in goes 0.1, 0.35, 0.6, 0.85 and then stops at 1.
    if (tacticalView)
        tacticalFade = std::min(1.0f, tacticalFade + tacticalFadeSpeed * dt);
    else
        tacticalFade = std::max(0.0f, tacticalFade - tacticalFadeSpeed * dt);
    if (Scene3D* starsystem = starsystemScene())
        starsystem->setOverlaySkyboxParameter(tacticalFade);
}
