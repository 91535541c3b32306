#pragma once
// The component instance of a repair module: its docking target and state. The docking and repair step of
// a round's end comes with group movement and docking. Owned by its unit.
#include "ships/ShipComponentInstance.h"

class RepairModuleInstance : public ShipComponentInstance {
public:
    RepairModuleInstance(SpaceUnit* owner, int32_t& counter, const ComponentPlacement* placement,
                         const Ogre::Vector3& position);
    RepairModuleInstance(const RepairModuleInstance& source, SpaceUnit* owner);
    ShipComponentInstance* clone(SpaceUnit* newOwner) const override;

    int32_t targetUnitId = -1;
    bool docked = false;
};
