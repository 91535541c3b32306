/*
 * Checks that the local faction's listed planets have at least a given population. The label's
 * planets and star systems go into sets, activate() adds the planets of those systems to
 * planetIDs, and check() tests the resulting planets. Star systems therefore count only through
 * activate(), which has to come before the first check().
 */
#include "missions/goals/GoalPlanetPopulation.h"

#include "cstdint"
#include "gamedata/Planet.h"
#include "gamedata/PlanetDynamics.h"
#include "missions/MissionMatch.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<GoalPlanetPopulation>> kKeys = {
    {"starsystemID", [](GoalPlanetPopulation& g, const std::string& v) {
        g.starsystemIDSet.insert(readInt(v));
    }},
    {"starsystemAlias", [](GoalPlanetPopulation& g, const std::string& v) {
        g.starsystemAliasSet.insert(readAlias(v));
    }},
    {"planetID", [](GoalPlanetPopulation& g, const std::string& v) {
        g.planetIDs.insert(readInt(v));
    }},
    {"planetAlias", [](GoalPlanetPopulation& g, const std::string& v) {
        g.planetAliases.insert(readAlias(v));
    }},
    {"minPopulation", [](GoalPlanetPopulation& g, const std::string& v) {
        g.minPopulation = readInt(v);
    }},
};

} // namespace

GoalPlanetPopulation::GoalPlanetPopulation(const std::string& id) : ScopedGoal(id) {}

GoalPlanetPopulation::~GoalPlanetPopulation() = default;

Goal* GoalPlanetPopulation::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    // An unknown key destroys this goal on return; release() gives a complete one to the caller.
    auto goal = std::make_unique<GoalPlanetPopulation>(typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: PlanetPopulation unknown parameter: "))
        return nullptr;
    return goal.release();
}

// Done at activation and not at each check, so planets gained in these systems afterwards are not
// picked up.
void GoalPlanetPopulation::activate() { addLocalPlanetsOfStarsystems(starsystemIDSet, starsystemAliasSet, planetIDs); }

// A listed planet of the local faction below minPopulation fails the goal; planets of other factions do not count.
bool GoalPlanetPopulation::check()
{
    return allLocalPlanetsPass(planetIDs, planetAliases, [this](const Planet& planet, const Faction&) {
        const PlanetDynamics* state = planet.getDynamics();
        // A planet without dynamics does not hold the goal back. The population is compared as a
        // signed 64-bit integer, so large counts are not cut to 32 bits; with minPopulation 1000,
        // exactly 1000 is enough.
        return !state || static_cast<int64_t>(state->getPopulation()) >= minPopulation;
    });
}
