#include "gamedata/PlanetRules.h"

#include "core/Globals.h"
#include "gamedata/Economy.h"
#include "gamedata/Faction.h"
#include "gamedata/PassiveBonusHolder.h"
#include "gamedata/PlanetBuildingEvent.h"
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
    if (economy)
        return economy;
    return faction ? faction->resources : nullptr;
}

float PlanetRules::factionBonus(const Faction* faction, int kind)
{
    return faction && faction->passiveBonuses ? faction->passiveBonuses->getBonus(kind) : 0.0f;
}

const PlanetComponentDefinition* PlanetRules::definitionOf(const PlanetBuildingEvent& slot)
{
    const auto* order = dynamic_cast<const PlanetComponentOrder*>(slot.getOrder());
    return order ? order->component : nullptr;
}
