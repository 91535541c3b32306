/*
 * Copies a weapon mount under a fresh id and, for axis 0, mirrors it in z; the caller receives the
 * new object.
 */
#include "ships/WeaponMount.h"

#include <OgreMatrix3.h>

int32_t WeaponMount::nextSymmetryId()
{
    static int32_t counter = SYMMETRY_COUNTER_START;
    return ++counter;
}

WeaponMount* WeaponMount::createSymmetryMount(int32_t axis)
{
    WeaponMount* copy = new WeaponMount(*this);
    // The copied ids name the source's copies, not this one's.
    copy->symmetryCopies.clear();
    copy->mountId = nextSymmetryId();
    if (axis == 0) {
        copy->position.z = -position.z;
        const Ogre::Vector3 x = orientation * Ogre::Vector3::UNIT_X;
        const Ogre::Vector3 y = orientation * Ogre::Vector3::UNIT_Y;
        const Ogre::Vector3 z = orientation * Ogre::Vector3::UNIT_Z;
        // Mirroring alone would make the frame left-handed, which no rotation can express;
        // negating the mirrored x axis as well keeps it right-handed. An identity orientation
        // becomes a half turn about y.
        copy->orientation.FromAxes(Ogre::Vector3(-x.x, -x.y, x.z), Ogre::Vector3(y.x, y.y, -y.z),
                                   Ogre::Vector3(z.x, z.y, -z.z));
    }
    symmetryCopies.insert(copy->mountId);
    return copy;
}
