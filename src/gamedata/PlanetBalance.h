#pragma once
// A planet's balance per round for its faction: what it brings in less what it spends and its upkeep. Shared
// by the computer factions' planet values and the empire screen; a null economy means the faction's own.
#include <cstdint>

class Economy;
class Faction;
class PlanetDynamics;

// Income plus the trade income (none yet), minus the industry, culture, research and military spending and
// the upkeep; in 64 bits and held to the int32 range, as the figures are int32 each.
int32_t computePlanetBalance(const PlanetDynamics& state, const Economy* economy, const Faction* faction);
