/*
 * Checks a weapon's starting values, the lower limit on its salve and the battle strength it
 * derives from its mount type.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ships/WeaponComponent.h"

namespace {

// Not everything starts at zero: weaponType is -1, and salve and salveCooldown are 1.
TEST(WeaponComponentTest, ConstructionDefaults)
{
    WeaponComponent weapon("laser_small");
    EXPECT_EQ("laser_small", weapon.id);
    EXPECT_EQ(0, weapon.type);
    EXPECT_EQ(nullptr, weapon.weaponTemplate);
    EXPECT_EQ(-1, weapon.weaponType);
    EXPECT_EQ(0.0f, weapon.range);
    EXPECT_EQ(0, weapon.damageAmount);
    EXPECT_EQ(0.0f, weapon.chargeTime);
    EXPECT_EQ(0.0f, weapon.fireTime);
    EXPECT_EQ(0.0f, weapon.cooldown);
    EXPECT_EQ(1, weapon.salve);
    EXPECT_EQ(1.0f, weapon.salveCooldown);
    EXPECT_EQ(0, weapon.ammunition);
}

// setSalve raises anything below 1 to 1, so -3 is stored as 1 while 4 stays 4.
TEST(WeaponComponentTest, SalveIsNeverBelowOne)
{
    const struct {
        int given, stored;
    } cases[] = {{0, 1}, {-3, 1}, {1, 1}, {4, 4}};
    for (const auto& c : cases) {
        WeaponComponent weapon("w");
        weapon.setSalve(c.given);
        EXPECT_EQ(c.stored, weapon.salve) << c.given;
    }
}

// Strength follows from the mount type alone; the undefined mount and the unlisted number 7 give
// 0.
TEST(WeaponComponentTest, BattleStrengthByMountTypeThroughTheBase)
{
    const struct {
        int mount;
        float strength;
    } cases[] = {{WEAPON_MOUNT_FIGHTER_LIGHT, 0.25f}, {WEAPON_MOUNT_FIGHTER_HEAVY, 0.5f},
                 {WEAPON_MOUNT_TURRET_LIGHT, 1.0f},   {WEAPON_MOUNT_TURRET_MEDIUM, 3.0f},
                 {WEAPON_MOUNT_TURRET_HEAVY, 6.0f},   {WEAPON_MOUNT_LONGAXIS_LIGHT, 8.0f},
                 {WEAPON_MOUNT_LONGAXIS_HEAVY, 10.0f}, {WEAPON_MOUNT_UNDEFINED, 0.0f},
                 {7, 0.0f}};
    for (const auto& c : cases) {
        // Held by the base type, so the call must reach the weapon's override by virtual dispatch.
        std::unique_ptr<ShipComponent> weapon(new WeaponComponent("w"));
        weapon->mountType = c.mount;
        EXPECT_EQ(c.strength, weapon->getBattleStrength()) << c.mount;
    }
    // The same mount is worth 10 on a weapon, but a plain component has no strength.
    ShipComponent shield("shield", 3);
    shield.mountType = WEAPON_MOUNT_LONGAXIS_HEAVY;
    EXPECT_EQ(0.0f, shield.getBattleStrength());
}

} // namespace
