#include "starsystem/ShieldEffectOne.h"

#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

ShieldEffectOne::ShieldEffectOne(const std::string& name, Ogre::SceneManager* sceneManager)
    : name(name), sceneManager(sceneManager)
{
    if (sceneManager) {
        node = sceneManager->createSceneNode();
        node->setVisible(false);
    }
}

ShieldEffectOne::~ShieldEffectOne()
{
    if (!node)
        return;
    if (node->getParentSceneNode())
        node->getParentSceneNode()->removeChild(node);
    sceneManager->destroySceneNode(node);
}

void ShieldEffectOne::setVisible(bool value)
{
    visible = value;
    if (node)
        node->setVisible(value);
}
