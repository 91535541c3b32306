#pragma once
// A named pose on a hull model (unscaled position and orientation), such as where ships dock at a repair
// dock. Held by value in its hull's table.
#include <OgreQuaternion.h>
#include <OgreVector.h>

struct DockPosition {
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    Ogre::Quaternion orientation = Ogre::Quaternion::IDENTITY;
};
