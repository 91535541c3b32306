#pragma once
// The statistics log of one battle: the units that joined it, every resolved hit, every fired shot and (in
// its collector base) every miss. It keeps what it is told; the evaluation and the CSV files come later.
// Owned by the battle's record.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "statistics/BattleHitRecord.h"
#include "statistics/BattleLogCollector.h"

struct BattleLogUnit {
    int32_t unitId = -1;
    int32_t layoutId = -1;
    int32_t factionId = -1;
    bool destroyed = false;
};

class BattleLogData : public BattleLogCollector {
public:
    explicit BattleLogData(int32_t starsystemId) : starsystemId(starsystemId) {}

    // Overwrites an earlier entry of the unit. The layout is kept for the later summaries; not owned.
    void addUnit(int32_t unitId, int32_t factionId, int32_t layoutId, const void* layout)
    {
        units[unitId] = BattleLogUnit{unitId, layoutId, factionId, false};
        if (layout && layouts.count(layoutId) == 0)
            layouts[layoutId] = layout;
    }
    // An id that never joined is ignored.
    void markUnit(int32_t unitId)
    {
        const auto found = units.find(unitId);
        if (found != units.end())
            found->second.destroyed = true;
    }
    void recordBulletHit(const BattleHitRecord& record) { hits.push_back(record); }
    // One fired shot of any weapon type.
    void recordRocket(int32_t factionId, int32_t weaponId) { shots.emplace_back(factionId, weaponId); }
    // The CSV logs are not written yet.
    void writeCsvLogs() {}

    int32_t starsystemId;
    std::vector<BattleHitRecord> hits;
    std::vector<WeaponEntry> shots;
    std::unordered_map<int32_t, BattleLogUnit> units;
    std::unordered_map<int32_t, const void*> layouts;
};
