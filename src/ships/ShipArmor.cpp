/*
 * Reduces a hit by the armour's absorption, lets the armour points catch some or all of the rest,
 * and returns what goes on to the hull. The constructors load the piercing thresholds from the
 * globals and then fill the other values from a faction or from a stream; components added later
 * change them and refill the points. In absorb the authoritative side computes the new points and
 * the remainder and writes them, while the replaying side reads these two floats instead of
 * computing, so both sides have to keep the same order.
 */
#include "ships/ShipArmor.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Globals.h"
#include "core/Logging.h"
#include "core/Utilities.h"
#include "gamedata/Faction.h"
#include "gamedata/PassiveBonusHolder.h"
#include "gamedata/PassiveBonusType.h"
#include "ships/ArmorComponent.h"
#include "ships/DamageTypeBonus.h"
#include "ships/ShipComponentInstance.h"
#include "ships/ShipHull.h"
#include "ships/SpaceshipLayout.h"
#include "statistics/BattleHitRecord.h"
#include "transport/BitStream.h"

namespace {

// Mount types collapse into these classes, which select both the absorption variation and the
// piercing threshold. MOUNT_NONE has neither, and its hits are not caught by the armour points.
enum MountClass { MOUNT_NONE, MOUNT_LIGHT, MOUNT_MEDIUM, MOUNT_HEAVY };

// Resistance bonus names for damage types 0 to 6.
const char* const RESISTANCE_BONUSES[ShipArmor::DAMAGE_TYPE_COUNT] = {
    "increased_armor_resistance_particle",   "increased_armor_resistance_neutron",
    "increased_armor_resistance_antimatter", "increased_armor_resistance_ion",
    "increased_armor_resistance_biokinetic", "increased_armor_resistance_laser",
    "increased_armor_resistance_plasma"};
const char* const HITPOINTS_BONUS = "increased_armor_hitpoints";
const char* const ABSORB_BONUS = "increased_armor_absorb";

// A non-finite global counts as 0, because a NaN here would spread into maximum and current and
// from there into later hits.
float armorNumber(const char* key)
{
    const float value = Globals::getSingleton()->getNumberOrZero("spaceshipBaseParameter", "armor", key);
    return std::isfinite(value) ? value : 0.0f;
}

float factionBonus(const Faction* faction, const char* name)
{
    if (!faction || !faction->passiveBonuses)
        return 0.0f;
    const float value = faction->passiveBonuses->getBonus(passiveBonusTypeFromString(name));
    return std::isfinite(value) ? value : 0.0f;
}

MountClass mountClassOf(int32_t mountType)
{
    switch (mountType) {
    case 0: case 2: return MOUNT_LIGHT;
    case 3: case 5: return MOUNT_MEDIUM;
    case 1: case 4: case 6: return MOUNT_HEAVY;
    default: return MOUNT_NONE;
    }
}

// The key of the hull's armour weight class; null for none.
const char* weightClassKey(int32_t shipclass)
{
    // Each weight class gathers hull classes from several ranges: shipclass 9, for example, shares
    // the medium key with 4 and 13. Classes 0 and 1 have no key, which getAbsorption takes as a
    // base of 0.
    switch (shipclass) {
    case 2: case 7: return "amorAbsorbVeryLight";
    case 3: case 8: case 12: return "amorAbsorbLight";
    case 4: case 9: case 13: return "amorAbsorbMedium";
    case 5: case 10: case 14: return "amorAbsorbHeavy";
    case 6: case 11: case 15: return "amorAbsorbVeryHeavy";
    default: return nullptr;
    }
}

// Truncated towards 0, negatives as 0, saturated at the int32 maximum.
int32_t passedDamage(float value)
{
    // Written as a negated comparison so that NaN also ends here as 0.
    if (!(value > 0.0f))
        return 0;
    // This is the largest float below 2^31. Converting a float beyond the int32 range is
    // undefined, so saturation has to come before the cast.
    if (value >= 2147483520.0f)
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

} // namespace

std::vector<int> ShipArmor::factionBonusKinds()
{
    std::vector<int> kinds;
    for (const char* name : RESISTANCE_BONUSES)
        kinds.push_back(passiveBonusTypeFromString(name));
    // After the seven resistances come the hit point and absorption kinds, nine entries in all.
    kinds.push_back(passiveBonusTypeFromString(HITPOINTS_BONUS));
    kinds.push_back(passiveBonusTypeFromString(ABSORB_BONUS));
    return kinds;
}

ShipArmor::ShipArmor(const Faction* faction, const SpaceshipLayout* shipLayout) : layout(shipLayout)
{
    loadThresholds();
    if (faction) {
        // The loop index is the damage type, so the order of RESISTANCE_BONUSES must follow the
        // type numbers. With a faction all seven types get an entry, even when the bonus is 0.
        for (int32_t type = 0; type < DAMAGE_TYPE_COUNT; ++type)
            resistances[type] = factionBonus(faction, RESISTANCE_BONUSES[type]);
        hitpointsFactor = factionBonus(faction, HITPOINTS_BONUS);
        absorbBonus = factionBonus(faction, ABSORB_BONUS);
    }
    // Has to follow the faction block, since the maximum depends on hitpointsFactor.
    recomputeMaximum();
}

ShipArmor::ShipArmor(BitStream& stream, const SpaceshipLayout* shipLayout) : layout(shipLayout)
{
    // The thresholds do not travel in the stream, so this side takes them from its own globals.
    loadThresholds();
    readOk = readFromBitStream(stream);
}

void ShipArmor::loadThresholds()
{
    heavyThreshold = armorNumber("heavyWeaponsPiercingThreshold");
    mediumThreshold = armorNumber("mediumWeaponsPiercingThreshold");
    lightThreshold = armorNumber("lightWeaponsPiercingThreshould");
}

void ShipArmor::recomputeMaximum()
{
    const float hullPoints = layout ? static_cast<float>(layout->getTotalHullHitpoints()) : 0.0f;
    // With a global factor of 0.5, a hitpointsFactor of 0.25 and 1000 hull points this gives 750.
    // Current is set as well, so a call on damaged armour restores it in full.
    maximum = current = (armorNumber("hullHitPointsToArmorFactor") + hitpointsFactor) * hullPoints;
}

void ShipArmor::addComponent(ShipComponentInstance* instance)
{
    if (!instance)
        return;
    if (const auto* component = dynamic_cast<const ArmorComponent*>(instance->getComponent()))
        addComponent(*component);
}

// Mass and hit point factors add up over the components, but resistances do not: for each damage
// type only the largest value counts. A faction resistance of 0.1 and a component's 0.25 give
// 0.25, not 0.35.
void ShipArmor::addComponent(const ArmorComponent& component)
{
    if (std::isfinite(component.massFactor))
        massFactor += component.massFactor;
    if (std::isfinite(component.hitpointsFactor))
        hitpointsFactor += component.hitpointsFactor;
    recomputeMaximum();
    for (const auto& entry : component.resistances)
        if (entry.first >= 0 && entry.first < DAMAGE_TYPE_COUNT && std::isfinite(entry.second))
            raiseResistance(entry.first, entry.second);
}

float ShipArmor::getResistance(int32_t damageType) const
{
    const auto found = resistances.find(damageType);
    return found != resistances.end() ? found->second : 0.0f;
}

void ShipArmor::raiseResistance(int32_t damageType, float value)
{
    auto found = resistances.find(damageType);
    // The first value for a type is stored as it is, even when negative; only later ones are
    // compared with it.
    if (found == resistances.end())
        resistances[damageType] = value;
    else
        found->second = std::max(found->second, value);
}

float ShipArmor::getAbsorption(int32_t mountType, int32_t damageType) const
{
    const ShipHull* hull = layout ? layout->getHull() : nullptr;
    const char* weightKey = hull ? weightClassKey(hull->shipclass) : nullptr;
    const float base = weightKey ? armorNumber(weightKey) : 0.0f;
    float variation = 0.0f;
    switch (mountClassOf(mountType)) {
    case MOUNT_LIGHT: variation = armorNumber("amorAbsorbBulletLightVariation"); break;
    case MOUNT_MEDIUM: variation = armorNumber("amorAbsorbBulletMediumVariation"); break;
    case MOUNT_HEAVY: variation = armorNumber("amorAbsorbBulletHeavyVariation"); break;
    case MOUNT_NONE: break;
    }
    // The damage type's bonus works against the armour and is therefore subtracted: a variation of
    // 0.05, a base of 0.2, an absorbBonus of 0.1 and a type bonus of 0.05 leave 0.3. Without a
    // mount class or weight class the remaining terms still apply.
    return variation + base + absorbBonus - damageTypeBonus(damageType, "armor");
}

float ShipArmor::getThreshold(int32_t mountType) const
{
    switch (mountClassOf(mountType)) {
    case MOUNT_LIGHT: return lightThreshold;
    case MOUNT_MEDIUM: return mediumThreshold;
    case MOUNT_HEAVY: return heavyThreshold;
    case MOUNT_NONE: break;
    }
    return 0.0f;
}

// Example with rest and caught both 80 and a resistance of 0.25: the loss is 64. With 100 points
// the armour keeps 36 and nothing passes; with 32 points it stops 80 x 32 / 64 = 40, empties, and
// 40 passes.
float ShipArmor::takeCaught(float rest, float caught, int32_t damageType)
{
    // The armour loses what it catches, less by its resistance; when that is more than it has left, it
    // empties and stops only the share of caught its points cover.
    const float loss = caught / (1.0f + std::max(0.0f, getResistance(damageType)));
    // Nothing caught means no loss, and the early return also keeps a zero loss out of the
    // division below.
    if (!(loss > 0.0f))
        return rest;
    if (loss <= current) {
        current -= loss;
        return rest - caught;
    }
    const float stopped = current > 0.0f ? caught * current / loss : 0.0f;
    current = 0.0f;
    return rest - stopped;
}

int32_t ShipArmor::absorb(int32_t damage, int32_t damageType, int32_t mountType, bool authoritative,
                          BitStream& stream, BattleHitRecord* record)
{
    const float absorption = getAbsorption(mountType, damageType);
    // Replay takes the result from the stream and leaves the damage argument and the record
    // untouched. Both floats go into locals first, so a failed read cannot leave current half
    // updated.
    if (!authoritative) {
        float readCurrent = 0.0f;
        float readRemainder = 0.0f;
        if (!stream.readFloat(readCurrent) || !stream.readFloat(readRemainder)) {
            logNetwork("ShipArmor: hit record ended inside the armour values");
            return READ_FAILED;
        }
        if (!std::isfinite(readCurrent) || !std::isfinite(readRemainder)) {
            logNetwork("ShipArmor: non-finite armour values in a hit record refused");
            return READ_FAILED;
        }
        current = readCurrent;
        // The result is never negative, which keeps it distinct from READ_FAILED.
        return passedDamage(readRemainder);
    }
    const float arriving = static_cast<float>(std::max(0, damage));
    const float gone = arriving * absorption;
    // An absorption above 1 stops the hit; it never adds armour.
    const float rest = std::max(0.0f, arriving - gone);
    // Taken before takeCaught lowers current, so the piercing test uses the armour's state before
    // the hit.
    const float ratio = maximum > 0.0f ? current / maximum : 0.0f;
    if (record) {
        record->armorDamageGone = gone;
        record->armorHitpointsMax = maximum;
        record->armorHitpointsBefore = current;
        record->armorWeaponDamageBefore = arriving;
        record->armorAbsorbed = absorption;
    }
    float caught = 0.0f;
    if (mountClassOf(mountType) != MOUNT_NONE) {
        const float threshold = getThreshold(mountType);
        // At or above the threshold the armour catches all of the rest. A ratio and a threshold
        // that are both 0 also take this branch, which avoids dividing 0 by 0 below.
        if (ratio >= threshold) {
            caught = rest;
        } else {
            // The weaker the armour, the smaller the upper bound of the share: a ratio of 0.2
            // against a threshold of 0.5 draws between 0 and 0.4.
            const float share = randomFloat(0.0f, ratio / threshold);
            caught = rest * share;
            if (record && mountClassOf(mountType) == MOUNT_HEAVY)
                record->armorPuncturedImpactRatio = share;
        }
    }
    // Keeps caught within 0 and rest, so that takeCaught cannot add armour points or stop more
    // than arrived.
    caught = std::isfinite(caught) ? std::min(rest, std::max(0.0f, caught)) : 0.0f;
    const float resistance = getResistance(damageType);
    const float remainder = std::min(rest, std::max(0.0f, takeCaught(rest, caught, damageType)));
    if (record) {
        record->armorDamageGoneResistance = caught * (1.0f + resistance);
        record->armorWeaponDamageAfter = remainder;
        record->armorHitpointsAfter = current;
    }
    // The stream gets the untruncated remainder. Both sides then apply passedDamage to the float,
    // so a remainder of 40.7 sends 40 to the hull on either side.
    stream.writeFloat(current);
    stream.writeFloat(remainder);
    return passedDamage(remainder);
}

void ShipArmor::writeToBitStream(BitStream& stream) const
{
    stream.writeFloat(maximum);
    stream.writeFloat(current);
    stream.writeFloat(hitpointsFactor);
    stream.writeFloat(massFactor);
    stream.writeFloat(absorbBonus);
    // Every entry is preceded by a true bit and the list ends with a false one, so no count is
    // sent; an empty map is the single false bit.
    for (const auto& entry : resistances) {
        stream.writeBit(true);
        stream.writeInt32(entry.first);
        stream.writeFloat(entry.second);
    }
    stream.writeBit(false);
}

bool ShipArmor::readFromBitStream(BitStream& stream)
{
    float values[5] = {};
    for (float& value : values)
        if (!stream.readFloat(value)) {
            logNetwork("ShipArmor: stream ended inside the armour");
            return false;
        }
    for (const float value : values)
        if (!std::isfinite(value)) {
            logNetwork("ShipArmor: non-finite armour values refused");
            return false;
        }
    // Everything is gathered in locals and assigned only at the end, which is what leaves the
    // armour unchanged on failure.
    std::map<int32_t, float> readResistances;
    bool more = false;
    if (!stream.readBit(more)) {
        logNetwork("ShipArmor: stream ended before the armour resistances");
        return false;
    }
    while (more) {
        int32_t type = -1;
        float value = 0.0f;
        // The flag read last belongs to the next entry, since the first one was read before the
        // loop.
        if (!stream.readInt32(type) || !stream.readFloat(value) || !stream.readBit(more)) {
            logNetwork("ShipArmor: stream ended inside the armour resistances");
            return false;
        }
        // Refusing a repeated type also bounds the loop: no more than seven entries can be
        // accepted.
        if (type < 0 || type >= DAMAGE_TYPE_COUNT || !std::isfinite(value) || readResistances.count(type)) {
            logNetwork("ShipArmor: armour resistance of type " + std::to_string(type) + " refused");
            return false;
        }
        readResistances[type] = value;
    }
    maximum = values[0];
    current = values[1];
    hitpointsFactor = values[2];
    massFactor = values[3];
    absorbBonus = values[4];
    resistances = std::move(readResistances);
    return true;
}
