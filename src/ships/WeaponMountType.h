#pragma once
// The kinds of weapon mount a hull offers and a weapon needs ("mountType"); -1 for none or unknown.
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
