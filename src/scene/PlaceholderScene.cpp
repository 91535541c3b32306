/*
 * Builds an empty scene with its own uniquely named scene manager, a camera on a child node and a
 * full-window viewport, all from the constructor; without a root it stays without them.
 */
#include "scene/PlaceholderScene.h"

#include <OgreCamera.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include "scene/SceneCounters.h"

PlaceholderScene::PlaceholderScene(Ogre::Root* root, GameData* gameData, int sceneType)
    : Scene(root, gameData, sceneType)
{
    if (root && makeSceneManager("Placeholder" + makeUniqueName()))
        createCamera();
}

PlaceholderScene::~PlaceholderScene()
{
    // The viewport refers to the camera: it goes before the scene manager.
    removeViewport();
}

Ogre::Camera* PlaceholderScene::createCamera()
{
    Ogre::SceneManager* manager = getSceneManager();
    if (!manager)
        return nullptr;
    Ogre::Camera* camera = manager->createCamera("Camera");
    // Flags of 0 match no query mask, so picking never returns the camera.
    camera->setQueryFlags(0);
    Ogre::SceneNode* node = manager->getRootSceneNode()->createChildSceneNode();
    node->attachObject(camera);
    setCamera(camera, node);
    createViewport(0, 0.0f, 0.0f, 1.0f, 1.0f);
    return camera;
}
