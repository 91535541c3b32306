#include "missions/goals/GoalTutorial.h"

#include <memory>

GoalTutorial::GoalTutorial(const std::string& id) : ScopedGoal(id) {}

GoalTutorial::~GoalTutorial() = default;

Goal* GoalTutorial::parse(const std::string& typeValue, const LabelParameters&)
{
    auto goal = std::make_unique<GoalTutorial>(typeValue);
    return goal.release();
}

bool GoalTutorial::check()
{
    return completed;
}
