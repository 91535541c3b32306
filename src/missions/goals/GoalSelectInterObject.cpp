#include "missions/goals/GoalSelectInterObject.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<GoalSelectInterObject>> kKeys = {
    {"unitID", [](GoalSelectInterObject& g, const std::string& v) {
        g.unitID = readInt(v);
    }},
    {"unitAlias", [](GoalSelectInterObject& g, const std::string& v) {
        g.unitAlias = readAlias(v);
    }},
    {"singleSelection", [](GoalSelectInterObject& g, const std::string& v) {
        g.singleSelection = isTrueString(v);
    }},
};

} // namespace

GoalSelectInterObject::GoalSelectInterObject(const std::string& id) : ScopedGoal(id) {}

GoalSelectInterObject::~GoalSelectInterObject() = default;

Goal* GoalSelectInterObject::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    auto goal = std::make_unique<GoalSelectInterObject>(typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: SelectInterObject unknown parameter: "))
        return nullptr;
    return goal.release();
}

// The run-time test lands with this type's own rules; until then the goal is never fulfilled.
bool GoalSelectInterObject::check()
{
    return false;
}
