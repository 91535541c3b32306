#pragma once
// The local player's record while Steam statistics are kept: each submitted stretch of the match (a round's
// or a battle's statistics, a new ancestry, campaign progress) is added to the user's lifetime statistics,
// achievements whose thresholds are reached are unlocked, everything is stored, and the record starts
// again. Until the user's statistics have arrived nothing is set or stored; the arrival overwrites the
// table with the kept values. Owned by the statistics manager; main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/SteamLayer.h"
#include "statistics/FactionStatistics.h"

class SteamStats : public FactionStatistics, public SteamStatsListener {
public:
    static constexpr int STAT_COUNT = 179;
    static constexpr int ACHIEVEMENT_COUNT = 97;
    // Two thirds of the galaxy: above it the galaxy owner achievement of its size.
    static constexpr float DOMINATION_SHARE = 0.6666667f;

    enum Kind { INT_STAT = 0, FLOAT_STAT = 1 };
    struct Stat {
        std::string name;
        Kind kind = INT_STAT;
        int32_t intValue = 0;
        float floatValue = 0.0f;
        int seriesKey = 0;
    };
    struct Achievement {
        std::string name;
        bool achieved = false;
    };

    // Null while the Steam layer does not run: the manager then keeps a plain record.
    static std::unique_ptr<SteamStats> create();

    ~SteamStats() override;

    // Asks for the user's statistics when the user is logged on; false otherwise.
    bool requestStats();
    // The override of submit: the evaluation in its fixed order, then store and reset.
    void evaluateAchievements();
    void submit() override { evaluateAchievements(); }
    // Sets every statistic and stores them; false (nothing done) before the statistics arrived.
    bool storeStats();
    // False (nothing done) before the statistics arrived.
    bool unlockAchievement(const std::string& name);
    // Unlocks achievements first..last by the thresholds of the series; a series of another length, or
    // none, unlocks nothing. The achieved flags stay until the statistics next arrive.
    void checkAchievementSeries(int first, int last, int seriesKey, int64_t value);

    void onUserStatsReceived(uint64_t gameId, int result) override;
    void onUserStatsStored(uint64_t gameId, int result) override;
    void onUserAchievementStored(uint64_t, const std::string&) override {}

    uint64_t getGameId() const { return gameId; }
    bool hasReceivedStats() const { return statsReceived; }
    const std::vector<Stat>& getStats() const { return stats; }
    const std::vector<Achievement>& getAchievements() const { return achievements; }
    const Stat* findStat(const std::string& name) const;
    // -1 for a name outside the table.
    int achievementIndex(const std::string& name) const;
    static const std::map<int, std::vector<int64_t>>& thresholdSeries();
    // The fixed tables by name: -1 for a name outside them.
    static int statisticIndex(const std::string& name);
    static Kind statisticKind(int index);
    static int achievementIndexOf(const std::string& name);

private:
    SteamStats();

    Stat* stat(const std::string& name);
    // Adds in 64 bits and clamps to the int32 range; returns the statistic's new value.
    int32_t add(const std::string& name, int64_t count);
    // Takes the value when it is greater; true when it did.
    bool raise(const std::string& name, int64_t value);
    // The series of the named statistic against its current value, with the achievements from the first
    // name on (count of them).
    void checkSeries(const std::string& statName, const std::string& firstAchievement, int count);
    void unlockUnlessAchieved(const std::string& name);
    void addHulls(const CountMap& ships, const CountMap& structures, const std::string& shipPrefix,
                  const std::string& deepspacePrefix, bool constructed, bool countBattleships);

    uint64_t gameId = 0;
    bool statsReceived = false;
    std::vector<Stat> stats;
    std::vector<Achievement> achievements;
};
