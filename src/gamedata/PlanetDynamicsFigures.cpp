// The economy figures, defence and invasion rules of PlanetDynamics (the population, morale, pollution,
// round and forms are in PlanetDynamics.cpp).
#include "gamedata/PlanetDynamics.h"

#include <algorithm>

#include "core/Globals.h"
#include "core/Logging.h"
#include "core/Utilities.h"
#include "gamedata/Economy.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetBonusKinds.h"
#include "gamedata/PlanetBuildingEvent.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "gamedata/PlanetRules.h"
#include "gamedata/ResourceType.h"
#include "gamedata/SaturatingTruncate.h"
#include "gamedata/Starsystem.h"

namespace {

// These index a component definition's upkeep and output. RACE1 is read from the upkeep only, the
// others from the output, so RACE2 feeds the command points and DEFENSE the defence points.
const ResourceType RACE1 = 3;
const ResourceType RACE2 = 4;
const ResourceType PRODUCTION = 6;
const ResourceType RESEARCH = 7;
const ResourceType DEFENSE = 8;

// The member pointer lets one null check serve every budget. Without an economy the budget counts
// as 0, so only the planet's own shift remains in the sums below.
float budgetOf(const Economy* economy, float Economy::*budget) { return economy ? economy->*budget : 0.0f; }

} // namespace

// ---- income and spending ----------------------------------------------------------------------------

int32_t PlanetDynamics::getIncome(const Economy* economy, const Faction* faction) const
{
    // A factionID of -1 means that nobody owns the planet, and such a planet pays nothing whatever
    // its population.
    if (!planet || planet->factionID == -1)
        return 0;
    const Economy* used = PlanetRules::economyOf(economy, faction);
    // The planet's shift is added to the global rate, not multiplied with it. With 1000 people, a
    // baseIncomePerPerson of 0.5, a global rate of 0.25 and a shift of 0.25 the income is 1000 *
    // 0.5 * 0.5 = 250.
    const float taxRate = budgetOf(used, &Economy::globalTaxRate) + taxrateShift;
    return truncateTo<int32_t>(static_cast<float>(getPopulation()) * PlanetRules::planetFactor("baseIncomePerPerson") *
                               taxRate);
}

// Category -1 selects the buildings whose class lies outside the range from
// COMPONENT_CLASS_DEFENSE to COMPONENT_CLASS_CULTURE. The test relies on the order of that
// enumeration: a class added between the two ends would drop out of getUpkeep and need a spending
// method of its own.
float PlanetDynamics::truncatedUpkeep(int32_t category) const
{
    float sum = 0.0f;
    forEachBuilt(true, [&](const PlanetBuildingEvent&, const PlanetComponentDefinition& definition) {
        const bool budgetCategory = definition.category >= COMPONENT_CLASS_DEFENSE &&
                                    definition.category <= COMPONENT_CLASS_CULTURE;
        const bool counted = category == -1 ? !budgetCategory : definition.category == category;
        // Each building's upkeep is cut to a whole number before it is added, so two buildings of
        // 2.75 count as 4 and not as 5.
        if (counted)
            sum += static_cast<float>(truncateTo<int32_t>(definition.upkeep.get(RACE1)));
    });
    return sum;
}

// The upkeep of one class is scaled by the budget share and the urban density, then cut to a whole
// number. A budget of 0.5 with a shift of 0.25, a density of 0.5 and an upkeep of 40 costs 0.75 *
// 0.5 * 40 = 15. A shift that takes the share below 0 costs nothing instead of bringing money in.
int32_t PlanetDynamics::spending(float budget, float shift, int32_t category) const
{
    return truncateTo<int32_t>(std::max(0.0f, (budget + shift) * urbanDensity * truncatedUpkeep(category)));
}

int32_t PlanetDynamics::getMilitarySpending(const Economy* economy, const Faction* faction) const
{
    return spending(budgetOf(PlanetRules::economyOf(economy, faction), &Economy::militaryBudget), militaryBudgetShift,
                    COMPONENT_CLASS_DEFENSE);
}

int32_t PlanetDynamics::getIndustrySpending(const Economy* economy, const Faction* faction) const
{
    return spending(budgetOf(PlanetRules::economyOf(economy, faction), &Economy::industryBudget), industryBudgetShift,
                    COMPONENT_CLASS_INDUSTRIAL);
}

int32_t PlanetDynamics::getCultureSpending(const Economy* economy, const Faction* faction) const
{
    return spending(budgetOf(PlanetRules::economyOf(economy, faction), &Economy::cultureBudget), cultureBudgetShift,
                    COMPONENT_CLASS_CULTURE);
}

int32_t PlanetDynamics::getResearchSpending(const Economy* economy, const Faction* faction) const
{
    return spending(budgetOf(PlanetRules::economyOf(economy, faction), &Economy::researchBudget), researchBudgetShift,
                    COMPONENT_CLASS_RESEARCH);
}

// Buildings outside the budget classes have no share to scale them, so their upkeep depends on the
// urban density alone.
int32_t PlanetDynamics::getUpkeep() const { return truncateTo<int32_t>(urbanDensity * truncatedUpkeep(-1)); }

int32_t PlanetDynamics::getCommandPointOutput() const
{
    // The sum is kept in 64 bits so that many large outputs cannot overflow on the way; it is
    // narrowed once, at the end.
    int64_t sum = 0;
    forEachBuilt(true, [&](const PlanetBuildingEvent&, const PlanetComponentDefinition& definition) {
        sum += truncateTo<int32_t>(definition.output.get(RACE2));
    });
    return truncateTo<int32_t>(static_cast<double>(sum));
}

int32_t PlanetDynamics::getRawMaterialOutput(ResourceType type) const
{
    int64_t sum = 0;
    forEachBuilt(true, [&](const PlanetBuildingEvent&, const PlanetComponentDefinition& definition) {
        // A negative output counts as 0, so a building that consumes the material does not lower
        // what the others deliver. getCommandPointOutput, in contrast, adds negative values as
        // they are.
        sum += std::max(truncateTo<int32_t>(definition.output.get(type)), 0);
    });
    return truncateTo<int32_t>(static_cast<double>(sum));
}

// ---- production and research ------------------------------------------------------------------------

uint32_t PlanetDynamics::baseProduction(const Economy* economy, const Faction* faction) const
{
    // The economy is used exactly as passed: computeProductionPoints has already put it through
    // PlanetRules::economyOf.
    float points = 0.0f;
    forEachBuilt(true, [&](const PlanetBuildingEvent& slot, const PlanetComponentDefinition& definition) {
        // The slot's bonus raises only the building that stands on it: an output of 10 on a slot
        // with 0.5 gives 15 points.
        points += definition.output.get(PRODUCTION) * (1.0f + slot.industrialBonus);
    });
    const float share = budgetOf(economy, &Economy::industryBudget) + industryBudgetShift;
    // baseProductivity is a floor, so a planet whose productivity has dropped below it still works
    // at that rate.
    const float factor = std::max(productivity, PlanetRules::planetFactor("baseProductivity"));
    const float bonus = 1.0f + PlanetRules::factionBonus(faction, BONUS_INCREASED_PRODUCTION_POINTS);
    // The clamp comes before the unsigned conversion because a negative shift can make the share,
    // and with it the product, negative.
    return truncateTo<uint32_t>(std::max(0.0f, points * share * factor * bonus));
}

// Stores its result in productionPoints, which the pool usage, pool input and boost read. Run it
// before them, or they work with the points of an earlier call.
uint32_t PlanetDynamics::computeProductionPoints(const Economy* economy, const Faction* faction)
{
    const uint32_t base = baseProduction(PlanetRules::economyOf(economy, faction), faction);
    // The built bonus is taken from the already truncated base and truncated again: a base of 101
    // with a bonus of 0.25 adds 25, which makes 126.
    const uint32_t bonus =
        truncateTo<uint32_t>(static_cast<float>(base) * sumBuiltBonus(BONUS_INCREASED_PRODUCTION_POINTS));
    // Adding in double keeps two large unsigned values from wrapping round before the conversion.
    productionPoints = truncateTo<uint32_t>(static_cast<double>(base) + bonus);
    return productionPoints;
}

uint32_t PlanetDynamics::computeProductionPoolUsage(const Faction* faction) const
{
    // The leading 1 lets a planet without bonuses use its full production points. Among the
    // buildings only the largest bonus counts, so 0.25 and 0.5 together give 0.5; the faction's
    // bonus is added to it.
    const float factor = 1.0f + largestBuiltBonus(BONUS_INCREASED_PRODUCTIONPOOL_MAX_USAGE) +
                         PlanetRules::factionBonus(faction, BONUS_INCREASED_PRODUCTIONPOOL_MAX_USAGE);
    return truncateTo<uint32_t>(static_cast<float>(productionPoints) * factor);
}

uint32_t PlanetDynamics::computeProductionPoolInput(const Faction* faction) const
{
    // There is no leading 1 here: without a bonus nothing goes into the pool. With 200 production
    // points and a single bonus of 0.25 the input is 50.
    const float factor = largestBuiltBonus(BONUS_INCREASED_PRODUCTIONPOOL_INPUT) +
                         PlanetRules::factionBonus(faction, BONUS_INCREASED_PRODUCTIONPOOL_INPUT);
    return truncateTo<uint32_t>(static_cast<float>(productionPoints) * factor);
}

uint32_t PlanetDynamics::computeProductionBoost(const Faction* faction)
{
    // No economy is passed in, so the ratio follows from the faction alone. If none is found the
    // ratio is 0, and so is the boost.
    const Economy* own = PlanetRules::economyOf(nullptr, faction);
    const float ratio = budgetOf(own, &Economy::productionPoolRatio);
    productionBoost = truncateTo<uint32_t>(static_cast<float>(computeProductionPoolUsage(faction)) * ratio);
    return productionBoost;
}

uint32_t PlanetDynamics::baseResearch(const Economy* economy, const Faction* faction) const
{
    // Same formula as baseProduction, with the research output, the slot's researchBonus and the
    // research budget. A change to one of the two usually concerns the other.
    float points = 0.0f;
    forEachBuilt(true, [&](const PlanetBuildingEvent& slot, const PlanetComponentDefinition& definition) {
        points += definition.output.get(RESEARCH) * (1.0f + slot.researchBonus);
    });
    const float share = budgetOf(economy, &Economy::researchBudget) + researchBudgetShift;
    const float factor = std::max(productivity, PlanetRules::planetFactor("baseProductivity"));
    const float bonus = 1.0f + PlanetRules::factionBonus(faction, BONUS_INCREASED_RESEARCH_POINTS);
    return truncateTo<uint32_t>(std::max(0.0f, points * share * factor * bonus));
}

uint32_t PlanetDynamics::computeResearchPoints(const Economy* economy, const Faction* faction, float systemBonus)
{
    const uint32_t base = baseResearch(PlanetRules::economyOf(economy, faction), faction);
    const uint32_t bonus =
        truncateTo<uint32_t>(static_cast<float>(base) * sumBuiltBonus(BONUS_INCREASED_RESEARCH_POINTS));
    const double sum = static_cast<double>(base) + bonus;
    // The system bonus applies to the sum that already holds the built bonus, so the two compound.
    // A base of 100 with a built bonus of 0.5 gives 150, and a system bonus of 0.5 adds 75 for a
    // total of 225.
    const double total = sum + truncateTo<int64_t>(static_cast<float>(sum) * systemBonus);
    researchPoints = truncateTo<uint32_t>(std::max(0.0, total));
    return researchPoints;
}

float PlanetDynamics::computeSystemBonus(const GameData* gameData) const
{
    const GalaxyData* galaxy = gameData && planet ? gameData->getGalaxy() : nullptr;
    const Starsystem* system = galaxy ? galaxy->getStarsystem(planet->locationID) : nullptr;
    // A planet that cannot be placed in a system gets no bonus, which leaves its research points
    // as they are.
    if (!system)
        return 0.0f;
    float bonus = 0.0f;
    // Each planet listed in the system contributes, this one too if it is listed. The cast skips
    // units that are not planets as well as ids for which no unit is found.
    for (int32_t planetID : system->planetIDs)
        if (const auto* member = dynamic_cast<const Planet*>(gameData->getSpaceUnit(planetID)))
            bonus += member->getSystemResearchBonus();
    return bonus;
}

float PlanetDynamics::getEffectiveMilitaryBudget(const Economy* economy)
{
    // The refresh has to come first, because the product below reads the productivity field. It
    // also changes the planet's state, which is why the four effective budgets are not const;
    // later production and research figures see the new value.
    updateProductivity();
    return (budgetOf(economy, &Economy::militaryBudget) + militaryBudgetShift) * productivity;
}

float PlanetDynamics::getEffectiveIndustryBudget(const Economy* economy)
{
    updateProductivity();
    // A budget of 0.5 with a shift of 0.25 at a productivity of 0.5 is worth 0.375.
    return (budgetOf(economy, &Economy::industryBudget) + industryBudgetShift) * productivity;
}

float PlanetDynamics::getEffectiveCultureBudget(const Economy* economy)
{
    updateProductivity();
    // A null economy is allowed and leaves the shift times the productivity.
    return (budgetOf(economy, &Economy::cultureBudget) + cultureBudgetShift) * productivity;
}

float PlanetDynamics::getEffectiveResearchBudget(const Economy* economy)
{
    updateProductivity();
    return (budgetOf(economy, &Economy::researchBudget) + researchBudgetShift) * productivity;
}

// ---- defence and invasion ---------------------------------------------------------------------------

uint32_t PlanetDynamics::computeDefencePoints(const Faction* faction) const
{
    float points = 0.0f;
    forEachBuilt(true, [&](const PlanetBuildingEvent&, const PlanetComponentDefinition& definition) {
        points += definition.output.get(DEFENSE);
    });
    // The military share scales the output of the defence buildings, so a planet with full
    // defences but a share of 0 has no defence points.
    const float share = budgetOf(PlanetRules::economyOf(nullptr, faction), &Economy::militaryBudget) +
                        militaryBudgetShift;
    const float bonus = 1.0f + PlanetRules::factionBonus(faction, BONUS_INCREASED_TROOPCOUNT);
    return truncateTo<uint32_t>(std::max(0.0f, share * points * bonus));
}

void PlanetDynamics::updateDefence(const Faction* faction)
{
    defensePoints = computeDefencePoints(faction);
    // Outside an invasion the garrison is set back to full strength. While an enemy faction is
    // recorded it is left alone, since a refill would undo the losses from calculateInvasionStep.
    if (invasionEnemyFactionId == -1)
        droppedTroops = truncateTo<int32_t>(static_cast<double>(defensePoints));
}

float PlanetDynamics::getTroopStrength(const Faction* owner) const
{
    // The bonuses are added to the base and to 1, not multiplied: a base of 1 with 0.25 from the
    // faction and 0.5 from buildings gives 2.75.
    return getGameParameterFloat("combat", "ground", "baseTroopStrength") + 1.0f +
           PlanetRules::factionBonus(owner, BONUS_INCREASED_GROUND_TROOP_STRENGTH) +
           sumCompletedBonus(BONUS_INCREASED_GROUND_TROOP_STRENGTH);
}

float PlanetDynamics::getInvaderTroopStrength(const Faction* invader) const
{
    // The planet's buildings help only its owner, so the invader's strength leaves out
    // sumCompletedBonus.
    return getGameParameterFloat("combat", "ground", "baseTroopStrength") + 1.0f +
           PlanetRules::factionBonus(invader, BONUS_INCREASED_GROUND_TROOP_STRENGTH);
}

int32_t PlanetDynamics::getDefenceStrength(const Faction* owner) const
{
    return truncateTo<int32_t>(getTroopStrength(owner) * static_cast<float>(droppedTroops));
}

void PlanetDynamics::addInvadingTroops(const Faction* invader, int32_t count)
{
    const float factor = 1.0f + PlanetRules::factionBonus(invader, BONUS_INCREASED_INVASION_TROOP_COUNT);
    const int32_t added = truncateTo<int32_t>(static_cast<float>(count) * factor);
    // Several landings add up. The sum is formed in double so that it cannot overflow 32 bits
    // before it is narrowed.
    droppedEnemyTroops = truncateTo<int32_t>(static_cast<double>(droppedEnemyTroops) + added);
}

void PlanetDynamics::calculateInvasionStep(const GameData* gameData)
{
    const Faction* owner = gameData && planet ? gameData->getFaction(planet->factionID) : nullptr;
    const Faction* invader = gameData ? gameData->getFaction(invasionEnemyFactionId) : nullptr;
    // Both factions are needed for the strengths. If either is missing the step is logged and both
    // troop counts stay unchanged.
    if (!owner || !invader) {
        writeLog("ERROR: PlanetDynamics, calculateInvasionStep(), FactionData == NULL", "log.txt");
        return;
    }
    const float defence = getTroopStrength(owner);
    const float attack = getInvaderTroopStrength(invader);
    // The defenders' losses are drawn first.
    const int defenderRoll = randomInt(8, 10);
    droppedTroops = truncateTo<int32_t>(static_cast<double>(droppedTroops) -
                                        truncateTo<int32_t>(static_cast<float>(defenderRoll) * defence));
    // This roll has to stay the second one, since a swap would give other results from the same
    // random state. Neither strength depends on the troop counts, so the first loss does not
    // influence this one.
    const int invaderRoll = randomInt(8, 11);
    droppedEnemyTroops = truncateTo<int32_t>(static_cast<double>(droppedEnemyTroops) -
                                             truncateTo<int32_t>(static_cast<float>(invaderRoll) * attack));
}
