/*
 * Tests whether listed units can still be found in the server's game data; a unit that is not
 * found counts as destroyed. parse fills the alias and id lists, and check walks them on each call
 * without keeping any progress. An id entry may also name an integer variable of the mission,
 * which is then looked up at check time.
 */
#include "missions/goals/GoalSpaceshipsKilled.h"

#include "missions/MissionManager.h"
#include "missions/MissionMatch.h"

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
        // Both lists grow together, so index i means the same entry in each; check relies on that
        // to find the text behind a number.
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

// Aliases before ids. AND holds when every listed unit is gone; the other operations when one of them is.
bool GoalSpaceshipsKilled::check()
{
    const GameData* data = missionServerData();
    if (!data)
        return false;
    // One flag serves both modes. With AND it is true, so the first unit still found ends the
    // search with false; otherwise it is false, so the first unit not found ends it with true.
    const bool all = operation == OPERATION_AND;
    for (const std::wstring& alias : unitAliases) {
        const bool exists = findMissionUnitByAlias(data, alias) != nullptr;
        if (exists == all)
            return !all;
    }
    const auto& variables = MissionManager::getSingleton()->mIntVars;
    for (size_t i = 0; i < unitIDs.size(); ++i) {
        int32_t id = unitIDs[i];
        // An entry that names a result variable watches the unit stored there.
        if (i < unitIDTexts.size()) {
            // If the text is a variable holding 42, unit 42 is watched; without such a variable
            // the number read at parse time stays in use.
            auto variable = variables.find(unitIDTexts[i]);
            if (variable != variables.end())
                id = variable->second;
        }
        const bool exists = findMissionUnit(data, id) != nullptr;
        if (exists == all)
            return !all;
    }
    // No entry decided the result. Empty lists therefore give true for AND and false for the other
    // operations.
    return all;
}
