#pragma once
// One module mount point of a hull model: the size of module it takes, its side and the attach point and
// orientation per module purpose (scaled like weapon mounts). Owned by its hull.
#include <cstdint>
#include <map>

#include <OgreQuaternion.h>
#include <OgreVector.h>

class ModuleMount {
public:
    ModuleMount() = default;
    ModuleMount(int32_t mountId, int32_t size, int32_t side) : mountId(mountId), size(size), side(side) {}

    // The placement for the purpose, else the one for purpose 3 (any), else zero.
    Ogre::Vector3 getPosition(int32_t purpose) const;
    Ogre::Quaternion getOrientation(int32_t purpose) const;

    int32_t mountId = -1;
    int32_t size = 5;
    int32_t side = 4;
    std::map<int32_t, Ogre::Vector3> positions;
    std::map<int32_t, Ogre::Quaternion> orientations;
};
