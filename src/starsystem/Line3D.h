#pragma once
// A line list drawn with one engine manual object on its own node under the root: move lines, height lines
// and the move indicator. The record only points at what the scene manager owns; whoever made the line
// keeps the record and calls destroyLine3D when it goes.
#include <cstddef>
#include <string>

#include <OgreVector.h>

namespace Ogre {
class ManualObject;
class SceneManager;
class SceneNode;
}

struct Line3D {
    Ogre::ManualObject* object = nullptr;
    Ogre::SceneNode* node = nullptr;
    Ogre::SceneManager* sceneManager = nullptr;
};

// Node "line3D/" + name under the root, manual object name (query flags 0) holding one section in material
// "scene/" + name with two vertices at the origin, so that a line never updated draws nothing. The caller
// sets the real material of section 0 and makes the object dynamic.
Line3D& createLine3D(Ogre::SceneManager* sceneManager, const std::string& name, Line3D& line);
// Segments are appended between the two calls; they replace what section 0 held. The engine lets go of its
// staging memory at every end and grows it again by doubling from a few kilobytes, so a large line would take
// fresh pages each time: a caller that knows how many segments at most follow says so, and the memory is
// taken once at that size.
void beginLine3DUpdate(Line3D& line, size_t expectedSegments = 0);
void endLine3DUpdate(Line3D& line);
// Leaves section 0 without vertices.
void clearLine3D(Line3D& line);
// One segment: from with texture coordinates (0, 0), to with (t, t).
void setLine3DPoints(Line3D& line, const Ogre::Vector3& from, const Ogre::Vector3& to, float t);
// The object and its node go back to the scene manager; the record is emptied.
void destroyLine3D(Line3D& line);
