#include "missions/goals/GoalDeepSpaceStructureConstructionState.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<GoalDeepSpaceStructureConstructionState>> kKeys = {
    {"componentType", [](GoalDeepSpaceStructureConstructionState& g, const std::string& v) {
        g.componentType = readComponentType(v);
    }},
    {"progress", [](GoalDeepSpaceStructureConstructionState& g, const std::string& v) {
        g.progress = readFloat(v);
    }},
    {"count", [](GoalDeepSpaceStructureConstructionState& g, const std::string& v) {
        g.count = readInt(v);
    }},
    {"starsystemIDs", [](GoalDeepSpaceStructureConstructionState& g, const std::string& v) {
        appendIntList(v, g.starsystemIDs);
    }},
    {"starsystemAliases", [](GoalDeepSpaceStructureConstructionState& g, const std::string& v) {
        appendAliasList(v, g.starsystemAliases);
    }},
};

} // namespace

GoalDeepSpaceStructureConstructionState::GoalDeepSpaceStructureConstructionState(const std::string& id) : ScopedGoal(id) {}

GoalDeepSpaceStructureConstructionState::~GoalDeepSpaceStructureConstructionState() = default;

Goal* GoalDeepSpaceStructureConstructionState::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    auto goal = std::make_unique<GoalDeepSpaceStructureConstructionState>(typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: DeepSpaceStructureConstructionState unknown parameter: "))
        return nullptr;
    return goal.release();
}

// The run-time test lands with this type's own rules; until then the goal is never fulfilled.
bool GoalDeepSpaceStructureConstructionState::check()
{
    return false;
}
