/*
 * Waits until the player has selected a particular unit. parse() takes the unit by ID or alias,
 * activate() shows a prompt with the unit's name, and check() compares the unit's ID with the
 * host's current selection. The prompt is a help for the player and check() does not depend on it.
 * The selection is read anew at each check, so the unit has to be selected at that moment.
 */
#include "missions/goals/GoalSelectInterObject.h"

#include "algorithm"
#include "core/Logging.h"
#include "core/Utilities.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnit.h"
#include "missions/MissionGuiAccess.h"
#include "missions/MissionHost.h"
#include "missions/MissionManager.h"
#include "missions/MissionMatch.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<GoalSelectInterObject>> kKeys = {
    {"unitID", [](GoalSelectInterObject& g, const std::string& v) {
        g.unitID = readInt(v);
    }},
    {"unitAlias", [](GoalSelectInterObject& g, const std::string& v) {
        g.unitAlias = readAlias(v);
    }},
    {"singleSelection", [](GoalSelectInterObject& g, const std::string& v) {
        g.singleSelection = isTrueString(v);
    }},
};

} // namespace

GoalSelectInterObject::GoalSelectInterObject(const std::string& id) : ScopedGoal(id) {}

GoalSelectInterObject::~GoalSelectInterObject() = default;

Goal* GoalSelectInterObject::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    // Freed by the unique_ptr if a key is unknown, otherwise handed to the caller.
    auto goal = std::make_unique<GoalSelectInterObject>(typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: SelectInterObject unknown parameter: "))
        return nullptr;
    return goal.release();
}

void GoalSelectInterObject::activate()
{
    SpaceUnit* unit = findMissionUnit(missionServerData(), unitAlias, unitID);
    MissionGuiAccess* gui = MissionManager::getGuiAccess();
    // Without a unit or a GUI there is no prompt, but the goal can still be checked.
    if (!unit || !gui)
        return;
    // The text is set before the overlay is shown, so the overlay does not open with an earlier
    // message.
    gui->setElementText("Mission/Text", "[select_spaceship] '" + wideToUtf8(unit->getDisplayName()) + "'.");
    gui->showOverlay("Mission");
}

bool GoalSelectInterObject::check()
{
    MissionHost* host = MissionHost::get();
    if (!host)
        return false;
    const SpaceUnit* named = findMissionUnitByAlias(missionServerData(), unitAlias);
    // An alias that resolves wins over unitID, which serves as the fallback. The lookup is
    // repeated at each check, so a unit that gets its alias after activation is found too.
    const int32_t wanted = named ? named->id : unitID;
    const std::vector<int32_t> selected = host->getSelectedUnitIds();
    // With units 4 and 9 selected and 9 wanted, the goal is met unless singleSelection is set;
    // then 9 must be selected alone.
    if (singleSelection && selected.size() != 1)
        return false;
    return std::find(selected.begin(), selected.end(), wanted) != selected.end();
}

bool GoalSelectInterObject::validate(GameData* gameData)
{
    bool result = ScopedGoal::validate(gameData);
    // Without game data the references cannot be looked up, so only the scope's result counts.
    if (!gameData)
        return result;
    if (!unitAlias.empty() && !gameData->findSpaceUnitByAlias(unitAlias)) {
        result = false;
        logMission("ERROR: GoalSelectInterObject has unknown SpaceUnitAlias:" + wideToUtf8(unitAlias));
    }
    // Checked even when an alias is given, so a wrong ID is reported beside a valid alias; -1
    // means no ID was set.
    if (unitID != -1 && !findMissionUnit(gameData, unitID)) {
        logMission("ERROR: GoalSelectInterObject has unknown SpaceUnitID:" + std::to_string(unitID));
        return false;
    }
    return result;
}
