#pragma once
// One weapon mount of a unit in the unit's frame, with the weapon instance the unit binds to it (none at
// first). Held by value in the unit's list; the mount belongs to its hull, the instance to the unit.
#include <cstdint>

#include <OgreQuaternion.h>
#include <OgreVector.h>

class ShipComponentInstance;
class WeaponMount;

struct WeaponMountPose {
    // position = basePosition + the mount's position, z negated on side 1; the mount's own orientation.
    WeaponMountPose(const Ogre::Vector3& basePosition, const WeaponMount* mount, int32_t side);
    WeaponMountPose(const WeaponMountPose& source, ShipComponentInstance* weaponInstance);
    WeaponMountPose(const WeaponMountPose&) = default;
    WeaponMountPose& operator=(const WeaponMountPose&) = default;

    const WeaponMount* mount;
    ShipComponentInstance* weaponInstance = nullptr;
    Ogre::Vector3 position;
    Ogre::Quaternion orientation;
};
