/*
 * Spreads explosions over the engines and reactors of a dying ship. The constructor draws a random
 * part and time for each effect and files it in a schedule ordered by time; update then moves the
 * cursor "next" along it and hands each due effect to the holder. A sequence without a usable
 * duration, ship, holder, engine or reactor is dead from the start, and its update does nothing.
 */
#include "starsystem/DestructionSequence.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/Logging.h"
#include "core/Utilities.h"
#include "gamedata/SpaceUnit.h"
#include "scene/EffectHolder.h"
#include "ships/ShipComponent.h"
#include "ships/ShipComponentInstance.h"
#include "ships/ShipHull.h"
#include "ships/Spaceship.h"
#include "ships/WeaponInstance.h"
#include "ships/WeaponMount.h"

namespace {

// The mount's turn of (0, 1, 0); straight up for a component without a mount of its own.
Ogre::Vector3 mountDirection(const ShipComponentInstance& instance)
{
    // A quaternion of zero length is no rotation, so such a mount also falls back to straight up.
    const auto* weapon = dynamic_cast<const WeaponInstance*>(&instance);
    if (weapon && weapon->mount && weapon->mount->orientation.Norm() > 0.0f)
        return weapon->mount->orientation * Ogre::Vector3::UNIT_Y;
    return Ogre::Vector3::UNIT_Y;
}

void scheduleOn(DestructionSequence::Schedule& schedule, const std::vector<ShipComponentInstance*>& parts,
                const ExplosionTemplate* source, size_t count, float duration, float sizeFactor)
{
    if (!source || parts.empty())
        return;
    for (size_t entry = 0; entry < count; ++entry) {
        // Rounding keeps the index within the list: with three parts a draw of 0.6 gives 1.2 and
        // so part 1. The first and last parts are drawn half as often as one between them.
        const size_t index =
            parts.size() == 1 ? 0 : size_t(roundToInt(randomFloat(0.0f, 1.0f) * float(parts.size() - 1)));
        const ShipComponentInstance* part = index < parts.size() ? parts[index] : nullptr;
        const float time = randomFloat(0.0f, duration);
        // A null part uses up its turn, so fewer than count effects may be scheduled.
        if (!part)
            continue;
        auto spawn = std::make_unique<EffectSpawn>(mountDirection(*part), part->position, source);
        spawn->sizeFactor = sizeFactor;
        schedule.emplace(time, std::move(spawn));
    }
}

} // namespace

DestructionSequence::DestructionSequence(SpaceUnit* unit, float duration, EffectHolder* holder, float sizeFactor)
    : duration(duration), remaining(duration), holder(holder)
{
    // Set before the early returns, so the cursor is valid even in a sequence that is dead at
    // once.
    next = schedule.end();
    auto* ship = dynamic_cast<Spaceship*>(unit);
    // NaN passes the comparison with zero unnoticed, hence the separate test for a finite number.
    if (!std::isfinite(duration) || duration <= 0.0f) {
        writeLog("DestructionSequence: destruction time " + std::to_string(duration) + " of unit " +
                     std::to_string(unit ? unit->id : -1) + " is not a positive number, no explosions",
                 "log.txt");
        setDead(true);
        return;
    }
    std::vector<ShipComponentInstance*> engines;
    std::vector<ShipComponentInstance*> reactors;
    if (ship)
        for (const auto& entry : ship->getInstances()) {
            const ShipComponent* component = entry.second ? entry.second->getComponent() : nullptr;
            if (component && component->type == ENGINE_TYPE)
                engines.push_back(entry.second);
            else if (component && component->type == REACTOR_TYPE)
                reactors.push_back(entry.second);
        }
    const double total = double(engines.size()) + 2.0 * double(reactors.size());
    // A total of zero must stop here, as it is the divisor below.
    if (total == 0.0 || !holder || !ship) {
        setDead(true);
        return;
    }
    // A reactor weighs as much as two engines. Two engines and one reactor over 5 seconds give a
    // total of 4, then 5 for the engines and 5 for the reactor, so 40 entries.
    double engineCount = std::trunc(double(engines.size()) * duration * 2.0 / total);
    double reactorCount = std::trunc(2.0 * double(reactors.size()) * duration * 2.0 / total);
    const double entries = 4.0 * (engineCount + reactorCount);
    if (entries > double(MAX_ENTRIES)) {
        writeLog("DestructionSequence: destruction time " + std::to_string(duration) + " of unit " +
                     std::to_string(unit->id) + " would make " + std::to_string(static_cast<long long>(entries)) +
                     " explosions, keeping " + std::to_string(MAX_ENTRIES),
                 "log.txt");
        // Both shares shrink by the same factor and are rounded down, which keeps their sum within
        // the limit.
        engineCount = std::trunc(engineCount * double(MAX_ENTRIES) / entries);
        reactorCount = std::trunc(reactorCount * double(MAX_ENTRIES) / entries);
    }
    const ShipHull* hull = ship->getShipHull();
    // Without a hull the schedule stays empty, yet the sequence still runs for its full duration.
    if (hull) {
        scheduleOn(schedule, engines, hull->getExplosionTemplate(EXPLOSION_MEDIUM), size_t(4.0 * engineCount), duration,
                    sizeFactor);
        scheduleOn(schedule, reactors, hull->getExplosionTemplate(EXPLOSION_HEAVY), size_t(4.0 * reactorCount),
                   duration, sizeFactor);
    }
    // Taken only after filling, since an entry added later could sort in front of it.
    next = schedule.begin();
}

DestructionSequence::~DestructionSequence() = default;

bool DestructionSequence::update(float dt, GameData*)
{
    if (isDead())
        return false;
    remaining -= dt;
    // The step that uses up the time ends the sequence before the loop, so entries still waiting
    // are not fired.
    if (remaining <= 0.0f) {
        setDead(true);
        return false;
    }
    const float elapsed = duration - remaining;
    // The loop stops at the first entry not yet due, and one long step can fire several. An entry
    // no later than the last one fired is passed over.
    for (; next != schedule.end() && next->first < elapsed; ++next)
        if (next->first > lastFired && next->second) {
            lastFired = next->first;
            // The schedule gives up ownership here and keeps an empty slot.
            holder->addEffect(next->second.release(), true);
        }
    return true;
}
