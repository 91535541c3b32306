#pragma once
// Collects the shots of a battle that ended without a hit: one (faction id, weapon id) pair per miss, in the
// order the battle physics reports them. The base of the battle's log, owned with it by the battle record.
#include <cstdint>
#include <utility>
#include <vector>

class BattleLogCollector {
public:
    using WeaponEntry = std::pair<int32_t, int32_t>; // faction id, the weapon component's numberId

    virtual ~BattleLogCollector() = default;

    void addEntry(int32_t factionId, int32_t weaponId) { misses.emplace_back(factionId, weaponId); }

    std::vector<WeaponEntry> misses;
};
