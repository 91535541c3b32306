#pragma once
// The economic and social state of one planet: population by race plus added and native people, morale,
// pollution, productivity, the planet's shifts of the faction budgets, the points it yields, its radii and the
// state of a ground invasion, with the rules the server runs on them each round and the figures the screens
// and the economy read. Owned by its planet (exactly one each); the tunable numbers come from the globals.
#include <cstdint>
#include <functional>

#include "gamedata/ResourceType.h"

class BitStream;
class Economy;
class Faction;
class GameData;
class Planet;
class PlanetBuildingEvent;
class PlanetComponentDefinition;
class TiXmlElement;

class PlanetDynamics {
public:
    // The radii from the globals; every other field as a new planet has it.
    explicit PlanetDynamics(Planet* planet);

    // Population.
    uint32_t getBasePopulation() const;
    uint32_t getPopulation() const;
    // Never below 0: a base population above the capacity leaves no room.
    uint32_t getFreeCapacity() const;
    void addPopulation(uint32_t count);
    void setAddedPopulation(uint32_t count);
    void growPopulation();
    uint32_t computePopulationParts();
    uint32_t computePopulationCapacity(bool update);
    uint32_t getMaxPopulation() const;
    float updateUrbanDensity();
    float getPopulationRatio() const;
    // 0 without built slots.
    float getRaceShare(int race) const;
    float computePopulationGrowth(const Faction* faction);

    // Morale and culture; a null economy means the faction's own.
    uint32_t computeCulturePoints(const Economy* economy, const Faction* faction);
    uint32_t computeCultureNeed();
    float computeTargetMorale(const Economy* economy, const Faction* faction);
    float updateMorale(const Economy* economy, const Faction* faction, bool apply);
    float getTargetMorale() const { return targetMoral; }
    int compareMorale() const;
    float updateProductivity();

    // Pollution.
    int32_t computeSelfCleaning() const;
    void updatePollution();
    // 0 when the planet has no size or the maximum factor is 0.
    float getPollutionLevel() const;

    // Economy figures.
    int32_t getIncome(const Economy* economy, const Faction* faction) const;
    int32_t getMilitarySpending(const Economy* economy, const Faction* faction) const;
    int32_t getIndustrySpending(const Economy* economy, const Faction* faction) const;
    int32_t getCultureSpending(const Economy* economy, const Faction* faction) const;
    int32_t getResearchSpending(const Economy* economy, const Faction* faction) const;
    int32_t getUpkeep() const;
    int32_t getCommandPointOutput() const;
    // The raw material (ore, boronium, choxid) the built components yield a round: their truncated outputs.
    int32_t getRawMaterialOutput(ResourceType type) const;
    // The points before the planet's and the system's bonuses (the planet screen shows them apart).
    uint32_t baseProduction(const Economy* economy, const Faction* faction) const;
    uint32_t baseResearch(const Economy* economy, const Faction* faction) const;
    uint32_t computeProductionPoints(const Economy* economy, const Faction* faction);
    uint32_t computeProductionPoolUsage(const Faction* faction) const;
    uint32_t computeProductionPoolInput(const Faction* faction) const;
    uint32_t computeProductionBoost(const Faction* faction);
    uint32_t computeResearchPoints(const Economy* economy, const Faction* faction, float systemBonus);
    // The research bonus of the planets of this planet's star system in that game data, this one included;
    // 0 when the star system is not found.
    float computeSystemBonus(const GameData* gameData) const;
    float sumCompletedBonus(int kind) const;
    float getEffectiveMilitaryBudget(const Economy* economy);
    float getEffectiveIndustryBudget(const Economy* economy);
    float getEffectiveCultureBudget(const Economy* economy);
    float getEffectiveResearchBudget(const Economy* economy);

    // Defence and invasion.
    uint32_t computeDefencePoints(const Faction* faction) const;
    void updateDefence(const Faction* faction);
    float getTroopStrength(const Faction* owner) const;
    float getInvaderTroopStrength(const Faction* invader) const;
    int32_t getDefenceStrength(const Faction* owner) const;
    void addInvadingTroops(const Faction* invader, int32_t count);
    // One round of ground combat between the owner and the invader found in the given (the server's) game data.
    void calculateInvasionStep(const GameData* gameData);

    // The server's round work for the owner.
    void updateRound(const Faction* faction);
    void recalculate(const Faction* faction);

    // The children of the planet's "dynamics" element, the three race parts last (the round's income reads
    // them before the round end recomputes them). False when reading a form without them (an older savegame).
    bool exchange(TiXmlElement* element, bool writing);
    void writeToBitStream(BitStream& stream) const;
    // Nothing changes unless the whole form reads.
    bool readFromBitStream(BitStream& stream);

    Planet* planet;
    int32_t nativePopulation = 0;
    uint32_t additionalPopulation = 0;
    float populationGrowth = 0.0f;
    uint32_t maxPopulationActual = 0;
    float urbanDensity = 0.0f;
    uint32_t humanPart = 0;
    uint32_t xorPart = 0;
    uint32_t arthroxPart = 0;
    bool mainPlanet = false;
    float moral = 0.0f;
    float targetMoral = 1.0f;
    int32_t pollutionValue = 0;
    int32_t pollutionTrend = 0;
    float productivity = 0.0f;
    float taxrateShift = 0.0f;
    float cultureBudgetShift = 0.0f;
    float researchBudgetShift = 0.0f;
    float industryBudgetShift = 0.0f;
    float militaryBudgetShift = 0.0f;
    uint32_t cultureNeed = 0;
    uint32_t culturePoints = 0;
    uint32_t productionPoints = 0;
    uint32_t productionBoost = 0;
    uint32_t researchPoints = 0;
    int32_t orbitRadius = 0;
    int32_t sensorRadius = 0;
    int32_t weaponRadius = 0;
    uint32_t defensePoints = 0;
    int32_t droppedTroops = 0;
    int32_t droppedEnemyTroops = 0;
    int32_t invasionEnemyFactionId = -1;

private:
    using BuiltVisitor = std::function<void(const PlanetBuildingEvent&, const PlanetComponentDefinition&)>;
    // Built slots: finished, with a component definition; orbit slots only when asked for.
    void forEachBuilt(bool withOrbit, const BuiltVisitor& visit) const;
    float sumBuiltBonus(int kind) const;
    float largestBuiltBonus(int kind) const;
    // The summed race1 upkeep (each truncated) of built components of the category (-1: of no budget category).
    float truncatedUpkeep(int32_t category) const;
    int32_t spending(float budget, float shift, int32_t category) const;
    int32_t modelSize() const;
    bool isSolid() const;
};
