#pragma once
// Tears down a scene node with everything below it: its attached objects, then its children (each the
// same way), then the node itself, all through the scene manager (weapon models). For nodes nothing else
// refers to any more; a null node does nothing.
namespace Ogre {
class SceneManager;
class SceneNode;
}

void destroySceneNodeTree(Ogre::SceneNode* node, Ogre::SceneManager* sceneManager);
