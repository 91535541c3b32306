#pragma once
// Tells Bullet where a structure's collision body is: a position fixed at construction, unrotated. When a
// scene node is set, Bullet's transform moves that node (scaled to the scene). Owned by the structure's body;
// the scene node belongs to the scene.
#include <LinearMath/btMotionState.h>

#include <OgreVector.h>

namespace Ogre {
class SceneNode;
}

class UnitMotionState : public btMotionState {
public:
    explicit UnitMotionState(const Ogre::Vector3& position);

    // Identity rotation, the stored position.
    void getWorldTransform(btTransform& worldTrans) const override;
    // Moves the scene node, when one is set, to the origin x the scene scale and the transform's rotation.
    void setWorldTransform(const btTransform& worldTrans) override;

    void setSceneNode(Ogre::SceneNode* node) { sceneNode = node; }
    Ogre::SceneNode* getSceneNode() const { return sceneNode; }

    // World units to scene units; the application sets it when it builds its scenes (1 until then).
    static void setSceneScale(float scale);
    static float getSceneScale();

private:
    Ogre::SceneNode* sceneNode = nullptr;
    Ogre::Vector3 position;
};
