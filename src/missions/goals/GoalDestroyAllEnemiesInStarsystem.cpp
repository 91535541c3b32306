#include "missions/goals/GoalDestroyAllEnemiesInStarsystem.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<GoalDestroyAllEnemiesInStarsystem>> kKeys = {
    {"factionIDs", [](GoalDestroyAllEnemiesInStarsystem& g, const std::string& v) {
        appendIntList(v, g.factionIDs);
    }},
    {"factionID", [](GoalDestroyAllEnemiesInStarsystem& g, const std::string& v) {
        appendIntList(v, g.factionIDs);
    }},
    {"starsystemIDs", [](GoalDestroyAllEnemiesInStarsystem& g, const std::string& v) {
        appendIntList(v, g.starsystemIDs);
    }},
    {"starsystemID", [](GoalDestroyAllEnemiesInStarsystem& g, const std::string& v) {
        appendIntList(v, g.starsystemIDs);
    }},
    {"starsystemAliases", [](GoalDestroyAllEnemiesInStarsystem& g, const std::string& v) {
        appendAliasList(v, g.starsystemAliases);
    }},
    {"starsystemAlias", [](GoalDestroyAllEnemiesInStarsystem& g, const std::string& v) {
        appendAliasList(v, g.starsystemAliases);
    }},
};

} // namespace

GoalDestroyAllEnemiesInStarsystem::GoalDestroyAllEnemiesInStarsystem(const std::string& id) : ScopedGoal(id) {}

GoalDestroyAllEnemiesInStarsystem::~GoalDestroyAllEnemiesInStarsystem() = default;

Goal* GoalDestroyAllEnemiesInStarsystem::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    auto goal = std::make_unique<GoalDestroyAllEnemiesInStarsystem>(typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: DestroyAllEnemiesInStarsystem unknown parameter: "))
        return nullptr;
    return goal.release();
}

// The run-time test lands with this type's own rules; until then the goal is never fulfilled.
bool GoalDestroyAllEnemiesInStarsystem::check()
{
    return false;
}
