/*
 * Turns the ids, aliases and faction numbers that mission goals and instructions carry into live
 * objects of the match, and runs the checks built on those lookups. The small finders accept null
 * game data and answer null, so the larger functions can chain them and treat a missing match like
 * a missing object. The data comes from the mission host, asked again on each call, or from the
 * caller; nothing is kept between calls. Functions that take both aliases and ids go through the
 * aliases first, except where they gather planets by star system.
 */
#include "missions/MissionMatch.h"

#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetDynamics.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/Starsystem.h"
#include "missions/MissionHost.h"
#include "core/DefinitionGroup.h"
#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "core/Utilities.h"
#include "gamedata/SpaceUnitType.h"

GameData* missionServerData()
{
    MissionHost* host = MissionHost::get();
    return host ? host->getServerGameData() : nullptr;
}

GameData* missionClientData()
{
    MissionHost* host = MissionHost::get();
    return host ? host->getClientGameData() : nullptr;
}

int32_t missionLocalFactionId()
{
    MissionHost* host = MissionHost::get();
    Faction* local = host ? host->getLocalFaction() : nullptr;
    return local ? local->id : -1;
}

int32_t missionClientId()
{
    MissionHost* host = MissionHost::get();
    return host ? host->getClientId() : -1;
}

// Any negative number selects the local faction, not only -1. Without a local faction the result
// is still -1, so callers must cope with a faction lookup that finds nothing.
int32_t missionFactionOrLocal(int32_t factionId) { return factionId < 0 ? missionLocalFactionId() : factionId; }

SpaceUnit* findMissionUnitByAlias(const GameData* data, const std::wstring& alias)
{
    return data && !alias.empty() ? data->findSpaceUnitByAlias(alias) : nullptr;
}

SpaceUnit* findMissionUnit(const GameData* data, int32_t id)
{
    if (!data)
        return nullptr;
    auto it = data->getSpaceUnits().find(id);
    return it == data->getSpaceUnits().end() ? nullptr : it->second;
}

SpaceUnit* findMissionUnit(const GameData* data, const std::wstring& alias, int32_t id)
{
    // The id is only a fallback: with an alias that resolves, the id is ignored, even if it names
    // another unit. With an unknown alias and id 7, the result is unit 7.
    if (SpaceUnit* unit = findMissionUnitByAlias(data, alias))
        return unit;
    return findMissionUnit(data, id);
}

// The cast also answers null for a unit that is no planet, so callers can't tell a wrong kind of
// unit from an unknown id.
Planet* findMissionPlanet(const GameData* data, int32_t id) { return dynamic_cast<Planet*>(findMissionUnit(data, id)); }

Planet* findMissionPlanetByAlias(const GameData* data, const std::wstring& alias)
{
    return dynamic_cast<Planet*>(findMissionUnitByAlias(data, alias));
}

Starsystem* findMissionStarsystem(const GameData* data, int32_t id)
{
    return data && data->getGalaxy() ? data->getGalaxy()->getStarsystem(id) : nullptr;
}

Starsystem* findMissionStarsystemByAlias(const GameData* data, const std::wstring& alias)
{
    return data && data->getGalaxy() && !alias.empty() ? data->getGalaxy()->findStarsystemByAlias(alias) : nullptr;
}

void addLocalPlanetsOfStarsystems(const std::set<int32_t>& starsystemIds, const std::set<std::wstring>& aliases,
                                  std::set<int32_t>& planetIds)
{
    const GameData* data = missionServerData();
    const int32_t local = missionLocalFactionId();
    auto add = [&](const Starsystem* system) {
        if (!system)
            return;
        // Planets already in the set stay, and a system listed both by id and by alias adds its
        // planets only once.
        for (const Planet* planet : system->planets)
            if (planet && planet->factionID == local)
                planetIds.insert(planet->id);
    };
    for (int32_t id : starsystemIds)
        add(findMissionStarsystem(data, id));
    for (const std::wstring& alias : aliases)
        add(findMissionStarsystemByAlias(data, alias));
}

bool allLocalPlanetsPass(const std::set<int32_t>& planetIds, const std::set<std::wstring>& aliases,
                         const std::function<bool(const Planet&, const Faction&)>& test)
{
    const GameData* data = missionServerData();
    const Faction* local = data ? data->getFaction(missionLocalFactionId()) : nullptr;
    if (!local)
        return false;
    // A planet that is not found or belongs to another faction counts as passed. With a local
    // faction present, empty lists or lists of only such planets therefore answer true.
    auto passes = [&](const Planet* planet) { return !planet || planet->factionID != local->id || test(*planet, *local); };
    for (const std::wstring& alias : aliases)
        if (!passes(findMissionPlanetByAlias(data, alias)))
            return false;
    for (int32_t id : planetIds)
        if (!passes(findMissionPlanet(data, id)))
            return false;
    return true;
}

bool missionPlanetsWithin(const GameData* data, int32_t factionId, const std::vector<std::wstring>& aliases,
                          const std::vector<int32_t>& ids, const std::function<float(const PlanetDynamics&)>& value,
                          float low, float high)
{
    auto outside = [&](const Planet& planet) {
        const PlanetDynamics* state = planet.getDynamics();
        // Without dynamics there is no value to compare, so the planet is not outside.
        if (!state)
            return false;
        const float v = value(*state);
        // Both bounds belong to the range: with low 10 and high 20, the values 10 and 20 pass and
        // 20.5 fails.
        return v < low || v > high;
    };
    // A single name is enough to switch off the faction-wide test below. If none of the names
    // resolves to a planet of the faction, the answer is true.
    if (!aliases.empty() || !ids.empty()) {
        for (const std::wstring& alias : aliases)
            if (const Planet* planet = findMissionPlanetByAlias(data, alias))
                if (planet->factionID == factionId && outside(*planet))
                    return false;
        for (int32_t id : ids)
            if (const Planet* planet = findMissionPlanet(data, id))
                if (planet->factionID == factionId && outside(*planet))
                    return false;
        return true;
    }
    // An unknown faction or missing data leaves nothing to test, which counts as within the range.
    if (const Faction* owner = data ? data->getFaction(factionId) : nullptr)
        for (const Planet* planet : owner->getPlanets())
            if (planet && outside(*planet))
                return false;
    return true;
}

std::vector<SpaceUnit*> watchedMissionUnits(const GameData* data, const std::vector<std::wstring>& aliases,
                                            const std::vector<int32_t>& ids,
                                            const std::map<int32_t, SpaceUnit*>* pool,
                                            const std::map<int32_t, SpaceUnit*>& defaults)
{
    std::vector<SpaceUnit*> units;
    // The defaults stand in only when nothing was named. Names that all fail to resolve give an
    // empty list, not the defaults.
    if (aliases.empty() && ids.empty()) {
        for (const auto& entry : defaults)
            if (entry.second)
                units.push_back(entry.second);
        return units;
    }
    // Aliases are looked up in the game data even when a pool is given. A unit named by alias and
    // again by id appears twice in the result.
    for (const std::wstring& alias : aliases)
        if (SpaceUnit* unit = findMissionUnitByAlias(data, alias))
            units.push_back(unit);
    for (int32_t id : ids) {
        SpaceUnit* unit = nullptr;
        // The pool restricts the ids: a unit that exists in the game data but not in the pool is
        // skipped, with no second lookup.
        if (pool) {
            auto found = pool->find(id);
            unit = found == pool->end() ? nullptr : found->second;
        } else {
            unit = findMissionUnit(data, id);
        }
        if (unit)
            units.push_back(unit);
    }
    return units;
}

std::map<int32_t, SpaceUnit*> missionSpaceshipsOf(int32_t factionId)
{
    std::map<int32_t, SpaceUnit*> ships;
    const GameData* data = missionServerData();
    const Faction* faction = data ? data->getFaction(missionFactionOrLocal(factionId)) : nullptr;
    // The faction fills the map with its units of the spaceship type. The map is the caller's own,
    // but the units in it are the server's.
    if (faction)
        faction->getSpaceUnits(ships, SPACEUNIT_SPACESHIP);
    return ships;
}

bool validateMissionUnitReferences(const GameData* data, const std::string& className,
                                   const std::vector<std::wstring>& aliases, const std::vector<int32_t>& ids)
{
    // Without game data no reference can be judged, so the answer is true instead of an error for
    // each name.
    if (!data)
        return true;
    bool result = true;
    // The loops go on after a failure, so one call logs each bad reference of the instruction or
    // goal.
    for (const std::wstring& alias : aliases)
        if (!data->findSpaceUnitByAlias(alias)) {
            logMission("ERROR: " + className + " uses unknown SpaceUnitAlias: " + wideToUtf8(alias));
            result = false;
        }
    for (int32_t id : ids)
        if (!findMissionUnit(data, id)) {
            logMission("ERROR: " + className + " uses unknown SpaceUnitID: " + intToString(id));
            result = false;
        }
    return result;
}

bool isMissionShipOrStructure(const SpaceUnit& unit)
{
    return unit.unitType == SPACEUNIT_SPACESHIP || unit.unitType == SPACEUNIT_STRUCTURE ||
           unit.unitType == SPACEUNIT_DEEPSPACESTRUCTURE;
}

bool validateMissionShipsAndStructures(const GameData* data, const std::string& className,
                                       const std::vector<std::wstring>& aliases, const std::vector<int32_t>& ids)
{
    if (!data)
        return true;
    bool result = true;
    // One reference gives at most one error: the kind is tested only when the unit exists. A
    // planet under id 12, for example, is reported for its unit type, not as unknown.
    auto check = [&](const SpaceUnit* unit, const std::string& key, const std::string& name) {
        if (!unit) {
            logMission("ERROR: " + className + " uses unknown " + key + " '" + name + "'");
            result = false;
        } else if (!isMissionShipOrStructure(*unit)) {
            logMission("ERROR: " + className + " with " + key + " '" + name + "' has wrong UnitType '" +
                       spaceUnitTypeToString(unit->unitType) + "'");
            result = false;
        }
    };
    for (const std::wstring& alias : aliases)
        check(data->findSpaceUnitByAlias(alias), "SpaceUnitAlias", wideToUtf8(alias));
    for (int32_t id : ids)
        check(findMissionUnit(data, id), "SpaceUnitID", intToString(id));
    return result;
}

void forEachMissionPlanetComponent(const std::function<void(const PlanetComponentDefinition&)>& visit)
{
    using Group = DefinitionGroup<PlanetComponentDefinition>;
    auto* table = ResourceMananger::getSingleton()->getTable<Group>("PlanetComponentGroups");
    if (!table)
        return;
    // The walk uses the table's own position, as next() takes no argument, so the visitor must not
    // walk the same table meanwhile.
    for (Group* group = table->first(); group; group = table->next())
        for (const auto& item : group->getItems())
            if (item.second)
                visit(*item.second);
}
