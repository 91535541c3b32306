/*
 * Counts finished buildings that match the goal's filters. The parser fills the filters from the
 * label, activate registers the goal with the construction manager and turns named star systems
 * into planet ids, and from then on each construction result runs through constructionResult,
 * which raises the counter that check compares with the target. Only the counter goes into the
 * savegame here. The planet lists are working state: they grow on activation and can shrink as
 * events arrive.
 */
#include "missions/goals/GoalBuild.h"

#include <iterator>

#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "core/XmlExchange.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "gamedata/PlanetConstructionManager.h"
#include "gamedata/Starsystem.h"
#include "missions/MissionMatch.h"
#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

// The setters capture nothing, since the table stores plain function pointers. Planet lists go
// into sets, so a planet named twice is held once.
const std::vector<ParameterKey<GoalBuild>> kKeys = {
    {"factionID", [](GoalBuild& g, const std::string& v) {
        g.factionID = readInt(v);
    }},
    {"count", [](GoalBuild& g, const std::string& v) {
        g.count = readInt(v);
    }},
    {"buildingID", [](GoalBuild& g, const std::string& v) {
        g.buildingID = v;
    }},
    {"buildingGroupID", [](GoalBuild& g, const std::string& v) {
        g.buildingGroupID = v;
    }},
    {"operation", [](GoalBuild& g, const std::string& v) {
        g.operation = parseOperation(v);
    }},
    {"buildOnAllSettledPlanets", [](GoalBuild& g, const std::string& v) {
        g.buildOnAllSettledPlanets = isTrueString(v);
    }},
    {"planetIDs", [](GoalBuild& g, const std::string& v) {
        addIntSet(v, g.planetIDs);
    }},
    {"planetAliases", [](GoalBuild& g, const std::string& v) {
        addAliasSet(v, g.planetAliases);
    }},
    {"starsystemIDs", [](GoalBuild& g, const std::string& v) {
        appendIntList(v, g.starsystemIDs);
    }},
    {"starsystemAliases", [](GoalBuild& g, const std::string& v) {
        appendAliasList(v, g.starsystemAliases);
    }},
};

} // namespace

GoalBuild::GoalBuild(const std::string& id) : ScopedGoal(id) {}

// Unregisters the goal, so that the manager keeps no pointer to a destroyed listener. In a
// destructor the call resolves to this class's own stop.
GoalBuild::~GoalBuild() { stop(); }

Goal* GoalBuild::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    auto goal = std::make_unique<GoalBuild>(typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: Build unknown parameter: "))
        return nullptr;
    return goal.release();
}

bool GoalBuild::check()
{
    // With a count of 3, two matching buildings leave the goal open and the third fulfils it; a
    // count of 0 is fulfilled from the start.
    return built >= count;
}

void GoalBuild::activate()
{
    PlanetConstructionManager* manager = PlanetConstructionManager::getSingleton();
    // The cast picks the listener base, whose address can differ from the goal's own; stop must
    // pass the same pointer. The check before adding keeps a repeated activation from registering
    // twice.
    auto* self = static_cast<NetworkCommandListener*>(this);
    if (!manager->hasReceiver(self))
        manager->addReceiver(self, false);
    // The scope widens the planet filter to every planet of the named systems, whoever owns them.
    const GameData* data = missionServerData();
    // Adds to the planets the label listed itself. An unknown system adds nothing, and overlapping
    // systems collapse in the set.
    auto addSystem = [this](const Starsystem* system) {
        if (system)
            for (const Planet* planet : system->planets)
                if (planet)
                    planetIDs.insert(planet->id);
    };
    for (const std::wstring& alias : starsystemAliases)
        addSystem(findMissionStarsystemByAlias(data, alias));
    for (int32_t systemID : starsystemIDs)
        addSystem(findMissionStarsystem(data, systemID));
}

void GoalBuild::stop()
{
    if (PlanetConstructionManager* manager = PlanetConstructionManager::getSingletonPtr())
        manager->removeReceiver(static_cast<NetworkCommandListener*>(this));
}

namespace {
// The listed planets' rule: with "all settled" the planet is ticked off and the event counts once the list is
// empty (planets lost to another faction drop out); otherwise membership decides, reversed by NOT.
template <class Key, class Owned>
bool passesPlanetList(std::set<Key>& listed, const Key& key, bool allSettled, int32_t operation, Owned ownedByFaction)
{
    // An empty list sets no restriction.
    if (listed.empty())
        return true;
    // With 3, 7 and 9 listed and 9 since lost, a building on 3 removes 3 and 9 and leaves 7, so
    // the event does not count; the next one on 7 empties the list and does.
    if (allSettled) {
        listed.erase(key);
        // Continues from the iterator erase returns, because the erased one is no longer valid.
        for (auto it = listed.begin(); it != listed.end();)
            it = ownedByFaction(*it) ? std::next(it) : listed.erase(it);
        return listed.empty();
    }
    // Planet 3 on the list gives true, or false under NOT; a planet off the list gives the
    // opposite.
    const bool found = listed.count(key) > 0;
    return found != (operation == OPERATION_NOT);
}
} // namespace

// Each filter must pass before the counter rises, and the result is false whether or not the
// building counted. The planet lists have to come last: passesPlanetList may remove planets from
// them, so an event for the wrong building or faction must be turned away before it gets there.
bool GoalBuild::constructionResult(NetworkCommand& event)
{
    if (event.mLayoutId != -1)
        return false;
    if (!buildingID.empty() && event.mDefinitionName != buildingID)
        return false;
    // The event names only the component, so its group comes from the definition; a component
    // without one cannot match. When id and group are both set, both must hold.
    if (!buildingGroupID.empty()) {
        const auto* component = ResourceMananger::getSingleton()->getResource<PlanetComponentDefinition>(
            "PlanetComponents", event.mDefinitionName);
        if (!component || component->groupid != buildingGroupID)
            return false;
    }
    const GameData* data = missionServerData();
    const int32_t faction = missionFactionOrLocal(factionID);
    const Planet* planet = findMissionPlanet(data, event.mPlanetId);
    if (!planet || planet->factionID != faction)
        return false;
    // A unit that can no longer be found counts as not owned, which drops it from an "all settled"
    // list.
    auto aliasOwned = [&](const std::wstring& alias) {
        const SpaceUnit* unit = findMissionUnitByAlias(data, alias);
        return unit && unit->factionID == faction;
    };
    auto idOwned = [&](int32_t planetID) {
        const SpaceUnit* unit = findMissionPlanet(data, planetID);
        return unit && unit->factionID == faction;
    };
    if (!passesPlanetList(planetAliases, planet->aliasName, buildOnAllSettledPlanets, operation, aliasOwned))
        return false;
    if (!passesPlanetList(planetIDs, planet->id, buildOnAllSettledPlanets, operation, idOwned))
        return false;
    ++built;
    return false;
}

void GoalBuild::exchange(TiXmlElement* element, bool saving)
{
    // The "count" value in the savegame is the progress made so far, not the target of the same
    // name, which comes from the label.
    int value = built;
    xmlExchangeInt(element, "count", value, saving, 0);
    // A negative count from a savegame reads 0.
    built = value < 0 ? 0 : value;
}

bool GoalBuild::validate(GameData* gameData)
{
    bool result = ScopedGoal::validate(gameData);
    // An id or group left empty asks for nothing, so it starts out as found; otherwise one
    // matching component among all definitions is enough.
    bool foundId = buildingID.empty();
    bool foundGroup = buildingGroupID.empty();
    forEachMissionPlanetComponent([&](const PlanetComponentDefinition& component) {
        foundId = foundId || component.id == buildingID;
        foundGroup = foundGroup || component.groupid == buildingGroupID;
    });
    if (!foundId) {
        logMission("ERROR: GoalBuild '" + id + "' has unknown buildingID '" + buildingID + "'");
        result = false;
    }
    if (!foundGroup) {
        logMission("ERROR: GoalBuild '" + id + "' has unknown buildingGroupID '" + buildingGroupID + "'");
        return false;
    }
    return result;
}
