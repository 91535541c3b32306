/*
 * Hands a tutorial page to the GUI and then waits for the completed flag, which nothing in this
 * class sets. The GUI receives the goal's own pointer with the page.
 */
#include "missions/goals/GoalTutorial.h"

#include <memory>

#include "core/Logging.h"
#include "missions/MissionGuiAccess.h"
#include "missions/MissionManager.h"

GoalTutorial::GoalTutorial(const std::string& id) : ScopedGoal(id) {}

GoalTutorial::~GoalTutorial()
{
    // Withdraws the pointer given to showTutorialPage, so the GUI is not left with a goal that no
    // longer exists.
    if (MissionGuiAccess* gui = MissionManager::getGuiAccess())
        gui->forgetTutorialPage(this);
}

void GoalTutorial::activate()
{
    if (MissionGuiAccess* gui = MissionManager::getGuiAccess())
        gui->showTutorialPage(this, nameKey, descriptionKey);
}

bool GoalTutorial::validate(GameData* gameData)
{
    const bool result = ScopedGoal::validate(gameData);
    if (descriptionKey.empty()) {
        logMission("ERROR: missing Description for GoalTutorial '" + id + "'");
        return false;
    }
    return result;
}

Goal* GoalTutorial::parse(const std::string& typeValue, const LabelParameters&)
{
    auto goal = std::make_unique<GoalTutorial>(typeValue);
    return goal.release();
}

bool GoalTutorial::check()
{
    return completed;
}
