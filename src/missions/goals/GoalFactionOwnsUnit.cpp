/*
 * Reads a faction and a unit from the label's parameters and, at each check, looks the unit up in
 * the server's match data and compares its owner with that faction. No unit pointer is kept
 * between checks, so a unit that appears later or changes hands is seen at the next one.
 */
#include "missions/goals/GoalFactionOwnsUnit.h"

#include "gamedata/SpaceUnit.h"
#include "missions/MissionMatch.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<GoalFactionOwnsUnit>> kKeys = {
    {"factionID", [](GoalFactionOwnsUnit& g, const std::string& v) {
        g.factionID = readInt(v);
    }},
    {"unitID", [](GoalFactionOwnsUnit& g, const std::string& v) {
        g.unitID = readInt(v);
    }},
    {"unitAlias", [](GoalFactionOwnsUnit& g, const std::string& v) {
        g.unitAlias = readAlias(v);
    }},
};

} // namespace

GoalFactionOwnsUnit::GoalFactionOwnsUnit(const std::string& id) : ScopedGoal(id) {}

GoalFactionOwnsUnit::~GoalFactionOwnsUnit() = default;

Goal* GoalFactionOwnsUnit::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    auto goal = std::make_unique<GoalFactionOwnsUnit>(typeValue);
    // An unknown key ends the parse, and the unique pointer frees the half-filled goal on that
    // path.
    if (!readParameters(*goal, parameters, kKeys, "ERROR: FactionOwnsUnit unknown parameter: "))
        return nullptr;
    return goal.release();
}

// The goal's own factionID: a negative one stands for no faction here, not the local one.
bool GoalFactionOwnsUnit::check()
{
    // A unit that is not found makes the check false, so the goal keeps waiting.
    const SpaceUnit* unit = findMissionUnit(missionServerData(), unitAlias, unitID);
    return unit && unit->factionID == factionID;
}
