/*
 * Builds Bullet's transform from the ship's vectors, which must outlive this object.
 */
#include "ships/ShipMotionState.h"

#include <OgreQuaternion.h>

ShipMotionState::ShipMotionState(const Ogre::Vector3* positionOf, const Ogre::Vector3* faceOf,
                                 const Ogre::Vector3* upOf)
    : position(positionOf), face(faceOf), up(upOf)
{
}

void ShipMotionState::getWorldTransform(btTransform& worldTrans) const
{
    // A true rotation needs face and up perpendicular and of unit length.
    const Ogre::Quaternion q(*face, *up, face->crossProduct(*up));
    // Bullet's constructor takes w last.
    worldTrans.setRotation(btQuaternion(q.x, q.y, q.z, q.w));
    worldTrans.setOrigin(btVector3(position->x, position->y, position->z));
}

void ShipMotionState::setWorldTransform(const btTransform&) {}
