/*
 * Asks the local player's faction, at each check, whether it has the technology named by the
 * label. Nothing is remembered between checks, and validate reports an id that the "Technologies"
 * resources do not contain.
 */
#include "missions/goals/GoalTechnology.h"

#include "core/Logging.h"
#include "gamedata/Faction.h"
#include "missions/MissionHost.h"
#include "core/ResourceMananger.h"
#include "gamedata/Technology.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<GoalTechnology>> kKeys = {
    {"technologyID", [](GoalTechnology& g, const std::string& v) {
        g.technologyID = v;
    }},
};

} // namespace

GoalTechnology::GoalTechnology(const std::string& id) : ScopedGoal(id)
{
    tag = 1;
}

GoalTechnology::~GoalTechnology() = default;

Goal* GoalTechnology::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    auto goal = std::make_unique<GoalTechnology>(typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: Technology unknown parameter: "))
        return nullptr;
    return goal.release();
}

bool GoalTechnology::check()
{
    MissionHost* host = MissionHost::get();
    // No host or no local faction yet counts as not researched, so the goal simply keeps waiting.
    const Faction* local = host ? host->getLocalFaction() : nullptr;
    return local && local->hasTechnologyNamed(technologyID);
}

bool GoalTechnology::validate(GameData* gameData)
{
    // The base check runs first and its result is kept, so its own tests are made even when the
    // technology turns out to be unknown.
    const bool result = ScopedGoal::validate(gameData);
    if (!ResourceMananger::getSingleton()->getResource<Technology>("Technologies", technologyID)) {
        logMission("ERROR: GoalTechnology has unknown TechID: " + technologyID);
        return false;
    }
    return result;
}
