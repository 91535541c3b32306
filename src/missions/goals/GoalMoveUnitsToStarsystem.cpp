#include "missions/goals/GoalMoveUnitsToStarsystem.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<GoalMoveUnitsToStarsystem>> kKeys = {
    {"unitIDs", [](GoalMoveUnitsToStarsystem& g, const std::string& v) {
        appendIntList(v, g.unitIDs);
    }},
    {"unitAliases", [](GoalMoveUnitsToStarsystem& g, const std::string& v) {
        appendAliasList(v, g.unitAliases);
    }},
    {"factionID", [](GoalMoveUnitsToStarsystem& g, const std::string& v) {
        g.unitFactionID = readInt(v);
    }},
    {"starsystemID", [](GoalMoveUnitsToStarsystem& g, const std::string& v) {
        g.starsystemIDs.push_back(readInt(v));
    }},
    {"starsystemAlias", [](GoalMoveUnitsToStarsystem& g, const std::string& v) {
        g.starsystemAliases.push_back(readAlias(v));
    }},
};

} // namespace

GoalMoveUnitsToStarsystem::GoalMoveUnitsToStarsystem(const std::string& id) : ScopedGoal(id) {}

GoalMoveUnitsToStarsystem::~GoalMoveUnitsToStarsystem() = default;

Goal* GoalMoveUnitsToStarsystem::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    auto goal = std::make_unique<GoalMoveUnitsToStarsystem>(typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: MoveUnitsToStarsystem unknown parameter: "))
        return nullptr;
    return goal.release();
}

// The run-time test lands with this type's own rules; until then the goal is never fulfilled.
bool GoalMoveUnitsToStarsystem::check()
{
    return false;
}
