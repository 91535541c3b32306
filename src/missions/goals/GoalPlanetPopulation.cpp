#include "missions/goals/GoalPlanetPopulation.h"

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
    auto goal = std::make_unique<GoalPlanetPopulation>(typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: PlanetPopulation unknown parameter: "))
        return nullptr;
    return goal.release();
}

// The run-time test lands with this type's own rules; until then the goal is never fulfilled.
bool GoalPlanetPopulation::check()
{
    return false;
}
