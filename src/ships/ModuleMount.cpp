/*
 * Looks up a placement by module purpose, then under the any-purpose key, and falls back to zeros.
 */
#include "ships/ModuleMount.h"

#include "ships/HullTables.h"

Ogre::Vector3 ModuleMount::getPosition(int32_t purpose) const
{
    auto found = positions.find(purpose);
    if (found == positions.end())
        found = positions.find(HULL_PURPOSE_ANY);
    return found == positions.end() ? Ogre::Vector3::ZERO : found->second;
}

Ogre::Quaternion ModuleMount::getOrientation(int32_t purpose) const
{
    auto found = orientations.find(purpose);
    if (found == orientations.end())
        found = orientations.find(HULL_PURPOSE_ANY);
    // The zero quaternion is not the identity, so a missing entry differs from an unrotated mount.
    return found == orientations.end() ? Ogre::Quaternion(0.0f, 0.0f, 0.0f, 0.0f) : found->second;
}
