#include "missions/goals/GoalColonyCount.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<GoalColonyCount>> kKeys = {
    {"factionID", [](GoalColonyCount& g, const std::string& v) {
        g.factionID = readInt(v);
    }},
    {"min", [](GoalColonyCount& g, const std::string& v) {
        g.min = readInt(v);
    }},
    {"max", [](GoalColonyCount& g, const std::string& v) {
        g.max = readInt(v);
    }},
    {"starsystemIDs", [](GoalColonyCount& g, const std::string& v) {
        appendIntList(v, g.starsystemIDs);
    }},
    {"starsystemAliases", [](GoalColonyCount& g, const std::string& v) {
        appendAliasList(v, g.starsystemAliases);
    }},
};

} // namespace

GoalColonyCount::GoalColonyCount(const std::string& id) : ScopedGoal(id) {}

GoalColonyCount::~GoalColonyCount() = default;

Goal* GoalColonyCount::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    auto goal = std::make_unique<GoalColonyCount>(typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: ColonyCount unknown parameter: "))
        return nullptr;
    return goal.release();
}

// The run-time test lands with this type's own rules; until then the goal is never fulfilled.
bool GoalColonyCount::check()
{
    return false;
}
