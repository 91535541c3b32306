#pragma once
// The pose of a unit in motion: position, forward and up vectors, scalar speed and one further value.
// A plain value record; whoever holds one owns it.
#include <OgreVector.h>

class UnitPose {
public:
    UnitPose() = default;
    UnitPose(const UnitPose&) = default;
    UnitPose& operator=(const UnitPose&) = default;

    // Both floats 0.
    static UnitPose fromVectors(const Ogre::Vector3& position, const Ogre::Vector3& forward,
                                const Ogre::Vector3& up);
    void set(const Ogre::Vector3& newPosition, const Ogre::Vector3& newForward, const Ogre::Vector3& newUp,
             float newSpeed, float newValue);

    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    Ogre::Vector3 forward = Ogre::Vector3::UNIT_Z;
    Ogre::Vector3 up = Ogre::Vector3::UNIT_Z;
    float speed = 0.0f;
    float value = 0.0f;
};
