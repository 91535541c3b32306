#pragma once
// The one statistics manager: per-faction statistics and the Steam statistics.
// For now its set-up does nothing.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/LazySingleton.h"
#include "core/SingletonBase.h"
#include "statistics/FactionStatistics.h"

class Faction;

class StatisticsManager : public SingletonBase, public LazySingleton<StatisticsManager> {
public:
    virtual ~StatisticsManager() = default;
    virtual void init() {}

    // The per-faction records (owned), by faction id. Creating for a faction that has one keeps it.
    void createFactionStatistics(int32_t factionId, const std::wstring& name, int32_t race)
    {
        if (records.count(factionId) == 0)
            records[factionId] = std::make_unique<FactionStatistics>(factionId, name, race);
    }
    // Null when the faction has none, unless create is set: then a record with an empty name and race 99.
    FactionStatistics* getFactionStatistics(int32_t factionId, bool create)
    {
        auto it = records.find(factionId);
        if (it != records.end())
            return it->second.get();
        if (!create)
            return nullptr;
        createFactionStatistics(factionId, std::wstring(), 99);
        return records[factionId].get();
    }
    // False when the faction had no record.
    bool removeFactionStatistics(int32_t factionId) { return records.erase(factionId) != 0; }
    void clear() { records.clear(); }
    size_t getFactionStatisticsCount() const { return records.size(); }

private:
    std::unordered_map<int32_t, std::unique_ptr<FactionStatistics>> records;

public:

    // Hooks of the technology manager; they record nothing yet.
    virtual void updateStatMaxResearchOutput(int32_t /*factionId*/, int32_t /*output*/) {}
    virtual void updateStatMainTechs(int32_t /*factionId*/) {}
    virtual void updateStatExtraTechs(int32_t /*factionId*/) {}
    virtual void updateStatOverallTechs(int32_t /*factionId*/) {}

    // Hooks of the construction manager and of the economy's construction costs; they record nothing yet.
    virtual void updateStatPlanetComponentConstructed(int32_t /*category*/, int32_t /*factionId*/) {}
    virtual void updateStatShipConstructed(int32_t /*hullClass*/, int32_t /*layoutId*/, int32_t /*ownerId*/) {}
    virtual void updateStatColonizedStarsystem(int32_t /*factionId*/) {}
    virtual void updateStatColonyConstructed(int32_t /*factionId*/) {}
    virtual void updateStatStarsystemShare(int32_t /*factionId*/, float /*share*/) {}
    virtual void updateStatGalaxyValue() {}
    virtual void updateStatRepelledInvasion(int32_t /*ownerId*/) {}
    virtual void updateStatSeizedPlanet(int32_t /*winnerId*/, int32_t /*previousOwnerId*/) {}
    virtual void updateStatInvestigatedXenoRuins(int32_t /*factionId*/) {}
    virtual void updateStatConstructionPayed(int32_t /*factionId*/) {}
    virtual void updateStatSpentResources(int32_t /*factionId*/, float /*amount*/) {}

    // Hooks of the economy's round end and the deep-space construction; they record nothing yet.
    virtual void updateStatNetIncome(int32_t /*factionId*/, int32_t /*amount*/) {}
    virtual void updateStatFarmedTax(int32_t /*factionId*/, int32_t /*amount*/) {}
    virtual void updateStatUsedTax(int32_t /*factionId*/, int32_t /*amount*/) {}
    virtual void updateStatDeepSpaceStructureConstructed(int32_t /*factionId*/) {}

    // Hooks of the diplomacy manager (guild 1 to 4); they record nothing yet.
    virtual void updateStatUsedChoxid(int32_t /*factionId*/, int32_t /*amount*/) {}
    virtual void updateStatGuildPayedChoxid(int32_t /*factionId*/, int32_t /*guild*/, int32_t /*amount*/) {}
    virtual void updateStatGuildMaxReputation(int32_t /*factionId*/, int32_t /*guild*/, int32_t /*reputation*/) {}
    virtual void updateStatGuildUsedBonus(int32_t /*factionId*/, int32_t /*guild*/) {}
    virtual void updateStatPeace(int32_t /*factionId*/) {}
    virtual void updateStatArmistice(int32_t /*factionId*/) {}
    virtual void updateStatWar(int32_t /*factionId*/) {}
    // Hook of the server's kill command (the unit's faction, the match's factions, the hull's shipclass);
    // it records nothing yet.
    virtual void updateStatKills(int32_t /*factionId*/, const std::map<int32_t, Faction*>& /*factions*/,
                                 int32_t /*shipclass*/) {}
    // Hooks of the round end; they record nothing yet. A played round counts for every faction given.
    virtual void updateStatExploredStarsystems(int32_t /*factionId*/) {}
    virtual void updateStatMaxEmpirePopulation(int32_t /*factionId*/, int64_t /*population*/) {}
    virtual void updateStatPlayedRounds(const std::vector<int32_t>& /*factionIds*/) {}
    // After the statistics messages of a round or a battle.
    virtual void closeRound() {}
};
