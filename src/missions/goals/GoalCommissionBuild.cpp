/*
 * Watches the construction orders given in the GUI and is fulfilled when one names buildingID.
 * activate registers the goal as a listener, startConstruction compares the order's definition
 * name and sets commissioned, and check reads that flag. The order itself is enough; the building
 * need not be finished.
 */
#include "missions/goals/GoalCommissionBuild.h"

#include "core/Logging.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "missions/MissionGuiAccess.h"
#include "missions/MissionManager.h"
#include "missions/MissionMatch.h"
#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<GoalCommissionBuild>> kKeys = {
    {"buildingID", [](GoalCommissionBuild& g, const std::string& v) {
        g.buildingID = v;
    }},
};

} // namespace

GoalCommissionBuild::GoalCommissionBuild(const std::string& id) : ScopedGoal(id)
{
    tag = 0;
}

GoalCommissionBuild::~GoalCommissionBuild() { stop(); }

Goal* GoalCommissionBuild::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    auto goal = std::make_unique<GoalCommissionBuild>(typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: CommissionBuild unknown parameter: "))
        return nullptr;
    return goal.release();
}

bool GoalCommissionBuild::check()
{
    return commissioned;
}

void GoalCommissionBuild::activate()
{
    if (MissionGuiAccess* gui = MissionManager::getGuiAccess())
        gui->addConstructionListener(static_cast<NetworkCommandListener*>(this));
}

void GoalCommissionBuild::stop()
{
    // Runs a second time when a stopped goal is destroyed, and also for a goal that was not
    // activated.
    if (MissionGuiAccess* gui = MissionManager::getGuiAccess())
        gui->removeConstructionListener(static_cast<NetworkCommandListener*>(this));
}

bool GoalCommissionBuild::startConstruction(NetworkCommand& command)
{
    // The flag is set but not cleared here, so a later order for another building doesn't reopen
    // the goal.
    if (command.mDefinitionName == buildingID)
        commissioned = true;
    // The order goes on to the screen's other receivers.
    return false;
}

bool GoalCommissionBuild::validate(GameData* gameData)
{
    bool known = false;
    forEachMissionPlanetComponent([&](const PlanetComponentDefinition& component) {
        // Once a match is found known stays true, whatever components follow.
        known = known || component.id == buildingID;
    });
    if (known)
        return ScopedGoal::validate(gameData);
    // An unknown building fails the goal before the base class's own validation is run.
    logMission("ERROR: GoalCommissionBuild '" + id + "' has unknown buildingID '" + buildingID + "'");
    return false;
}
