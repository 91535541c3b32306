/*
 * Tests whether the moral value of a faction's planets lies between two bounds. parse() reads the
 * bounds, the faction and optional planet lists, and check() passes them to the shared range test
 * together with a small function that picks the value to compare. Nothing is stored between
 * checks, so the goal follows the current state and needs no activation step of its own.
 */
#include "missions/goals/GoalRaiseMoral.h"

#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetDynamics.h"
#include "missions/MissionMatch.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

// A bound that the label leaves out keeps its initial 0 and is passed to the range test as it is.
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
    // The unique_ptr releases the goal's memory on the failure path; the caller owns it on
    // success.
    auto goal = std::make_unique<GoalRaiseMoral>(typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: RaiseMoral unknown parameter: "))
        return nullptr;
    return goal.release();
}

// Bounds inclusive; listed planets of another faction do not count.
bool GoalRaiseMoral::check()
{
    const GameData* data = missionServerData();
    // Without server data nothing can be measured, so the goal stays open.
    if (!data)
        return false;
    return missionPlanetsWithin(data, missionFactionOrLocal(factionID), planetAliases, planetIDs,
                                [](const PlanetDynamics& state) { return state.moral; }, minMoral, maxMoral);
}
