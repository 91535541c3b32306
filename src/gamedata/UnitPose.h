#pragma once
// One pose of a space unit as the visuals interpolate it: position, forward vector, up and speed.
// A value passed from a unit's motion to its visual.
#include <OgreVector.h>

struct UnitPose {
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    Ogre::Vector3 face = Ogre::Vector3::UNIT_Z;
    Ogre::Vector3 up = Ogre::Vector3::UNIT_Y;
    float velocity = 0.0f;
    // Kept for the visuals; the motion leaves it at this default.
    float time = 0.0f;
};
