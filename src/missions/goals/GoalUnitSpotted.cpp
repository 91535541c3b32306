#include "missions/goals/GoalUnitSpotted.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<GoalUnitSpotted>> kKeys = {
    {"factionID", [](GoalUnitSpotted& g, const std::string& v) {
        g.factionID = readInt(v);
    }},
    {"spottedFactionID", [](GoalUnitSpotted& g, const std::string& v) {
        g.spottedFactionID = readInt(v);
    }},
};

} // namespace

GoalUnitSpotted::GoalUnitSpotted(const std::string& id) : ScopedGoal(id) {}

GoalUnitSpotted::~GoalUnitSpotted() = default;

Goal* GoalUnitSpotted::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    auto goal = std::make_unique<GoalUnitSpotted>(typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: UnitSpotted unknown parameter: "))
        return nullptr;
    return goal.release();
}

bool GoalUnitSpotted::check()
{
    return spotted;
}

bool GoalUnitSpotted::handleMessage(GameMessage&)
{
    return false;
}
