#pragma once
// One weapon mounted on one ship: the component instance of a weapon placement on a hull mount. This is
// the construction and state the layout's instantiation gives it (mount, position on the mount, timers);
// aiming and firing come with the weapon rules. Owned by its unit; the mount belongs to the hull.
#include <cstdint>

#include "ships/ShipComponentInstance.h"

class WeaponMount;

class WeaponInstance : public ShipComponentInstance {
public:
    // position = the mount's position (z negated on side 1) + moduleOffset; basePosition = moduleOffset.
    WeaponInstance(SpaceUnit* owner, int32_t& counter, const ComponentPlacement* placement, const WeaponMount* mount,
                   const Ogre::Vector3& moduleOffset, int32_t side);
    WeaponInstance(const WeaponInstance& source, SpaceUnit* owner);
    ShipComponentInstance* clone(SpaceUnit* newOwner) const override;

    int32_t getWeaponIndex() const { return instanceNumber; }

    const WeaponMount* mount;
    float fireTimer = 0.0f;
    float salveTimer = 0.0f;
    int32_t salveCount = 0;
    float chargeOffset = 0.0f;
    bool charging = false;
    Ogre::Vector3 aimDirection = Ogre::Vector3::UNIT_X;
    Ogre::Vector3 aimUp = Ogre::Vector3::UNIT_Y;
    int32_t targetId = -1;
};
