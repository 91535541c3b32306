/*
 * Highlights one control of an overlay and ends when that control's action fires. activate hands
 * the GUI a callback into onWatchedAction; when there is no GUI or it refuses the highlight, the
 * goal completes on the spot. The highlighted flag records that a highlight is outstanding, so
 * stop and the destructor remove only one that activate obtained.
 */
#include "missions/goals/GoalSliderTutorial.h"

#include <memory>

#include "core/Logging.h"
#include "missions/MissionGuiAccess.h"
#include "missions/MissionManager.h"

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<GoalSliderTutorial>> kKeys = {
    {"overlayID", [](GoalSliderTutorial& g, const std::string& v) {
        g.overlayID = v;
    }},
    {"sliderID", [](GoalSliderTutorial& g, const std::string& v) {
        g.sliderID = v;
    }},
};

} // namespace

GoalSliderTutorial::GoalSliderTutorial(const std::string& id) : ScopedGoal(id) {}

GoalSliderTutorial::~GoalSliderTutorial()
{
    if (highlighted)
        if (MissionGuiAccess* gui = MissionManager::getGuiAccess())
            gui->removeHighlight(overlayID, sliderID);
}

void GoalSliderTutorial::activate()
{
    MissionGuiAccess* gui = MissionManager::getGuiAccess();
    // The callback captures a raw this, so the highlight has to go before the goal does; the
    // destructor covers the case where stop was not called.
    if (gui && gui->highlightControl(overlayID, sliderID, [this] { onWatchedAction(); })) {
        highlighted = true;
        return;
    }
    // No callback will come on this path, so the steps of onWatchedAction run here; without them
    // the mission would hang on this goal.
    completed = true;
    secondFlag = true;
    finish();
}

void GoalSliderTutorial::stop()
{
    if (!highlighted)
        return;
    // Cleared first, so a second stop or the destructor does not remove the highlight again.
    highlighted = false;
    if (MissionGuiAccess* gui = MissionManager::getGuiAccess())
        gui->removeHighlight(overlayID, sliderID);
}

bool GoalSliderTutorial::validate(GameData* gameData)
{
    const bool result = ScopedGoal::validate(gameData);
    MissionGuiAccess* gui = MissionManager::getGuiAccess();
    // A missing GUI gives -1 and is therefore reported like a missing overlay.
    const int kind = gui ? gui->getElementKind(overlayID, sliderID) : -1;
    if (kind < 0) {
        logMission("ERROR: can't find Overlay '" + overlayID + "' for GoalSliderTutorial '" + id + "'");
        return false;
    }
    if (kind != 16) {
        logMission("ERROR: can't find Slider '" + sliderID + "' for GoalSliderTutorial '" + id + "'");
        return false;
    }
    return result;
}

Goal* GoalSliderTutorial::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    auto goal = std::make_unique<GoalSliderTutorial>(typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: SliderTutorial unknown parameter: "))
        return nullptr;
    return goal.release();
}

bool GoalSliderTutorial::check()
{
    return completed;
}

void GoalSliderTutorial::onWatchedAction()
{
    completed = true;
    secondFlag = true;
    finish();
}
