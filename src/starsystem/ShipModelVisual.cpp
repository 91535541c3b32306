#include "starsystem/ShipModelVisual.h"

#include <OgreSceneNode.h>

ShipModelVisual::ShipModelVisual(Ogre::SceneNode* node, Ogre::Entity* entity) : node(node), entity(entity) {}

ShipModelVisual::~ShipModelVisual() = default;

const Ogre::Vector3& ShipModelVisual::getWorldPosition()
{
    // The engine refreshes a node's cached transform from its parent only when the node itself moved, so a
    // parent moved since the last frame would leave a stale value: derive the chain from the top down.
    std::vector<Ogre::Node*> chain;
    for (Ogre::Node* at = node; at; at = at->getParent())
        chain.push_back(at);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        (*it)->_update(false, true);
    return node->_getDerivedPosition();
}

void ShipModelVisual::addChild(ShipModelVisual* child)
{
    if (child)
        children.emplace_back(child);
}
