#pragma once
// The passive-bonus kinds (their numbers in the bonus table) that the planet rules read, from component
// definitions and from a faction's bonus holder. A free-standing table with no owner.
enum PlanetBonusKind : int {
    BONUS_INCREASED_INVASION_TROOP_COUNT = 40,
    BONUS_INCREASED_PRODUCTION_POINTS = 41,
    BONUS_INCREASED_PRODUCTIONPOOL_INPUT = 42,
    BONUS_INCREASED_PRODUCTIONPOOL_MAX_USAGE = 43,
    BONUS_INCREASED_RESEARCH_POINTS = 44,
    BONUS_INCREASED_POPULATION_GROWTH = 47,
    BONUS_INCREASED_CULTURE_POINTS = 48,
    BONUS_POPULATION_ON_SLOT_FACTOR = 49,
    BONUS_INCREASED_TROOPCOUNT = 100,
    BONUS_INCREASED_GROUND_TROOP_STRENGTH = 141
};
