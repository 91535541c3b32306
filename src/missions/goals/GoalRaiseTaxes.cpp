/*
 * Tests whether the tax setting of a faction's planets lies between two bounds. parse() fills the
 * bounds, the faction and the planet lists from the label, and check() hands them to the shared
 * range test with a function that selects the field. The goal keeps no state between checks, so a
 * later change of the setting shows in the next result.
 */
#include "missions/goals/GoalRaiseTaxes.h"

#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetDynamics.h"
#include "missions/MissionMatch.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

// Both bounds start at 0, and a label that names only one of them leaves the other there.
const std::vector<ParameterKey<GoalRaiseTaxes>> kKeys = {
    {"minTaxRate", [](GoalRaiseTaxes& g, const std::string& v) {
        g.minTaxRate = readFloat(v);
    }},
    {"maxTaxRate", [](GoalRaiseTaxes& g, const std::string& v) {
        g.maxTaxRate = readFloat(v);
    }},
    {"factionID", [](GoalRaiseTaxes& g, const std::string& v) {
        g.factionID = readInt(v);
    }},
    {"planetIDs", [](GoalRaiseTaxes& g, const std::string& v) {
        appendIntList(v, g.planetIDs);
    }},
    {"planetAliases", [](GoalRaiseTaxes& g, const std::string& v) {
        appendAliasList(v, g.planetAliases);
    }},
};

} // namespace

GoalRaiseTaxes::GoalRaiseTaxes(const std::string& id) : ScopedGoal(id) {}

GoalRaiseTaxes::~GoalRaiseTaxes() = default;

Goal* GoalRaiseTaxes::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    // Held by a unique_ptr so that the early return for an unknown key frees it.
    auto goal = std::make_unique<GoalRaiseTaxes>(typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: RaiseTaxes unknown parameter: "))
        return nullptr;
    return goal.release();
}

// Bounds inclusive; listed planets of another faction do not count.
bool GoalRaiseTaxes::check()
{
    const GameData* data = missionServerData();
    // No server data means no planets to read, which leaves the goal unmet.
    if (!data)
        return false;
    // The value compared is taxrateShift, so the label's bounds have to be on the scale of that
    // field.
    return missionPlanetsWithin(data, missionFactionOrLocal(factionID), planetAliases, planetIDs,
                                [](const PlanetDynamics& state) { return state.taxrateShift; },
                                minTaxRate, maxTaxRate);
}
