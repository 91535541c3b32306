/*
 * Searches the command lists of units in the server's game data for a wanted command, optionally
 * aimed at a given target. check looks at one unit if the label named one by id or alias,
 * otherwise at every unit in the data. It reads the current lists only, so a command that has
 * already left a list is not noticed.
 */
#include "missions/goals/GoalUnitCommandSet.h"

#include "gamedata/GameData.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/UnitCommand.h"
#include "missions/MissionMatch.h"

#include <memory>

#include "gamedata/UnitCommandType.h"
#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<GoalUnitCommandSet>> kKeys = {
    {"unitID", [](GoalUnitCommandSet& g, const std::string& v) {
        g.unitID = readInt(v);
    }},
    {"unitAlias", [](GoalUnitCommandSet& g, const std::string& v) {
        g.unitAlias = readAlias(v);
    }},
    {"targetUnitID", [](GoalUnitCommandSet& g, const std::string& v) {
        g.targetUnitID = readInt(v);
    }},
    {"targetUnitAlias", [](GoalUnitCommandSet& g, const std::string& v) {
        g.targetUnitAlias = readAlias(v);
    }},
    {"command", [](GoalUnitCommandSet& g, const std::string& v) {
        g.command = readUnitCommand(v);
    }},
};

} // namespace

GoalUnitCommandSet::GoalUnitCommandSet(const std::string& id) : ScopedGoal(id) {}

GoalUnitCommandSet::~GoalUnitCommandSet() = default;

Goal* GoalUnitCommandSet::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    auto goal = std::make_unique<GoalUnitCommandSet>(typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: UnitCommandSet unknown parameter: "))
        return nullptr;
    return goal.release();
}

namespace {
bool holdsCommand(const SpaceUnit& unit, int32_t command, int32_t target)
{
    // A target of -1 accepts the command at any target. With target 12, the same command aimed at
    // 9 does not match, and the search goes on to the unit's next command.
    for (const UnitCommand& held : unit.getCommands())
        if (held.type == command && (target == -1 || held.targetID == target))
            return true;
    return false;
}
} // namespace

bool GoalUnitCommandSet::check()
{
    const GameData* data = missionServerData();
    if (!data)
        return false;
    // Once a unit is named, only that unit counts: if it cannot be found the answer is false, and
    // the search over all units below is not used as a fallback.
    if (unitID != -1 || !unitAlias.empty()) {
        const SpaceUnit* unit = findMissionUnit(data, unitAlias, unitID);
        return unit && holdsCommand(*unit, command, targetUnitID);
    }
    // With no unit named, one match is enough, whichever faction owns the unit.
    for (const auto& entry : data->getSpaceUnits())
        if (entry.second && holdsCommand(*entry.second, command, targetUnitID))
            return true;
    return false;
}
