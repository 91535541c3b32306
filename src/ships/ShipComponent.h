#pragma once
// One ship component definition (weapon, shield, engine ...), shared by every ship that carries it. Owned by
// the component registries of the named-object registry. So far only what weapons build on.
#include <string>

#include "gamedata/ComponentDefinition.h"
#include "ships/WeaponMountType.h"

class ShipComponent : public ComponentDefinition {
public:
    ShipComponent(const std::string& name, int type);

    // The component's weight in battle; 0 except for weapons.
    virtual float getBattleStrength() const;

    std::string name;
    // ShipComponentType; 0 for weapons.
    int type;
    // WeaponMountType of a weapon; set by the component reader.
    int mountType = WEAPON_MOUNT_UNDEFINED;
};
