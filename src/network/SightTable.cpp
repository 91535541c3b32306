/*
 * Works out which units each faction of a match sees and answers lookups from the result. The
 * constructor turns faction ids into dense slots, fills the tables indexed by them, and only then
 * runs compute(), which needs all of them. That pass groups the units by star system first, so its
 * visibility step costs units times factions rather than units squared. Units are addressed by
 * list index, except in the observer map, which holds unit ids.
 */
#include "network/SightTable.h"

#include <unordered_map>

#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnit.h"

namespace {

constexpr int32_t ALLIANCE = 2;
constexpr size_t NONE = static_cast<size_t>(-1);

bool inStarsystem(const SpaceUnit& unit) { return unit.locationType == LOCATION_STARSYSTEM; }

// The units of one star system: its first unit of each faction slot and its last of each faction id.
struct SystemUnits {
    std::vector<size_t> firstOfSlot;
    std::map<int32_t, size_t> lastOfFaction;
};

} // namespace

// The member is a reference to the caller's list, so that list must outlive the table and keep its
// order and length.
SightTable::SightTable(const GameData& match, const std::vector<SpaceUnit*>& units) : units(units)
{
    std::vector<int32_t> ids{-1};
    for (const auto& entry : match.getFactions())
        ids.push_back(entry.first);
    std::unordered_map<int32_t, int> slotOfId;
    for (size_t slot = 0; slot < ids.size(); ++slot)
        slotOfId[ids[slot]] = static_cast<int>(slot);
    factionIds = ids;
    observes.assign(ids.size(), false);
    // Starts at 1, so slot 0 never observes and its row in visible stays zero; an id whose faction
    // pointer is null is left out the same way.
    for (size_t slot = 1; slot < ids.size(); ++slot)
        observes[slot] = match.getFaction(ids[slot]) != nullptr;
    // The row is the viewer, the column the unit's owner. With 3 ids, viewer slot 1 and owner slot
    // 2 land at 1 * 3 + 2 = 5.
    friendly.assign(ids.size() * ids.size(), false);
    for (size_t a = 0; a < ids.size(); ++a)
        for (size_t b = 0; b < ids.size(); ++b)
            friendly[a * ids.size() + b] = a == b || match.getDiplomacyStatus(ids[a], ids[b]) == ALLIANCE;
    unitSlots.reserve(units.size());
    for (const SpaceUnit* unit : units) {
        auto it = slotOfId.find(unit->factionID);
        unitSlots.push_back(it == slotOfId.end() ? NO_SLOT : it->second);
    }
    visible.assign(ids.size(), std::vector<char>(units.size(), 0));
    compute();
}

bool SightTable::isFriendly(int slot, int unitSlot) const
{
    return unitSlot != NO_SLOT && friendly[static_cast<size_t>(slot) * factionIds.size() + unitSlot];
}

void SightTable::compute()
{
    const size_t slots = factionIds.size();
    std::vector<size_t> perSlot(slots, 0);
    std::unordered_map<int32_t, SystemUnits> systems;
    for (size_t i = 0; i < units.size(); ++i) {
        if (unitSlots[i] != NO_SLOT)
            ++perSlot[unitSlots[i]];
        const SpaceUnit& unit = *units[i];
        if (!inStarsystem(unit))
            continue;
        SystemUnits& system = systems[unit.locationID];
        if (system.firstOfSlot.empty())
            system.firstOfSlot.assign(slots, NONE);
        if (unitSlots[i] != NO_SLOT && system.firstOfSlot[unitSlots[i]] == NONE)
            system.firstOfSlot[unitSlots[i]] = i;
        // Overwritten each time, so the highest index stays, while firstOfSlot keeps the lowest.
        // With owners A, B, A, B at indices 0 to 3, the firsts are 0 and 1, the lasts 2 and 3.
        system.lastOfFaction[unit.factionID] = i;
    }
    for (size_t x = 0; x < units.size(); ++x) {
        const SpaceUnit& unit = *units[x];
        const SystemUnits* system = nullptr;
        if (inStarsystem(unit))
            system = &systems[unit.locationID];
        for (size_t slot = 0; slot < slots; ++slot) {
            if (!observes[slot])
                continue;
            const int s = static_cast<int>(slot);
            // A unit is not its own watcher: a faction's only unit gives 1 > 1 and stays unseen by
            // it, while an ally's unit needs just 1 > 0.
            if (isFriendly(s, unitSlots[x])) {
                // Seen by any other unit of the faction, wherever it is.
                visible[slot][x] = perSlot[slot] > (unitSlots[x] == s ? 1u : 0u) ? 1 : 0;
            } else if (system && system->firstOfSlot[slot] != NONE) {
                visible[slot][x] = 1;
            }
        }
    }
    // The first unit of each observing faction in a system is seen back by the last unit there of every
    // faction it is not allied with (read as: that faction's unit which sees it).
    for (const auto& entry : systems) {
        const SystemUnits& system = entry.second;
        for (size_t slot = 0; slot < slots; ++slot) {
            const size_t first = system.firstOfSlot[slot];
            if (!observes[slot] || first == NONE)
                continue;
            // In the four-unit example, with A and B both observing and not allied, unit 3 is
            // recorded as seeing unit 0, and unit 2 as seeing unit 1.
            for (const auto& last : system.lastOfFaction) {
                const size_t x = last.second;
                if (isFriendly(static_cast<int>(slot), unitSlots[x]))
                    continue;
                // A pair of two unowned units is never looked at.
                if (units[first]->factionID == -1 && units[x]->factionID == -1)
                    continue;
                observers[{units[x]->factionID, units[first]->id}] = units[x]->id;
            }
        }
    }
}

bool SightTable::sees(size_t a, size_t b) const
{
    return unitSlots[a] != NO_SLOT && visible[unitSlots[a]][b] != 0;
}

std::vector<size_t> SightTable::seenBy(int32_t factionId) const
{
    std::vector<size_t> seen;
    for (size_t slot = 0; slot < factionIds.size(); ++slot)
        if (factionIds[slot] == factionId)
            for (size_t i = 0; i < units.size(); ++i)
                if (visible[slot][i])
                    seen.push_back(i);
    return seen;
}

// A result of -1 means no record, not that the unit is unseen: only a faction's first unit in a
// system gets an entry.
int32_t SightTable::observerOf(int32_t factionId, int32_t unitId) const
{
    auto it = observers.find({factionId, unitId});
    return it == observers.end() ? -1 : it->second;
}
