#include "gamedata/Economy.h"

#include "core/Globals.h"
#include "core/XmlExchange.h"
#include "gamedata/GameSettings.h"
#include "transport/BitStream.h"

namespace {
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

float Economy::startingAmount(ResourceType type, const GameSettings* settings)
{
    if (!settings || type < ORE || type > RACE2)
        return 0.0f;
    const int level = settings->initialTreasury;
    if (level < 0 || level > 2)
        return 0.0f;
    return getGameParameterFloat("economy", kTreasuryGroups[level], kTypeKeys[type]);
}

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

void Economy::writeToBitStream(BitStream& stream) const
{
    for (float value : {militaryBudget, researchBudget, industryBudget, cultureBudget, globalTaxRate, globalTradeDuty})
        stream.writeFloat(value);
    resources.writeToBitStream(stream);
}

bool Economy::readFromBitStream(BitStream& stream)
{
    for (float* value : {&militaryBudget, &researchBudget, &industryBudget, &cultureBudget, &globalTaxRate,
                         &globalTradeDuty})
        if (!stream.readFloat(*value))
            return false;
    return resources.readFromBitStream(stream);
}

void Economy::changeHeld(const ResourceSet& amounts, float sign)
{
    for (const auto& entry : amounts.entries())
        if (resources.has(entry.first))
            resources.add(entry.first, sign * entry.second);
}

void Economy::subtractResources(const ResourceSet& amounts) { changeHeld(amounts, -1.0f); }

void Economy::addResources(const ResourceSet& amounts) { changeHeld(amounts, 1.0f); }

void Economy::payChoxid(float amount)
{
    if (resources.has(CHOXID))
        resources.add(CHOXID, -amount);
}

int32_t Economy::getResearchPointsPerRound() const { return 0; }
