#include "missions/goals/GoalRaiseTaxes.h"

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

// The run-time test lands with this type's own rules; until then the goal is never fulfilled.
bool GoalRaiseTaxes::check()
{
    return false;
}
