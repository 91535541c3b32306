/*
 * Books changes on the factions' economies: construction payments and refunds, the balance at the
 * end of a round, and slider changes that arrive as messages. Payments and refunds find their
 * target through findEconomy. The round end reads the figures Economy computes, changes the stock
 * in a fixed order and reports to the statistics. The slider handlers only choose a field and pass
 * it to one of two setters, which check the message, write the value and set sliderApplied.
 */
#include "gamedata/EconomyManager.h"

#include <cmath>

#include "core/Logging.h"
#include "gamedata/Economy.h"
#include "gamedata/Faction.h"
#include "statistics/LayoutStatistics.h"
#include "gamedata/GameData.h"
#include "gamedata/MissionQuery.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetDynamics.h"
#include "gamedata/ResourceSet.h"
#include "statistics/StatisticsTracker.h"

namespace {
// Must stay the same indices as in Economy.cpp, because both files address the same stock.
const ResourceType ORE = 0;
const ResourceType BORONIUM = 1;
const ResourceType CHOXID = 2;
const ResourceType RACE1 = 3;
const ResourceType RACE2 = 4;
} // namespace

// The text in what names the refused action in the log. A non-null result also means that gameData
// is set, which the callers rely on when they fetch the statistics.
Economy* EconomyManager::findEconomy(int32_t factionId, const char* what) const
{
    const Faction* faction = gameData ? gameData->getFaction(factionId) : nullptr;
    if (!faction || !faction->resources) {
        writeRefusal(std::string("EconomyManager: ") + what + " for unknown faction " + std::to_string(factionId) +
                     " refused",
                 "log.txt");
        return nullptr;
    }
    return faction->resources;
}

// Does not test whether the stock covers the amounts; true says only that the faction was found
// and the booking was made.
bool EconomyManager::payConstructionCosts(int32_t factionId, const ResourceSet& amounts)
{
    Economy* economy = findEconomy(factionId, "payment");
    if (!economy)
        return false;
    economy->subtractResources(amounts);
    if (StatisticsTracker* statistics = gameData->getStatistics())
        statistics->updateStatPaidCosts(factionId, amounts);
    return true;
}

// Leaves the paid-costs statistic as it is, so that figure counts payments before refunds.
bool EconomyManager::refundConstructionCosts(int32_t factionId, const ResourceSet& amounts)
{
    Economy* economy = findEconomy(factionId, "refund");
    if (!economy)
        return false;
    economy->addResources(amounts);
    return true;
}

void EconomyManager::endRoundEconomy()
{
    if (!gameData)
        return;
    for (const auto& entry : gameData->getFactions())
        if (entry.second)
            endRoundEconomy(*entry.second);
}

// race1 carries over from round to round, while race2 is worked out anew each time. With 100
// race1, an income of 50 and expenses of 30 in total, the faction ends at 120.
void EconomyManager::endRoundEconomy(Faction& faction)
{
    Economy* economy = faction.resources;
    if (!economy)
        return;
    ResourceSet& stock = economy->resources;
    // Gives race1 an entry, since Economy's later payments and refunds change only types the stock
    // already holds.
    if (!stock.has(RACE1))
        stock.set(RACE1, 0.0f);
    const int32_t income = economy->getIncome();
    stock.add(RACE1, static_cast<float>(income));
    // 64 bits wide because the sum of five 32-bit terms may not fit in 32.
    int64_t expenses = 0;
    for (int32_t term : {economy->getResearchExpenses(), economy->getIndustryExpenses(), economy->getCultureExpenses(),
                         economy->getMilitaryExpenses(), economy->getUpkeepExpenses()}) {
        stock.add(RACE1, -static_cast<float>(term));
        expenses += term;
    }

    const int32_t capacity = economy->getCommandPointCapacity();
    // Starting from 0 drops last round's remainder. A capacity of 40 with 10 points queued and 25
    // in ships leaves 5; the result goes below zero when the ships need more than the capacity.
    stock.set(RACE2, 0.0f);
    stock.add(RACE2, static_cast<float>(capacity));
    stock.add(RACE2, -static_cast<float>(economy->getQueuedShipCommandPoints()));
    stock.add(RACE2, -static_cast<float>(economy->getShipCommandPoints()));
    // Keeps the highest capacity reached, before queue and ships are subtracted and without the
    // mission's extra points, which are added afterwards.
    if (LayoutStatistics* record = faction.getStatistics())
        if (capacity > record->maxOfficers)
            record->maxOfficers = capacity;
    if (MissionQuery::isMissionActive())
        stock.add(RACE2, static_cast<float>(MISSION_COMMAND_POINTS));

    // The raw materials the planets' components yield: the one steady source of ore, which every planet
    // component and hull costs.
    for (ResourceType material : {ORE, BORONIUM, CHOXID})
        if (const int32_t yield = economy->getRawMaterialOutput(material))
            stock.add(material, static_cast<float>(yield));

    // Stored for scaleByPoolRatio, which does not compute the ratio itself.
    economy->productionPoolRatio = economy->computeProductionPoolRatio();

    // The round computes one income, so farmed tax is counted once per round.
    if (StatisticsTracker* statistics = faction.gameData ? faction.gameData->getStatistics() : nullptr) {
        statistics->updateStatMaxTaxDifference(faction.id, static_cast<float>(income) - static_cast<float>(expenses));
        statistics->updateStatFarmedTax(faction.id, static_cast<float>(income));
        statistics->updateStatUsedTax(faction.id, static_cast<float>(expenses));
    }
}

void EconomyManager::refuseSlider(const PlanetSliderChangeMessage& message, const char* reason)
{
    writeRefusal("EconomyManager: slider change on channel " + std::to_string(message.channel) + " of faction " +
                 std::to_string(message.firstId) + " refused: " + reason,
             "log.txt");
}

// Shared by the six faction-wide sliders, whose values are fractions from 0 to 1. The isfinite
// test is needed because a NaN is neither below 0 nor above 1 and would pass the two comparisons.
void EconomyManager::setEconomyValue(const PlanetSliderChangeMessage& message, float Economy::*field)
{
    if (!std::isfinite(message.value) || message.value < 0.0f || message.value > 1.0f) {
        refuseSlider(message, "value out of range");
        return;
    }
    Faction* faction = gameData ? gameData->getFaction(message.firstId) : nullptr;
    if (!faction || !faction->resources) {
        refuseSlider(message, "unknown faction");
        return;
    }
    faction->resources->*field = message.value;
    // Set only after the value is written; a refused change leaves the flag as it was.
    sliderApplied = true;
}

// Shared by the five planet sliders. A shift may be negative, so its absolute value is limited;
// both bounds themselves are allowed.
void EconomyManager::setPlanetShift(const PlanetSliderChangeMessage& message, float PlanetDynamics::*field)
{
    if (!std::isfinite(message.value) || std::fabs(message.value) > MAX_PLANET_SHIFT) {
        refuseSlider(message, "value out of range");
        return;
    }
    Faction* faction = gameData ? gameData->getFaction(message.firstId) : nullptr;
    if (!faction) {
        refuseSlider(message, "unknown faction");
        return;
    }
    // The search runs over the sending faction's own planets, so a message cannot change another
    // faction's planet. A planet without dynamics gets the same refusal as one that is not found.
    Planet* planet = faction->findPlanet(message.planetId);
    PlanetDynamics* dynamics = planet ? planet->getDynamics() : nullptr;
    if (!dynamics) {
        refuseSlider(message, "planet not owned by the faction");
        return;
    }
    dynamics->*field = message.value;
    sliderApplied = true;
}

// The member pointer is all that differs between these handlers, so the checks for a new
// faction-wide slider come with setEconomyValue.
void EconomyManager::onGlobalTaxRate(PlanetSliderChangeMessage& m) { setEconomyValue(m, &Economy::globalTaxRate); }
void EconomyManager::onGlobalTradeDuty(PlanetSliderChangeMessage& m) { setEconomyValue(m, &Economy::globalTradeDuty); }
void EconomyManager::onMilitaryBudget(PlanetSliderChangeMessage& m) { setEconomyValue(m, &Economy::militaryBudget); }
void EconomyManager::onResearchBudget(PlanetSliderChangeMessage& m) { setEconomyValue(m, &Economy::researchBudget); }
void EconomyManager::onCultureBudget(PlanetSliderChangeMessage& m) { setEconomyValue(m, &Economy::cultureBudget); }
void EconomyManager::onIndustryBudget(PlanetSliderChangeMessage& m) { setEconomyValue(m, &Economy::industryBudget); }

// The shift handlers write to the planet's dynamics and leave the faction-wide budgets untouched.
void EconomyManager::onResearchBudgetShift(PlanetSliderChangeMessage& m)
{
    setPlanetShift(m, &PlanetDynamics::researchBudgetShift);
}
void EconomyManager::onIndustryBudgetShift(PlanetSliderChangeMessage& m)
{
    setPlanetShift(m, &PlanetDynamics::industryBudgetShift);
}
void EconomyManager::onCultureBudgetShift(PlanetSliderChangeMessage& m)
{
    setPlanetShift(m, &PlanetDynamics::cultureBudgetShift);
}
void EconomyManager::onMilitaryBudgetShift(PlanetSliderChangeMessage& m)
{
    setPlanetShift(m, &PlanetDynamics::militaryBudgetShift);
}
void EconomyManager::onTaxrateShift(PlanetSliderChangeMessage& m) { setPlanetShift(m, &PlanetDynamics::taxrateShift); }
