/*
 * Holds the faction records in a map of shared pointers and the local record apart from that map.
 * init chooses the kind of local record and registers it with the core, and the destructor
 * withdraws it. Faction records come into being through createFactionStatistics, directly or by a
 * lookup with create set.
 */
#include "statistics/StatisticsManager.h"

#include "platform/SteamLayer.h"
#include "statistics/SteamStats.h"
#include "statistics/UserStatsFile.h"

StatisticsManager::~StatisticsManager()
{
    // The registration is withdrawn before the record dies, but only if it still names this
    // record.
    if (LocalStatisticsRecord::getRegistered() == localStatistics.get())
        LocalStatisticsRecord::registerInstance(nullptr);
    localStatistics.reset();
    if (steamStorage) {
        SteamLayer::setStatsStorage(nullptr);
        steamStorage.reset();
    }
}

bool StatisticsManager::init(bool steamRunning, bool steamStatsDisabled)
{
    // A record from an earlier call is kept, even a plain one when Steam runs by now.
    if (!localStatistics && steamRunning && !steamStatsDisabled) {
        steamStorage = std::make_unique<UserStatsFile>();
        SteamLayer::setStatsStorage(steamStorage.get());
        localStatistics = SteamStats::create();
        // Without a Steam record the storage is withdrawn again and the plain record below takes
        // over.
        if (!localStatistics) {
            SteamLayer::setStatsStorage(nullptr);
            steamStorage.reset();
        }
    }
    if (!localStatistics)
        localStatistics = std::make_unique<FactionStatistics>(-1, std::wstring(), 99);
    LocalStatisticsRecord::registerInstance(localStatistics.get());
    return dynamic_cast<SteamStats*>(localStatistics.get()) != nullptr;
}

FactionStatistics* StatisticsManager::getFactionStatistics(int32_t factionId, bool create)
{
    auto it = records.find(factionId);
    if (it != records.end())
        return it->second.get();
    if (!create)
        return nullptr;
    createFactionStatistics(factionId, std::wstring(), 99);
    return records[factionId].get();
}

std::shared_ptr<FactionStatistics> StatisticsManager::shareFactionStatistics(int32_t factionId) const
{
    auto it = records.find(factionId);
    return it == records.end() ? nullptr : it->second;
}

void StatisticsManager::createFactionStatistics(int32_t factionId, const std::wstring& name, int32_t race)
{
    if (records.count(factionId) == 0)
        records[factionId] = std::make_shared<FactionStatistics>(factionId, name, race);
}

bool StatisticsManager::removeFactionStatistics(int32_t factionId) { return records.erase(factionId) != 0; }

void StatisticsManager::clear() { records.clear(); }

void StatisticsManager::resetAll()
{
    // Records are zeroed in place, so shared holders see the reset too.
    for (auto& entry : records)
        entry.second->reset();
}
