/*
 * Translates weapon mount types to and from their names through one table; the short turret names
 * are accepted on reading but not written back.
 */
#include "ships/WeaponMountType.h"

#include <vector>

#include "core/NameTable.h"

namespace {
// A name's index is its WeaponMountType value: "turret_medium" must stay at index 3.
const std::vector<std::string> kMountNames = {"fighter_light", "fighter_heavy",  "turret_light",  "turret_medium",
                                              "turret_heavy",  "longaxis_light", "longaxis_heavy"};
} // namespace

int weaponMountTypeFromName(const std::string& name)
{
    if (name == "light")
        return WEAPON_MOUNT_TURRET_LIGHT;
    if (name == "medium")
        return WEAPON_MOUNT_TURRET_MEDIUM;
    if (name == "heavy")
        return WEAPON_MOUNT_TURRET_HEAVY;
    return valueInTable(kMountNames, name);
}

std::string weaponMountTypeName(int type)
{
    const std::string name = nameInTable(kMountNames, type);
    return name == "unknown" ? "undefined" : name;
}
