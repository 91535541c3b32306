#include "missions/goals/GoalUnitCommandSet.h"

#include <memory>

#include "gamedata/UnitCommandType.h"
#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<GoalUnitCommandSet>> kKeys = {
    {"unitID", [](GoalUnitCommandSet& g, const std::string& v) {
        g.unitID = readInt(v);
    }},
    {"unitAlias", [](GoalUnitCommandSet& g, const std::string& v) {
        g.unitAlias = readAlias(v);
    }},
    {"targetUnitID", [](GoalUnitCommandSet& g, const std::string& v) {
        g.targetUnitID = readInt(v);
    }},
    {"targetUnitAlias", [](GoalUnitCommandSet& g, const std::string& v) {
        g.targetUnitAlias = readAlias(v);
    }},
    {"command", [](GoalUnitCommandSet& g, const std::string& v) {
        g.command = readUnitCommand(v);
    }},
};

} // namespace

GoalUnitCommandSet::GoalUnitCommandSet(const std::string& id) : ScopedGoal(id) {}

GoalUnitCommandSet::~GoalUnitCommandSet() = default;

Goal* GoalUnitCommandSet::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    auto goal = std::make_unique<GoalUnitCommandSet>(typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: UnitCommandSet unknown parameter: "))
        return nullptr;
    return goal.release();
}

// The run-time test lands with this type's own rules; until then the goal is never fulfilled.
bool GoalUnitCommandSet::check()
{
    return false;
}
