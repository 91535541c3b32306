#pragma once
// The kinds of weapon mount a hull offers and a weapon needs ("mountType"); -1 for none or unknown.
// A free-standing table with no owner.
#include <string>

enum WeaponMountType : int {
    WEAPON_MOUNT_UNDEFINED = -1,
    WEAPON_MOUNT_FIGHTER_LIGHT = 0,
    WEAPON_MOUNT_FIGHTER_HEAVY = 1,
    WEAPON_MOUNT_TURRET_LIGHT = 2,
    WEAPON_MOUNT_TURRET_MEDIUM = 3,
    WEAPON_MOUNT_TURRET_HEAVY = 4,
    WEAPON_MOUNT_LONGAXIS_LIGHT = 5,
    WEAPON_MOUNT_LONGAXIS_HEAVY = 6
};

// "turret_light" or "light", "turret_medium" or "medium", "turret_heavy" or "heavy", the fighter and
// longaxis names; any other text -1.
int weaponMountTypeFromName(const std::string& name);
// "undefined" for any value outside 0..6.
std::string weaponMountTypeName(int type);
