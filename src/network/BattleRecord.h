#pragma once
// One battle of the current battle phase. A stand-in until the server battles land: the fields the network
// messages name (the battle's star system, whether a mission found it, its end-test delay and time limit, the
// factions taking part). The server's battle map owns the records.
#include <cstdint>
#include <vector>

class BattleRecord {
public:
    BattleRecord() = default;
    virtual ~BattleRecord() = default;
    BattleRecord(const BattleRecord&) = delete;
    BattleRecord& operator=(const BattleRecord&) = delete;

    bool hasFaction(int32_t factionId) const
    {
        for (int32_t id : factions)
            if (id == factionId)
                return true;
        return false;
    }

    int32_t starsystemId = -1;
    bool isMission = false;
    float endTestDelay = 0.0f;
    float timeLimit = -1.0f;
    std::vector<int32_t> factions;
};
