#include "ships/RepairModuleInstance.h"

RepairModuleInstance::RepairModuleInstance(SpaceUnit* owner, int32_t& counter, const ComponentPlacement* placement,
                                           const Ogre::Vector3& position)
    : ShipComponentInstance(position, counter, placement, owner)
{
}

RepairModuleInstance::RepairModuleInstance(const RepairModuleInstance& source, SpaceUnit* owner)
    : ShipComponentInstance(source, owner), targetUnitId(source.targetUnitId), docked(source.docked)
{
}

ShipComponentInstance* RepairModuleInstance::clone(SpaceUnit* newOwner) const
{
    return new RepairModuleInstance(*this, newOwner);
}
