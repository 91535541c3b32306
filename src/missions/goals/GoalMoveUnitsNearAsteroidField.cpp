#include "missions/goals/GoalMoveUnitsNearAsteroidField.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<GoalMoveUnitsNearAsteroidField>> kKeys = {
    {"unitIDs", [](GoalMoveUnitsNearAsteroidField& g, const std::string& v) {
        appendIntList(v, g.unitIDs);
    }},
    {"unitAliases", [](GoalMoveUnitsNearAsteroidField& g, const std::string& v) {
        appendAliasList(v, g.unitAliases);
    }},
    {"asteroidIDs", [](GoalMoveUnitsNearAsteroidField& g, const std::string& v) {
        addIntSet(v, g.asteroidIDs);
    }},
    {"distance", [](GoalMoveUnitsNearAsteroidField& g, const std::string& v) {
        g.distance = readFloat(v);
    }},
};

} // namespace

GoalMoveUnitsNearAsteroidField::GoalMoveUnitsNearAsteroidField(const std::string& id) : ScopedGoal(id) {}

GoalMoveUnitsNearAsteroidField::~GoalMoveUnitsNearAsteroidField() = default;

Goal* GoalMoveUnitsNearAsteroidField::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    auto goal = std::make_unique<GoalMoveUnitsNearAsteroidField>(typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: MoveUnitsNearAsteroidField unknown parameter: "))
        return nullptr;
    return goal.release();
}

// The run-time test lands with this type's own rules; until then the goal is never fulfilled.
bool GoalMoveUnitsNearAsteroidField::check()
{
    return false;
}
