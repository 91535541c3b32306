#pragma once
// The statistics hooks of one match: every event the game logic reports is added to the faction's own
// record (through this tracker) and to its record in the statistics manager. Owned by its game data; only
// the server's tracker is ever switched on, so a client's copy of the same logic counts nothing.
#include <cstdint>
#include <unordered_map>

class FactionStatistics;
class GameData;
class LayoutStatistics;
class ResourceSet;

class StatisticsTracker {
public:
    StatisticsTracker(GameData* gameData, bool loadedFromFile);
    // The records are the factions'; none is deleted here.
    ~StatisticsTracker();

    // Takes every faction of the game data's faction map, replacing an entry it had.
    void registerFactions();

    void updateStatConstructedPlanetComponent(int32_t factionId, int32_t category);
    // The layout is remembered in the faction's own record only.
    void updateStatConstructedShip(int32_t factionId, int32_t hullType, int32_t layoutId);
    void updateStatConstructedDeepspaceStructure(int32_t factionId, int32_t hullType);
    void updateStatConstructedColonies(int32_t factionId);
    void updateStatColonizedStarsystems(int32_t factionId);
    // A ratio that is not a finite number raises nothing.
    void updateStatGalaxyDomination(int32_t factionId, float ratio);
    // Sets every record of both sides.
    void updateStatGalaxySize(int32_t size);
    void updateStatSeizedPlanets(int32_t winnerId, int32_t loserId);
    void updateStatRepelledInvasions(int32_t factionId);
    void updateStatExploredStarsystems(int32_t factionId);
    void updateStatInvestigatedXenoRuins(int32_t factionId);
    // One round for every tracked record and every manager record; the round a faction's match total
    // reaches ten counts the match once for its race, unless the match was read from a file.
    void updateStatPlayedRounds();
    void updateStatMaxEmpirePopulation(int32_t factionId, int64_t population);
    void updateStatFarmedTax(int32_t factionId, float amount);
    void updateStatUsedTax(int32_t factionId, float amount);
    void updateStatMaxTaxDifference(int32_t factionId, float amount);
    // Each cost item whose resource the faction's stock holds, truncated, as used tax.
    void updateStatPaidCosts(int32_t factionId, const ResourceSet& costs);
    void updateStatFarmedChoxid(int32_t factionId, int32_t amount);
    void updateStatFarmedBoronium(int32_t factionId, int32_t amount);
    void updateStatUsedChoxid(int32_t factionId, float amount);
    void updateStatMekmeranPayedChoxid(int32_t factionId, float amount);
    void updateStatKrogulPayedChoxid(int32_t factionId, float amount);
    void updateStatLlellPayedChoxid(int32_t factionId, float amount);
    void updateStatXelshokPayedChoxid(int32_t factionId, float amount);
    void updateStatMekmeranMaxReputation(int32_t factionId, float reputation);
    void updateStatKrogulMaxReputation(int32_t factionId, float reputation);
    void updateStatLlellMaxReputation(int32_t factionId, float reputation);
    void updateStatXelshokMaxReputation(int32_t factionId, float reputation);
    void updateStatMekmeranUsedBonus(int32_t factionId);
    void updateStatKrogulUsedBonus(int32_t factionId);
    void updateStatLlellUsedBonus(int32_t factionId);
    void updateStatXelshokUsedBonus(int32_t factionId);
    // Guild 1 Mekmeran, 2 Krogul, 3 Llell, 4 Xelshok; other guilds count nothing.
    void updateStatGuildPayedChoxid(int32_t factionId, int32_t guild, float amount);
    void updateStatGuildMaxReputation(int32_t factionId, int32_t guild, float reputation);
    void updateStatGuildUsedBonus(int32_t factionId, int32_t guild);
    void updateStatWar(int32_t factionId);
    void updateStatPeace(int32_t factionId);
    void updateStatArmistice(int32_t factionId);
    void updateStatMaxResearchOutput(int32_t factionId, float output);
    void updateStatMainTechs(int32_t factionId);
    void updateStatExtraTechs(int32_t factionId);
    void updateStatOverallTechs(int32_t factionId);
    void updateStatLosses(int32_t factionId, int32_t hullType);
    // The seconds the match ran since the last call, for every tracked record and every manager record, in
    // whole seconds: the fraction waits for the next call. A time that is not finite or not above 0 counts
    // nothing.
    void updateStatTimePlayed(double seconds);

    // Wider or float amounts become an int32: not finite counts 0, out of range is clamped.
    static int32_t toCount(double amount);

    GameData* gameData;
    std::unordered_map<int32_t, LayoutStatistics*> records;
    bool enabled = false;
    bool loadedFromFile;

private:
    double mUncountedSeconds = 0.0;

    // The four steps of every hook; change runs on the faction's record, then on the manager's.
    template <class Change>
    void apply(int32_t factionId, Change change);
};
