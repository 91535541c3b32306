/*
 * Pools the energies of the generators into one capacity, weighs their other values by their share
 * of it, and runs hits against the stored energy. Generators are added first; recompute or reset
 * must follow before a new one counts. After that update refills the energy over time while absorb
 * drains it, and the two meet in energy and hold: a hit that breaks through sets the hold, which
 * stops the refill until it has run down.
 */
#include "ships/ShipShield.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Globals.h"
#include "core/Logging.h"
#include "ships/DamageTypeBonus.h"
#include "ships/ShieldComponent.h"
#include "ships/ShieldComponentInstance.h"
#include "statistics/BattleHitRecord.h"
#include "transport/BitStream.h"

namespace {

const int32_t DAMAGE_TYPE_COUNT = 7;

// A null pointer or an instance of another kind fails the cast and counts as 0.
int32_t energyOf(const ShipComponentInstance* generator)
{
    const auto* shield = dynamic_cast<const ShieldComponentInstance*>(generator);
    return shield ? shield->getEnergy() : 0;
}

} // namespace

ShipShield::ShipShield(Spaceship* shieldOwner) : owner(shieldOwner) {}

void ShipShield::addGenerator(ShipComponentInstance* generator)
{
    if (generator)
        generators.push_back(generator);
}

void ShipShield::recompute()
{
    capacity = strength = reloadRate = 0;
    reloadDelay = 0.0f;
    resistances.clear();
    for (int32_t type = 0; type < DAMAGE_TYPE_COUNT; ++type)
        resistances[type] = 0.0f;
    // Summed in 64 bits, so many large generators cannot overflow before the cap to the int32
    // range.
    int64_t total = 0;
    for (const ShipComponentInstance* generator : generators)
        total += std::max(0, energyOf(generator));
    capacity = static_cast<int32_t>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max()));
    for (const ShipComponentInstance* generator : generators) {
        const auto* shield = dynamic_cast<const ShieldComponentInstance*>(generator);
        if (!shield)
            continue;
        const int32_t share = shield->getEnergy();
        // Energies 300 and 100 give capacity 400 and weights 0.75 and 0.25. Each product below is
        // cut to a whole number before it is added, so strengths 10 and 10 give 7 + 2 = 9.
        const float weight = share > 0 && capacity > 0 ? static_cast<float>(share) / static_cast<float>(capacity) : 0.0f;
        strength += static_cast<int32_t>(weight * static_cast<float>(shield->getStrength()));
        reloadRate += static_cast<int32_t>(static_cast<float>(shield->getReloadRate()) * weight);
        const float delay = shield->getReloadDelay() * weight;
        if (std::isfinite(delay))
            reloadDelay += static_cast<float>(static_cast<int32_t>(delay));
        // Resistances do not add up: the best generator counts for each type, even one whose
        // energy gives it no weight.
        for (auto& entry : resistances)
            entry.second = std::max(entry.second, shield->getResistance(entry.first));
    }
    const float cap = Globals::getSingleton()->getNumberOrZero("combat", "damage", "resistancesCap");
    for (auto& entry : resistances)
        entry.second = std::min(entry.second, cap);
}

void ShipShield::reset()
{
    recompute();
    energy = static_cast<float>(capacity);
}

void ShipShield::update(float dt)
{
    // The step that ends the hold returns too, so its leftover time reloads nothing.
    if (hold > 0.0f) {
        hold = std::max(0.0f, hold - dt);
        return;
    }
    // The minimum also trims energy left above a capacity that recompute has lowered.
    energy = std::min(energy + dt * static_cast<float>(reloadRate), static_cast<float>(capacity));
}

float ShipShield::getTypeFactor(int32_t damageType) const
{
    const auto found = resistances.find(damageType);
    const float resistance = found != resistances.end() ? found->second : 0.0f;
    return resistance - damageTypeBonus(damageType, "shield");
}

int32_t ShipShield::absorb(int32_t damage, int32_t damageType, bool authoritative, BitStream& stream,
                           BattleHitRecord* record)
{
    const float factor = getTypeFactor(damageType);
    const float keep = 1.0f - factor;
    // A shield that resists the type completely stops everything and loses nothing (no division by 0).
    const bool stopsAll = !(keep > 0.0f);
    // Reach is the raw damage the energy can take. With factor 0.5 and energy 50 it is 100: damage
    // 60 leaves reach 40 and so energy 20, while damage 130 passes 30 on and empties the shield.
    float reach = stopsAll ? std::numeric_limits<float>::max() : energy / keep;
    if (record && authoritative) {
        record->shieldEnergy = energy;
        record->shieldEnergyPimped = reach;
    }
    int32_t passed = std::max(0, damage);
    float newHold = hold;
    // A hit equal to the reach is fully absorbed and leaves the hold as it was.
    if (static_cast<float>(passed) <= reach) {
        reach -= static_cast<float>(passed);
        passed = 0;
    } else {
        passed -= std::max(0, static_cast<int32_t>(reach));
        newHold = reloadDelay;
        reach = 0.0f;
    }
    float newEnergy = stopsAll ? energy : keep * reach;
    if (authoritative) {
        if (record)
            record->shieldHitpointLoss = energy - newEnergy;
        stream.writeFloat(newEnergy);
        stream.writeFloat(newHold);
        stream.writeInt32(passed);
    } else {
        // The replay must read in the order written above. Only locals are filled, so a failure
        // leaves energy and hold untouched.
        if (!stream.readFloat(newEnergy) || !stream.readFloat(newHold) || !stream.readInt32(passed)) {
            logNetwork("ShipShield: hit record ended inside the shield values");
            return READ_FAILED;
        }
        if (!std::isfinite(newEnergy) || !std::isfinite(newHold)) {
            logNetwork("ShipShield: non-finite shield values in a hit record refused");
            return READ_FAILED;
        }
        // Keeps a negative remainder from being taken for READ_FAILED.
        passed = std::max(0, passed);
    }
    energy = newEnergy;
    hold = newHold;
    return passed;
}

const ShieldComponent* ShipShield::getFirstGenerator() const
{
    // Also null when the first generator's component is not a ShieldComponent.
    return generators.empty() ? nullptr : dynamic_cast<const ShieldComponent*>(generators.front()->getComponent());
}

float ShipShield::getRatio() const
{
    return capacity > 0 ? energy / static_cast<float>(capacity) : 0.0f;
}
