/*
 * Gathers the lookups that planet rules repeat, so that callers needn't test for missing factions,
 * bonus holders or components themselves. Parameters are fetched by key at each call and nothing
 * is cached here. Pointers returned refer to objects owned elsewhere.
 */
#include "gamedata/PlanetRules.h"

#include "core/Globals.h"
#include "gamedata/Economy.h"
#include "gamedata/Faction.h"
#include "gamedata/PassiveBonusHolder.h"
#include "gamedata/PlanetBuildingEvent.h"
#include "gamedata/PlanetBonusKinds.h"
#include "gamedata/PlanetComponentOrder.h"

float PlanetRules::planetFactor(const char* key)
{
    return getGameParameterFloat("planetManagement", "planetFactors", key);
}

float PlanetRules::galaxyPlanetParameter(const char* key)
{
    return getGameParameterFloat("galaxyParameters", "planet", key);
}

const Economy* PlanetRules::economyOf(const Economy* economy, const Faction* faction)
{
    // A given economy wins even when the faction has its own, which lets a caller compute with
    // another set of figures.
    if (economy)
        return economy;
    return faction ? faction->resources : nullptr;
}

float PlanetRules::factionBonus(const Faction* faction, int kind)
{
    // The 0 for a missing faction or holder means no bonus, so the result can go into a sum
    // without a check.
    return faction && faction->passiveBonuses ? faction->passiveBonuses->getBonus(kind) : 0.0f;
}

std::vector<int> PlanetRules::factionBonusKinds()
{
    // Kept with the planet rules' factionBonus calls (PlanetDynamics, PlanetDynamicsFigures); a content test
    // holds every researched bonus to at least one kind some reader applies.
    return {BONUS_INCREASED_INVASION_TROOP_COUNT, BONUS_INCREASED_PRODUCTION_POINTS,
            BONUS_INCREASED_PRODUCTIONPOOL_INPUT, BONUS_INCREASED_PRODUCTIONPOOL_MAX_USAGE,
            BONUS_INCREASED_RESEARCH_POINTS,      BONUS_INCREASED_POPULATION_GROWTH,
            BONUS_INCREASED_CULTURE_POINTS,       BONUS_INCREASED_TROOPCOUNT,
            BONUS_INCREASED_GROUND_TROOP_STRENGTH};
}

const PlanetComponentDefinition* PlanetRules::definitionOf(const PlanetBuildingEvent& slot)
{
    // The cast gives null both for an empty slot and for an order of another type, so one test
    // covers both.
    const auto* order = dynamic_cast<const PlanetComponentOrder*>(slot.getOrder());
    return order ? order->component : nullptr;
}
