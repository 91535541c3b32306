// The star-system scene's decorations that help the player give orders: move lines and circles of the
// selected ships, height indicators, the sight rings drawn into their own texture, waypoints and markers.
#include "starsystem/Scene3D.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include <OgreBillboard.h>
#include <OgreBillboardSet.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgreRectangle2D.h>
#include <OgreRenderTexture.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>

#include "core/Globals.h"
#include "core/Logging.h"
#include "core/StartupOptions.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/LocalFaction.h"
#include "gamedata/Marker.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/UnitCommandType.h"
#include "gamedata/Waypoint.h"
#include "gamedata/WaypointLists.h"
#include "scene/CameraControl.h"
#include "scene/NamedNode.h"
#include "scene/SceneController.h"
#include "scene/SpaceUnitVisual.h"
#include "starsystem/SelectionCircle.h"

namespace {

// The keys are also the endings of the object and material names made in createDecorations, and
// updateShipMoveLines looks both up by literal text, so a key changed here must change there as
// well.
const char* const MOVE_KEYS[] = {"move", "attack"};
const char* const NEUTRAL_CIRCLE_MATERIAL = "scene/3DMI/unit/neutral";
const float HUGE_BOUND = 1e7f;

bool decorationMaterialExists(const std::string& name)
{
    return Ogre::MaterialManager::getSingleton().resourceExists(
        name, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
}

// Returns the seconds the move lines stay up, or 0 when the globals are absent or the setting is
// not finite. A NaN or an infinite time would never count down to the "<= 0" test in
// updateShipMoveLines, so the lines would never hide. With 0 they hide at the next update unless
// the keep flag is set.
float moveLinesTimer()
{
    Globals* globals = Globals::getSingleton();
    const float value = globals ? globals->getNumberOrZero("sceneVariables", "starsystem", "shipMoveLinesTimer") : 0.0f;
    return std::isfinite(value) ? value : 0.0f;
}

// Works on section 0, so the object must already have geometry. An object without sections, or a
// material that is not defined, is passed over and the object keeps the material it has.
void setSectionMaterial(Ogre::ManualObject* object, const std::string& material)
{
    if (object && !object->getSections().empty() && decorationMaterialExists(material))
        object->setMaterialName(0, material, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
}

// Changes the material itself, so everything drawn with it fades together. The colour part is
// overwritten with black as well; just the alpha carries information.
void setDiffuseAlpha(const std::string& name, float alpha)
{
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(
        name, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    if (material)
        material->setDiffuse(0.0f, 0.0f, 0.0f, alpha);
}

} // namespace

// Needs a live scene manager. Everything starts hidden or empty: the setters further down switch
// the parts on, and the sight texture is made separately by createSightRadiiRenderTarget.
void Scene3D::createDecorations()
{
    Ogre::SceneManager* manager = getSceneManager();
    destroyLine3D(heightLine);
    createLine3D(manager, "mShipHeightLines3D", heightLine);
    setSectionMaterial(heightLine.object, "scene/3DMI/heightlines");
    heightLine.object->setDynamic(true);
    for (const char* key : MOVE_KEYS) {
        auto old = moveLines.find(key);
        if (old != moveLines.end())
            destroyLine3D(old->second);
        Line3D& line = moveLines[key];
        createLine3D(manager, std::string("mShipMoveLines3D_") + key, line);
        setSectionMaterial(line.object, std::string("scene/3DMI/moveLine/") + key);
        line.object->setDynamic(true);
        line.object->setVisible(false);
    }
    for (const char* key : MOVE_KEYS) {
        auto old = moveCircles.find(key);
        if (old != moveCircles.end())
            destroyEntityAndNode(old->second);
        Circle3DList& circles = moveCircles[key];
        createCircle3D(manager, std::string("mShipMoveCircles3D_") + key, circles);
        setSectionMaterial(circles.manualObject, std::string("scene/3DMI/moveCircle/") + key);
        setCircleListDynamic(circles);
        circles.manualObject->setVisible(false);
    }
    if (sightRadii) {
        sightRadii->detachFromParent();
        manager->destroyBillboardSet(sightRadii);
    }
    // The engine culls by bounds, but the rings are moved after their creation and the plane's
    // corners are screen coordinates. Bounds this large keep both from being dropped, wherever the
    // camera looks.
    const Ogre::AxisAlignedBox bounds(-HUGE_BOUND, -HUGE_BOUND, -HUGE_BOUND, HUGE_BOUND, HUGE_BOUND, HUGE_BOUND);
    // 20 is the starting pool size, not a limit: a billboard set extends its pool by default when
    // more rings are asked for.
    sightRadii = manager->createBillboardSet("SightRadii", 20);
    sightRadii->setDefaultDimensions(1.0f, 1.0f);
    if (decorationMaterialExists("scene/3DMI/sightRadius"))
        sightRadii->setMaterialName("scene/3DMI/sightRadius", Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    sightRadii->setBillboardType(Ogre::BBT_POINT);
    sightRadii->setBounds(bounds, 1e9f);
    // The sight viewport's mask is this one bit, so it draws the rings and leaves out objects
    // whose flags lack the bit. A view that must not show the bare rings has to leave the bit out
    // of its own mask.
    sightRadii->setVisibilityFlags(SIGHT_CAMERA_FLAG);
    // With no query bits set, scene queries such as picking by ray pass over the rings.
    sightRadii->setQueryFlags(0);
    manager->getRootSceneNode()->attachObject(sightRadii);
    sightPlane = new Ogre::Rectangle2D(true, Ogre::HardwareBuffer::HBU_DYNAMIC_WRITE_ONLY);
    // Normalised screen coordinates in the order left, top, right, bottom: the rectangle covers
    // the whole view whatever the window size.
    sightPlane->setCorners(-1.0f, 1.0f, 1.0f, -1.0f);
    sightPlane->setBoundingBox(bounds);
    if (decorationMaterialExists(SIGHT_MATERIAL))
        sightPlane->setMaterial(Ogre::MaterialManager::getSingleton().getByName(
            SIGHT_MATERIAL, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME));
    sightPlane->setQueryFlags(0);
    // The sight camera must not draw the plane into the very texture the plane shows.
    sightPlane->setVisibilityFlags(~SIGHT_CAMERA_FLAG);
    sightPlane->setRenderQueueGroup(SIGHT_PLANE_QUEUE);
    // Shown with the rings, and only over a sight texture: without one the plane would add plain white.
    sightPlane->setVisible(false);
    sightPlaneNode = manager->getRootSceneNode()->createChildSceneNode("sightRadiiPlane");
    sightPlaneNode->attachObject(sightPlane);
}

// Must run while the scene manager still exists, as lines, circles, nodes and the camera are given
// back to it. Afterwards getMoveLine and getMoveCircles return null, which makes
// updateShipMoveLines stop before it draws.
void Scene3D::destroyDecorations()
{
    Ogre::SceneManager* manager = getSceneManager();
    setHeightIndicatorsVisible(false);
    destroySightRadiiRenderTarget();
    if (sightPlaneNode) {
        sightPlaneNode->detachAllObjects();
        manager->destroySceneNode(sightPlaneNode);
        sightPlaneNode = nullptr;
    }
    // The plane was made with new and not by the scene manager, so it is deleted here, after its
    // node has let go of it.
    delete sightPlane;
    sightPlane = nullptr;
    if (sightRadii && manager) {
        sightRadii->detachFromParent();
        manager->destroyBillboardSet(sightRadii);
    }
    sightRadii = nullptr;
    // The stored pointers belong to the billboard set destroyed above, so they are dropped without
    // being used.
    sightRings.clear();
    sightOn = false;
    for (auto& entry : moveLines)
        destroyLine3D(entry.second);
    moveLines.clear();
    for (auto& entry : moveCircles)
        destroyEntityAndNode(entry.second);
    moveCircles.clear();
    destroyLine3D(heightLine);
    waypointCircles.clear();
    markerCircles.clear();
}

// Uses find so that an unknown key does not add an empty line to the map. The pointer stays good
// while other entries are added, but not past destroyDecorations, which clears the map.
Line3D* Scene3D::getMoveLine(const std::string& key)
{
    auto found = moveLines.find(key);
    return found == moveLines.end() ? nullptr : &found->second;
}

Circle3DList* Scene3D::getMoveCircles(const std::string& key)
{
    auto found = moveCircles.find(key);
    return found == moveCircles.end() ? nullptr : &found->second;
}

// Prefers the node of the camera control, then the scene's camera node, then the origin. The
// position is relative to the node's parent, so it can be compared with world positions as long as
// that parent is not moved, turned or scaled.
Ogre::Vector3 Scene3D::cameraControlPosition() const
{
    SceneController* controller = getController();
    CameraControl* camera = controller ? controller->getCameraControl() : nullptr;
    if (camera && camera->getNode())
        return camera->getNode()->getPosition();
    return getCameraNode() ? getCameraNode()->getPosition() : Ogre::Vector3::ZERO;
}

// Height (y) of the centre of the selected objects. Both callers in the height indicators pass 0,
// so without a selection the vertical lines run to the plane y = 0.
float Scene3D::selectionHeight(float fallback) const
{
    SceneController* controller = getController();
    if (!controller || controller->isEmpty())
        return fallback;
    return computeCentre(controller->getSelected()).y;
}

// ---- move lines -----------------------------------------------------------------------------------------

void Scene3D::setShipMoveLinesVisible(bool show)
{
    if (show) {
        moveLinesFade = 0.1f;
        moveLinesShowing = true;
        moveLinesTimeLeft = moveLinesTimer();
    } else {
        moveLinesShowing = false;
    }
    for (auto& entry : moveLines)
        if (entry.second.object)
            entry.second.object->setVisible(show);
    for (auto& entry : moveCircles)
        if (entry.second.manualObject)
            entry.second.manualObject->setVisible(show);
}

// Runs in three steps: the hide timer, the fade, then a rebuild of the lines and circles from the
// command queues. The geometry is made anew on each call, so moving ships and targets are followed
// without further bookkeeping.
void Scene3D::updateShipMoveLines(bool showing, float dt)
{
    if (!moveLinesKeep) {
        if (moveLinesTimeLeft <= 0.0f) {
            setShipMoveLinesVisible(false);
            // The timer is armed again after hiding, so it does not stay expired and hide the
            // lines on every following call.
            moveLinesTimeLeft = moveLinesTimer();
        } else {
            moveLinesTimeLeft -= dt;
        }
    }
    const float fadeBefore = moveLinesFade;
    // Fading in takes 6 per second and fading out 1 per second: from 0.1 the lines are full after
    // about 0.15 s. The limit is tested before the step, so the value can pass it by one step, for
    // example 0.95 + 6 * 0.016 = 1.046.
    if (showing && moveLinesFade < 1.0f)
        moveLinesFade += 6.0f * dt;
    else if (!showing && moveLinesFade > 0.0f)
        moveLinesFade -= dt;
    const bool fadeChanged = moveLinesFade != fadeBefore;
    std::string circleMaterial = NEUTRAL_CIRCLE_MATERIAL;
    Line3D* moveLine = getMoveLine("move");
    Line3D* attackLine = getMoveLine("attack");
    Circle3DList* moveCircle = getMoveCircles("move");
    Circle3DList* attackCircle = getMoveCircles("attack");
    if (!moveLine || !attackLine || !moveCircle || !attackCircle)
        return;
    SceneController* controller = getController();
    const bool selection = controller && !controller->isEmpty();
    if (moveLinesFade > 0.0f && selection) {
        // The most each object can take, so that the engine's staging memory is taken once.
        size_t moves = 0, attacks = 0, ships = 0;
        for (SpaceUnitVisual* visual : controller->getSelected()) {
            SpaceUnit* unit = visual ? visual->getSpaceUnit() : nullptr;
            if (!unit || visual->isDead() || visual->getUnitKind() != SPACEUNIT_SPACESHIP)
                continue;
            // One circle per ship is enough, as a circle is drawn for the last command in the
            // queue alone. The ship test here must stay the same as in the drawing loop below, or
            // the counts may fall short of what is added there.
            ++ships;
            for (const UnitCommand& command : unit->getCommands()) {
                moves += command.type == UNITCOMMAND_MOVE ? 1 : 0;
                attacks += command.type == UNITCOMMAND_ATTACK || command.type == UNITCOMMAND_CAPTURE_TARGET ? 1 : 0;
            }
        }
        beginLine3DUpdate(*moveLine, moves);
        beginLine3DUpdate(*attackLine, attacks);
        beginCircleListUpdate(*moveCircle, ships);
        beginCircleListUpdate(*attackCircle, ships);
        const Ogre::Vector3 cameraPosition = cameraControlPosition();
        for (SpaceUnitVisual* visual : controller->getSelected()) {
            SpaceUnit* unit = visual ? visual->getSpaceUnit() : nullptr;
            if (!unit || visual->isDead() || visual->getUnitKind() != SPACEUNIT_SPACESHIP)
                continue;
            // The start of the next segment: first the ship, then the end of the segment drawn
            // before, so the queue appears as one connected path.
            Ogre::Vector3 from = visual->getPosition();
            Ogre::Vector3 target = Ogre::Vector3::ZERO;
            float size = unit->getBoundingSphere().radius;
            const auto& commands = unit->getCommands();
            for (size_t index = 0; index < commands.size(); ++index) {
                const UnitCommand& command = commands[index];
                bool attack = false;
                if (command.type == UNITCOMMAND_MOVE) {
                    target = command.position;
                    circleMaterial = "scene/3DMI/moveCircle/move";
                } else if (command.type == UNITCOMMAND_ATTACK || command.type == UNITCOMMAND_CAPTURE_TARGET) {
                    attack = true;
                    // A target without a visual here draws no segment.
                    SpaceUnitVisual* targetVisual = findObject(command.targetID);
                    SpaceUnit* targetUnit = targetVisual ? targetVisual->getSpaceUnit() : nullptr;
                    if (!targetVisual || !targetUnit)
                        continue;
                    target = targetVisual->getPosition();
                    size = targetUnit->getBoundingSphere().radius;
                    circleMaterial = "scene/3DMI/moveCircle/attack";
                } else {
                    continue;
                }
                // A segment without length is left out, and a target exactly at the origin counts
                // as no target. The start point does not move on, so the next command's segment
                // begins where this one would have. If the skipped command is the last, the ship
                // gets no circle.
                if (target == from || target == Ogre::Vector3::ZERO)
                    continue;
                const bool last = index + 1 == commands.size();
                const float distance = cameraPosition.distance(target);
                // The circle grows with the root of the camera distance, so that it stays visible
                // from afar. At distance 500 and size 20: sqrt(100) + 1 = 11, times 20 * 0.1 gives
                // a radius of 22; at distance 0 it is 2.
                const float radius = std::max(0.0f, std::sqrt(0.2f * distance) + 1.0f) * size * 0.1f;
                Ogre::Vector3 end = target;
                // The last line stops at the rim of its circle instead of crossing it. The
                // direction is taken level, at the target's height: from (0, 0, 0) to (100, 0, 0)
                // with radius 22 the line ends at (78, 0, 0). A target straight above or below has
                // no level direction, so the line runs to the centre.
                if (last) {
                    const Ogre::Vector3 level(from.x, target.y, from.z);
                    Ogre::Vector3 direction = target - level;
                    if (direction.squaredLength() > 0.0f)
                        end = target - direction.normalisedCopy() * radius;
                }
                setLine3DPoints(attack ? *attackLine : *moveLine, from, end, (from - target).length() * 0.01f);
                if (last)
                    addCircleToList(attack ? *attackCircle : *moveCircle, target.x, target.y, target.z, radius);
                from = end;
            }
        }
        endLine3DUpdate(*moveLine);
        endLine3DUpdate(*attackLine);
        moveCircle->manualObject->end();
        attackCircle->manualObject->end();
    } else {
        // Nothing to draw: the old geometry has to be emptied, or the last path would stay. An
        // update without vertices keeps the section and its material for the next rebuild but
        // draws nothing.
        clearLine3D(*moveLine);
        clearLine3D(*attackLine);
        moveCircle->manualObject->beginUpdate(0);
        moveCircle->manualObject->end();
        attackCircle->manualObject->beginUpdate(0);
        attackCircle->manualObject->end();
        // A fade above 0 in this branch means that the selection is empty. The fade is cut short,
        // and the hide call is made once, not on every frame without a selection.
        if (moveLinesFade > 0.0f) {
            moveLinesFade = 0.0f;
            setShipMoveLinesVisible(false);
        }
    }
    // The materials are touched just in frames where the fade moved; a steady display leaves them
    // alone.
    if (fadeChanged)
        for (const std::string& name :
             {std::string("scene/3DMI/moveLine/move"), std::string("scene/3DMI/moveLine/attack"), circleMaterial})
            setDiffuseAlpha(name, moveLinesFade);
}

// ---- height indicators ----------------------------------------------------------------------------------

void Scene3D::setHeightIndicatorsVisible(bool show)
{
    if (show && !heightOn) {
        if (!heightLine.object)
            return;
        heightOn = true;
        const float height = selectionHeight(0.0f);
        const int32_t local = LocalFaction::getId();
        beginLine3DUpdate(heightLine, getObjectsById().size());
        for (auto& entry : getObjectsById()) {
            SpaceUnitVisual* visual = entry.second;
            SpaceUnit* unit = visual ? visual->getSpaceUnit() : nullptr;
            if (!unit || visual->isDead())
                continue;
            // With local faction 3, a unit of faction 3 is own, one of faction 5 is enemy, and -1
            // (no faction) takes the plain object material.
            const char* material = unit->factionID == local ? "scene/3DMI/unit/own"
                                   : unit->factionID != -1  ? "scene/3DMI/unit/enemy"
                                                            : "scene/3DMI/object";
            const Ogre::Vector3 position = visual->getPosition();
            setLine3DPoints(heightLine, position, Ogre::Vector3(position.x, height, position.z), 1.0f);
            // The circle is made at the origin in unit size. updateHeightIndicators moves it to
            // its place and scales it by the radius stored below under the same id, so both maps
            // need the same keys.
            auto circle = std::make_unique<NamedNode>("circleHeight/" + std::to_string(entry.first), 1.0f, 80.0f,
                                                      getSceneManager(), Ogre::Vector3::ZERO);
            setSectionMaterial(circle->getManualObject(), material);
            if (circle->getManualObject())
                circle->getManualObject()->setQueryFlags(0);
            heightCircles[entry.first] = std::move(circle);
            heightRadii[entry.first] = unit->getBoundingSphere().radius;
        }
        endLine3DUpdate(heightLine);
    } else if (!show && heightOn) {
        heightOn = false;
        heightCircles.clear();
        heightRadii.clear();
        if (heightLine.object)
            clearLine3D(heightLine);
    }
}

void Scene3D::updateHeightIndicators()
{
    if (!heightLine.object)
        return;
    const float height = selectionHeight(0.0f);
    const Ogre::Vector3 cameraPosition = cameraControlPosition();
    beginLine3DUpdate(heightLine, heightCircles.size());
    for (auto& entry : heightCircles) {
        SpaceUnitVisual* visual = findObject(entry.first);
        // A unit whose visual is gone gets no line, but its circle stays at its last place until
        // removeHeightIndicator takes it away.
        if (!visual || !entry.second || !entry.second->getNode())
            continue;
        const Ogre::Vector3 position = visual->getPosition();
        const Ogre::Vector3 foot(position.x, height, position.z);
        // Half the unit's radius at the camera, growing with the root of the distance. At distance
        // 500 and radius 20: (10 + 10) * 0.05 = 1, times 20 gives a scale of 20.
        const float scale = std::max(0.0f, std::sqrt(0.2f * cameraPosition.distance(foot)) + 10.0f) * 0.05f *
                            heightRadii[entry.first];
        entry.second->getNode()->setPosition(foot);
        entry.second->getNode()->setScale(scale, scale, scale);
        setLine3DPoints(heightLine, position, foot, 1.0f);
    }
    endLine3DUpdate(heightLine);
}

void Scene3D::removeHeightIndicator(int32_t unitId)
{
    heightCircles.erase(unitId);
    heightRadii.erase(unitId);
}

// ---- sight radii ----------------------------------------------------------------------------------------

void Scene3D::createSightRadiiRenderTarget()
{
    Ogre::SceneManager* manager = getSceneManager();
    Ogre::Viewport* main = getViewport();
    SceneController* controller = getController();
    CameraControl* cameraControl = controller ? controller->getCameraControl() : nullptr;
    if (!manager || sightCamera)
        return;
    // The engine refuses a texture without pixels (a minimised window): the rings stay undrawn.
    if (!main || main->getActualWidth() <= 0 || main->getActualHeight() <= 0) {
        writeLog("Scene3D: no viewport of a usable size: no sight-radius texture", "log.txt");
        return;
    }
    sightCamera = manager->createCamera("Camera/Starsystem/RTT/" + std::to_string(starsystemId));
    sightCamera->setAspectRatio(Ogre::Real(main->getActualWidth()) / Ogre::Real(main->getActualHeight()));
    sightCamera->setFarClipDistance(10000.0f);
    sightCamera->setNearClipDistance(0.01f);
    sightCamera->setQueryFlags(0);
    Ogre::SceneNode* follow = cameraControl && cameraControl->getNode() ? cameraControl->getNode() : getCameraNode();
    if (follow)
        follow->attachObject(sightCamera);
    Ogre::TexturePtr texture;
    try {
        texture = Ogre::TextureManager::getSingleton().createManual(
            SIGHT_TEXTURE, Ogre::RGN_DEFAULT, Ogre::TEX_TYPE_2D, main->getActualWidth(), main->getActualHeight(), 0,
            Ogre::PF_R8G8B8, Ogre::TU_RENDERTARGET);
    } catch (const Ogre::Exception& error) {
        writeLog("Scene3D: the sight-radius texture was refused: " + error.getDescription(), "log.txt");
        // The camera stays, so later calls return early. sightTextureMade stays false, which keeps
        // the overlay plane hidden in setSightRadiiVisible.
        return;
    }
    sightTextureMade = true;
    Ogre::RenderTexture* target = texture->getBuffer()->getRenderTarget();
    sightViewport = target->addViewport(sightCamera, 0);
    sightViewport->setClearEveryFrame(true, Ogre::FBT_COLOUR | Ogre::FBT_DEPTH);
    sightViewport->setBackgroundColour(Ogre::ColourValue::Black);
    sightViewport->setOverlaysEnabled(false);
    sightViewport->setVisibilityMask(SIGHT_CAMERA_FLAG);
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(
        SIGHT_MATERIAL, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    if (material && material->getNumTechniques() > 0 && material->getTechnique(0)->getNumPasses() > 0) {
        // Bound by the texture itself, not by its name: the material lies in another resource group than the
        // texture, where a look-up by name finds nothing and the engine draws its yellow warning stripes.
        Ogre::TextureUnitState* unit = material->getTechnique(0)->getPass(0)->createTextureUnitState();
        unit->setTexture(texture);
        unit->setTextureCoordSet(0);
        unit->setTextureAddressingMode(Ogre::TextureUnitState::TAM_CLAMP);
    }
}

// The order matters: the viewport goes before the camera it draws with, and the material's texture
// unit before the texture it holds. It may be called when nothing or just the camera was made.
void Scene3D::destroySightRadiiRenderTarget()
{
    Ogre::TexturePtr texture;
    // The texture name is the same for every scene, so it is looked up just when this scene made
    // the texture; otherwise another scene's texture could be removed.
    if (sightTextureMade)
        texture = Ogre::TextureManager::getSingleton().getByName(SIGHT_TEXTURE, Ogre::RGN_DEFAULT);
    if (texture && sightViewport)
        texture->getBuffer()->getRenderTarget()->removeAllViewports();
    sightViewport = nullptr;
    if (texture) {
        // The overlay material let the texture go with its unit, so a later scene adds a fresh one.
        Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(
            SIGHT_MATERIAL, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
        if (material && material->getNumTechniques() > 0 && material->getTechnique(0)->getNumPasses() > 0) {
            Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
            // Counts down because removing a unit shifts the later ones to lower indices.
            for (unsigned short i = pass->getNumTextureUnitStates(); i-- > 0;)
                if (pass->getTextureUnitState(i)->getTextureName() == SIGHT_TEXTURE)
                    pass->removeTextureUnitState(i);
        }
        Ogre::TextureManager::getSingleton().remove(texture);
    }
    sightTextureMade = false;
    if (sightCamera && getSceneManager()) {
        sightCamera->detachFromParent();
        getSceneManager()->destroyCamera(sightCamera);
    }
    sightCamera = nullptr;
}

// Rings are built or cleared on a change of state, but the plane's visibility is set on every
// call. Calling it again with true after the texture was made therefore reveals the plane. Rings
// go to living units of the local faction with a sight radius above 0.
void Scene3D::setSightRadiiVisible(bool show)
{
    if (show && !sightOn && sightRadii) {
        const int32_t local = LocalFaction::getId();
        for (auto& entry : getObjectsById()) {
            SpaceUnitVisual* visual = entry.second;
            SpaceUnit* unit = visual ? visual->getSpaceUnit() : nullptr;
            if (!unit || visual->isDead() || unit->getSightRadius() <= 0.0f || visual->getFactionId() != local)
                continue;
            auto stored = sightRings.find(entry.first);
            if (stored != sightRings.end()) {
                std::cout << "mSightRadiiPlanes : eintrag gibt es bereits" << std::endl;
                sightRadii->removeBillboard(stored->second);
            }
            sightRings[entry.first] = sightRadii->createBillboard(visual->getPosition(), Ogre::ColourValue::White);
        }
    } else if (!show && sightOn) {
        // The billboards belong to the set, so the map lets go of its pointers before the set
        // clears them.
        sightRings.clear();
        if (sightRadii)
            sightRadii->clear();
    }
    sightOn = show;
    if (sightPlane)
        sightPlane->setVisible(show && sightTextureMade);
}

// Switching off first is needed, as showing while already shown does not collect the units again.
// The rings are on afterwards, whatever their state before.
void Scene3D::refreshSightRadii()
{
    setSightRadiiVisible(false);
    setSightRadiiVisible(true);
}

// Gives the rings their real size: they are created 1 by 1. Sight ranges are read anew on each
// call, so a changed range shows at the next update. Rings of dead units stay as they were until
// removed.
void Scene3D::updateSightRadii()
{
    for (auto& entry : sightRings) {
        SpaceUnitVisual* visual = findObject(entry.first);
        SpaceUnit* unit = visual ? visual->getSpaceUnit() : nullptr;
        if (!unit || visual->isDead() || !entry.second)
            continue;
        entry.second->setPosition(visual->getPosition());
        const float range = unit->getSightRadius();
        entry.second->setDimensions(range, range);
    }
}

// The billboard is given back before the entry is erased, as the map holds the one pointer kept to
// it here. An id without a ring is ignored.
void Scene3D::removeSightRadius(int32_t unitId)
{
    auto found = sightRings.find(unitId);
    if (found == sightRings.end())
        return;
    if (sightRadii && found->second)
        sightRadii->removeBillboard(found->second);
    sightRings.erase(found);
}

void Scene3D::removeOrbitCircle(int32_t unitId) { orbitCircles.erase(unitId); }

// ---- waypoints and markers ------------------------------------------------------------------------------

void Scene3D::showWaypoints(bool all)
{
    waypointCircles.clear();
    GalaxyData* galaxy = getGameData() ? getGameData()->getGalaxy() : nullptr;
    if (!galaxy || !getSceneManager())
        return;
    const std::vector<Waypoint*> waypoints = galaxy->getWaypointLists().collectWaypoints(starsystemId, all);
    for (size_t index = 0; index < waypoints.size(); ++index) {
        const Ogre::Vector3& position = waypoints[index]->position;
        std::unique_ptr<SelectionCircle>& circle = waypointCircles[index];
        if (!circle)
            circle = std::make_unique<SelectionCircle>(Ogre::ColourValue::Green, nullptr, getSceneManager(), 15.0f,
                                                       100, "WhiteSelectionCircle", Ogre::Vector2(7.5f, 7.5f),
                                                       SelectionCircle::UNIT_SELECTED_CUE, false, 2.0f,
                                                       SelectionCircle::RING);
        circle->setPosition(position.x, position.y, position.z);
    }
}

// Circles are placed once, so a marker that moves needs another call.
void Scene3D::showMarkers()
{
    markerCircles.clear();
    GalaxyData* galaxy = getGameData() ? getGameData()->getGalaxy() : nullptr;
    if (!galaxy || !getSceneManager())
        return;
    for (const Marker* marker : galaxy->getMarkersInStarsystem(starsystemId)) {
        if (!marker)
            continue;
        // Keyed by alias: two markers with the same alias share one cross, which ends up at the
        // position of the later one.
        std::unique_ptr<SelectionCircle>& circle = markerCircles[marker->alias];
        if (!circle)
            circle = std::make_unique<SelectionCircle>(Ogre::ColourValue::Green, nullptr, getSceneManager(), 15.0f,
                                                       100, "WhiteSelectionCircle", Ogre::Vector2(7.5f, 7.5f), "",
                                                       false, 2.0f, SelectionCircle::CROSS);
        circle->setPosition(marker->x, marker->y, marker->z);
    }
}
