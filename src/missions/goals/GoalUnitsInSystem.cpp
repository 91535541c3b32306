#include "missions/goals/GoalUnitsInSystem.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<GoalUnitsInSystem>> kKeys = {
    {"factionID", [](GoalUnitsInSystem& g, const std::string& v) {
        g.factionID = readInt(v);
    }},
    {"starsystemID", [](GoalUnitsInSystem& g, const std::string& v) {
        g.starsystemIDs.push_back(readInt(v));
    }},
    {"starsystemAlias", [](GoalUnitsInSystem& g, const std::string& v) {
        g.starsystemAliases.push_back(readAlias(v));
    }},
    {"minUnitCount", [](GoalUnitsInSystem& g, const std::string& v) {
        g.minUnitCount = readInt(v);
    }},
    {"maxUnitCount", [](GoalUnitsInSystem& g, const std::string& v) {
        g.maxUnitCount = readInt(v);
    }},
    {"unitStrength", [](GoalUnitsInSystem& g, const std::string& v) {
        g.unitStrength = readInt(v);
    }},
    {"withSpaceships", [](GoalUnitsInSystem& g, const std::string& v) {
        g.withSpaceships = isTrueString(v);
    }},
    {"deepSpaceStructures", [](GoalUnitsInSystem& g, const std::string& v) {
        g.deepSpaceStructures = isTrueString(v);
    }},
    {"orbitalStructures", [](GoalUnitsInSystem& g, const std::string& v) {
        g.orbitalStructures = isTrueString(v);
    }},
};

} // namespace

GoalUnitsInSystem::GoalUnitsInSystem(const std::string& id) : ScopedGoal(id) {}

GoalUnitsInSystem::~GoalUnitsInSystem() = default;

Goal* GoalUnitsInSystem::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    auto goal = std::make_unique<GoalUnitsInSystem>(typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: UnitsInSystem unknown parameter: "))
        return nullptr;
    return goal.release();
}

// The run-time test lands with this type's own rules; until then the goal is never fulfilled.
bool GoalUnitsInSystem::check()
{
    return false;
}
