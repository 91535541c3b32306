#include "missions/goals/GoalBoolSet.h"

#include "missions/MissionManager.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<GoalBoolSet>> kKeys = {
    {"id", [](GoalBoolSet& g, const std::string& v) {
        g.variableName = v;
    }},
    {"value", [](GoalBoolSet& g, const std::string& v) {
        g.value = isTrueString(v);
    }},
};

} // namespace

GoalBoolSet::GoalBoolSet(const std::string& id) : ScopedGoal(id) {}

GoalBoolSet::~GoalBoolSet() = default;

Goal* GoalBoolSet::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    auto goal = std::make_unique<GoalBoolSet>(typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: BoolSet unknown parameter: "))
        return nullptr;
    return goal.release();
}

// The run-time test lands with this type's own rules; until then the goal is never fulfilled.
// A variable never set reads false.
bool GoalBoolSet::check()
{
    return MissionManager::getSingleton()->getBoolVar(variableName) == value;
}
