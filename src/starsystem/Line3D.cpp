/*
 * Wraps one section of an Ogre manual object as a rewritable list of line segments. createLine3D
 * fills the record and creates section 0; after that, each redraw is beginLine3DUpdate, any number
 * of setLine3DPoints, then endLine3DUpdate. destroyLine3D ends the cycle and leaves an empty
 * record.
 */
#include "starsystem/Line3D.h"

#include <algorithm>

#include <OgreManualObject.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

namespace {
// The hardware buffer's growth room the line was made with.
const size_t ESTIMATED_VERTICES = 1024;
}

Line3D& createLine3D(Ogre::SceneManager* sceneManager, const std::string& name, Line3D& line)
{
    line.sceneManager = sceneManager;
    line.node = sceneManager->getRootSceneNode()->createChildSceneNode("line3D/" + name, Ogre::Vector3::ZERO,
                                                                       Ogre::Quaternion::IDENTITY);
    line.object = sceneManager->createManualObject(name);
    line.object->setQueryFlags(0);
    line.object->estimateVertexCount(ESTIMATED_VERTICES);
    line.object->begin("scene/" + name, Ogre::RenderOperation::OT_LINE_LIST,
                       Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    // Ogre discards a new section that ends without vertices, and every later beginUpdate(0) needs
    // this one to exist.
    line.object->position(Ogre::Vector3::ZERO);
    line.object->textureCoord(0.0f, 0.0f);
    line.object->position(Ogre::Vector3::ZERO);
    line.object->textureCoord(1.0f, 1.0f);
    line.object->end();
    line.node->attachObject(line.object);
    return line;
}

void beginLine3DUpdate(Line3D& line, size_t expectedSegments)
{
    // Each segment takes two vertices: 3000 segments reserve 6000, while 200 need only 400 and get
    // the minimum of 1024.
    if (expectedSegments > 0)
        line.object->estimateVertexCount(std::max(ESTIMATED_VERTICES, 2 * expectedSegments));
    line.object->beginUpdate(0);
}

void endLine3DUpdate(Line3D& line) { line.object->end(); }

void clearLine3D(Line3D& line)
{
    line.object->beginUpdate(0);
    line.object->end();
}

// Valid only between begin and end. With t = 5 the coordinates run from 0 to 5, so a wrapping
// texture repeats five times along the segment.
void setLine3DPoints(Line3D& line, const Ogre::Vector3& from, const Ogre::Vector3& to, float t)
{
    line.object->position(from);
    line.object->textureCoord(0.0f, 0.0f);
    line.object->position(to);
    line.object->textureCoord(t, t);
}

void destroyLine3D(Line3D& line)
{
    // An emptied or never created record has no scene manager, which makes a repeated call
    // harmless.
    if (!line.sceneManager)
        return;
    if (line.object)
        line.sceneManager->destroyManualObject(line.object);
    if (line.node)
        line.sceneManager->destroySceneNode(line.node);
    line = Line3D();
}
