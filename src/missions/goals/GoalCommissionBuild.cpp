#include "missions/goals/GoalCommissionBuild.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<GoalCommissionBuild>> kKeys = {
    {"buildingID", [](GoalCommissionBuild& g, const std::string& v) {
        g.buildingID = v;
    }},
};

} // namespace

GoalCommissionBuild::GoalCommissionBuild(const std::string& id) : ScopedGoal(id)
{
    tag = 0;
}

GoalCommissionBuild::~GoalCommissionBuild() = default;

Goal* GoalCommissionBuild::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    auto goal = std::make_unique<GoalCommissionBuild>(typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: CommissionBuild unknown parameter: "))
        return nullptr;
    return goal.release();
}

bool GoalCommissionBuild::check()
{
    return commissioned;
}
