#include "scene/MainMenuScene.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreTechnique.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreViewport.h>
#include <Overlay/OgreOverlaySystem.h>
#include <RTShaderSystem/OgreShaderGenerator.h>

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

} // namespace

MainMenuScene::MainMenuScene(Ogre::Root* root, int viewType, bool withPlanet) : Scene(viewType), root(root)
{
    if (!root)
        return;
    sceneManager = root->createSceneManager();
    if (Ogre::OverlaySystem* overlays = Ogre::OverlaySystem::getSingletonPtr())
        sceneManager->addRenderQueueListener(overlays);
    if (auto* generator = Ogre::RTShader::ShaderGenerator::getSingletonPtr())
        generator->addSceneManager(sceneManager);

    sceneManager->setAmbientLight(Ogre::ColourValue(0.15f, 0.15f, 0.2f));
    Ogre::Light* sun = sceneManager->createLight("MainMenuSun");
    sun->setType(Ogre::Light::LT_DIRECTIONAL);
    Ogre::SceneNode* sunNode = sceneManager->getRootSceneNode()->createChildSceneNode();
    sunNode->attachObject(sun);
    sunNode->setDirection(Ogre::Vector3(-1.0f, -0.4f, -0.6f).normalisedCopy(), Ogre::Node::TS_WORLD);

    camera = sceneManager->createCamera("MainMenuCamera");
    camera->setNearClipDistance(1.0f);
    Ogre::SceneNode* cameraNode = sceneManager->getRootSceneNode()->createChildSceneNode();
    cameraNode->attachObject(camera);
    cameraNode->setPosition(0.0f, 0.0f, 400.0f);
    cameraNode->lookAt(Ogre::Vector3::ZERO, Ogre::Node::TS_WORLD);

    if (!withPlanet)
        return;
    Ogre::Entity* planet = sceneManager->createEntity("MainMenuPlanet", Ogre::SceneManager::PT_SPHERE);
    planet->setMaterial(planetMaterial());
    planetNode = sceneManager->getRootSceneNode()->createChildSceneNode();
    planetNode->attachObject(planet);
    planetNode->setScale(1.6f, 1.6f, 1.6f);

}

MainMenuScene::~MainMenuScene()
{
    // The viewport refers to the camera: it goes before the scene manager.
    removeViewport();
    if (!root || !sceneManager)
        return;
    if (auto* generator = Ogre::RTShader::ShaderGenerator::getSingletonPtr())
        generator->removeSceneManager(sceneManager);
    if (Ogre::OverlaySystem* overlays = Ogre::OverlaySystem::getSingletonPtr())
        sceneManager->removeRenderQueueListener(overlays);
    root->destroySceneManager(sceneManager);
}

void MainMenuScene::update(float dt, GameData*)
{
    if (planetNode)
        planetNode->yaw(Ogre::Radian(dt * 0.1f));
}
