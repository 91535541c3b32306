#include "missions/goals/GoalMoveUnitsNearUnit.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<GoalMoveUnitsNearUnit>> kKeys = {
    {"unitIDs", [](GoalMoveUnitsNearUnit& g, const std::string& v) {
        appendIntList(v, g.unitIDs);
    }},
    {"unitAliases", [](GoalMoveUnitsNearUnit& g, const std::string& v) {
        appendAliasList(v, g.unitAliases);
    }},
    {"unitAlias", [](GoalMoveUnitsNearUnit& g, const std::string& v) {
        appendAliasList(v, g.unitAliases);
    }},
    {"targetID", [](GoalMoveUnitsNearUnit& g, const std::string& v) {
        g.targetID = readInt(v);
    }},
    {"targetAlias", [](GoalMoveUnitsNearUnit& g, const std::string& v) {
        g.targetAlias = readAlias(v);
    }},
    {"radius", [](GoalMoveUnitsNearUnit& g, const std::string& v) {
        const float radius = readFloat(v);
        g.radiusSquared = radius * radius;
    }},
    {"duration", [](GoalMoveUnitsNearUnit& g, const std::string& v) {
        g.duration = readFloat(v);
    }},
    {"factionID", [](GoalMoveUnitsNearUnit& g, const std::string& v) {
        g.factionID = readInt(v);
    }},
};

} // namespace

GoalMoveUnitsNearUnit::GoalMoveUnitsNearUnit(const std::string& id) : ScopedGoal(id) {}

GoalMoveUnitsNearUnit::~GoalMoveUnitsNearUnit() = default;

Goal* GoalMoveUnitsNearUnit::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    auto goal = std::make_unique<GoalMoveUnitsNearUnit>(typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: MoveUnitsNearUnit unknown parameter: "))
        return nullptr;
    return goal.release();
}

// The run-time test lands with this type's own rules; until then the goal is never fulfilled.
bool GoalMoveUnitsNearUnit::check()
{
    return false;
}
