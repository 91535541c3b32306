#include "missions/goals/GoalWaitForBattleStart.h"

#include <memory>

#include "missions/GoalIds.h"

GoalWaitForBattleStart::GoalWaitForBattleStart(const std::string& id) : ScopedGoal(id) {}

GoalWaitForBattleStart::~GoalWaitForBattleStart() = default;

Goal* GoalWaitForBattleStart::parse(const std::string&, const LabelParameters&)
{
    auto goal = std::make_unique<GoalWaitForBattleStart>(makeGoalId("GoalWaitForBattleStart"));
    return goal.release();
}

// The run-time test lands with this type's own rules; until then the goal is never fulfilled.
bool GoalWaitForBattleStart::check()
{
    return false;
}
