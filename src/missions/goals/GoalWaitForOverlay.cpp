#include "missions/goals/GoalWaitForOverlay.h"

#include <memory>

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

// The run-time test lands with this type's own rules; until then the goal is never fulfilled.
bool GoalWaitForOverlay::check()
{
    return false;
}
