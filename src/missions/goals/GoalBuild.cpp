#include "missions/goals/GoalBuild.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<GoalBuild>> kKeys = {
    {"factionID", [](GoalBuild& g, const std::string& v) {
        g.factionID = readInt(v);
    }},
    {"count", [](GoalBuild& g, const std::string& v) {
        g.count = readInt(v);
    }},
    {"buildingID", [](GoalBuild& g, const std::string& v) {
        g.buildingID = v;
    }},
    {"buildingGroupID", [](GoalBuild& g, const std::string& v) {
        g.buildingGroupID = v;
    }},
    {"operation", [](GoalBuild& g, const std::string& v) {
        g.operation = parseOperation(v);
    }},
    {"buildOnAllSettledPlanets", [](GoalBuild& g, const std::string& v) {
        g.buildOnAllSettledPlanets = isTrueString(v);
    }},
    {"planetIDs", [](GoalBuild& g, const std::string& v) {
        addIntSet(v, g.planetIDs);
    }},
    {"planetAliases", [](GoalBuild& g, const std::string& v) {
        addAliasSet(v, g.planetAliases);
    }},
    {"starsystemIDs", [](GoalBuild& g, const std::string& v) {
        appendIntList(v, g.starsystemIDs);
    }},
    {"starsystemAliases", [](GoalBuild& g, const std::string& v) {
        appendAliasList(v, g.starsystemAliases);
    }},
};

} // namespace

GoalBuild::GoalBuild(const std::string& id) : ScopedGoal(id) {}

GoalBuild::~GoalBuild() = default;

Goal* GoalBuild::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    auto goal = std::make_unique<GoalBuild>(typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: Build unknown parameter: "))
        return nullptr;
    return goal.release();
}

bool GoalBuild::check()
{
    return built >= count;
}
