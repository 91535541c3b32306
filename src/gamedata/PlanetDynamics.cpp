/*
 * Works out a planet's population, culture, morale, productivity and pollution from its built
 * slots, and saves or transmits the results. Each compute or update step stores its figure in a
 * field that later steps read, so order matters: race parts give the capacity, capacity gives
 * urban density, and density feeds culture and productivity. recalculate refreshes these figures
 * without moving morale, while updateRound moves morale, people and pollution forward by one round
 * using the figures stored before. Sums that could leave the 32-bit range are clamped instead of
 * wrapping.
 */
#include "gamedata/PlanetDynamics.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include <tinyxml.h>

#include "core/Globals.h"
#include "core/Logging.h"
#include "core/XmlExchange.h"
#include "gamedata/Economy.h"
#include "gamedata/Faction.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetBonusKinds.h"
#include "gamedata/PlanetBuildingEvent.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "gamedata/PlanetModel.h"
#include "gamedata/PlanetRules.h"
#include "gamedata/PlanetTypes.h"
#include "gamedata/ProductionOrder.h"
#include "gamedata/ResourceType.h"
#include "gamedata/SaturatingTruncate.h"
#include "transport/BitStream.h"

namespace {

// CULTURE is looked up in a component's output and CULTURE_PP in its upkeep, so the two numbers
// must match the resource numbering the component definitions use.
const ResourceType CULTURE = 9;
const ResourceType CULTURE_PP = 10;

// The sum is made in 64 bits and then capped, so two large 32-bit counts stay at the 32-bit
// maximum instead of wrapping round to a small population.
uint32_t saturatingSum(uint64_t a, uint64_t b)
{
    return static_cast<uint32_t>(std::min<uint64_t>(a + b, std::numeric_limits<uint32_t>::max()));
}

// A component without the bonus counts as one normal slot. A bonus that is present is used as it
// stands, even at 0, which makes the slot house nobody.
float populationOnSlotFactor(const PlanetComponentDefinition& definition)
{
    return definition.hasBonus(BONUS_POPULATION_ON_SLOT_FACTOR) ? definition.getBonus(BONUS_POPULATION_ON_SLOT_FACTOR)
                                                                : 1.0f;
}

// A rounds count of 0 makes the step unbounded: morale jumps to its target.
float moraleStep(float rounds)
{
    // For example 20 rounds give a step of 0.05. The infinite step is harmless because
    // updateMorale clamps the result to the target and to the range 0 to 1.
    return rounds == 0.0f ? std::numeric_limits<float>::infinity() : 1.0f / rounds;
}

} // namespace

PlanetDynamics::PlanetDynamics(Planet* planet) : planet(planet)
{
    orbitRadius = truncateTo<int32_t>(PlanetRules::galaxyPlanetParameter("defaultOrbitRadius"));
    sensorRadius = truncateTo<int32_t>(PlanetRules::galaxyPlanetParameter("defaultSensorRadius"));
    weaponRadius = truncateTo<int32_t>(PlanetRules::galaxyPlanetParameter("defaultWeaponRadius"));
}

// ---- slots ------------------------------------------------------------------------------------------

void PlanetDynamics::forEachBuilt(bool withOrbit, const BuiltVisitor& visit) const
{
    // Without a planet nothing is visited, so the sums built on this walk come out as 0.
    if (!planet)
        return;
    for (const auto& entry : planet->getSlots()) {
        const PlanetBuildingEvent* slot = entry.second;
        // Orbit slots are left out for housing and culture need, but bonuses, culture output and
        // pollution count them.
        if (!slot || !slot->buildingFinished || (!withOrbit && slot->type == SLOT_ORBIT))
            continue;
        // A finished slot whose definition cannot be found is skipped, so visitors can rely on a
        // valid definition.
        if (const PlanetComponentDefinition* definition = PlanetRules::definitionOf(*slot))
            visit(*slot, *definition);
    }
}

float PlanetDynamics::sumBuiltBonus(int kind) const
{
    float sum = 0.0f;
    forEachBuilt(true, [&](const PlanetBuildingEvent&, const PlanetComponentDefinition& definition) {
        sum += definition.getBonus(kind);
    });
    return sum;
}

float PlanetDynamics::largestBuiltBonus(int kind) const
{
    // The flag lets the first value replace the starting 0. With bonuses of -0.3 and -0.1 the
    // result is therefore -0.1 and not 0, and 0 is returned when nothing is built.
    bool any = false;
    float largest = 0.0f;
    forEachBuilt(true, [&](const PlanetBuildingEvent&, const PlanetComponentDefinition& definition) {
        const float value = definition.getBonus(kind);
        largest = any ? std::max(largest, value) : value;
        any = true;
    });
    return largest;
}

// Unlike sumBuiltBonus, this goes by the progress of the slot's order, with 1.0 as complete, and
// does not look at buildingFinished. Orbit slots count here too.
float PlanetDynamics::sumCompletedBonus(int kind) const
{
    float sum = 0.0f;
    if (!planet)
        return sum;
    for (const auto& entry : planet->getSlots()) {
        const PlanetBuildingEvent* slot = entry.second;
        const PlanetComponentDefinition* definition = slot ? PlanetRules::definitionOf(*slot) : nullptr;
        if (definition && slot->getOrder()->getProgress() >= 1.0f)
            sum += definition->getBonus(kind);
    }
    return sum;
}

// A planet without a model has size 0, which makes both its self-cleaning and its pollution limit
// 0.
int32_t PlanetDynamics::modelSize() const
{
    return planet && planet->getModel() ? planet->getModel()->size : 0;
}

// True implies that planet is not null; getMaxPopulation relies on this when it walks the slots.
bool PlanetDynamics::isSolid() const { return planet && planet->consistency == PLANET_SOLID; }

// ---- population -------------------------------------------------------------------------------------

uint32_t PlanetDynamics::getBasePopulation() const
{
    // Only the three race parts count. nativePopulation is not part of this figure, nor of
    // getPopulation.
    return saturatingSum(saturatingSum(humanPart, xorPart), arthroxPart);
}

uint32_t PlanetDynamics::getPopulation() const { return saturatingSum(getBasePopulation(), additionalPopulation); }

// This is the room for added people in total, not what is still unused: additionalPopulation is
// not subtracted. Callers must compare it with the whole added population.
uint32_t PlanetDynamics::getFreeCapacity() const
{
    const uint32_t base = getBasePopulation();
    return maxPopulationActual > base ? maxPopulationActual - base : 0;
}

void PlanetDynamics::addPopulation(uint32_t count)
{
    // The new total is capped, not the increment. With a base of 800, a capacity of 1000 and 150
    // already added, adding 100 gives min(250, 200) = 200. If capacity has shrunk since, even
    // adding 0 lowers the total to what fits.
    additionalPopulation = std::min(saturatingSum(additionalPopulation, count), getFreeCapacity());
}

// Replaces the added population instead of increasing it, under the same ceiling as addPopulation.
void PlanetDynamics::setAddedPopulation(uint32_t count) { additionalPopulation = std::min(count, getFreeCapacity()); }

void PlanetDynamics::growPopulation()
{
    // Uses the rate last stored by computePopulationGrowth. Fractions are dropped, so 50 people at
    // a rate of 0.01 gain nobody.
    addPopulation(truncateTo<uint32_t>(static_cast<float>(getPopulation()) * populationGrowth));
}

// Rebuilds the race parts from finished ground slots. With maxPopPerSlot 1000, a base factor of
// 0.8 and two race 0 slots of factors 1.0 and 1.5, humanPart becomes 800 * 2.5 = 2000. Run it
// before computePopulationCapacity, which derives the capacity from these parts.
uint32_t PlanetDynamics::computePopulationParts()
{
    float slotSums[3] = {0.0f, 0.0f, 0.0f};
    forEachBuilt(false, [&](const PlanetBuildingEvent&, const PlanetComponentDefinition& definition) {
        const int race = definition.getRace();
        // The race number is an array index, so the range check is essential. Components of
        // another race add no base population.
        if (race >= 0 && race <= 2)
            slotSums[race] += populationOnSlotFactor(definition);
    });
    const float perSlot =
        PlanetRules::planetFactor("maxPopPerSlot") * PlanetRules::planetFactor("basePopulationPerSlotFactor");
    humanPart = truncateTo<uint32_t>(perSlot * slotSums[0]);
    xorPart = truncateTo<uint32_t>(perSlot * slotSums[1]);
    arthroxPart = truncateTo<uint32_t>(perSlot * slotSums[2]);
    return getBasePopulation();
}

// Dividing by the base factor undoes the multiplication in computePopulationParts: a base of 2000
// at 0.8 gives a capacity of 2500. With update false the stored capacity is returned unchanged.
uint32_t PlanetDynamics::computePopulationCapacity(bool update)
{
    if (update) {
        // A factor of 0 would divide by zero: no capacity then.
        const float factor = PlanetRules::planetFactor("basePopulationPerSlotFactor");
        maxPopulationActual =
            factor == 0.0f ? 0 : truncateTo<uint32_t>(static_cast<float>(getBasePopulation()) / factor);
    }
    return maxPopulationActual;
}

// On a solid planet, each ground slot still under construction adds a full maxPopPerSlot, so this
// shows the capacity to come. Other planets report just the current capacity.
uint32_t PlanetDynamics::getMaxPopulation() const
{
    // The total is kept in 64 bits so that adding slots cannot wrap; the final saturatingSum with
    // 0 merely clamps it to 32 bits.
    uint64_t maximum = maxPopulationActual;
    if (!isSolid())
        return maxPopulationActual;
    const uint32_t perSlot = truncateTo<uint32_t>(PlanetRules::planetFactor("maxPopPerSlot"));
    for (const auto& entry : planet->getSlots())
        if (entry.second && entry.second->type != SLOT_ORBIT && !entry.second->buildingFinished)
            maximum += perSlot;
    return saturatingSum(maximum, 0);
}

// Added people count, so density can rise above the base factor. With no capacity the result is 0
// and the stored density keeps its previous value.
float PlanetDynamics::updateUrbanDensity()
{
    if (maxPopulationActual == 0)
        return 0.0f;
    urbanDensity = static_cast<float>(getPopulation()) / static_cast<float>(maxPopulationActual);
    return urbanDensity;
}

// Measures against getMaxPopulation, so slots under construction lower this ratio although they
// leave urbanDensity untouched.
float PlanetDynamics::getPopulationRatio() const
{
    const uint32_t maximum = getMaxPopulation();
    return maximum == 0 ? 0.0f : static_cast<float>(getPopulation()) / static_cast<float>(maximum);
}

float PlanetDynamics::getRaceShare(int race) const
{
    int built = 0;
    int ofRace = 0;
    forEachBuilt(true, [&](const PlanetBuildingEvent&, const PlanetComponentDefinition& definition) {
        ++built;
        if (definition.getRace() == race)
            ++ofRace;
    });
    return built == 0 ? 0.0f : static_cast<float>(ofRace) / static_cast<float>(built);
}

float PlanetDynamics::computePopulationGrowth(const Faction* faction)
{
    // Morale scales just the base rate: 0.02 at a morale of 0.5 gives 0.03, and the planet and
    // faction bonuses are then added unscaled. It reads the current moral, so a later morale
    // change takes effect when this runs again.
    populationGrowth = PlanetRules::planetFactor("populationBaseGrowth") * (1.0f + moral) +
                       sumCompletedBonus(BONUS_INCREASED_POPULATION_GROWTH) +
                       PlanetRules::factionBonus(faction, BONUS_INCREASED_POPULATION_GROWTH);
    return populationGrowth;
}

// ---- morale and culture -----------------------------------------------------------------------------

uint32_t PlanetDynamics::computeCulturePoints(const Economy* economy, const Faction* faction)
{
    const Economy* used = PlanetRules::economyOf(economy, faction);
    float culture = 0.0f;
    forEachBuilt(true, [&](const PlanetBuildingEvent& slot, const PlanetComponentDefinition& definition) {
        culture += definition.output.get(CULTURE) * (1.0f + slot.socialBonus);
    });
    // The planet's shift is added to the faction's budget share. Without an economy the shift
    // alone decides.
    const float share = (used ? used->cultureBudget : 0.0f) + cultureBudgetShift;
    // baseProductivity is a floor, so a thinly populated planet still produces some culture.
    const float density = std::max(urbanDensity, PlanetRules::planetFactor("baseProductivity"));
    const float points = 1000.0f * culture * (1.0f + sumBuiltBonus(BONUS_INCREASED_CULTURE_POINTS)) *
                         (1.0f + PlanetRules::factionBonus(faction, BONUS_INCREASED_CULTURE_POINTS)) * density * share;
    // A negative shift can push the share below 0; the clamp keeps that from reaching the unsigned
    // field.
    culturePoints = truncateTo<uint32_t>(std::max(0.0f, points));
    return culturePoints;
}

uint32_t PlanetDynamics::computeCultureNeed()
{
    const float defaultUpkeep = PlanetRules::planetFactor("defaultCultureUpkeepPerPerson");
    float need = 0.0f;
    forEachBuilt(false, [&](const PlanetBuildingEvent&, const PlanetComponentDefinition& definition) {
        // The default applies only if the component has no CULTURE_PP entry. An explicit entry of
        // 0 is respected and creates no need.
        const float upkeep = definition.upkeep.has(CULTURE_PP) ? definition.upkeep.get(CULTURE_PP) : defaultUpkeep;
        need += upkeep * populationOnSlotFactor(definition);
    });
    // Scales the upkeep per person by the people living there. With 1000 per slot, density 0.5 and
    // one slot of upkeep 0.1 at factor 1 plus one of 0.2 at factor 1.5, the need is 1000 * 0.5 *
    // 0.4 = 200.
    cultureNeed = truncateTo<uint32_t>(PlanetRules::planetFactor("maxPopPerSlot") * urbanDensity * need);
    return cultureNeed;
}

// Reads culturePoints and cultureNeed, so both must be computed first. With a default tax of 0.3,
// an actual tax of 0.4 and 150 points for a need of 200, the target is -0.1 + 0.75 = 0.65. The
// target is not clamped and can lie outside 0 to 1.
float PlanetDynamics::computeTargetMorale(const Economy* economy, const Faction* faction)
{
    const Economy* used = PlanetRules::economyOf(economy, faction);
    const float taxRate = (used ? used->globalTaxRate : 0.0f) + taxrateShift;
    // No need counts as exactly satisfied, which also avoids a division by zero.
    const float culture =
        cultureNeed == 0 ? 1.0f : static_cast<float>(culturePoints) / static_cast<float>(cultureNeed);
    targetMoral = (getGameParameterFloat("economy", "resourceFactors", "defaultGlobalTaxRate") - taxRate) + culture;
    return targetMoral;
}

// Refreshes points, need and target in the order they depend on each other, then moves moral one
// step towards the target. With apply false moral stays put, so recalculate can update the figures
// without spending a second step in the same round.
float PlanetDynamics::updateMorale(const Economy* economy, const Faction* faction, bool apply)
{
    computeCulturePoints(economy, faction);
    computeCultureNeed();
    computeTargetMorale(economy, faction);
    if (!apply)
        return moral;
    if (moral < 1.0f && targetMoral > moral) {
        const float step = moraleStep(PlanetRules::planetFactor("roundsForMoralMinToMax"));
        // The inner min stops at the target and the outer one at 1. From 0.5 with a step of 0.05,
        // a target of 0.52 gives 0.52 and a target of 1.4 gives 0.55.
        moral = std::min(std::min(moral + step, targetMoral), 1.0f);
    } else if (moral > 0.0f && targetMoral < moral) {
        const float step = moraleStep(PlanetRules::planetFactor("roundsForMoralMaxToMin"));
        // The mirror case: a fall stops at the target or at 0, whichever is higher.
        moral = std::max(std::max(moral - step, targetMoral), 0.0f);
    }
    return moral;
}

// Gives the direction morale is pulled in. The target is compared unclamped, so a morale already
// at 1 with a target of 1.4 still gives 1.
int PlanetDynamics::compareMorale() const
{
    if (targetMoral > moral)
        return 1;
    if (targetMoral < moral)
        return -1;
    return 0;
}

float PlanetDynamics::updateProductivity()
{
    // Both factors are stored values; call this after either has changed.
    productivity = moral * urbanDensity;
    return productivity;
}

// ---- pollution --------------------------------------------------------------------------------------

int32_t PlanetDynamics::computeSelfCleaning() const
{
    return truncateTo<int32_t>(static_cast<float>(modelSize()) * PlanetRules::planetFactor("pollutionSelfCleaning"));
}

// Pollution above the self-cleaning amount builds up towards a limit that grows with the surplus,
// and a shortfall clears it. With size 10, cleaning 20 and 30 produced, the surplus is 10 and the
// ratio 0.5; a maximum factor of 100 then gives a limit of 500. A balance of exactly 0 leaves the
// value alone.
void PlanetDynamics::updatePollution()
{
    int64_t produced = 0;
    forEachBuilt(true, [&](const PlanetBuildingEvent&, const PlanetComponentDefinition& definition) {
        produced += definition.pollution;
    });
    const int32_t selfCleaning = computeSelfCleaning();
    const int32_t delta = truncateTo<int32_t>(static_cast<double>(produced - selfCleaning));
    int32_t limit = 0;
    if (delta > 0) {
        // The ratio is capped at 1, so a surplus beyond the cleaning amount does not raise the
        // limit further. Without any self-cleaning, a surplus gets the full limit and no division
        // by zero occurs.
        const float ratio =
            selfCleaning == 0 ? 1.0f : std::min(static_cast<float>(delta) / static_cast<float>(selfCleaning), 1.0f);
        limit = truncateTo<int32_t>(PlanetRules::planetFactor("pollutionMaxFactor") * static_cast<float>(modelSize()) *
                                    ratio);
        // A value of 495 with a surplus of 10 and a limit of 500 stops at 500. A value already
        // above the limit, after the surplus has dropped, is kept and not cut down.
        if (pollutionValue < limit)
            pollutionValue = truncateTo<int32_t>(std::min<int64_t>(int64_t{pollutionValue} + delta, limit));
    } else if (delta < 0) {
        // The 64-bit sum cannot overflow, and cleaning stops at 0.
        pollutionValue = truncateTo<int32_t>(std::max<int64_t>(int64_t{pollutionValue} + delta, 0));
    }
    // The sign runs against the pollution value: -1 marks a surplus with the value off its limit,
    // 1 marks pollution still being cleaned away, and 0 a settled state.
    if (delta > 0 && pollutionValue != limit)
        pollutionTrend = -1;
    else if (delta < 0 && pollutionValue > 0)
        pollutionTrend = 1;
    else
        pollutionTrend = 0;
}

float PlanetDynamics::getPollutionLevel() const
{
    // The scale is the largest possible limit, not the one for the current surplus, so 500 on a
    // planet with a maximum of 1000 reads 0.5.
    const float maximum = PlanetRules::planetFactor("pollutionMaxFactor") * static_cast<float>(modelSize());
    return maximum == 0.0f ? 0.0f : static_cast<float>(pollutionValue) / maximum;
}

// ---- round ------------------------------------------------------------------------------------------

void PlanetDynamics::updateRound(const Faction* faction)
{
    const Economy* economy = PlanetRules::economyOf(nullptr, faction);
    updateMorale(economy, faction, true);
    updateProductivity();
    growPopulation();
    updatePollution();
}

// Parts come before capacity, and capacity before density, since each is computed from the one
// before. The added population is not trimmed here; a lower capacity takes effect on it at the
// next addPopulation or setAddedPopulation.
void PlanetDynamics::recalculate(const Faction* faction)
{
    const Economy* economy = PlanetRules::economyOf(nullptr, faction);
    computePopulationParts();
    computePopulationGrowth(faction);
    computePopulationCapacity(true);
    updateUrbanDensity();
    updateProductivity();
    computeProductionPoints(economy, faction);
    computeProductionBoost(faction);
    const float systemBonus = computeSystemBonus(faction ? faction->gameData : nullptr);
    computeResearchPoints(economy, faction, systemBonus);
    // Runs after the density update because culture points and need both read it. Passing false
    // leaves moral to updateRound.
    updateMorale(economy, faction, false);
}

// ---- forms ------------------------------------------------------------------------------------------

bool PlanetDynamics::exchange(TiXmlElement* element, bool writing)
{
    // The same calls serve reading and writing, so a field added here is covered in both
    // directions under one element name.
    xmlExchangeInt(element, "nativePopulation", nativePopulation, writing, 0);
    xmlExchangeUnsigned(element, "additionalPopulation", additionalPopulation, writing, 0);
    xmlExchangeFloat(element, "populationGrowth", populationGrowth, writing, 0.0f);
    xmlExchangeUnsigned(element, "maxPopulationActual", maxPopulationActual, writing, 0);
    xmlExchangeFloat(element, "urbanDensity", urbanDensity, writing, 0.0f);
    xmlExchangeBool(element, "mainPlanet", mainPlanet, writing, false);
    xmlExchangeUnsigned(element, "culturePoints", culturePoints, writing, 0);
    xmlExchangeUnsigned(element, "cultureNeed", cultureNeed, writing, 0);
    xmlExchangeFloat(element, "moral", moral, writing, 0.0f);
    xmlExchangeFloat(element, "targetMoral", targetMoral, writing, 0.0f);
    xmlExchangeInt(element, "pollutionValue", pollutionValue, writing, 0);
    xmlExchangeInt(element, "pollutionTrend", pollutionTrend, writing, 0);
    xmlExchangeFloat(element, "productivity", productivity, writing, 0.0f);
    xmlExchangeFloat(element, "taxrateShift", taxrateShift, writing, 0.0f);
    xmlExchangeFloat(element, "cultureBudgetShift", cultureBudgetShift, writing, 0.0f);
    xmlExchangeFloat(element, "researchBudgetShift", researchBudgetShift, writing, 0.0f);
    xmlExchangeFloat(element, "industryBudgetShift", industryBudgetShift, writing, 0.0f);
    xmlExchangeFloat(element, "militaryBudgetShift", militaryBudgetShift, writing, 0.0f);
    xmlExchangeUnsigned(element, "productionPoints", productionPoints, writing, 0);
    xmlExchangeUnsigned(element, "productionBoost", productionBoost, writing, 0);
    xmlExchangeUnsigned(element, "researchPoints", researchPoints, writing, 0);
    xmlExchangeInt(element, "orbitRadius", orbitRadius, writing, 0);
    xmlExchangeInt(element, "sensorRadius", sensorRadius, writing, 0);
    xmlExchangeInt(element, "weaponRadius", weaponRadius, writing, 0);
    xmlExchangeUnsigned(element, "defensePoints", defensePoints, writing, 0);
    xmlExchangeInt(element, "droppedTroops", droppedTroops, writing, 0);
    xmlExchangeInt(element, "droppedEnemyTroops", droppedEnemyTroops, writing, 0);
    xmlExchangeInt(element, "invasionEnemyFactionId", invasionEnemyFactionId, writing, 0);
    // The race parts house the people the income is paid on: without them a loaded match earns differently.
    const bool partsThere = writing || (element && element->FirstChildElement("humanPart"));
    // The presence test above looks for humanPart alone and lets it stand for all three parts, so
    // they must continue to be written together.
    xmlExchangeUnsigned(element, "humanPart", humanPart, writing, 0);
    xmlExchangeUnsigned(element, "xorPart", xorPart, writing, 0);
    xmlExchangeUnsigned(element, "arthroxPart", arthroxPart, writing, 0);
    return partsThere;
}

// The stream carries no field names: order and type of each value must match readFromBitStream
// exactly, and a change here must be made there too.
void PlanetDynamics::writeToBitStream(BitStream& stream) const
{
    stream.writeInt32(nativePopulation);
    stream.writeUInt32(additionalPopulation);
    stream.writeFloat(populationGrowth);
    stream.writeUInt32(maxPopulationActual);
    stream.writeUInt32(humanPart);
    stream.writeUInt32(xorPart);
    stream.writeUInt32(arthroxPart);
    stream.writeFloat(urbanDensity);
    stream.writeBit(mainPlanet);
    stream.writeUInt32(culturePoints);
    stream.writeUInt32(cultureNeed);
    for (float value : {moral, targetMoral})
        stream.writeFloat(value);
    stream.writeInt32(pollutionValue);
    stream.writeInt32(pollutionTrend);
    // The industry shift goes before the research shift here, unlike the XML form.
    for (float value : {productivity, taxrateShift, cultureBudgetShift, industryBudgetShift, researchBudgetShift,
                        militaryBudgetShift})
        stream.writeFloat(value);
    for (uint32_t value : {productionPoints, productionBoost, researchPoints})
        stream.writeUInt32(value);
    for (int32_t value : {orbitRadius, sensorRadius, weaponRadius})
        stream.writeInt32(value);
    stream.writeUInt32(defensePoints);
    for (int32_t value : {droppedTroops, droppedEnemyTroops, invasionEnemyFactionId})
        stream.writeInt32(value);
}

bool PlanetDynamics::readFromBitStream(BitStream& stream)
{
    // Reading goes into a copy, which also keeps the planet pointer, as that is not part of the
    // stream.
    PlanetDynamics read(*this);
    // The && chain fixes the reading order from left to right and stops at the first value that
    // fails. Values already consumed from the stream are not put back.
    const bool ok =
        stream.readInt32(read.nativePopulation) && stream.readUInt32(read.additionalPopulation) &&
        stream.readFloat(read.populationGrowth) && stream.readUInt32(read.maxPopulationActual) &&
        stream.readUInt32(read.humanPart) && stream.readUInt32(read.xorPart) && stream.readUInt32(read.arthroxPart) &&
        stream.readFloat(read.urbanDensity) && stream.readBit(read.mainPlanet) &&
        stream.readUInt32(read.culturePoints) && stream.readUInt32(read.cultureNeed) && stream.readFloat(read.moral) &&
        stream.readFloat(read.targetMoral) && stream.readInt32(read.pollutionValue) &&
        stream.readInt32(read.pollutionTrend) && stream.readFloat(read.productivity) &&
        stream.readFloat(read.taxrateShift) && stream.readFloat(read.cultureBudgetShift) &&
        stream.readFloat(read.industryBudgetShift) && stream.readFloat(read.researchBudgetShift) &&
        stream.readFloat(read.militaryBudgetShift) && stream.readUInt32(read.productionPoints) &&
        stream.readUInt32(read.productionBoost) && stream.readUInt32(read.researchPoints) &&
        stream.readInt32(read.orbitRadius) && stream.readInt32(read.sensorRadius) &&
        stream.readInt32(read.weaponRadius) && stream.readUInt32(read.defensePoints) &&
        stream.readInt32(read.droppedTroops) && stream.readInt32(read.droppedEnemyTroops) &&
        stream.readInt32(read.invasionEnemyFactionId);
    if (!ok) {
        writeLog("PlanetDynamics: stream ended inside the dynamics of a planet", "log.txt");
        return false;
    }
    *this = read;
    return true;
}
