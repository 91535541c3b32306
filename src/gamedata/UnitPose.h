#pragma once
// One pose of a space unit: position, forward vector, up and speed, and one further value. The motion hands
// it to the visuals, the battle physics and the pose message; a plain value record, copied field by field.
#include <OgreVector.h>

struct UnitPose {
    // Both floats 0.
    static UnitPose fromVectors(const Ogre::Vector3& position, const Ogre::Vector3& forward, const Ogre::Vector3& up)
    {
        UnitPose pose;
        pose.set(position, forward, up, 0.0f, 0.0f);
        return pose;
    }

    void set(const Ogre::Vector3& newPosition, const Ogre::Vector3& newForward, const Ogre::Vector3& newUp,
             float newVelocity, float newTime)
    {
        position = newPosition;
        face = newForward;
        up = newUp;
        velocity = newVelocity;
        time = newTime;
    }

    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    Ogre::Vector3 face = Ogre::Vector3::UNIT_Z;
    Ogre::Vector3 up = Ogre::Vector3::UNIT_Y;
    float velocity = 0.0f;
    // Kept for the visuals; the motion leaves it at this default.
    float time = 0.0f;
};
