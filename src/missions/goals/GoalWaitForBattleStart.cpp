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

// The run-time test lands with this type's own rules; until then the goal is never fulfilled.
// Without a GUI (or a "Battle" screen) the goal keeps waiting.
bool GoalWaitForBattleStart::check()
{
    MissionGuiAccess* gui = MissionManager::getGuiAccess();
    return gui && gui->isScreenActive("Battle");
}
