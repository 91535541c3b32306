#pragma once
// What the planet rules share: the global parameters they read, the economy and faction-bonus lookups and the
// component definition of a slot. Stateless; used by PlanetDynamics and Planet.
#include <vector>

class Economy;
class Faction;
class PlanetBuildingEvent;
class PlanetComponentDefinition;

class PlanetRules {
public:
    // "planetManagement" / "planetFactors" / key.
    static float planetFactor(const char* key);
    // "galaxyParameters" / "planet" / key.
    static float galaxyPlanetParameter(const char* key);
    // The given economy, else the faction's own; null when neither exists.
    static const Economy* economyOf(const Economy* economy, const Faction* faction);
    // The faction's total of one passive-bonus kind; 0 without a faction or holder.
    static float factionBonus(const Faction* faction, int kind);
    // The kinds the planet rules read through factionBonus.
    static std::vector<int> factionBonusKinds();
    // The definition of the component on the slot; null for a free slot or an order without one.
    static const PlanetComponentDefinition* definitionOf(const PlanetBuildingEvent& slot);
};
