#include "missions/goals/GoalMoveUnitsOutOfStarsystem.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<GoalMoveUnitsOutOfStarsystem>> kKeys = {
    {"unitIDs", [](GoalMoveUnitsOutOfStarsystem& g, const std::string& v) {
        appendIntList(v, g.unitIDs);
    }},
    {"unitAliases", [](GoalMoveUnitsOutOfStarsystem& g, const std::string& v) {
        appendAliasList(v, g.unitAliases);
    }},
    {"starsystemID", [](GoalMoveUnitsOutOfStarsystem& g, const std::string& v) {
        g.starsystemIDs.push_back(readInt(v));
    }},
    {"starsystemAlias", [](GoalMoveUnitsOutOfStarsystem& g, const std::string& v) {
        g.starsystemAliases.push_back(readAlias(v));
    }},
};

} // namespace

GoalMoveUnitsOutOfStarsystem::GoalMoveUnitsOutOfStarsystem(const std::string& id) : ScopedGoal(id) {}

GoalMoveUnitsOutOfStarsystem::~GoalMoveUnitsOutOfStarsystem() = default;

Goal* GoalMoveUnitsOutOfStarsystem::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    auto goal = std::make_unique<GoalMoveUnitsOutOfStarsystem>(typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: MoveUnitsOutOfStarsystem unknown parameter: "))
        return nullptr;
    return goal.release();
}

// The run-time test lands with this type's own rules; until then the goal is never fulfilled.
bool GoalMoveUnitsOutOfStarsystem::check()
{
    return false;
}
