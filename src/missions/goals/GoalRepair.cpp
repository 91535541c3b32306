#include "missions/goals/GoalRepair.h"

#include <memory>

GoalRepair::GoalRepair(const std::string& id) : ScopedGoal(id) {}

GoalRepair::~GoalRepair() = default;

Goal* GoalRepair::parse(const std::string& typeValue, const LabelParameters&)
{
    auto goal = std::make_unique<GoalRepair>(typeValue);
    return goal.release();
}

// The run-time test lands with this type's own rules; until then the goal is never fulfilled.
bool GoalRepair::check()
{
    return false;
}
