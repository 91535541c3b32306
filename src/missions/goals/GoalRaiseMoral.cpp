#include "missions/goals/GoalRaiseMoral.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<GoalRaiseMoral>> kKeys = {
    {"minMoral", [](GoalRaiseMoral& g, const std::string& v) {
        g.minMoral = readFloat(v);
    }},
    {"maxMoral", [](GoalRaiseMoral& g, const std::string& v) {
        g.maxMoral = readFloat(v);
    }},
    {"factionID", [](GoalRaiseMoral& g, const std::string& v) {
        g.factionID = readInt(v);
    }},
    {"planetIDs", [](GoalRaiseMoral& g, const std::string& v) {
        appendIntList(v, g.planetIDs);
    }},
    {"planetAliases", [](GoalRaiseMoral& g, const std::string& v) {
        appendAliasList(v, g.planetAliases);
    }},
};

} // namespace

GoalRaiseMoral::GoalRaiseMoral(const std::string& id) : ScopedGoal(id) {}

GoalRaiseMoral::~GoalRaiseMoral() = default;

Goal* GoalRaiseMoral::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    auto goal = std::make_unique<GoalRaiseMoral>(typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: RaiseMoral unknown parameter: "))
        return nullptr;
    return goal.release();
}

// The run-time test lands with this type's own rules; until then the goal is never fulfilled.
bool GoalRaiseMoral::check()
{
    return false;
}
