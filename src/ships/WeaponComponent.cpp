#include "ships/WeaponComponent.h"

WeaponComponent::WeaponComponent(const std::string& name) : ShipComponent(name, 0) {}

float WeaponComponent::getBattleStrength() const
{
    switch (mountType) {
    case WEAPON_MOUNT_FIGHTER_LIGHT:
        return 0.25f;
    case WEAPON_MOUNT_FIGHTER_HEAVY:
        return 0.5f;
    case WEAPON_MOUNT_TURRET_LIGHT:
        return 1.0f;
    case WEAPON_MOUNT_TURRET_MEDIUM:
        return 3.0f;
    case WEAPON_MOUNT_TURRET_HEAVY:
        return 6.0f;
    case WEAPON_MOUNT_LONGAXIS_LIGHT:
        return 8.0f;
    case WEAPON_MOUNT_LONGAXIS_HEAVY:
        return 10.0f;
    default:
        return 0.0f;
    }
}

void WeaponComponent::setSalve(int value)
{
    salve = value < 1 ? 1 : value;
}
