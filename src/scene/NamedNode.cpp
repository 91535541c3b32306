/*
 * Draws a circle as a closed line strip and hangs it on a scene node of its own. Both constructors
 * first make the node, under a given parent or under the root, and then call buildCircle, which
 * needs that node to attach the outline. The destructor undoes this in reverse, through the scene
 * manager kept from construction.
 */
#include "scene/NamedNode.h"

#include <cmath>

#include <OgreManualObject.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

NamedNode::NamedNode(Ogre::SceneNode* parent, const std::string& name, float radius,
                     Ogre::SceneManager* sceneManager)
    : sceneManager(sceneManager)
{
    node = parent->createChildSceneNode("nodes/" + name, Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
    buildCircle(sceneManager, name, radius, DEFAULT_DIVISOR);
}

NamedNode::NamedNode(const std::string& name, float radius, float divisor, Ogre::SceneManager* sceneManager,
                     const Ogre::Vector3& position)
    : sceneManager(sceneManager)
{
    node = sceneManager->getRootSceneNode()->createChildSceneNode("nodes/" + name, position,
                                                                  Ogre::Quaternion::IDENTITY);
    buildCircle(sceneManager, name, radius, divisor);
}

NamedNode::~NamedNode()
{
    // The outline leaves the node before it is destroyed, so the node never holds a dangling
    // object.
    if (manualObject) {
        node->detachObject(manualObject);
        sceneManager->destroyManualObject(manualObject);
    }
    if (Ogre::SceneNode* parent = node->getParentSceneNode())
        parent->removeChild(node);
    sceneManager->destroySceneNode(node);
}

void NamedNode::buildCircle(Ogre::SceneManager* manager, const std::string& name, float radius, float divisor)
{
    sceneManager = manager;
    manualObject = manager->createManualObject(name);
    manualObject->begin("scene/Circle3D/" + name, Ogre::RenderOperation::OT_LINE_STRIP,
                        Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    // Single precision on purpose: the sum stops a step short of 2 pi (200 vertices at divisor 100).
    const float step = Ogre::Math::PI / divisor;
    uint32_t index = 0;
    // At divisor 100 this gives vertices 0 to 199, and the closing index makes 201 indices in all.
    for (float angle = 0.0f; angle <= Ogre::Math::TWO_PI; angle += step) {
        // Starts on the +X axis and turns towards +Z, with y at 0 in the node's frame.
        manualObject->position(radius * std::cos(angle), 0.0f, radius * std::sin(angle));
        manualObject->index(index++);
        // A divisor that makes no progress (0, negative, not a number) would never end.
        if (!(step > 0.0f))
            break;
    }
    // A line strip does not close by itself; going back to vertex 0 draws the last segment. A
    // negative divisor leaves one vertex, indexed twice.
    manualObject->index(0);
    manualObject->end();
    node->attachObject(manualObject);
}
