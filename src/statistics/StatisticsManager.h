#pragma once
// The one statistics manager: per controlled faction the counts since statistics were last sent (shared
// with the battle tables that hand them on), and the local player's own record.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "core/LazySingleton.h"
#include "core/SingletonBase.h"
#include "platform/SteamLayer.h"
#include "statistics/FactionStatistics.h"

class StatisticsManager : public SingletonBase, public LazySingleton<StatisticsManager> {
public:
    StatisticsManager() = default;
    ~StatisticsManager() override;

    // Makes the local record once: Steam statistics (kept by the Steam layer's local backend in the per-user
    // folder) when Steam runs and they are not switched off, else a plain record. True for the Steam record.
    // The record is registered as the core's local record, whatever its kind.
    virtual bool init(bool steamRunning = false, bool steamStatsDisabled = false);

    // Null when the faction has none, unless create is set: then a record with an empty name and race 99.
    FactionStatistics* getFactionStatistics(int32_t factionId, bool create);
    // The same record as a shared reference, for holders that may outlive the manager's entry.
    std::shared_ptr<FactionStatistics> shareFactionStatistics(int32_t factionId) const;
    // Creating for a faction that has one keeps it.
    void createFactionStatistics(int32_t factionId, const std::wstring& name, int32_t race);
    // False when the faction had no record.
    bool removeFactionStatistics(int32_t factionId);
    // Drops every record of the map; the local record stays.
    void clear();
    // Starts every record of the map again from zero; the local record is left as it is.
    virtual void resetAll();
    size_t getFactionStatisticsCount() const { return records.size(); }
    const std::unordered_map<int32_t, std::shared_ptr<FactionStatistics>>& getRecords() const { return records; }

    FactionStatistics* getLocalStatistics() const { return localStatistics.get(); }

private:
    std::unordered_map<int32_t, std::shared_ptr<FactionStatistics>> records;
    // Before the record: the Steam record may use it until it goes.
    std::unique_ptr<SteamStatsStorage> steamStorage;
    std::unique_ptr<FactionStatistics> localStatistics;
};
