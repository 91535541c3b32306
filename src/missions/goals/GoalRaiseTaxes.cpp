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
    auto goal = std::make_unique<GoalRaiseTaxes>(typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: RaiseTaxes unknown parameter: "))
        return nullptr;
    return goal.release();
}

namespace {
bool outside(const Planet& planet, float low, float high)
{
    const PlanetDynamics* state = planet.getDynamics();
    return state && (state->taxrateShift < low || state->taxrateShift > high);
}
} // namespace

// Bounds inclusive; listed planets of another faction do not count.
bool GoalRaiseTaxes::check()
{
    const GameData* data = missionServerData();
    if (!data)
        return false;
    const int32_t faction = missionFactionOrLocal(factionID);
    if (!planetIDs.empty() || !planetAliases.empty()) {
        for (const std::wstring& alias : planetAliases)
            if (const Planet* planet = findMissionPlanetByAlias(data, alias))
                if (planet->factionID == faction && outside(*planet, minTaxRate, maxTaxRate))
                    return false;
        for (int32_t id : planetIDs)
            if (const Planet* planet = findMissionPlanet(data, id))
                if (planet->factionID == faction && outside(*planet, minTaxRate, maxTaxRate))
                    return false;
        return true;
    }
    if (const Faction* owner = data->getFaction(faction))
        for (const Planet* planet : owner->getPlanets())
            if (planet && outside(*planet, minTaxRate, maxTaxRate))
                return false;
    return true;
}
