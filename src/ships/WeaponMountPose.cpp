/*
 * Places a hull mount in the unit's frame, or copies such a pose with another weapon instance
 * bound to it.
 */
#include "ships/WeaponMountPose.h"

#include "ships/WeaponMount.h"

WeaponMountPose::WeaponMountPose(const Ogre::Vector3& basePosition, const WeaponMount* mount, int32_t side)
    : mount(mount), position(basePosition), orientation(Ogre::Quaternion::IDENTITY)
{
    if (!mount)
        return;
    Ogre::Vector3 onMount = mount->position;
    if (side == 1)
        onMount.z = -onMount.z;
    // The same sum as in WeaponInstance's constructor; both must change together, or a weapon and
    // its pose drift apart.
    position = basePosition + onMount;
    orientation = mount->orientation;
}

WeaponMountPose::WeaponMountPose(const WeaponMountPose& source, ShipComponentInstance* weaponInstance)
    : mount(source.mount), weaponInstance(weaponInstance), position(source.position), orientation(source.orientation)
{
}
