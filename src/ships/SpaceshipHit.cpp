// Spaceship::applyHit: one weapon hit, mirrored between the server (authoritative: it draws and writes the
// hit record) and each client (it reads the record and takes the server's values over).
#include "ships/Spaceship.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "core/Globals.h"
#include "core/Logging.h"
#include "core/Utilities.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceshipVisualView.h"
#include "ships/DamageTypeBonus.h"
#include "ships/ShipComponent.h"
#include "ships/ShipComponentInstance.h"
#include "ships/ShipShield.h"
#include "ships/WeaponComponent.h"
#include "statistics/BattleHitRecord.h"
#include "transport/BitStream.h"

namespace {

// Beam weapons enter hitDamage at a tenth of their damage amount; other weapon types enter at the
// full amount.
const int WEAPON_BEAM = 1;
const float DESTROYED_FRICTION = 0.3f;
// The draw for a rotation rate, taken mod 30: wide enough that every residue comes about equally often.
const int RATE_DRAW_RANGE = 1 << 20;

// Returns a reference to the pointer, so the setter and the reader share one slot for the whole
// process. It starts null, and while it is null the authoritative side treats no faction as
// immune.
GameData*& immunitySlot()
{
    static GameData* serverGameData = nullptr;
    return serverGameData;
}

// Truncates toward zero and pins values beyond the range, so 3e9 becomes 2147483647. NaN has to be
// caught first: it fails both range comparisons and would reach the cast, which is undefined for
// it.
int32_t saturatedInt32(double value)
{
    if (!(value == value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// Returns false in every case, so a reading step can log and give up in one return statement.
bool fail(const std::string& what, int32_t unitId)
{
    logNetwork("Spaceship: hit record of unit " + std::to_string(unitId) + " " + what);
    return false;
}

} // namespace

// Only the pointer is kept, so the game data must outlive its use here or be replaced by null
// first.
void Spaceship::setImmunityGameData(GameData* serverGameData) { immunitySlot() = serverGameData; }

// First step of the record: a single bit. The server writes it even when the faction is unknown,
// as 0, so the client can count on it being there.
bool Spaceship::hitImmunity(bool authoritative, BitStream& stream, bool& immune)
{
    if (authoritative) {
        GameData* serverGameData = immunitySlot();
        const Faction* faction = serverGameData ? serverGameData->getFaction(factionID) : nullptr;
        immune = faction && faction->invulnerable;
        stream.writeBit(immune);
        return true;
    }
    // An exhausted stream here is an ignored hit.
    if (!stream.readBit(immune)) {
        immune = true;
        return fail("ended before the immunity bit", id);
    }
    return true;
}

// Second step: the raw damage as an int32, never negative on either side. A beam of 25 gives 2.5,
// cut to 2, and one below 10 gives 0. A null component, or one that is not a weapon, also gives 0.
bool Spaceship::hitDamage(const ShipComponent* component, bool authoritative, BitStream& stream, int32_t& damage)
{
    if (authoritative) {
        const auto* weapon = dynamic_cast<const WeaponComponent*>(component);
        damage = 0;
        if (weapon)
            damage = weapon->weaponType == WEAPON_BEAM ? static_cast<int32_t>(weapon->damageAmount * 0.1)
                                                       : weapon->damageAmount;
        damage = std::max(0, damage);
        stream.writeInt32(damage);
        return true;
    }
    if (!stream.readInt32(damage))
        return fail("ended before the damage", id);
    damage = std::max(0, damage);
    return true;
}

// Runs on both sides with the damage before shield and armour reduce it. A factor of 0.05 and 130
// damage give 6.5, cut to 6. The sum is held within the uint32 range, and a non-finite gain
// changes nothing.
void Spaceship::gainExperience(int32_t damage)
{
    const double factor = Globals::getSingleton()->getNumberOrZero("spaceshipBaseParameter", "experience",
                                                                   "takenDamageToExperienceFactor");
    const double gain = std::trunc(factor * static_cast<double>(damage));
    if (!std::isfinite(gain))
        return;
    const double total = static_cast<double>(experience) + gain;
    experience = static_cast<uint32_t>(
        std::min<double>(std::max(0.0, total), static_cast<double>(std::numeric_limits<uint32_t>::max())));
    // A destroyed ship still collects the experience but no longer rises in level.
    if (!destroyed)
        checkLevelUp();
}

// The caller must have checked that there is a shield. On success damage is replaced by what the
// shield let through; the failure value is tested first so that it never ends up as damage.
bool Spaceship::hitShield(int32_t damageType, bool authoritative, BitStream& stream, BattleHitRecord* record,
                          int32_t& damage)
{
    const float before = shield->energy;
    const int32_t passed = shield->absorb(damage, damageType, authoritative, stream, record);
    if (passed == ShipShield::READ_FAILED)
        return fail("could not be read at the shield", id);
    damage = passed;
    // The body takes the other shape when the shield collapses or comes back.
    const bool upBefore = before > 0.0f;
    // Only crossing zero matters: energy going from 40 to 0 swaps the shapes, from 40 to 10 does
    // not.
    const bool upNow = shield->energy > 0.0f;
    if (upBefore != upNow)
        swapShapesForShield();
    return true;
}

// Spreads the damage over randomly drawn component instances. The record holds the number of hits,
// then one instance number for each.
bool Spaceship::hitSubsystems(int32_t damage, float fraction, bool authoritative, BitStream& stream)
{
    // Capped one below the int32 maximum so that count + 1 cannot overflow.
    const int32_t count =
        static_cast<int32_t>(std::min<size_t>(instances.size(), static_cast<size_t>(std::numeric_limits<int32_t>::max() - 1)));
    int32_t hits = 0;
    if (authoritative) {
        // With 8 instances and a fraction of 0.3, 2.4 is cut to 2 and one is added: 3 hits. A
        // fraction of 0 still hits once and a fraction of 1 gives count + 1, the upper bound the
        // client checks. Without instances there are no hits, so the draw below never runs on an
        // empty table.
        hits = count > 0 ? static_cast<int32_t>(static_cast<float>(count) * fraction) + 1 : 0;
        stream.writeInt32(hits);
    } else {
        if (!stream.readInt32(hits))
            return fail("ended before the subsystem hit count", id);
        // Each hit takes 32 bits, so a count that the rest of the stream cannot hold is refused
        // before any instance is damaged.
        const size_t fitting = stream.getNumberOfUnreadBits() / 32;
        if (hits < 0 || hits > count + 1 || static_cast<size_t>(hits) > fitting)
            return fail("has a subsystem hit count " + std::to_string(hits) + " out of bounds", id);
    }
    for (int32_t hit = 0; hit < hits; ++hit) {
        int32_t number = -1;
        if (authoritative) {
            // The draw walks the instances in instance-number order; the same one may come up again.
            auto entry = instances.begin();
            std::advance(entry, randomInt(0, count - 1));
            number = entry->first;
            stream.writeInt32(number);
        } else if (!stream.readInt32(number)) {
            return fail("ended inside the subsystem hits", id); // cannot happen: the count fits the stream
        }
        const auto found = instances.find(number);
        // An instance number unknown on this side is skipped, but it has been read, so the stream
        // stays in step. The division is in whole numbers: 100 damage over 3 hits gives 33 each.
        if (found != instances.end())
            found->second->applyDamage(damage / hits);
    }
    return true;
}

// Last step: the destroyed bit, followed by three floats only when it is set.
bool Spaceship::hitDestruction(bool authoritative, BitStream& stream, BattleHitRecord* record)
{
    if (authoritative) {
        // The second condition lets the destruction happen once; later hits on the wreck write 0.
        const bool destroyedNow = hitpoints <= 0 && !destroyed;
        stream.writeBit(destroyedNow);
        if (!destroyedNow)
            return true;
        destroyed = true;
        destroyCountdown = modelExchangeDelay;
        friction = DESTROYED_FRICTION;
        for (int axis = 0; axis < 3; ++axis) {
            // The remainder lies in 0 ... 29, so each axis changes by -14 ... 15.
            const int draw = randomInt(0, RATE_DRAW_RANGE);
            rotation[axis] += static_cast<float>(15 - draw % 30);
        }
        // The resulting rates are sent, not the random changes, which is why the client assigns
        // them instead of adding.
        stream.writeFloat(rotation.x);
        stream.writeFloat(rotation.y);
        stream.writeFloat(rotation.z);
        if (record) {
            record->targetDestroyed = true;
            record->hitUnitId = id;
        }
        return true;
    }
    bool destroyedNow = false;
    if (!stream.readBit(destroyedNow))
        return fail("ended before the destroyed bit", id);
    if (!destroyedNow)
        return true;
    // All three rates are read and checked before any field changes, so a bad record does not
    // leave the ship half destroyed.
    float rates[3] = {};
    for (float& rate : rates)
        if (!stream.readFloat(rate))
            return fail("ended inside the rotation rates", id);
    for (const float rate : rates)
        if (!std::isfinite(rate))
            return fail("has a non-finite rotation rate", id);
    destroyCountdown = modelExchangeDelay;
    friction = DESTROYED_FRICTION;
    destroyed = true;
    rotation = Ogre::Vector3(rates[0], rates[1], rates[2]);
    return true;
}

// Both sides walk the same steps in the same order: immunity, damage, shield, armour, subsystems,
// destruction. A step added or moved on one side only would shift everything read after it.
// Returns the hull points lost. Since 0 can mean immune, absorbed or failed, lastHitReadOk tells a
// complete hit from a broken record.
int32_t Spaceship::applyHit(const ShipComponent* component, const Ogre::Vector3& localHit,
                            const Ogre::Vector3& localDirection, SpaceUnit* shooter, bool authoritative,
                            BitStream& stream, BattleHitRecord* logRecord)
{
    // Set to true only where a path ends properly, so each early return after a failed read
    // reports failure.
    lastHitReadOk = false;
    BattleHitRecord* record = authoritative ? logRecord : nullptr;
    const int32_t damageType = component ? component->damageType : -1;
    const int32_t mountType = component ? component->mountType : WEAPON_MOUNT_UNDEFINED;
    bool immune = false;
    if (!hitImmunity(authoritative, stream, immune))
        return 0;
    if (immune) {
        lastHitReadOk = true;
        return 0;
    }
    int32_t damage = 0;
    if (!hitDamage(component, authoritative, stream, damage))
        return 0;
    gainExperience(damage);
    if (shield) {
        // Taken before the shield absorbs, so the effects also appear for the hit that brings it
        // down.
        const float energyBefore = shield->energy;
        if (!hitShield(damageType, authoritative, stream, record, damage))
            return 0;
        SpaceshipVisualView* visual = getVisual();
        if (visual && energyBefore > 0.0f)
            visual->spawnHitEffects(component, localHit, localDirection, static_cast<int32_t>(energyBefore));
    }
    // The server writes nothing more once the damage is used up, so the client has to stop reading
    // here as well.
    if (damage == 0) {
        lastHitReadOk = true;
        return 0;
    }
    if (armor) {
        const int32_t passed = armor->absorb(damage, damageType, mountType, authoritative, stream, record);
        if (passed == ShipArmor::READ_FAILED) {
            fail("could not be read at the armour", id);
            return 0;
        }
        damage = passed;
        if (damage == 0) {
            if (SpaceshipVisualView* visual = getVisual())
                visual->onHit(component, localHit, localDirection, hitpoints, shooter);
            lastHitReadOk = true;
            return 0;
        }
    }
    const float hullFactor = 1.0f + damageTypeBonus(damageType, "hull");
    const float subsystemFactor = 1.0f + damageTypeBonus(damageType, "subsystem");
    const int32_t before = hitpoints;
    const bool destroyedBefore = destroyed;
    // Damage 100 with a hull bonus of 0.25 loses 125 points. The hit points may fall below zero.
    const int32_t loss = saturatedInt32(std::trunc(static_cast<double>(damage) * hullFactor));
    hitpoints = saturatedInt32(static_cast<double>(hitpoints) - static_cast<double>(loss));
    float fraction = 0.0f;
    // The share of the hull this hit is worth, held within 0 ... 1: 100 damage at factor 1 against
    // 400 maximum points gives 0.25. A maximum below 1 leaves it 0 and avoids the division.
    if (hitpointsmax >= 1) {
        fraction = static_cast<float>(damage) * subsystemFactor / static_cast<float>(hitpointsmax);
        fraction = std::isfinite(fraction) ? std::min(1.0f, std::max(0.0f, fraction)) : 0.0f;
    }
    if (record) {
        record->hullDamage = static_cast<float>(damage) * hullFactor;
        if (!destroyedBefore)
            record->hullDamageRel = fraction * hullFactor;
    }
    if (!hitSubsystems(damage, fraction, authoritative, stream))
        return 0;
    // Comes after the subsystem hits, which may have changed the component instances.
    updateVelocities(nullptr);
    if (shield)
        shield->recompute();
    if (!hitDestruction(authoritative, stream, record))
        return 0;
    // Gets the hit points from before the loss, as the armour branch does, where they have not
    // changed yet.
    if (SpaceshipVisualView* visual = getVisual())
        visual->onHit(component, localHit, localDirection, before, shooter);
    lastHitReadOk = true;
    return saturatedInt32(static_cast<double>(before) - static_cast<double>(hitpoints));
}
