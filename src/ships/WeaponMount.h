#pragma once
// One weapon mount point of a hull model: its id within its type, position (already scaled), orientation,
// type and the ids of the symmetry copies made from it. Owned by its hull.
#include <cstdint>
#include <set>

#include <OgreQuaternion.h>
#include <OgreVector.h>

#include "ships/WeaponMountType.h"

class WeaponMount {
public:
    // The first symmetry copy gets this plus 1.
    static constexpr int32_t SYMMETRY_COUNTER_START = 999;

    WeaponMount() = default;
    WeaponMount(int32_t mountId, int32_t type) : mountId(mountId), type(type) {}
    WeaponMount(const WeaponMount&) = default;
    WeaponMount& operator=(const WeaponMount&) = default;

    // A new mount with the next number of the process-wide counter (never reset). Axis 0 mirrors the copy
    // in the plane z = 0, axes 1 and 2 keep position and orientation. The copy's id is recorded here.
    WeaponMount* createSymmetryMount(int32_t axis);

    int32_t mountId = -1;
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    Ogre::Quaternion orientation = Ogre::Quaternion(0.0f, 0.0f, 0.0f, 0.0f);
    int32_t type = WEAPON_MOUNT_UNDEFINED;
    std::set<int32_t> symmetryCopies;

private:
    static int32_t nextSymmetryId();
};
