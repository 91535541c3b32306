#include "missions/goals/GoalMoveUnitsIntoStargate.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<GoalMoveUnitsIntoStargate>> kKeys = {
    {"factionID", [](GoalMoveUnitsIntoStargate& g, const std::string& v) {
        g.factionID = readInt(v);
    }},
    {"starlaneID", [](GoalMoveUnitsIntoStargate& g, const std::string& v) {
        g.starlaneID = readInt(v);
    }},
    {"unitCount", [](GoalMoveUnitsIntoStargate& g, const std::string& v) {
        g.unitCount = readInt(v);
    }},
    {"unitIDs", [](GoalMoveUnitsIntoStargate& g, const std::string& v) {
        appendIntList(v, g.unitIDs);
    }},
    {"unitAliases", [](GoalMoveUnitsIntoStargate& g, const std::string& v) {
        appendAliasList(v, g.unitAliases);
    }},
};

} // namespace

GoalMoveUnitsIntoStargate::GoalMoveUnitsIntoStargate(const std::string& id) : ScopedGoal(id) {}

GoalMoveUnitsIntoStargate::~GoalMoveUnitsIntoStargate() = default;

Goal* GoalMoveUnitsIntoStargate::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    auto goal = std::make_unique<GoalMoveUnitsIntoStargate>(typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: MoveUnitsIntoStargate unknown parameter: "))
        return nullptr;
    return goal.release();
}

// The run-time test lands with this type's own rules; until then the goal is never fulfilled.
bool GoalMoveUnitsIntoStargate::check()
{
    return false;
}
