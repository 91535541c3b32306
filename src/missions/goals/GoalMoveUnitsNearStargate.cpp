#include "missions/goals/GoalMoveUnitsNearStargate.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<GoalMoveUnitsNearStargate>> kKeys = {
    {"unitIDs", [](GoalMoveUnitsNearStargate& g, const std::string& v) {
        appendIntList(v, g.unitIDs);
    }},
    {"unitAliases", [](GoalMoveUnitsNearStargate& g, const std::string& v) {
        appendAliasList(v, g.unitAliases);
    }},
    {"maxUnitStargateDistance", [](GoalMoveUnitsNearStargate& g, const std::string& v) {
        g.maxUnitStargateDistance = readFloat(v);
    }},
};

} // namespace

GoalMoveUnitsNearStargate::GoalMoveUnitsNearStargate(const std::string& id) : ScopedGoal(id)
{
    // The setting is read as a whole number; a distance parameter keeps its fraction.
    maxUnitStargateDistance = goalReachDistance("spaceshipStargateDistance");
}

GoalMoveUnitsNearStargate::~GoalMoveUnitsNearStargate() = default;

Goal* GoalMoveUnitsNearStargate::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    auto goal = std::make_unique<GoalMoveUnitsNearStargate>(typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: MoveUnitsNearStargate unknown parameter: "))
        return nullptr;
    return goal.release();
}

// The run-time test lands with this type's own rules; until then the goal is never fulfilled.
bool GoalMoveUnitsNearStargate::check()
{
    return false;
}
