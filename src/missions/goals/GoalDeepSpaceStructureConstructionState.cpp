/*
 * Follows the construction progress of deep-space structures and keeps the id of a local faction's
 * structure that is far enough along and holds the wanted component type. activate joins the
 * progress source of the server services, structureProgress does the testing and stores
 * structureID, and check asks whether an id has been stored. stop, also run by the destructor,
 * leaves the source again.
 */
#include "missions/goals/GoalDeepSpaceStructureConstructionState.h"

#include <vector>

#include "core/MessageDispatcher.h"
#include "gamedata/DeepSpaceStructure.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "missions/MissionMatch.h"
#include "missions/MissionServerServices.h"
#include "ships/ComponentPlacement.h"
#include "ships/ShipComponent.h"
#include "ships/SpaceshipLayout.h"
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

namespace {
// Looked up anew for each use instead of being stored, so no pointer can go stale. The result is
// null without server services, and both callers test for that.
MessageDispatcher* progressSource()
{
    MissionServerServices* services = MissionServerServices::get();
    return services ? services->getStructureProgressSource() : nullptr;
}
} // namespace

GoalDeepSpaceStructureConstructionState::~GoalDeepSpaceStructureConstructionState() { stop(); }

Goal* GoalDeepSpaceStructureConstructionState::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    auto goal = std::make_unique<GoalDeepSpaceStructureConstructionState>(typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: DeepSpaceStructureConstructionState unknown parameter: "))
        return nullptr;
    return goal.release();
}

bool GoalDeepSpaceStructureConstructionState::check()
{
    // structureID doubles as the fulfilled flag, so -1 has to remain the value for "none yet".
    return structureID != -1;
}

void GoalDeepSpaceStructureConstructionState::activate()
{
    // The class has two bases; the cast picks the listener part, and joining, look-up and removal
    // have to use the same pointer.
    auto* self = static_cast<NetworkCommandListener*>(this);
    if (MessageDispatcher* source = progressSource())
        if (!source->hasReceiver(self))
            source->addReceiver(self, false);
}

void GoalDeepSpaceStructureConstructionState::stop()
{
    if (MessageDispatcher* source = progressSource())
        source->removeReceiver(static_cast<NetworkCommandListener*>(this));
}

bool GoalDeepSpaceStructureConstructionState::structureProgress(NetworkCommand& event)
{
    SpaceUnit* unit = findMissionUnit(missionServerData(), event.mUnitId);
    // The type is tested before the cast; an unknown unit or one of another type gives null and is
    // ignored below.
    const auto* structure =
        unit && unit->unitType == SPACEUNIT_DEEPSPACESTRUCTURE ? dynamic_cast<const DeepSpaceStructure*>(unit) : nullptr;
    // The wanted progress is an inclusive lower bound: at the default 1.0 a structure at 0.99 is
    // passed over and one at 1.0 counts.
    if (!structure || structure->factionID != missionLocalFactionId() || structure->progress < progress)
        return false;
    const SpaceshipLayout* layout = structure->getLayout();
    std::vector<ComponentPlacement*> components;
    if (layout)
        layout->collectComponents(components, componentType);
    // -1 names no type: any structure of the faction counts.
    bool hasType = componentType == -1;
    // Null entries are skipped. Without a layout the list is empty, so a named type is not met,
    // while -1 is already satisfied.
    for (const ComponentPlacement* placement : components)
        hasType = hasType || (placement && placement->component && placement->component->type == componentType);
    if (!hasType)
        return false;
    // While the goal still listens, a later matching event replaces the id and publishes again, so
    // the latest structure stands.
    structureID = structure->id;
    publishResult(structureID);
    return false;
}
