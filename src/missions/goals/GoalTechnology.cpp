#include "missions/goals/GoalTechnology.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<GoalTechnology>> kKeys = {
    {"technologyID", [](GoalTechnology& g, const std::string& v) {
        g.technologyID = v;
    }},
};

} // namespace

GoalTechnology::GoalTechnology(const std::string& id) : ScopedGoal(id)
{
    tag = 1;
}

GoalTechnology::~GoalTechnology() = default;

Goal* GoalTechnology::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    auto goal = std::make_unique<GoalTechnology>(typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: Technology unknown parameter: "))
        return nullptr;
    return goal.release();
}

// The run-time test lands with this type's own rules; until then the goal is never fulfilled.
bool GoalTechnology::check()
{
    return false;
}
