#include "missions/goals/GoalBuildSpaceships.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<GoalBuildSpaceships>> kKeys = {
    {"hullID", [](GoalBuildSpaceships& g, const std::string& v) {
        g.hullID = v;
    }},
    {"hullGroupID", [](GoalBuildSpaceships& g, const std::string& v) {
        g.hullGroupID = v;
    }},
    {"shipComponentType", [](GoalBuildSpaceships& g, const std::string& v) {
        g.shipComponentType = readComponentType(v);
    }},
    {"shipComponentGroupID", [](GoalBuildSpaceships& g, const std::string& v) {
        g.shipComponentGroupID = v;
    }},
    {"count", [](GoalBuildSpaceships& g, const std::string& v) {
        g.count = readInt(v);
    }},
};

} // namespace

GoalBuildSpaceships::GoalBuildSpaceships(const std::string& id) : ScopedGoal(id) {}

GoalBuildSpaceships::~GoalBuildSpaceships() = default;

Goal* GoalBuildSpaceships::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    auto goal = std::make_unique<GoalBuildSpaceships>(typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: BuildSpaceships unknown parameter: "))
        return nullptr;
    return goal.release();
}

// The run-time test lands with this type's own rules; until then the goal is never fulfilled.
bool GoalBuildSpaceships::check()
{
    return false;
}
