/*
 * Highlights one control of an overlay and is fulfilled when the GUI reports the player's action
 * on it. activate asks for the highlight and hands over a callback to onWatchedAction, which sets
 * completed, the flag that check reads. highlighted records that a highlight is out, so stop and
 * the destructor take down just what was put up.
 */
#include "missions/goals/GoalButtonTutorial.h"

#include <memory>

#include "core/Logging.h"
#include "missions/MissionGuiAccess.h"
#include "missions/MissionManager.h"

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<GoalButtonTutorial>> kKeys = {
    {"overlayID", [](GoalButtonTutorial& g, const std::string& v) {
        g.overlayID = v;
    }},
    {"buttonID", [](GoalButtonTutorial& g, const std::string& v) {
        g.buttonID = v;
    }},
};

} // namespace

GoalButtonTutorial::GoalButtonTutorial(const std::string& id) : ScopedGoal(id) {}

GoalButtonTutorial::~GoalButtonTutorial()
{
    // The callback holds this pointer, so a highlight still out has to go before the goal does.
    if (highlighted)
        if (MissionGuiAccess* gui = MissionManager::getGuiAccess())
            gui->removeHighlight(overlayID, buttonID);
}

void GoalButtonTutorial::activate()
{
    MissionGuiAccess* gui = MissionManager::getGuiAccess();
    if (gui && gui->highlightControl(overlayID, buttonID, [this] { onWatchedAction(); })) {
        highlighted = true;
        return;
    }
    // Without a GUI, or when the control can't be highlighted, the goal completes at once instead
    // of waiting for a callback that was not set up.
    completed = true;
    secondFlag = true;
    finish();
}

void GoalButtonTutorial::stop()
{
    if (!highlighted)
        return;
    // Cleared first, so a second stop or the destructor does not remove the highlight again.
    highlighted = false;
    if (MissionGuiAccess* gui = MissionManager::getGuiAccess())
        gui->removeHighlight(overlayID, buttonID);
}

bool GoalButtonTutorial::validate(GameData* gameData)
{
    const bool result = ScopedGoal::validate(gameData);
    MissionGuiAccess* gui = MissionManager::getGuiAccess();
    // A missing GUI counts as -1 and is reported like a missing overlay.
    const int kind = gui ? gui->getElementKind(overlayID, buttonID) : -1;
    if (kind < 0) {
        logMission("ERROR: can't find Overlay '" + overlayID + "' for GoalButtonTutorial '" + id + "'");
        return false;
    }
    // An element was found but is no button: kind 2 ends here, kind 3 passes on to the base
    // class's result.
    if (kind != 3) {
        logMission("ERROR: can't find Button '" + buttonID + "' for GoalButtonTutorial '" + id + "'");
        return false;
    }
    return result;
}

Goal* GoalButtonTutorial::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    auto goal = std::make_unique<GoalButtonTutorial>(typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: ButtonTutorial unknown parameter: "))
        return nullptr;
    return goal.release();
}

bool GoalButtonTutorial::check()
{
    return completed;
}

void GoalButtonTutorial::onWatchedAction()
{
    completed = true;
    secondFlag = true;
    finish();
}
