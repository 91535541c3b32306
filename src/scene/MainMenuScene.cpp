#include "scene/MainMenuScene.h"

#include <OgreBillboard.h>
#include <OgreBillboardSet.h>
#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>

#include "core/SceneType.h"

namespace {

// An ocean-blue planet: the stand-in when the scene's materials are not there; made once and kept.
Ogre::MaterialPtr plainPlanetMaterial()
{
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    Ogre::MaterialPtr material = materials.getByName("MainMenu/Planet");
    if (!material) {
        material = materials.create("MainMenu/Planet", Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
        Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
        pass->setDiffuse(0.30f, 0.50f, 0.85f, 1.0f);
        pass->setAmbient(0.25f, 0.30f, 0.45f);
        pass->setSpecular(0.3f, 0.3f, 0.3f, 1.0f);
        pass->setShininess(24.0f);
    }
    return material;
}

// The scene's own material of that name, found in whichever group holds it; null when it is not loaded.
Ogre::MaterialPtr sceneMaterial(const char* name)
{
    return Ogre::MaterialManager::getSingleton().getByName(name,
                                                           Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
}

// The planet sits ahead of the camera (which looks down -Z from the origin), filling about half the view.
const Ogre::Vector3 PLANET_POSITION(0.0f, 0.0f, -400.0f);
const float PLANET_SCALE = 1.6f;
// The engine's sphere has a radius of 50; the clouds lie just over the ground, the rim's sprite holds the
// disc in its inner 0.8.
const float SPHERE_RADIUS = 50.0f;
const float CLOUD_SHELL = 1.015f;
const float RIM_DISC = 0.8f;
const char* const SKY_MATERIAL = "MainMenu/Sky";

} // namespace

MainMenuScene::MainMenuScene(Ogre::Root* root) : Scene(root, nullptr, IDLE)
{
    Ogre::SceneManager* manager = makeSceneManager("MainMenu");
    if (!manager)
        return;
    manager->setAmbientLight(Ogre::ColourValue(0.15f, 0.15f, 0.2f));
    Ogre::Light* sun = manager->createLight("MainMenuSun");
    sun->setType(Ogre::Light::LT_DIRECTIONAL);
    Ogre::SceneNode* sunNode = manager->getRootSceneNode()->createChildSceneNode();
    sunNode->attachObject(sun);
    sunNode->setDirection(Ogre::Vector3(-1.0f, -0.4f, -0.6f).normalisedCopy(), Ogre::Node::TS_WORLD);

    Ogre::Entity* planet = manager->createEntity("MainMenuPlanet", Ogre::SceneManager::PT_SPHERE);
    Ogre::MaterialPtr surface = sceneMaterial("MainMenu/PlanetSurface");
    planet->setMaterial(surface ? surface : plainPlanetMaterial());
    planetNode = manager->getRootSceneNode()->createChildSceneNode(PLANET_POSITION);
    planetNode->attachObject(planet);
    planetNode->setScale(PLANET_SCALE, PLANET_SCALE, PLANET_SCALE);

    // The clouds turn a little faster than the ground; the rim and the stars need the scene's materials too.
    if (Ogre::MaterialPtr clouds = sceneMaterial("MainMenu/PlanetClouds")) {
        Ogre::Entity* shell = manager->createEntity("MainMenuClouds", Ogre::SceneManager::PT_SPHERE);
        shell->setMaterial(clouds);
        cloudNode = manager->getRootSceneNode()->createChildSceneNode(PLANET_POSITION);
        cloudNode->attachObject(shell);
        cloudNode->setScale(Ogre::Vector3(PLANET_SCALE * CLOUD_SHELL));
    }
    if (Ogre::MaterialPtr rim = sceneMaterial("MainMenu/Atmosphere")) {
        Ogre::BillboardSet* set = manager->createBillboardSet("MainMenuAtmosphere", 1);
        set->setMaterial(rim);
        const float size = 2.0f * SPHERE_RADIUS * PLANET_SCALE / RIM_DISC;
        set->setDefaultDimensions(size, size);
        set->createBillboard(Ogre::Vector3::ZERO);
        rimNode = manager->getRootSceneNode()->createChildSceneNode(PLANET_POSITION);
        rimNode->attachObject(set);
    }
    if (sceneMaterial(SKY_MATERIAL))
        manager->setSkyBox(true, SKY_MATERIAL, 5000.0f, true, Ogre::Quaternion::IDENTITY,
                           Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);

    createCamera();
}

MainMenuScene::~MainMenuScene()
{
    // The viewport refers to the camera: it goes before the scene manager.
    removeViewport();
}

Ogre::Camera* MainMenuScene::createCamera()
{
    Ogre::SceneManager* manager = getSceneManager();
    if (!manager)
        return nullptr;
    Ogre::Camera* camera = manager->createCamera("Camera");
    camera->setFarClipDistance(10000000.0f);
    camera->setNearClipDistance(0.01f);
    camera->setQueryFlags(0);
    Ogre::SceneNode* node = manager->getRootSceneNode()->createChildSceneNode(Ogre::Vector3::ZERO,
                                                                            Ogre::Quaternion::IDENTITY);
    node->attachObject(camera);
    setCamera(camera, node);
    createViewport(0, 0.0f, 0.0f, 1.0f, 1.0f);
    return camera;
}

void MainMenuScene::setPlanetVisible(bool visible)
{
    for (Ogre::SceneNode* node : {planetNode, cloudNode, rimNode})
        if (node)
            node->setVisible(visible);
}

void MainMenuScene::update(float dt, GameData* gameData)
{
    Scene::update(dt, gameData);
    if (planetNode)
        planetNode->yaw(Ogre::Radian(dt * 0.1f));
    if (cloudNode)
        cloudNode->yaw(Ogre::Radian(dt * 0.13f));
}
