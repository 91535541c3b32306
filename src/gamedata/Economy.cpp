/*
 * Holds a faction's stock and slider settings and works out its round figures from its planets,
 * systems and ships. The figures are computed anew on each call and change nothing here; the
 * planet sums share sumPlanets, which skips planets without dynamics. EconomyManager reads them at
 * the round end and books the results into the stock. The pool ratio works the other way round: it
 * is computed here, stored by EconomyManager and then read by scaleByPoolRatio.
 */
#include "gamedata/Economy.h"

#include <cmath>

#include "core/Globals.h"
#include "core/XmlExchange.h"
#include "gamedata/ConstructionQueueElement.h"
#include "gamedata/Faction.h"
#include "gamedata/GameSettings.h"
#include "gamedata/LayoutConstructionOrder.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetDynamics.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/Starsystem.h"
#include "ships/SpaceshipLayout.h"
#include "transport/BitStream.h"

namespace {
// The values index kTypeKeys, and startingAmount relies on ORE being the first and RACE2 the last.
enum { ORE = 0, BORONIUM = 1, CHOXID = 2, RACE1 = 3, RACE2 = 4 };

const char* const kTypeKeys[] = {"ore", "boronium", "choxid", "race1", "race2"};
const char* const kTreasuryGroups[] = {"resourceStartValuesPoor", "resourceStartValuesNormal",
                                       "resourceStartValuesWealthy"};
} // namespace

Economy::Economy(Faction* faction, const GameSettings* settings) : faction(faction)
{
    if (faction)
        readDefaults(settings);
}

// The pool ratio is not taken over, so a copy-constructed economy starts with 0, while assign
// leaves the target's own ratio as it was.
Economy::Economy(const Economy& other) : faction(other.faction) { assign(other); }

Economy& Economy::assign(const Economy& other)
{
    resources = other.resources;
    faction = other.faction;
    militaryBudget = other.militaryBudget;
    researchBudget = other.researchBudget;
    industryBudget = other.industryBudget;
    cultureBudget = other.cultureBudget;
    globalTaxRate = other.globalTaxRate;
    globalTradeDuty = other.globalTradeDuty;
    return *this;
}

// The treasury level picks the parameter group and the type picks the key: level 1 with type 2
// reads "choxid" from "resourceStartValuesNormal". Both are range-checked first because they index
// the tables.
float Economy::startingAmount(ResourceType type, const GameSettings* settings)
{
    if (!settings || type < ORE || type > RACE2)
        return 0.0f;
    const int level = settings->initialTreasury;
    if (level < 0 || level > 2)
        return 0.0f;
    return getGameParameterFloat("economy", kTreasuryGroups[level], kTypeKeys[type]);
}

// The amounts are added, not set, so this belongs on a fresh stock; a second call would add them
// again.
void Economy::readDefaults(const GameSettings* settings)
{
    if (settings) {
        resources.add(RACE1, startingAmount(RACE1, settings));
        resources.add(RACE2, startingAmount(RACE2, settings));
    }
    for (ResourceType type : {ORE, BORONIUM, CHOXID})
        resources.add(type, startingAmount(type, settings));
    readSettings();
}

void Economy::readSettings()
{
    auto factor = [](const char* key) { return getGameParameterFloat("economy", "resourceFactors", key); };
    militaryBudget = factor("defaultMilitaryBudget");
    researchBudget = factor("defaultResearchBudget");
    industryBudget = factor("defaultIndustryBudget");
    cultureBudget = factor("defaultCultureBudget");
    globalTaxRate = factor("defaultGlobalTaxRate");
    globalTradeDuty = factor("defaultGlobalTradeDuty");
}

// The pool ratio is in neither the XML nor the bit stream; endRoundEconomy computes it again.
void Economy::exchange(TiXmlElement* element, bool writing)
{
    if (!element)
        return;
    xmlExchangeFloat(element, "militaryBudget", militaryBudget, writing, 0.0f);
    xmlExchangeFloat(element, "researchBudget", researchBudget, writing, 0.0f);
    xmlExchangeFloat(element, "industryBudget", industryBudget, writing, 0.0f);
    xmlExchangeFloat(element, "cultureBudget", cultureBudget, writing, 0.0f);
    xmlExchangeFloat(element, "globalTaxRate", globalTaxRate, writing, 0.0f);
    xmlExchangeFloat(element, "globalTradeDuty", globalTradeDuty, writing, 0.0f);
    ResourceSet::exchange(element, resources, writing);
}

// The order, six settings and then the stock, must match readFromBitStream, since the floats carry
// no names.
void Economy::writeToBitStream(BitStream& stream) const
{
    for (float value : {militaryBudget, researchBudget, industryBudget, cultureBudget, globalTaxRate, globalTradeDuty})
        stream.writeFloat(value);
    resources.writeToBitStream(stream);
}

// Stops at the first failed read. Settings read before that point have already been overwritten,
// so after a false the object holds a mix of old and new values.
bool Economy::readFromBitStream(BitStream& stream)
{
    for (float* value : {&militaryBudget, &researchBudget, &industryBudget, &cultureBudget, &globalTaxRate,
                         &globalTradeDuty})
        if (!stream.readFloat(*value))
            return false;
    return resources.readFromBitStream(stream);
}

// With 10 ore and no boronium entry, subtracting 4 ore and 2 boronium leaves 6 ore and still no
// boronium entry.
void Economy::changeHeld(const ResourceSet& amounts, float sign)
{
    for (const auto& entry : amounts.entries())
        if (resources.has(entry.first))
            resources.add(entry.first, sign * entry.second);
}

void Economy::subtractResources(const ResourceSet& amounts) { changeHeld(amounts, -1.0f); }

void Economy::addResources(const ResourceSet& amounts) { changeHeld(amounts, 1.0f); }

// Makes no balance check; a caller that must not overdraw compares first, as giveToGuild does.
void Economy::payChoxid(float amount)
{
    if (resources.has(CHOXID))
        resources.add(CHOXID, -amount);
}


// Sums wrap like the integers they are; a figure is computed only for planets with an economic state.
template <class Figure>
int32_t Economy::sumPlanets(Figure figure) const
{
    if (!faction)
        return 0;
    // Unsigned because signed overflow is undefined in C++; the cast at the end turns the wrapped
    // sum back into a signed figure.
    uint32_t sum = 0;
    for (const Planet* planet : faction->getPlanets())
        if (const PlanetDynamics* dynamics = planet->getDynamics())
            sum += static_cast<uint32_t>(figure(*planet, *dynamics));
    return static_cast<int32_t>(sum);
}

int32_t Economy::getIncome() const
{
    return sumPlanets([this](const Planet&, const PlanetDynamics& d) { return d.getIncome(this, faction); });
}

int32_t Economy::getIndustryExpenses() const
{
    return sumPlanets([this](const Planet&, const PlanetDynamics& d) { return d.getIndustrySpending(this, faction); });
}

int32_t Economy::getResearchExpenses() const
{
    return sumPlanets([this](const Planet&, const PlanetDynamics& d) { return d.getResearchSpending(this, faction); });
}

int32_t Economy::getCultureExpenses() const
{
    return sumPlanets([this](const Planet&, const PlanetDynamics& d) { return d.getCultureSpending(this, faction); });
}

int32_t Economy::getMilitaryExpenses() const
{
    return sumPlanets([this](const Planet&, const PlanetDynamics& d) { return d.getMilitarySpending(this, faction); });
}

int32_t Economy::getUpkeepExpenses() const
{
    return sumPlanets([](const Planet&, const PlanetDynamics& d) { return d.getUpkeep(); });
}

// The base is truncated once, before the sum: a parameter of 5.8 counts as 5, so three planets
// with an output of 2 each give 3 * (5 + 2) = 21.
int32_t Economy::getCommandPointCapacity() const
{
    const int32_t base =
        static_cast<int32_t>(getGameParameterFloat("economy", "resourceFactors", "planetBaseCommandPoints"));
    return sumPlanets([base](const Planet&, const PlanetDynamics& d) { return base + d.getCommandPointOutput(); });
}

int32_t Economy::getRawMaterialOutput(ResourceType type) const
{
    return sumPlanets([type](const Planet&, const PlanetDynamics& d) { return d.getRawMaterialOutput(type); });
}

int32_t Economy::getQueuedShipCommandPoints() const
{
    return sumPlanets([](const Planet& planet, const PlanetDynamics&) {
        int32_t points = 0;
        for (const auto& element : planet.getConstructionQueue().getElements()) {
            const LayoutConstructionOrder* order = element ? element->getLayoutOrder() : nullptr;
            const SpaceshipLayout* layout = order ? order->getLayout() : nullptr;
            // Each cost is cut before it is added, so two layouts of 2.5 count 4, not 5. Elements
            // without a layout order or a layout, and orders of another component type, count
            // nothing.
            if (layout && order->getComponentType() == 4)
                points += static_cast<int32_t>(layout->getCost(RACE2));
        }
        return points;
    });
}

// Counts the ships the faction has, while getQueuedShipCommandPoints counts those still in the
// queues; endRoundEconomy subtracts both from the capacity.
int32_t Economy::getShipCommandPoints() const
{
    if (!faction)
        return 0;
    Faction::UnitMap ships;
    faction->getSpaceUnits(ships, 2);
    int32_t points = 0;
    for (const auto& entry : ships)
        if (entry.second)
            points += entry.second->getRace2Cost();
    return points;
}

// Goes over star systems instead of planets, so a system holding several of the faction's planets
// is asked once.
int32_t Economy::getResearchPointsPerRound() const
{
    if (!faction)
        return 0;
    std::map<int32_t, Starsystem*> systems;
    faction->getStarsystemsWithPlanets(systems);
    int32_t points = 0;
    for (const auto& entry : systems)
        points += entry.second->researchOfFaction(faction);
    return points;
}

// Input 30 against usage 40 gives 0.75, and 50 against 40 is capped at 1. The result is only
// returned; the caller has to store it in productionPoolRatio.
float Economy::computeProductionPoolRatio() const
{
    if (!faction)
        return 0.0f;
    uint32_t input = 0;
    uint32_t usage = 0;
    for (const Planet* planet : faction->getPlanets())
        if (const PlanetDynamics* dynamics = planet->getDynamics()) {
            input += dynamics->computeProductionPoolInput(faction);
            usage += dynamics->computeProductionPoolUsage(faction);
        }
    // Without this case the division below would be by zero.
    if (usage == 0)
        return input > 0 ? 1.0f : 0.0f;
    const float ratio = static_cast<float>(input) / static_cast<float>(usage);
    return ratio > 1.0f ? 1.0f : ratio;
}

// Uses the stored ratio, so the result is 0 until one has been set. A ratio of 0.75 turns 10 into
// 7.
int32_t Economy::scaleByPoolRatio(uint32_t amount) const
{
    return static_cast<int32_t>(std::trunc(productionPoolRatio * static_cast<float>(amount)));
}
