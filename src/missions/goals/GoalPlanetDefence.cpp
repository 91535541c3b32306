/*
 * Checks that the local faction's listed planets have at least a given defence strength. parse()
 * fills sets of star systems and planets, so naming one twice has no effect. activate() expands
 * the star systems into planet IDs, and check() then works on planetIDs and planetAliases alone;
 * without activate() the star systems would have no influence.
 */
#include "missions/goals/GoalPlanetDefence.h"

#include "cstdint"
#include "gamedata/Planet.h"
#include "gamedata/PlanetDynamics.h"
#include "missions/MissionMatch.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<GoalPlanetDefence>> kKeys = {
    {"starsystemID", [](GoalPlanetDefence& g, const std::string& v) {
        g.starsystemIDSet.insert(readInt(v));
    }},
    {"starsystemAlias", [](GoalPlanetDefence& g, const std::string& v) {
        g.starsystemAliasSet.insert(readAlias(v));
    }},
    {"planetID", [](GoalPlanetDefence& g, const std::string& v) {
        g.planetIDs.insert(readInt(v));
    }},
    {"planetAlias", [](GoalPlanetDefence& g, const std::string& v) {
        g.planetAliases.insert(readAlias(v));
    }},
    {"minDefence", [](GoalPlanetDefence& g, const std::string& v) {
        g.minDefence = readInt(v);
    }},
};

} // namespace

GoalPlanetDefence::GoalPlanetDefence(const std::string& id) : ScopedGoal(id) {}

GoalPlanetDefence::~GoalPlanetDefence() = default;

Goal* GoalPlanetDefence::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    // Owned here until the parameters are read, so an unknown key leaves nothing behind.
    auto goal = std::make_unique<GoalPlanetDefence>(typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: PlanetDefence unknown parameter: "))
        return nullptr;
    return goal.release();
}

// The expansion happens at activation, so a planet gained in one of these systems later is not
// added by check().
void GoalPlanetDefence::activate() { addLocalPlanetsOfStarsystems(starsystemIDSet, starsystemAliasSet, planetIDs); }

// A listed planet of the local faction below minDefence fails the goal; planets of other factions do not count.
bool GoalPlanetDefence::check()
{
    return allLocalPlanetsPass(planetIDs, planetAliases, [this](const Planet& planet, const Faction& owner) {
        const PlanetDynamics* state = planet.getDynamics();
        // A planet without dynamics passes, as there is no value to measure. The bound is
        // inclusive: with minDefence 50, a strength of 50 passes and 49 does not.
        return !state || state->getDefenceStrength(&owner) >= minDefence;
    });
}
