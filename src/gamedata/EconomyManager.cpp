#include "gamedata/EconomyManager.h"

#include "core/Logging.h"
#include "gamedata/Economy.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/ResourceSet.h"
#include "statistics/StatisticsManager.h"

Economy* EconomyManager::findEconomy(int32_t factionId, const char* what) const
{
    const Faction* faction = gameData ? gameData->getFaction(factionId) : nullptr;
    if (!faction || !faction->resources) {
        writeLog(std::string("EconomyManager: ") + what + " for unknown faction " + std::to_string(factionId) +
                     " refused",
                 "log.txt");
        return nullptr;
    }
    return faction->resources;
}

bool EconomyManager::payConstructionCosts(int32_t factionId, const ResourceSet& amounts)
{
    Economy* economy = findEconomy(factionId, "payment");
    if (!economy)
        return false;
    economy->subtractResources(amounts);
    float spent = 0.0f;
    for (const auto& entry : amounts.entries())
        if (economy->resources.has(entry.first))
            spent += entry.second;
    StatisticsManager* statistics = StatisticsManager::getSingleton();
    statistics->updateStatConstructionPayed(factionId);
    statistics->updateStatSpentResources(factionId, spent);
    return true;
}

bool EconomyManager::refundConstructionCosts(int32_t factionId, const ResourceSet& amounts)
{
    Economy* economy = findEconomy(factionId, "refund");
    if (!economy)
        return false;
    economy->addResources(amounts);
    return true;
}
