#pragma once
// The one statistics manager: per controlled faction the counts since statistics were last sent (shared
// with the battle tables that hand them on), and the local player's own record.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <map>
#include <vector>

#include "core/LazySingleton.h"
#include "core/SingletonBase.h"
#include "statistics/FactionStatistics.h"

class Faction;

class StatisticsManager : public SingletonBase, public LazySingleton<StatisticsManager> {
public:
    StatisticsManager() = default;
    ~StatisticsManager() override;

    // Makes the local record; true only when it is a Steam record, which this build never makes.
    virtual bool init();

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

    // The game logic's older reports, still reached through the manager; they record nothing.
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
    // Hooks of the round end; they record nothing yet. A played round counts for every faction given.
    virtual void updateStatExploredStarsystems(int32_t /*factionId*/) {}
    virtual void updateStatMaxEmpirePopulation(int32_t /*factionId*/, int64_t /*population*/) {}
    virtual void updateStatPlayedRounds(const std::vector<int32_t>& /*factionIds*/) {}

private:
    std::unordered_map<int32_t, std::shared_ptr<FactionStatistics>> records;
    std::unique_ptr<FactionStatistics> localStatistics;
};
