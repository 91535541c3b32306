// The faction's planet and star-lane queries, over the galaxy of its own game data.
#include "gamedata/Faction.h"

#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/MissionQuery.h"
#include "gamedata/Planet.h"
#include "gamedata/Stargate.h"
#include "gamedata/Starlane.h"
#include "gamedata/Starsystem.h"

namespace {
// Missing game data and a missing galaxy both come out as null, so the queries below test one
// pointer.
const GalaxyData* galaxyOf(const GameData* data) { return data ? data->getGalaxy() : nullptr; }

// Looks at one end of the lane only; a null system, or one without a gate for the lane, hides
// nothing.
bool gateHides(const Starsystem* system, int32_t laneID, int32_t factionID)
{
    const Stargate* gate = system ? system->findStargateByStarlane(laneID) : nullptr;
    return gate && gate->hiddenFactions.count(factionID) != 0;
}
} // namespace

std::vector<Planet*> Faction::getPlanets() const
{
    std::vector<Planet*> list;
    if (const GalaxyData* galaxy = galaxyOf(gameData))
        for (const auto& entry : galaxy->getStarsystemMap())
            if (entry.second)
                entry.second->collectPlanetsOfFaction(list, id);
    return list;
}

// Searches this faction's planets only, so another faction's planet gives null; the list is
// gathered anew on each call.
Planet* Faction::findPlanet(int32_t planetID) const
{
    Planet* found = nullptr;
    for (Planet* planet : getPlanets())
        if (planet->id == planetID)
            found = planet;
    return found;
}

// Adds to the caller's map without clearing it, so entries under other ids stay.
void Faction::getStarsystemsWithPlanets(std::map<int32_t, Starsystem*>& out) const
{
    if (const GalaxyData* galaxy = galaxyOf(gameData))
        for (const auto& entry : galaxy->getStarsystemMap())
            if (entry.second && entry.second->hasPlanetOfFaction(id))
                out[entry.first] = entry.second;
}

bool Faction::isStarlaneHidden(const Starlane& lane) const
{
    const GalaxyData* galaxy = galaxyOf(gameData);
    if (!galaxy)
        return false;
    return gateHides(galaxy->getStarsystem(lane.from), lane.id, id) ||
           gateHides(galaxy->getStarsystem(lane.to), lane.id, id);
}

bool Faction::canUseStarlane(const Starlane& lane) const
{
    // During an active mission a faction whose playerType is not 0 passes here, before the
    // hidden-gate and exploration tests.
    if (playerType != 0 && MissionQuery::isMissionActive())
        return true;
    if (isStarlaneHidden(lane))
        return false;
    // One explored end is enough, while knowsStarlane needs both: with only system 3 explored, a
    // visible lane from 3 to 7 can be used but is not yet known.
    return exploredStarsystems.count(lane.from) != 0 || exploredStarsystems.count(lane.to) != 0;
}

bool Faction::canUseAnyStarlane(const Starsystem& system, const Faction& faction)
{
    for (const auto& entry : system.starlanes)
        if (entry.second && faction.canUseStarlane(*entry.second))
            return true;
    return false;
}
