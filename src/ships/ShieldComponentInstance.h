#pragma once
// The component instance of a shield generator: it has no owner and sits at the unit's origin; the ship's
// shield collects these generators. Its energy and reload fall with the instance's condition (hit points over
// maximum hit points). Owned by its unit.
#include <cstdint>

#include "ships/ShipComponentInstance.h"

class ShieldComponent;

class ShieldComponentInstance : public ShipComponentInstance {
public:
    ShieldComponentInstance(int32_t& counter, const ComponentPlacement* placement);
    ShieldComponentInstance(const ShieldComponentInstance& source, SpaceUnit* owner);
    ShipComponentInstance* clone(SpaceUnit* newOwner) const override;

    // (int)(condition x "energy"); 0 for a maximum of 0 hit points.
    int32_t getEnergy() const;
    int32_t getStrength() const;
    // (int)(condition x "reloadRate"); 0 for a maximum of 0 hit points.
    int32_t getReloadRate() const;
    float getReloadDelay() const;
    // Shield definitions carry no resistance entries: 0 for every type.
    float getResistance(int32_t damageType) const;

private:
    const ShieldComponent* definition() const;
    // hit points / maximum, within 0..1; 0 for a maximum of 0.
    float condition() const;
};
