/*
 * Answers an AI faction's questions about space: where ships and planets are, what a route costs,
 * and which point to fly to or guard. Ships are looked up among the faction's registered units, so
 * a foreign ship id counts as not found, while planets and systems come from the galaxy whoever
 * owns them. Route questions resolve both systems first and then go to the shared RouteFinder.
 * Lookups are made anew on each call; the ship groups, handed out in rotation, are the state that
 * changes between calls.
 */
#include "ai/modules/AIMapModule.h"

#include <cmath>

#include "ai/planner/AIFact.h"
#include "ai/planner/AIFactStore.h"
#include "core/Utilities.h"
#include "gamedata/AsteroidField.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetDynamics.h"
#include "gamedata/PlanetModel.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Stargate.h"
#include "gamedata/Starlane.h"
#include "gamedata/Starsystem.h"
#include "ships/DeepSpaceStructureComponent.h"
#include "ships/ShipComponent.h"
#include "ships/ShipComponentInstance.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipLayout.h"

namespace {
const int32_t COMMAND_COLONIZE = 16;

Ogre::Vector3 toVector(const AIFactLocation& location) { return Ogre::Vector3(location.x, location.y, location.z); }

// The id and type are those of the place the unit is in, not of the unit itself, and the
// coordinates are only meaningful within that place.
AIFactLocation locationOf(const SpaceUnit& unit)
{
    AIFactLocation location;
    location.type = unit.locationType;
    location.id = unit.locationID;
    location.x = unit.position.x;
    location.y = unit.position.y;
    location.z = unit.position.z;
    return location;
}

// The planet's size value: the radius its dynamics hold.
float planetSize(const Planet& planet)
{
    return planet.getDynamics() ? static_cast<float>(planet.getDynamics()->orbitRadius) : 0.0f;
}

float planetModelSize(const Planet& planet)
{
    // Without a model the size is 0, so approachPoint simply loses that part of its margin.
    return planet.getModel() ? static_cast<float>(planet.getModel()->size) : 0.0f;
}

// Calls visit for every mounted component and every component of a deep-space structure component's layout.
template <typename Visit> void forEachComponent(const Spaceship& ship, Visit visit)
{
    for (const auto& entry : ship.getInstances()) {
        const ShipComponent* component = entry.second ? entry.second->getComponent() : nullptr;
        if (!component)
            continue;
        // The structure component itself is visited before the parts of its layout.
        visit(*component);
        if (component->type != SHIP_COMPONENT_DEEPSPACESTRUCTURE)
            continue;
        const auto* structure = dynamic_cast<const DeepSpaceStructureComponent*>(component);
        const SpaceshipLayout* layout = structure ? structure->getStructureLayout() : nullptr;
        if (!layout)
            continue;
        // Goes one level deep only: a deep-space structure component placed inside this layout is
        // visited, but its own layout is not opened.
        for (const auto& placement : layout->getComponents())
            if (placement && placement->component)
                visit(*placement->component);
    }
}
} // namespace

AIMapModule::AIMapModule(const TiXmlElement* worldValues, AIFactStore* facts, int32_t factionId, GameData* gameData)
    : AIWorldModule(MAP, facts, factionId, gameData)
{
    maxExploreJumps = readIntSetting(worldValues, "MaxExploreJumps", 0);
    // Groups are handed out by reference: their storage must never move.
    groups.reserve(MAX_GROUPS);
}

// ---- ships and planets ----------------------------------------------------------------------------

SpaceUnit* AIMapModule::findOwnShip(int32_t shipId) const
{
    const Faction* faction = getFaction();
    if (!faction)
        return nullptr;
    const auto& units = faction->getRegisteredUnits();
    const auto found = units.find(shipId);
    SpaceUnit* unit = found == units.end() ? nullptr : found->second;
    // Other kinds of registered unit share the same id map, so the type check keeps a structure's
    // id from passing as a ship.
    return unit && unit->unitType == SPACEUNIT_SPACESHIP ? unit : nullptr;
}

Spaceship* AIMapModule::findOwnSpaceship(int32_t shipId) const { return dynamic_cast<Spaceship*>(findOwnShip(shipId)); }

Starsystem* AIMapModule::findStarsystem(int32_t systemId) const
{
    const GameData* match = getGameData();
    return match && match->getGalaxy() ? match->getGalaxy()->getStarsystem(systemId) : nullptr;
}

// Returns false and leaves out untouched when the id is not one of the faction's ships.
bool AIMapModule::getShipLocation(int32_t shipId, AIFactLocation& out) const
{
    const SpaceUnit* ship = findOwnShip(shipId);
    if (!ship)
        return false;
    out = locationOf(*ship);
    return true;
}

// Location type 0 is a place inside a star system, and only then is locationID a system id. The
// result 0 stands both for an unknown ship and for a ship elsewhere.
int32_t AIMapModule::getShipSystem(int32_t shipId) const
{
    const SpaceUnit* ship = findOwnShip(shipId);
    return ship && ship->locationType == 0 ? ship->locationID : 0;
}

Planet* AIMapModule::findPlanet(int32_t planetId) const
{
    const GameData* match = getGameData();
    return match && match->getGalaxy() ? match->getGalaxy()->findPlanet(planetId) : nullptr;
}

bool AIMapModule::getPlanetLocation(int32_t planetId, AIFactLocation& out) const
{
    const Planet* planet = findPlanet(planetId);
    if (!planet)
        return false;
    out = locationOf(*planet);
    return true;
}

// Takes candidates from the fact store but confirms each one through hasUnitCommand, which looks
// the ship up among the faction's units again. A fact whose ship is no longer registered is thus
// passed over. Returns the first match, or -1.
int32_t AIMapModule::findColonyShip() const
{
    AIFactStore* store = getFactStore();
    if (!store)
        return -1;
    AIFact pattern;
    pattern.flags = AIFact::FIELD_CATEGORY | AIFact::FIELD_FACTION;
    pattern.category = WMFC_SHIP;
    pattern.faction = getFactionId();
    std::vector<AIFact*> ships;
    store->collect(pattern, ships, true);
    for (const AIFact* fact : ships)
        if (fact->has(AIFact::FIELD_LOCATION | AIFact::FIELD_ID) && hasUnitCommand(fact->id, COMMAND_COLONIZE))
            return fact->id;
    return -1;
}

// Returns -1 when the ship is not found and 0 when it has no such component, so callers must tell
// the two apart. Parts inside a carried deep-space structure layout are counted too.
int32_t AIMapModule::countComponents(int32_t shipId, int32_t componentType) const
{
    const Spaceship* ship = findOwnSpaceship(shipId);
    if (!ship)
        return -1;
    int32_t count = 0;
    forEachComponent(*ship, [&count, componentType](const ShipComponent& component) {
        if (component.type == componentType)
            ++count;
    });
    return count;
}

// A command can come from the unit itself or from any of its components, including those in a
// carried structure layout. The unit is asked first, which spares the component walk when it
// already allows the command.
bool AIMapModule::hasUnitCommand(int32_t shipId, int32_t command) const
{
    const SpaceUnit* unit = findOwnShip(shipId);
    if (!unit)
        return false;
    if (unit->isCommandAllowed(command))
        return true;
    const auto* ship = dynamic_cast<const Spaceship*>(unit);
    bool granted = false;
    if (ship)
        forEachComponent(*ship, [&granted, command](const ShipComponent& component) {
            // The walk cannot be stopped early, so the flag keeps its value once set and the
            // remaining components are no longer asked.
            granted = granted || component.hasUnitCommand(command);
        });
    return granted;
}

bool AIMapModule::isShipNearPlanet(int32_t shipId, int32_t planetId) const
{
    const SpaceUnit* ship = findOwnShip(shipId);
    const Planet* planet = findPlanet(planetId);
    if (!ship || !planet || !planet->getDynamics())
        return false;
    // Positions in different places cannot be compared, so both units must share the location
    // before the distance means anything.
    if (ship->locationType != planet->locationType || ship->locationID != planet->locationID)
        return false;
    const float size = planetSize(*planet);
    // Comparing squares avoids a root, and the edge counts as near: with a size of 10, a squared
    // distance of exactly 100 passes.
    return ship->position.squaredDistance(planet->position) <= size * size;
}

bool AIMapModule::isShipInAsteroidField(int32_t shipId, int32_t fieldIndex) const
{
    const SpaceUnit* ship = findOwnShip(shipId);
    if (!ship || ship->locationType != 0)
        return false;
    const Starsystem* system = findStarsystem(ship->locationID);
    // The index is checked for a negative value before it is converted to an unsigned one below.
    if (!system || fieldIndex < 0 || fieldIndex >= static_cast<int32_t>(system->asteroidFields.size()))
        return false;
    const AsteroidField* field = system->asteroidFields[static_cast<size_t>(fieldIndex)];
    // Here the edge is outside: a ship exactly at the radius is not in the field.
    return field && ship->position.squaredDistance(field->center) < field->radius * field->radius;
}

// ---- routes and places ----------------------------------------------------------------------------

float AIMapModule::routeCost(int32_t fromSystem, int32_t toSystem, int32_t* jumps) const
{
    // Returns the sum of squared hop lengths, not a travelled distance, and -1 when a system is
    // unknown or no route is found. Hops of 3 and 4 cost 9 + 16 = 25 with 2 jumps.
    Starsystem* from = findStarsystem(fromSystem);
    Starsystem* to = findStarsystem(toSystem);
    if (!from || !to)
        return -1.0f;
    // Set before the search, so jumps is also 0 when no route is found; the returned cost must be
    // checked first. With an unknown system jumps is not written at all.
    if (jumps)
        *jumps = 0;
    if (from == to)
        return 0.0f;
    const Faction* faction = getFaction();
    if (!faction)
        return -1.0f;
    RouteFinder::SystemList route;
    if (!RouteFinder::getSingleton()->search(getGameData()->getGalaxy(), faction, from, to, route) || route.empty())
        return -1.0f;
    // In double: far systems give an infinite cost, never an overflowed integer or NaN.
    double cost = 0.0;
    const Starsystem* previous = nullptr;
    for (const Starsystem* system : route) {
        // The first system has no predecessor, so a route of n systems adds n - 1 hops.
        if (previous)
            cost += static_cast<double>(previous->position.squaredDistance(system->position));
        previous = system;
    }
    if (jumps)
        *jumps = static_cast<int32_t>(route.size()) - 1;
    return static_cast<float>(cost);
}

// Uses the faction's home system as the start, with the same squared scale and the same -1 for
// failure as routeCost.
float AIMapModule::homeRouteCost(int32_t system) const
{
    const Faction* faction = getFaction();
    return faction ? routeCost(faction->homeSystemID, system) : -1.0f;
}

// Two places with the same id are measured in a straight line; different ids give routeCost, which
// is a sum of squares and can be -1. Test for a negative result before comparing, or an
// unreachable place would look like the nearest.
float AIMapModule::distanceBetween(const AIFactLocation& a, const AIFactLocation& b) const
{
    if (a.id != b.id)
        return routeCost(a.id, b.id);
    return toVector(a).distance(toVector(b));
}

// Clears out first, so a failure before the search leaves no stale route from an earlier call. The
// ship must be inside a star system, since its location id is the start of the search.
bool AIMapModule::planRoute(int32_t shipId, int32_t targetSystem, RouteFinder::SystemList& out) const
{
    out.clear();
    const SpaceUnit* ship = findOwnShip(shipId);
    const Faction* faction = getFaction();
    if (!ship || ship->locationType != 0 || !faction)
        return false;
    Starsystem* from = findStarsystem(ship->locationID);
    Starsystem* to = findStarsystem(targetSystem);
    if (!from || !to)
        return false;
    return RouteFinder::getSingleton()->search(getGameData()->getGalaxy(), faction, from, to, out) && !out.empty();
}

// Picks a random point on a circle around the planet at the planet's own height, at half its size
// value. With a size of 40 the point is 20 from the centre, within the limit of 40 that
// isShipNearPlanet uses.
bool AIMapModule::orbitPoint(int32_t planetId, Ogre::Vector3& out) const
{
    const Planet* planet = findPlanet(planetId);
    if (!planet)
        return false;
    const float angle = randomFloat(0.0f, 2.0f * static_cast<float>(M_PI));
    const float radius = 0.5f * planetSize(*planet);
    out = planet->position + Ogre::Vector3(radius * std::cos(angle), 0.0f, radius * std::sin(angle));
    return true;
}

// Gives the point on the line from the start to the planet that stops short of the centre by a
// margin.
bool AIMapModule::approachPoint(int32_t planetId, Ogre::Vector3& out, const Ogre::Vector3& from) const
{
    const Planet* planet = findPlanet(planetId);
    if (!planet)
        return false;
    Ogre::Vector3 direction = planet->position - from;
    // The length must be taken before direction is normalised. With the planet 100 away, a model
    // size of 200 and a size of 40, this is 100 - 1 - 20 = 79. From only 10 away it is -11, which
    // places the point behind the start, still 21 from the centre.
    const float distance = direction.length() - 0.005f * planetModelSize(*planet) - 0.5f * planetSize(*planet);
    direction.normalise();
    out = from + direction * distance;
    return true;
}

// Rates a lane for guarding: 2 when it is known and leads to a system where a foreign planet owner
// is found, 1 when it is unknown to the faction or no such owner is found, and 0 when the far
// system cannot be looked up.
float AIMapModule::laneScore(const Faction& faction, const Starsystem& system, int32_t laneId) const
{
    const auto lane = system.starlanes.find(laneId);
    if (lane == system.starlanes.end() || !lane->second || !faction.knowsStarlane(*lane->second))
        return 1.0f;
    const Starsystem* other = findStarsystem(lane->second->otherEnd(system.id));
    if (!other)
        return 0.0f;
    return other->findForeignPlanetOwner(faction.id) == 0 ? 1.0f : 2.0f;
}

float AIMapModule::componentReach(const Spaceship&) const
{
    // Only definitions of kind code REACH_KIND carry a reach; ship components are 1 and planet components 0,
    // so no component has one and the guard point keeps to half the way to the gate.
    return 0.0f;
}

// location is input and output: it must name a star system, and on success only its coordinates
// are replaced. On failure it is left as it was.
bool AIMapModule::guardPoint(int32_t shipId, AIFactLocation& location) const
{
    if (location.type != 0 || location.id == -1)
        return false;
    const SpaceUnit* ship = findOwnShip(shipId);
    const Starsystem* system = findStarsystem(location.id);
    const Faction* faction = getFaction();
    if (!ship || !system || !faction)
        return false;
    int32_t bestLane = -1;
    float bestScore = 0.0f;
    for (const auto& entry : system->starlanes) {
        const float score = laneScore(*faction, *system, entry.first);
        // The first lane is taken whatever its score, so a system whose lanes all score 0 still
        // yields one. After that only a higher score replaces it, and a tie keeps the earlier
        // lane.
        if (bestLane == -1 || score > bestScore) {
            bestLane = entry.first;
            bestScore = score;
        }
    }
    const Stargate* gate = bestLane == -1 ? nullptr : system->findStargateByStarlane(bestLane);
    if (!gate)
        return false;
    const Ogre::Vector3 old = toVector(location);
    const auto* spaceship = dynamic_cast<const Spaceship*>(ship);
    const float reach = spaceship ? componentReach(*spaceship) : 0.0f;
    const float distance = reach == 0.0f ? 0.5f * gate->position.distance(old) : 0.8f * reach;
    Ogre::Vector3 direction = gate->position - old;
    direction.normalise();
    const Ogre::Vector3 point = gate->position + direction * distance;
    location.x = point.x;
    location.y = point.y;
    location.z = point.z;
    return true;
}

// Returns 1 for a finished structure at the location, -1 for one still being built, and 0 when
// none is found or there is no faction. The first matching structure decides.
int32_t AIMapModule::deepSpaceStructureState(const AIFactLocation& location) const
{
    const Faction* faction = getFaction();
    if (!faction)
        return 0;
    Faction::UnitMap structures;
    faction->getSpaceUnits(structures, SPACEUNIT_DEEPSPACESTRUCTURE);
    for (const auto& entry : structures) {
        const SpaceUnit* unit = entry.second;
        if (unit && unit->locationType == location.type && unit->locationID == location.id &&
            std::fabs(unit->position.x - location.x) < 1e-6f)
            return unit->getCompletion() >= 1.0f ? 1 : -1;
    }
    return 0;
}

// A unit is ready as soon as it is registered, with two exceptions: a plain structure is never
// ready, and a deep-space structure only once its completion reaches 1.
bool AIMapModule::isUnitReady(int32_t unitId) const
{
    const Faction* faction = getFaction();
    if (!faction)
        return false;
    const auto& units = faction->getRegisteredUnits();
    const auto found = units.find(unitId);
    const SpaceUnit* unit = found == units.end() ? nullptr : found->second;
    if (!unit || unit->unitType == SPACEUNIT_STRUCTURE)
        return false;
    if (unit->unitType == SPACEUNIT_DEEPSPACESTRUCTURE)
        return unit->getCompletion() >= 1.0f;
    return true;
}

// ---- ship groups ----------------------------------------------------------------------------------

AIShipGroup& AIMapModule::nextShipGroup()
{
    // The groups form a ring. Once the cursor passes the last place it returns to 0 and the oldest
    // group is used again, so a reference kept from the previous round then shows the new group's
    // ships.
    ++groupCursor;
    if (groupCursor >= MAX_GROUPS)
        groupCursor = 0;
    if (static_cast<int32_t>(groups.size()) < groupCursor + 1) {
        groups.emplace_back();
        // The number equals the index in the vector, which is what getShipGroup relies on.
        // Appending stops at MAX_GROUPS, within the reserved storage, so earlier references stay
        // valid.
        groups.back().number = groupCursor;
    } else {
        groups[static_cast<size_t>(groupCursor)].ships.clear();
    }
    return groups[static_cast<size_t>(groupCursor)];
}

// Returns null for a negative number or one not yet handed out. A number stays valid after its
// group is reused, so it identifies a place in the ring and not a lasting set of ships.
AIShipGroup* AIMapModule::getShipGroup(int32_t number)
{
    return number >= 0 && number < static_cast<int32_t>(groups.size()) ? &groups[static_cast<size_t>(number)] : nullptr;
}
