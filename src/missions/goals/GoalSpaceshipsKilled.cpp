#include "missions/goals/GoalSpaceshipsKilled.h"

#include <memory>

#include "missions/GoalIds.h"
#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<GoalSpaceshipsKilled>> kKeys = {
    {"operation", [](GoalSpaceshipsKilled& g, const std::string& v) {
        g.operation = parseOperation(v);
    }},
    {"unitIDs", [](GoalSpaceshipsKilled& g, const std::string& v) {
        for (const std::string& piece : splitList(v)) {
            g.unitIDs.push_back(readInt(piece));
            g.unitIDTexts.push_back(piece);
        }
    }},
    {"unitAliases", [](GoalSpaceshipsKilled& g, const std::string& v) {
        appendAliasList(v, g.unitAliases);
    }},
};

} // namespace

GoalSpaceshipsKilled::GoalSpaceshipsKilled(const std::string& id) : ScopedGoal(id) {}

GoalSpaceshipsKilled::~GoalSpaceshipsKilled() = default;

Goal* GoalSpaceshipsKilled::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    auto goal =
        std::make_unique<GoalSpaceshipsKilled>(typeValue.empty() ? makeGoalId("GoalSpaceshipsKilled") : typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: SpaceshipsKilled unknown parameter: "))
        return nullptr;
    return goal.release();
}

// The run-time test lands with this type's own rules; until then the goal is never fulfilled.
bool GoalSpaceshipsKilled::check()
{
    return false;
}
