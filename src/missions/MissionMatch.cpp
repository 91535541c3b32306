#include "missions/MissionMatch.h"

#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetDynamics.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/Starsystem.h"
#include "missions/MissionHost.h"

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
    if (SpaceUnit* unit = findMissionUnitByAlias(data, alias))
        return unit;
    return findMissionUnit(data, id);
}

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
        if (!state)
            return false;
        const float v = value(*state);
        return v < low || v > high;
    };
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
    if (const Faction* owner = data ? data->getFaction(factionId) : nullptr)
        for (const Planet* planet : owner->getPlanets())
            if (planet && outside(*planet))
                return false;
    return true;
}
