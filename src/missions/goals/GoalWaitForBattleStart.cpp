#include "missions/goals/GoalWaitForBattleStart.h"

#include "missions/MissionGuiAccess.h"
#include "missions/MissionManager.h"

#include <memory>

#include "missions/GoalIds.h"

GoalWaitForBattleStart::GoalWaitForBattleStart(const std::string& id) : ScopedGoal(id) {}

GoalWaitForBattleStart::~GoalWaitForBattleStart() = default;

Goal* GoalWaitForBattleStart::parse(const std::string&, const LabelParameters&)
{
    auto goal = std::make_unique<GoalWaitForBattleStart>(makeGoalId("GoalWaitForBattleStart"));
    return goal.release();
}

// Fulfilled once the screen "Battle" is active; without a GUI (or a "Battle" screen) the goal keeps waiting.
bool GoalWaitForBattleStart::check()
{
    MissionGuiAccess* gui = MissionManager::getGuiAccess();
    return gui && gui->isScreenActive("Battle");
}
