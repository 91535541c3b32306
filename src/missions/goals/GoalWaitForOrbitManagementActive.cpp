/*
 * Asks the GUI at each check whether orbit management is active, and stores nothing, so the goal
 * holds only while that is the case.
 */
#include "missions/goals/GoalWaitForOrbitManagementActive.h"

#include <memory>

#include "missions/MissionGuiAccess.h"
#include "missions/MissionManager.h"

GoalWaitForOrbitManagementActive::GoalWaitForOrbitManagementActive(const std::string& id) : ScopedGoal(id) {}

GoalWaitForOrbitManagementActive::~GoalWaitForOrbitManagementActive() = default;

Goal* GoalWaitForOrbitManagementActive::parse(const std::string& typeValue, const LabelParameters&)
{
    auto goal = std::make_unique<GoalWaitForOrbitManagementActive>(typeValue);
    return goal.release();
}

bool GoalWaitForOrbitManagementActive::check()
{
    // Without a GUI the answer is false and the goal keeps waiting.
    MissionGuiAccess* gui = MissionManager::getGuiAccess();
    return gui && gui->isOrbitManagementActive();
}
