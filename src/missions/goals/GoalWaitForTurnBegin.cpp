#include "missions/goals/GoalWaitForTurnBegin.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<GoalWaitForTurnBegin>> kKeys = {
    {"count", [](GoalWaitForTurnBegin& g, const std::string& v) {
        g.count = readInt(v);
    }},
    {"showCounter", [](GoalWaitForTurnBegin& g, const std::string& v) {
        g.showCounter = isTrueString(v);
    }},
    {"counterText", [](GoalWaitForTurnBegin& g, const std::string& v) {
        g.counterText = v;
    }},
};

} // namespace

GoalWaitForTurnBegin::GoalWaitForTurnBegin(const std::string& id) : ScopedGoal(id) {}

GoalWaitForTurnBegin::~GoalWaitForTurnBegin() = default;

Goal* GoalWaitForTurnBegin::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    auto goal = std::make_unique<GoalWaitForTurnBegin>(typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: WaitForTurnBegin unknown parameter: "))
        return nullptr;
    return goal.release();
}

// The run-time test lands with this type's own rules; until then the goal is never fulfilled.
bool GoalWaitForTurnBegin::check()
{
    return false;
}
