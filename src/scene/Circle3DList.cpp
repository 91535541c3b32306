/*
 * Draws many circles as line segments in the single section of one manual object. createCircle3D
 * makes the node, the object and the section once; after that a rebuild is beginCircleListUpdate,
 * one addCircleToList per circle, and the caller's own end on the manual object.
 * destroyEntityAndNode takes it all down and resets the list. The update functions do nothing
 * while the list has no manual object.
 */
#include "scene/Circle3DList.h"

#include <algorithm>
#include <cmath>

#include <OgreManualObject.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

namespace {
// 9 degrees, so 40 steps make a full turn.
const float CIRCLE_STEP = 0.05f * Ogre::Math::PI;
// The hardware buffer's growth room the list was made with.
const size_t ESTIMATED_VERTICES = 4096;
// Vertices one circle adds at most: a pair per step of the closed loop, with room for the rounding of the
// last step.
const size_t CIRCLE_VERTICES = 2 * 42;
}

void createCircle3D(Ogre::SceneManager* sceneManager, const std::string& name, Circle3DList& list)
{
    list.sceneManager = sceneManager;
    list.node = sceneManager->getRootSceneNode()->createChildSceneNode("circle3Dlist/" + name, Ogre::Vector3::ZERO,
                                                                       Ogre::Quaternion::IDENTITY);
    list.manualObject = sceneManager->createManualObject(name);
    list.manualObject->setQueryFlags(0);
    list.manualObject->estimateVertexCount(ESTIMATED_VERTICES);
    list.manualObject->estimateIndexCount(2048);
    list.manualObject->begin("scene/" + name, Ogre::RenderOperation::OT_LINE_LIST,
                             Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    // Ogre keeps no section that ends without vertices, and the later beginUpdate(0) needs this
    // one to exist.
    list.manualObject->position(0.0f, 0.0f, 0.0f);
    list.manualObject->textureCoord(0.0f, 0.0f);
    list.manualObject->position(0.0f, 0.0f, 0.0f);
    list.manualObject->textureCoord(1.0f, 1.0f);
    list.manualObject->end();
    list.node->attachObject(list.manualObject);
}

void setCircleListDynamic(Circle3DList& list)
{
    if (list.manualObject)
        list.manualObject->setDynamic(true);
}

void beginCircleListUpdate(Circle3DList& list, size_t expectedCircles)
{
    if (!list.manualObject)
        return;
    // 100 circles ask for 84 x 100 = 8400 vertices; 40 circles need only 3360 and get the minimum
    // of 4096.
    if (expectedCircles > 0)
        list.manualObject->estimateVertexCount(std::max(ESTIMATED_VERTICES, CIRCLE_VERTICES * expectedCircles));
    list.manualObject->beginUpdate(0);
}

void addCircleToList(Circle3DList& list, float centreX, float centreY, float centreZ, float radius)
{
    if (!list.manualObject)
        return;
    // The angle is a running float sum, so after 40 steps it may round to just under a full turn;
    // the 41st pair then lies over the first.
    for (float angle = 0.0f; angle <= Ogre::Math::TWO_PI; angle += CIRCLE_STEP) {
        const float next = angle + CIRCLE_STEP;
        // A line list takes vertices in pairs, so both ends are written for each segment and
        // neighbouring circles stay unconnected.
        list.manualObject->position(centreX + radius * std::cos(angle), centreY, centreZ + radius * std::sin(angle));
        list.manualObject->position(centreX + radius * std::cos(next), centreY, centreZ + radius * std::sin(next));
    }
}

void destroyEntityAndNode(Circle3DList& list)
{
    if (!list.sceneManager || !list.node)
        return;
    list.sceneManager->getRootSceneNode()->removeChild(list.node);
    list.node->detachAllObjects();
    if (list.manualObject)
        list.sceneManager->destroyManualObject(list.manualObject);
    list.sceneManager->destroySceneNode(list.node);
    // With the pointers cleared, a second call returns at the check above.
    list = Circle3DList();
}
