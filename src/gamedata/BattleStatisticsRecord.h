#pragma once
// The statistics of one faction's part in one battle, as the battle log fills it. Reduced to its owner and
// keys until the battle log lands. Registered with the faction, which deletes it when it clears its records.
#include <cstdint>

class BattleStatisticsRecord {
public:
    BattleStatisticsRecord(int32_t factionID, int32_t key1, int32_t key2)
        : factionID(factionID), key1(key1), key2(key2)
    {
    }
    virtual ~BattleStatisticsRecord() = default;

    int32_t factionID;
    int32_t key1;
    int32_t key2;
};
