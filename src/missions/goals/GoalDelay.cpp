#include "missions/goals/GoalDelay.h"

#include <memory>

#include "missions/GoalIds.h"
#include "missions/LabelValues.h"

GoalDelay::GoalDelay(const std::string& id) : ScopedGoal(id) {}

GoalDelay::~GoalDelay() = default;

Goal* GoalDelay::parse(const std::string& typeValue, const LabelParameters&)
{
    auto goal = std::make_unique<GoalDelay>(makeGoalId("GoalDelay"));
    goal->delay = readInt(typeValue);
    return goal.release();
}

// The run-time test lands with this type's own rules; until then the goal is never fulfilled.
bool GoalDelay::check()
{
    return false;
}
