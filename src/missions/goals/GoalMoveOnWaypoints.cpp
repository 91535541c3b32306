#include "missions/goals/GoalMoveOnWaypoints.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<GoalMoveOnWaypoints>> kKeys = {
    {"alias", [](GoalMoveOnWaypoints& g, const std::string& v) {
        g.waypointListAlias = v;
    }},
    {"distance", [](GoalMoveOnWaypoints& g, const std::string& v) {
        g.distance = readFloat(v);
    }},
};

} // namespace

GoalMoveOnWaypoints::GoalMoveOnWaypoints(const std::string& id) : ScopedGoal(id)
{
    // The setting is read as a whole number; a distance parameter keeps its fraction.
    distance = goalReachDistance("spaceshipWaypointDistance");
}

GoalMoveOnWaypoints::~GoalMoveOnWaypoints() = default;

Goal* GoalMoveOnWaypoints::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    auto goal = std::make_unique<GoalMoveOnWaypoints>(typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: MoveOnWaypoints unknown parameter: "))
        return nullptr;
    return goal.release();
}

// The run-time test lands with this type's own rules; until then the goal is never fulfilled.
bool GoalMoveOnWaypoints::check()
{
    return false;
}
