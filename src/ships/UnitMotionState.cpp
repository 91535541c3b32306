/*
 * Links Bullet to an Ogre scene node: Bullet reads the fixed position, and transforms it reports
 * go to the node, never back into that position.
 */
#include "ships/UnitMotionState.h"

#include <atomic>
#include <cmath>

#include <OgreSceneNode.h>

namespace {
// Shared by all instances; atomic, so it may be set and read on different threads.
std::atomic<float> currentSceneScale{1.0f};
}

UnitMotionState::UnitMotionState(const Ogre::Vector3& fixedPosition) : position(fixedPosition) {}

void UnitMotionState::getWorldTransform(btTransform& worldTrans) const
{
    worldTrans.setIdentity();
    worldTrans.setOrigin(btVector3(position.x, position.y, position.z));
}

void UnitMotionState::setWorldTransform(const btTransform& worldTrans)
{
    if (!sceneNode)
        return;
    const btVector3& origin = worldTrans.getOrigin();
    const btQuaternion rotation = worldTrans.getRotation();
    sceneNode->setPosition(Ogre::Vector3(origin.x(), origin.y(), origin.z()) * getSceneScale());
    // Ogre's quaternion constructor takes w first.
    sceneNode->setOrientation(Ogre::Quaternion(rotation.w(), rotation.x(), rotation.y(), rotation.z()));
}

void UnitMotionState::setSceneScale(float scale)
{
    // Zero, negative, infinite and NaN scales are ignored and the previous one stays.
    if (std::isfinite(scale) && scale > 0.0f)
        currentSceneScale = scale;
}

float UnitMotionState::getSceneScale() { return currentSceneScale; }
