#pragma once
// The pose of one collision shape of a hull model in the unit's frame: the value of a unit's part-pose map,
// keyed by the shape record. A plain value.
#include <OgreQuaternion.h>
#include <OgreVector.h>

struct MountPose {
    MountPose() = default;
    MountPose(const Ogre::Quaternion& orientation, const Ogre::Vector3& position)
        : orientation(orientation), position(position)
    {
    }

    Ogre::Quaternion orientation = Ogre::Quaternion::IDENTITY;
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
};
