/*
 * Builds a ship's unit and visual for a scene outside the match, and sets up the light and camera
 * such a scene uses. build makes the unit first, then the visual that points at it, then records
 * the visual's box; clear takes them down in the reverse order. The light and camera helpers are
 * static and keep nothing in the model: the light is found again by its name in the scene manager.
 */
#include "shipdesigner/LayoutModel.h"

#include <OgreCamera.h>
#include <OgreLight.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include "gamedata/SpaceUnitType.h"
#include "scene/Scene.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipLayout.h"
#include "starsystem/SpaceshipVisual.h"

const char* const LayoutModel::LIGHT = "CamLight";

namespace {

// The models' units never enter the game data, so they take no id from its counter.
const int32_t kModelUnitId = -1;
const int kArthrox = 2;

} // namespace

LayoutModel::~LayoutModel() { clear(); }

void LayoutModel::clear()
{
    visual.reset();
    unit.reset();
    bounds.setNull();
}

bool LayoutModel::build(Scene& scene, SpaceshipLayout* layout, int32_t factionId, const std::wstring& unitName,
                        int race, int displayMode)
{
    // Runs before the checks, so a failed build also leaves the previous model gone.
    clear();
    if (!layout || !scene.getSceneManager())
        return false;
    const SpaceUnit record(kModelUnitId, SPACEUNIT_SPACESHIP, factionId, -1, LOCATION_SHIPDESIGNER,
                           Ogre::Vector3::ZERO);
    unit = std::make_unique<Spaceship>(record, scene.getGameData(), layout, true);
    unit->setOrientation(Ogre::Quaternion::IDENTITY);
    if (!unitName.empty())
        unit->setName(unitName);
    // The visual gets a raw pointer to the unit, which therefore has to outlive it.
    visual.reset(createSpaceshipVisual("", unit.get(), &scene, displayMode));
    if (!visual) {
        // Drops the unit as well, so that getUnit and exists agree that there is no model.
        unit.reset();
        return false;
    }
    visual->getBoundingBox(bounds);
    if (race == kArthrox && !bounds.isNull()) {
        // A box from x = -40 to 0 has a half size of 20 and ends up at -20 to 20. The box was read
        // before the node moved, so it is shifted by hand to match.
        const float shift = bounds.getHalfSize().x;
        visual->getNode()->translate(shift, 0.0f, 0.0f);
        bounds.setExtents(bounds.getMinimum() + Ogre::Vector3(shift, 0.0f, 0.0f),
                          bounds.getMaximum() + Ogre::Vector3(shift, 0.0f, 0.0f));
    }
    return true;
}

void LayoutModel::ensureCameraLight(Scene& scene)
{
    Ogre::SceneManager* manager = scene.getSceneManager();
    if (!manager || !scene.getCameraNode())
        return;
    Ogre::Light* light = nullptr;
    // An existing light stays on the node it was first attached to, and the ambient colour is set
    // just on creation.
    if (!manager->hasLight(LIGHT)) {
        light = manager->createLight(LIGHT);
        light->setType(Ogre::Light::LT_POINT);
        light->setDiffuseColour(Ogre::ColourValue(1.0f, 1.0f, 1.0f, 1.0f));
        scene.getCameraNode()->attachObject(light);
        manager->setAmbientLight(Ogre::ColourValue(0.35f, 0.35f, 0.4f));
    } else {
        light = manager->getLight(LIGHT);
    }
    // Outside the branch, so each call brings a dimmed light back to full power.
    light->setPowerScale(1.0f);
}

Ogre::Camera* LayoutModel::createCamera(Scene& scene, const int (&viewportRect)[4], float nearClip, float farClip,
                                       Ogre::SceneNode*& node)
{
    node = nullptr;
    Ogre::SceneManager* manager = scene.getSceneManager();
    if (!manager)
        return nullptr;
    // The name is fixed and Ogre refuses a second camera of the same name, so the scene's previous
    // one must be destroyed first.
    Ogre::Camera* camera = manager->createCamera("ShipDesigner");
    // Guards the division: 800 x 600 gives 1.33, while a height of 0 counts as 1.
    const float height = viewportRect[3] > 0 ? static_cast<float>(viewportRect[3]) : 1.0f;
    camera->setAspectRatio(static_cast<float>(viewportRect[2] > 0 ? viewportRect[2] : 1) / height);
    camera->setNearClipDistance(nearClip);
    camera->setFarClipDistance(farClip);
    // No query flags, so masked scene queries pass over the camera.
    camera->setQueryFlags(0);
    node = manager->getRootSceneNode()->createChildSceneNode();
    node->attachObject(camera);
    return camera;
}

void LayoutModel::destroyCameraLight(Scene& scene)
{
    Ogre::SceneManager* manager = scene.getSceneManager();
    if (!manager || !manager->hasLight(LIGHT))
        return;
    Ogre::Light* light = manager->getLight(LIGHT);
    // Detached first, so the camera node no longer lists the light when it is destroyed.
    if (light->isAttached())
        light->detachFromParent();
    manager->destroyLight(light);
}
