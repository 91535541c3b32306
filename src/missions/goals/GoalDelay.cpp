/*
 * Measures the delay with a stopwatch that activate starts and stop discards; without one check
 * stays false, so a stopped goal doesn't expire.
 */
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

void GoalDelay::activate()
{
    stopwatch = std::make_unique<HighResTimer>(true);
}

void GoalDelay::stop()
{
    stopwatch.reset();
}

bool GoalDelay::check()
{
    // With a delay of 2000, 2000000 microseconds are not yet enough.
    return stopwatch && stopwatch->getElapsedMicroseconds() * 0.001 > static_cast<double>(delay);
}
