#pragma once
// One resolved hit of a battle, as the battle log keeps it: who shot whom with which weapon, and the damage
// breakdown the damage model filled in while applying the hit. A plain value, copied wherever it is stored.
#include <cstdint>
#include <initializer_list>

struct BattleHitRecord {
    int32_t fromFactionId = -1;
    int32_t toFactionId = -1;
    int32_t weaponId = -1;       // numberId of the firing weapon component
    int32_t hitLayoutId = -1;    // the hit unit's layout id, when it is a ship kind
    int32_t hitByLayoutId = -1;  // the shooter's, when known
    int32_t hitUnitId = -1;
    int32_t hitByUnitId = -1;
    float weaponDamage = 0.0f;
    float armorDamageGone = 0.0f;
    float armorDamageGoneResistance = 0.0f;
    float armorHitpointsMax = 0.0f;
    float armorHitpointsBefore = 0.0f;
    float armorWeaponDamageBefore = 0.0f;
    float armorPuncturedImpactRatio = 0.0f;
    float armorWeaponDamageAfter = 0.0f;
    float armorHitpointsAfter = 0.0f;
    float armorAbsorbed = 0.0f;
    float shieldEnergy = 0.0f;
    float shieldEnergyPimped = 0.0f;
    float shieldHitpointLoss = 0.0f;
    float hullDamage = 0.0f;
    float hullDamageRel = 0.0f;
    float hullComponentDamage = 0.0f;  // reserved; nothing fills it
    bool targetDestroyed = false;

    // Sets every float but hullDamageRel that lies within +-0.0005 (inclusive) to 0, so that sums of rounding
    // noise print as 0.
    void clearNearZero()
    {
        for (float* value : {&weaponDamage, &armorDamageGone, &armorDamageGoneResistance, &armorHitpointsMax,
                             &armorHitpointsBefore, &armorWeaponDamageBefore, &armorPuncturedImpactRatio,
                             &armorWeaponDamageAfter, &armorHitpointsAfter, &armorAbsorbed, &shieldEnergy,
                             &shieldEnergyPimped, &shieldHitpointLoss, &hullDamage, &hullComponentDamage})
            if (*value >= -0.0005f && *value <= 0.0005f)
                *value = 0.0f;
    }
};
