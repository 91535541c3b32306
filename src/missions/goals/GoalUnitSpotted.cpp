/*
 * Turns sighting messages into a flag that check can poll. activate registers the goal with the
 * server's visibility dispatcher, missionEventChannel1 compares the factions of the two units in
 * each message, and stop unregisters it. The flag is not cleared here, so a sighting still counts
 * after the unit is lost from view.
 */
#include "missions/goals/GoalUnitSpotted.h"

#include "core/MessageDispatcher.h"
#include "gamedata/SpaceUnit.h"
#include "missions/MissionMatch.h"
#include "missions/MissionServerServices.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<GoalUnitSpotted>> kKeys = {
    {"factionID", [](GoalUnitSpotted& g, const std::string& v) {
        g.factionID = readInt(v);
    }},
    {"spottedFactionID", [](GoalUnitSpotted& g, const std::string& v) {
        g.spottedFactionID = readInt(v);
    }},
};

} // namespace

GoalUnitSpotted::GoalUnitSpotted(const std::string& id) : ScopedGoal(id) {}

namespace {
MessageDispatcher* visibilitySource()
{
    MissionServerServices* services = MissionServerServices::get();
    // Null without server services; activate and stop then do nothing.
    return services ? services->getUnitVisibilitySource() : nullptr;
}
} // namespace

// The dispatcher holds a pointer to this goal, so it must be unregistered even if stop was not
// called before.
GoalUnitSpotted::~GoalUnitSpotted() { stop(); }

Goal* GoalUnitSpotted::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    auto goal = std::make_unique<GoalUnitSpotted>(typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: UnitSpotted unknown parameter: "))
        return nullptr;
    return goal.release();
}

bool GoalUnitSpotted::check()
{
    return spotted;
}

void GoalUnitSpotted::activate()
{
    // The hasReceiver test keeps a repeated activate from registering the goal twice.
    if (MessageDispatcher* source = visibilitySource())
        if (!source->hasReceiver(this))
            source->addReceiver(this, false);
}

void GoalUnitSpotted::stop()
{
    if (MessageDispatcher* source = visibilitySource())
        source->removeReceiver(this);
}

bool GoalUnitSpotted::missionEventChannel1(GameMessage& message)
{
    const GameData* data = missionServerData();
    const SpaceUnit* seen = findMissionUnit(data, message.firstId);
    const SpaceUnit* seeing = findMissionUnit(data, message.secondId);
    if (!seen || !seeing)
        return false;
    // With factionID 1 and spottedFactionID 2, a unit of 1 seen by a unit of 2 counts as it is. A
    // unit of 2 seen by a unit of 1 counts only if canSee confirms it.
    const bool forward = seen->factionID == factionID && seeing->factionID == spottedFactionID;
    const bool reverse =
        seen->factionID == spottedFactionID && seeing->factionID == factionID && seeing->canSee(seen);
    if (forward || reverse) {
        spotted = true;
        // The result is the location of the seen unit, whichever side it belongs to; a later
        // matching sighting publishes again.
        publishResult(seen->locationID);
    }
    return false;
}
