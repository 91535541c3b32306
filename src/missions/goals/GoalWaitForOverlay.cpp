/*
 * Polls the GUI for whether the named overlay is the active screen and, depending on the
 * operation, waits for it to be so or not to be so. No state is kept between checks, so the answer
 * follows the screen as it changes.
 */
#include "missions/goals/GoalWaitForOverlay.h"

#include <memory>

#include "core/Logging.h"
#include "missions/MissionGuiAccess.h"
#include "missions/MissionManager.h"

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<GoalWaitForOverlay>> kKeys = {
    {"overlayID", [](GoalWaitForOverlay& g, const std::string& v) {
        g.overlayID = v;
    }},
    {"operation", [](GoalWaitForOverlay& g, const std::string& v) {
        g.operation = parseOperation(v);
    }},
};

} // namespace

GoalWaitForOverlay::GoalWaitForOverlay(const std::string& id) : ScopedGoal(id) {}

GoalWaitForOverlay::~GoalWaitForOverlay() = default;

Goal* GoalWaitForOverlay::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    auto goal = std::make_unique<GoalWaitForOverlay>(typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: WaitForOverlay unknown parameter: "))
        return nullptr;
    return goal.release();
}

bool GoalWaitForOverlay::check()
{
    MissionGuiAccess* gui = MissionManager::getGuiAccess();
    const bool active = gui && gui->isScreenActive(overlayID);
    // The kind of operation does not matter, only whether one is set: with OPERATION_AND and the
    // overlay closed the result is true, and it turns false when the overlay opens.
    return operation == OPERATION_NONE ? active : !active;
}

bool GoalWaitForOverlay::validate(GameData* gameData)
{
    const bool result = ScopedGoal::validate(gameData);
    MissionGuiAccess* gui = MissionManager::getGuiAccess();
    // A missing GUI fails validation as well, since the overlay cannot be looked up without one.
    if (!gui || gui->getElementKind(overlayID, "") < 0) {
        logMission("ERROR: can't find Overlay '" + overlayID + "' for GoalWaitForOverlay '" + id + "'");
        return false;
    }
    return result;
}
