#include "scene/MainMenuScene.h"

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

// An ocean-blue planet; made once and kept for every later visit of the main menu.
Ogre::MaterialPtr planetMaterial()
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

// The planet sits ahead of the camera (which looks down -Z from the origin), filling about half the view.
const Ogre::Vector3 PLANET_POSITION(0.0f, 0.0f, -400.0f);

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
    planet->setMaterial(planetMaterial());
    planetNode = manager->getRootSceneNode()->createChildSceneNode(PLANET_POSITION);
    planetNode->attachObject(planet);
    planetNode->setScale(1.6f, 1.6f, 1.6f);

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

void MainMenuScene::update(float dt, GameData* gameData)
{
    Scene::update(dt, gameData);
    if (planetNode)
        planetNode->yaw(Ogre::Radian(dt * 0.1f));
}
