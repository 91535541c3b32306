/*
 * Fills a pose in one call; the vectors are stored as given, neither normalised nor checked for
 * being perpendicular, so callers must pass suitable ones.
 */
#include "ships/UnitPose.h"

UnitPose UnitPose::fromVectors(const Ogre::Vector3& position, const Ogre::Vector3& forward, const Ogre::Vector3& up)
{
    UnitPose pose;
    pose.set(position, forward, up, 0.0f, 0.0f);
    return pose;
}

void UnitPose::set(const Ogre::Vector3& newPosition, const Ogre::Vector3& newForward, const Ogre::Vector3& newUp,
                   float newSpeed, float newValue)
{
    position = newPosition;
    forward = newForward;
    up = newUp;
    speed = newSpeed;
    value = newValue;
}
