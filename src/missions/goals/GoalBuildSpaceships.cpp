/*
 * Counts finished spaceship constructions of the local faction until the wanted number is reached.
 * The label's parameters fill the filters through kKeys; activate then joins the construction
 * manager as a listener, and constructionResult tests the delivered ship against the filters and
 * raises built. Progress thus comes from events, while check merely compares two numbers. exchange
 * carries built through a savegame, and stop, which the destructor repeats, takes the listener off
 * again.
 */
#include "missions/goals/GoalBuildSpaceships.h"

#include <functional>
#include <vector>

#include "core/XmlExchange.h"
#include "gamedata/PlanetConstructionManager.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "missions/MissionMatch.h"
#include "ships/ComponentPlacement.h"
#include "ships/ShipComponent.h"
#include "ships/ShipHull.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipLayout.h"
#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<GoalBuildSpaceships>> kKeys = {
    {"hullID", [](GoalBuildSpaceships& g, const std::string& v) {
        g.hullID = v;
    }},
    {"hullGroupID", [](GoalBuildSpaceships& g, const std::string& v) {
        g.hullGroupID = v;
    }},
    {"shipComponentType", [](GoalBuildSpaceships& g, const std::string& v) {
        g.shipComponentType = readComponentType(v);
    }},
    {"shipComponentGroupID", [](GoalBuildSpaceships& g, const std::string& v) {
        g.shipComponentGroupID = v;
    }},
    {"count", [](GoalBuildSpaceships& g, const std::string& v) {
        g.count = readInt(v);
    }},
};

} // namespace

GoalBuildSpaceships::GoalBuildSpaceships(const std::string& id) : ScopedGoal(id) {}

GoalBuildSpaceships::~GoalBuildSpaceships() { stop(); }

Goal* GoalBuildSpaceships::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    auto goal = std::make_unique<GoalBuildSpaceships>(typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: BuildSpaceships unknown parameter: "))
        return nullptr;
    return goal.release();
}

bool GoalBuildSpaceships::check()
{
    // With the default count of 1 the first matching ship fulfils the goal; a count of 0 is
    // fulfilled at once.
    return built >= count;
}

void GoalBuildSpaceships::activate()
{
    PlanetConstructionManager* manager = PlanetConstructionManager::getSingleton();
    auto* self = static_cast<NetworkCommandListener*>(this);
    // Keeps a repeated activate from joining twice, which could count one ship twice.
    if (!manager->hasReceiver(self))
        manager->addReceiver(self, false);
}

void GoalBuildSpaceships::stop()
{
    // The manager may already be gone when the destructor comes through here, hence the pointer
    // that is tested first.
    if (PlanetConstructionManager* manager = PlanetConstructionManager::getSingletonPtr())
        manager->removeReceiver(static_cast<NetworkCommandListener*>(this));
}

bool GoalBuildSpaceships::constructionResult(NetworkCommand& event)
{
    if (event.mResultCode != PlanetConstructionManager::RESULT_UNIT_DELIVERED ||
        event.firstId != missionLocalFactionId())
        return false;
    SpaceUnit* unit = findMissionUnit(missionServerData(), event.mUnitId);
    // A unit that can't be found or is of another type leaves ship null and is not counted.
    const auto* ship = unit && unit->unitType == SPACEUNIT_SPACESHIP ? dynamic_cast<const Spaceship*>(unit) : nullptr;
    if (!ship)
        return false;
    const SpaceshipLayout* layout = ship->getLayout();
    const ShipHull* hull = layout ? layout->getHull() : nullptr;
    // An empty filter is skipped; a set one also rejects a ship without layout or hull, as there
    // is nothing to compare.
    if (!hullID.empty() && (!hull || hull->id != hullID))
        return false;
    if (!hullGroupID.empty() && (!hull || hull->groupid != hullGroupID))
        return false;
    std::vector<ComponentPlacement*> components;
    if (layout)
        layout->collectComponents(components, -1);
    // True when at least one placed component passes the test; null entries are passed over.
    // Without a layout the list is empty, so a set component filter fails.
    auto any = [&components](const std::function<bool(const ShipComponent&)>& test) {
        for (const ComponentPlacement* placement : components)
            if (placement && placement->component && test(*placement->component))
                return true;
        return false;
    };
    if (shipComponentType != -1 && !any([this](const ShipComponent& c) { return c.type == shipComponentType; }))
        return false;
    // Type and group are searched separately, so two different components of the ship may satisfy
    // them.
    if (!shipComponentGroupID.empty() &&
        !any([this](const ShipComponent& c) { return c.groupid == shipComponentGroupID; }))
        return false;
    publishResult(event.mUnitId);
    ++built;
    return false;
}

void GoalBuildSpaceships::exchange(TiXmlElement* element, bool saving)
{
    // The saved "count" is the number built so far, not the target that the label key of the same
    // name sets. A negative value is raised to 0, so -3 becomes 0.
    int value = built;
    xmlExchangeInt(element, "count", value, saving, 0);
    built = value < 0 ? 0 : value;
}
