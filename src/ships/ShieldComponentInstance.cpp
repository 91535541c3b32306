#include "ships/ShieldComponentInstance.h"

ShieldComponentInstance::ShieldComponentInstance(int32_t& counter, const ComponentPlacement* placement)
    : ShipComponentInstance(Ogre::Vector3::ZERO, counter, placement, nullptr)
{
}

ShieldComponentInstance::ShieldComponentInstance(const ShieldComponentInstance& source, SpaceUnit* owner)
    : ShipComponentInstance(source, owner)
{
}

ShipComponentInstance* ShieldComponentInstance::clone(SpaceUnit* newOwner) const
{
    return new ShieldComponentInstance(*this, newOwner);
}
