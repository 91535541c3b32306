#pragma once
// Many flat circles drawn as line segments in one manual object that its owner rebuilds as a whole
// (the star-system view's movement circles). The node "circle3Dlist/<name>" hangs under the root; the
// object is never hit by scene queries. The owner keeps the list and ends it with destroyEntityAndNode.
#include <cstddef>
#include <string>

namespace Ogre {
class ManualObject;
class SceneManager;
class SceneNode;
}

struct Circle3DList {
    Ogre::ManualObject* manualObject = nullptr;
    Ogre::SceneNode* node = nullptr;
    Ogre::SceneManager* sceneManager = nullptr;
};

// Node, object (query flags 0) and one line-list section "scene/<name>" holding a zero-length placeholder
// segment at the origin.
void createCircle3D(Ogre::SceneManager* sceneManager, const std::string& name, Circle3DList& list);
// The section is rebuilt in place from then on.
void setCircleListDynamic(Circle3DList& list);
// Opens the section for a rebuild of at most that many circles: the engine drops its staging memory at every
// end, so it is taken once at the size the circles need instead of doubling up to it page by page.
void beginCircleListUpdate(Circle3DList& list, size_t expectedCircles);
// 40 segments (vertex pairs, no indices) into the section being rebuilt; the caller opens and ends it.
void addCircleToList(Circle3DList& list, float centreX, float centreY, float centreZ, float radius);
// Node out of the root, objects detached, object and node destroyed; the list is empty afterwards.
void destroyEntityAndNode(Circle3DList& list);
