#include "missions/goals/GoalDialog.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<GoalDialog>> kKeys = {
    {"cinemaMood", [](GoalDialog& g, const std::string& v) {
        (void)v;
        g.cinemaMood = true;
    }},
};

} // namespace

GoalDialog::GoalDialog(const std::string& id) : ScopedGoal(id) {}

GoalDialog::~GoalDialog() = default;

Goal* GoalDialog::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    auto goal = std::make_unique<GoalDialog>(typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: Dialog unknown parameter: "))
        return nullptr;
    return goal.release();
}

// The run-time test lands with this type's own rules; until then the goal is never fulfilled.
bool GoalDialog::check()
{
    return false;
}
