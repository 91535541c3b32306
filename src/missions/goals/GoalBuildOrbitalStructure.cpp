#include "missions/goals/GoalBuildOrbitalStructure.h"

#include <memory>

#include "missions/GoalIds.h"
#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<GoalBuildOrbitalStructure>> kKeys = {
    {"factionID", [](GoalBuildOrbitalStructure& g, const std::string& v) {
        g.factionID = readInt(v);
    }},
    {"starsystemID", [](GoalBuildOrbitalStructure& g, const std::string& v) {
        g.starsystemIDs.push_back(readInt(v));
    }},
    {"starsystemAlias", [](GoalBuildOrbitalStructure& g, const std::string& v) {
        g.starsystemAliases.push_back(readAlias(v));
    }},
    {"componentID", [](GoalBuildOrbitalStructure& g, const std::string& v) {
        g.componentID = v;
    }},
    {"layoutID", [](GoalBuildOrbitalStructure& g, const std::string& v) {
        g.layoutID = v;
    }},
};

} // namespace

GoalBuildOrbitalStructure::GoalBuildOrbitalStructure(const std::string& id) : ScopedGoal(id) {}

GoalBuildOrbitalStructure::~GoalBuildOrbitalStructure() = default;

Goal* GoalBuildOrbitalStructure::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    auto goal =
        std::make_unique<GoalBuildOrbitalStructure>(typeValue.empty() ? makeGoalId("GoalBuildOrbitalStructure") : typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: BuildOrbitalStructure unknown parameter: "))
        return nullptr;
    return goal.release();
}

// The run-time test lands with this type's own rules; until then the goal is never fulfilled.
bool GoalBuildOrbitalStructure::check()
{
    return false;
}
