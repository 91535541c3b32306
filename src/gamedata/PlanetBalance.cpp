/*
 * Adds up one planet's round balance from the figures of its PlanetDynamics and narrows the result
 * to int32_t.
 */
#include "gamedata/PlanetBalance.h"

#include <algorithm>
#include <climits>

#include "gamedata/PlanetDynamics.h"

int32_t computePlanetBalance(const PlanetDynamics& state, const Economy* economy, const Faction* faction)
{
    const int64_t tradeIncome = 0;
    // The cast on the first term widens the whole chain, so 2000000000 less a spending of
    // -2000000000 stays exact until the clamp.
    const int64_t balance = static_cast<int64_t>(state.getIncome(economy, faction)) + tradeIncome -
                            state.getIndustrySpending(economy, faction) - state.getCultureSpending(economy, faction) -
                            state.getResearchSpending(economy, faction) -
                            state.getMilitarySpending(economy, faction) - state.getUpkeep();
    return static_cast<int32_t>(std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, balance)));
}
