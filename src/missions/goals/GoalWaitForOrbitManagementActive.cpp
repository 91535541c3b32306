#include "missions/goals/GoalWaitForOrbitManagementActive.h"

#include <memory>

GoalWaitForOrbitManagementActive::GoalWaitForOrbitManagementActive(const std::string& id) : ScopedGoal(id) {}

GoalWaitForOrbitManagementActive::~GoalWaitForOrbitManagementActive() = default;

Goal* GoalWaitForOrbitManagementActive::parse(const std::string& typeValue, const LabelParameters&)
{
    auto goal = std::make_unique<GoalWaitForOrbitManagementActive>(typeValue);
    return goal.release();
}

// The run-time test lands with this type's own rules; until then the goal is never fulfilled.
bool GoalWaitForOrbitManagementActive::check()
{
    return false;
}
