#pragma once
// The component instance of a shield generator: it has no owner and sits at the unit's origin; the ship's
// shield collects these generators. The shield's own values come with the damage model. Owned by its unit.
#include "ships/ShipComponentInstance.h"

class ShieldComponentInstance : public ShipComponentInstance {
public:
    ShieldComponentInstance(int32_t& counter, const ComponentPlacement* placement);
    ShieldComponentInstance(const ShieldComponentInstance& source, SpaceUnit* owner);
    ShipComponentInstance* clone(SpaceUnit* newOwner) const override;
};
