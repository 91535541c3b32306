/*
 * Tears a node tree down depth first, so each node is already empty of objects and children when
 * the scene manager destroys it.
 */
#include "scene/SceneNodeTree.h"

#include <vector>

#include <OgreCamera.h>
#include <OgreMovableObject.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

void destroySceneNodeTree(Ogre::SceneNode* node, Ogre::SceneManager* sceneManager)
{
    if (!node || !sceneManager)
        return;
    // Destroying an object or a child takes it out of the node's lists: walk copies.
    const std::vector<Ogre::MovableObject*> objects(node->getAttachedObjects().begin(),
                                                    node->getAttachedObjects().end());
    for (Ogre::MovableObject* object : objects) {
        // Cameras go back through the scene manager's own camera call, the counterpart of
        // createCamera.
        if (auto* camera = dynamic_cast<Ogre::Camera*>(object))
            sceneManager->destroyCamera(camera);
        else
            sceneManager->destroyMovableObject(object);
    }
    // Children go before their parent: destroying the parent first would leave them without a
    // parent but still held by the scene manager.
    std::vector<Ogre::SceneNode*> children;
    for (Ogre::Node* child : node->getChildren())
        children.push_back(static_cast<Ogre::SceneNode*>(child));
    for (Ogre::SceneNode* child : children)
        destroySceneNodeTree(child, sceneManager);
    sceneManager->destroySceneNode(node);
}
