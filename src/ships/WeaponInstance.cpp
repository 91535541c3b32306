#include "ships/WeaponInstance.h"

#include "ships/WeaponMount.h"

WeaponInstance::WeaponInstance(SpaceUnit* owner, int32_t& counter, const ComponentPlacement* placement,
                               const WeaponMount* mount, const Ogre::Vector3& moduleOffset, int32_t side)
    : ShipComponentInstance(moduleOffset, counter, placement, owner), mount(mount)
{
    Ogre::Vector3 onMount = mount ? mount->position : Ogre::Vector3::ZERO;
    if (side == 1)
        onMount.z = -onMount.z;
    position = onMount + moduleOffset;
}

WeaponInstance::WeaponInstance(const WeaponInstance& source, SpaceUnit* owner)
    : ShipComponentInstance(source, owner), mount(source.mount), fireTimer(source.fireTimer),
      salveTimer(source.salveTimer), salveCount(source.salveCount), chargeOffset(source.chargeOffset),
      charging(source.charging), aimDirection(source.aimDirection), aimUp(source.aimUp), targetId(source.targetId)
{
}

ShipComponentInstance* WeaponInstance::clone(SpaceUnit* newOwner) const { return new WeaponInstance(*this, newOwner); }
