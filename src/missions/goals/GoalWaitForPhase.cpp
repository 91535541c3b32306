#include "missions/goals/GoalWaitForPhase.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<GoalWaitForPhase>> kKeys = {
    {"phase", [](GoalWaitForPhase& g, const std::string& v) {
        g.phase = readPhase(v);
    }},
    {"count", [](GoalWaitForPhase& g, const std::string& v) {
        g.count = readInt(v);
    }},
    {"showCounter", [](GoalWaitForPhase& g, const std::string& v) {
        g.showCounter = isTrueString(v);
    }},
    {"counterText", [](GoalWaitForPhase& g, const std::string& v) {
        g.counterText = v;
    }},
};

} // namespace

GoalWaitForPhase::GoalWaitForPhase(const std::string& id) : ScopedGoal(id) {}

GoalWaitForPhase::~GoalWaitForPhase() = default;

Goal* GoalWaitForPhase::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    auto goal = std::make_unique<GoalWaitForPhase>(typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: WaitForPhase unknown parameter: "))
        return nullptr;
    return goal.release();
}

// The run-time test lands with this type's own rules; until then the goal is never fulfilled.
bool GoalWaitForPhase::check()
{
    return false;
}
