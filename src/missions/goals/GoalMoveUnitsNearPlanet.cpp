#include "missions/goals/GoalMoveUnitsNearPlanet.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<GoalMoveUnitsNearPlanet>> kKeys = {
    {"unitIDs", [](GoalMoveUnitsNearPlanet& g, const std::string& v) {
        appendIntList(v, g.unitIDs);
    }},
    {"unitAliases", [](GoalMoveUnitsNearPlanet& g, const std::string& v) {
        appendAliasList(v, g.unitAliases);
    }},
    {"starsystemIDs", [](GoalMoveUnitsNearPlanet& g, const std::string& v) {
        appendIntList(v, g.starsystemIDs);
    }},
    {"starsystemID", [](GoalMoveUnitsNearPlanet& g, const std::string& v) {
        appendIntList(v, g.starsystemIDs);
    }},
    {"starsystemAliases", [](GoalMoveUnitsNearPlanet& g, const std::string& v) {
        appendAliasList(v, g.starsystemAliases);
    }},
    {"starsystemAlias", [](GoalMoveUnitsNearPlanet& g, const std::string& v) {
        appendAliasList(v, g.starsystemAliases);
    }},
    {"operation", [](GoalMoveUnitsNearPlanet& g, const std::string& v) {
        g.operation = parseOperation(v);
    }},
    {"planetID", [](GoalMoveUnitsNearPlanet& g, const std::string& v) {
        g.planetID = readInt(v);
    }},
    {"planetAlias", [](GoalMoveUnitsNearPlanet& g, const std::string& v) {
        g.planetAlias = readAlias(v);
    }},
    {"planetAliases", [](GoalMoveUnitsNearPlanet& g, const std::string& v) {
        g.planetAlias = readAlias(v);
    }},
    {"planetWithXenoRuin", [](GoalMoveUnitsNearPlanet& g, const std::string& v) {
        g.planetWithXenoRuin = isTrueString(v);
    }},
    {"planetWithFreeSlots", [](GoalMoveUnitsNearPlanet& g, const std::string& v) {
        g.planetWithFreeSlots = isTrueString(v);
    }},
    {"planetFactionID", [](GoalMoveUnitsNearPlanet& g, const std::string& v) {
        g.planetFactionID = readInt(v);
    }},
    {"radiusModifier", [](GoalMoveUnitsNearPlanet& g, const std::string& v) {
        g.radiusModifier = readFloat(v);
    }},
    {"command", [](GoalMoveUnitsNearPlanet& g, const std::string& v) {
        g.command = isTrueString(v);
    }},
    {"shipComponentGroupID", [](GoalMoveUnitsNearPlanet& g, const std::string& v) {
        g.shipComponentGroupID = v;
    }},
    {"count", [](GoalMoveUnitsNearPlanet& g, const std::string& v) {
        g.count = readInt(v);
    }},
};

} // namespace

GoalMoveUnitsNearPlanet::GoalMoveUnitsNearPlanet(const std::string& id) : ScopedGoal(id) {}

GoalMoveUnitsNearPlanet::~GoalMoveUnitsNearPlanet() = default;

Goal* GoalMoveUnitsNearPlanet::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    auto goal = std::make_unique<GoalMoveUnitsNearPlanet>(typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: MoveUnitsNearPlanet unknown parameter: "))
        return nullptr;
    return goal.release();
}

// The run-time test lands with this type's own rules; until then the goal is never fulfilled.
bool GoalMoveUnitsNearPlanet::check()
{
    return false;
}
