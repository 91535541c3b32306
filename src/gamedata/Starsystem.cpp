/*
 * Manages what one star system contains and answers questions about it. The system deletes its
 * planets, gates, asteroid fields and fleet spawn points, while lanes are merely referred to.
 * Planets and gates are also registered by id in the game data, so removal has to keep both sides
 * in step. A gate is made from a lane and placed by the planets and gates already listed, so its
 * position depends on what was added before. The queries cover planet ownership, research and
 * mining range, and a ring search finds a free spot among the system's units.
 */
#include "gamedata/Starsystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <OgreQuaternion.h>

#include "core/Globals.h"
#include "core/Logging.h"
#include "gamedata/Asteroid.h"
#include "gamedata/AsteroidField.h"
#include "gamedata/Faction.h"
#include "gamedata/FleetSpawnObject.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/MovementDestination.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetDynamics.h"
#include "gamedata/PlanetTypes.h"
#include "gamedata/SpaceUnitIDManager.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Stargate.h"
#include "gamedata/Starlane.h"

namespace {
// The free-position search gives up at this ring; only an absurd unit radius gets it there.
const int RING_LIMIT = 1000;
const double PI = 3.14159265358979323846;

// A sphere that a free position must lie outside of.
struct Blocker {
    Ogre::Vector3 point;
    float radius;
};

bool isFinite(const Ogre::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Takes the item out of the list and keeps the order of the rest. It does not delete the item; the
// result tells the caller whether it was listed at all.
template <class T>
bool eraseFirst(std::vector<T*>& list, T* item)
{
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}

// The point a unit of the system blocks, or false when it blocks none.
bool blockingPoint(const SpaceUnit* unit, int32_t starsystemID, Ogre::Vector3& point)
{
    // Anything but a ship blocks the place where it stands.
    if (unit->unitType != SPACEUNIT_SPACESHIP) {
        point = unit->getBoundingSphere().center;
        return true;
    }
    const auto* mover = dynamic_cast<const MovementDestination*>(unit);
    // A ship blocks the place it is heading for, not the one it is leaving. -1 means no
    // destination system, and then its present place counts; a ship bound for another system
    // blocks nothing here.
    const int32_t destination = mover ? mover->getMovementDestinationStarsystemID() : -1;
    if (destination == starsystemID) {
        point = mover->getMovementDestinationPosition();
        return true;
    }
    if (destination == -1) {
        point = unit->getBoundingSphere().center;
        return true;
    }
    return false;
}

// A point exactly on a sphere's surface counts as blocked. The candidate is a bare point: the size
// of the unit to be placed does not enter.
bool isFree(const Ogre::Vector3& candidate, const std::vector<Blocker>& blockers)
{
    for (const Blocker& blocker : blockers)
        if (candidate.distance(blocker.point) <= blocker.radius)
            return false;
    return true;
}
} // namespace

int32_t Starsystem::PlanetIdView::iterator::operator*() const { return (*at)->id; }

Starsystem::Starsystem(GameData* gameData) : SpaceUnit(SPACEUNIT_STARSYSTEM), gameData(gameData) {}

Starsystem::Starsystem(GameData* gameData, int32_t id, const std::wstring& name)
    : SpaceUnit(id, SPACEUNIT_STARSYSTEM, -1, -1, LOCATION_GALAXYMAP, Ogre::Vector3::ZERO), gameData(gameData)
{
    this->name = name;
}

// Planets and gates leave the game data before they are deleted, so its registry keeps no pointer
// to a dead unit. Lanes are not deleted here because the galaxy owns them.
Starsystem::~Starsystem()
{
    for (Planet* planet : planets) {
        takeOutOfGameData(planet);
        delete planet;
    }
    for (Stargate* gate : stargates) {
        takeOutOfGameData(gate);
        delete gate;
    }
    for (AsteroidField* field : asteroidFields)
        delete field;
    for (auto& entry : fleetSpawnObjects)
        delete entry.second;
}

// Compares the pointer and not just the id: another unit may be registered under the same id, and
// removing by id would then take out the wrong one.
bool Starsystem::isRegistered(const SpaceUnit* unit) const
{
    return gameData && unit && gameData->getSpaceUnit(unit->id) == unit;
}

// A unit the game data refused (its faction was missing) is not registered: nothing to take out.
void Starsystem::takeOutOfGameData(SpaceUnit* unit)
{
    if (isRegistered(unit))
        gameData->removeSpaceUnit(unit->id, false);
}

// Takes ownership in either case: on false the unit is already deleted and the caller must not
// touch it again.
template <class Unit>
bool Starsystem::admitUnit(Unit* unit, std::vector<Unit*>& list, const char* what)
{
    // The id is tested before adding, so a unit already registered under it keeps its place.
    if (gameData && gameData->getSpaceUnit(unit->id)) {
        writeLog("Starsystem " + std::to_string(id) + ": " + what + " " + std::to_string(unit->id) +
                     " left out, the id is already taken",
                 "log.txt");
        delete unit;
        return false;
    }
    if (gameData)
        gameData->addSpaceUnit(unit, false);
    // The unit is listed even if the game data refused it, which is why removal checks
    // isRegistered first.
    list.push_back(unit);
    return true;
}

// The template's body is in this source file, so the types used elsewhere are instantiated here; a
// further unit type needs its own line.
template bool Starsystem::admitUnit<Planet>(Planet*, std::vector<Planet*>&, const char*);
template bool Starsystem::admitUnit<Stargate>(Stargate*, std::vector<Stargate*>&, const char*);

// ---- planets ---------------------------------------------------------------------------------------

Planet* Starsystem::findPlanet(int32_t planetID) const
{
    for (Planet* planet : planets)
        if (planet->id == planetID)
            return planet;
    return nullptr;
}

int Starsystem::countPlanetsOfFaction(int32_t factionID) const
{
    int count = 0;
    for (const Planet* planet : planets)
        if (planet->factionID == factionID)
            ++count;
    return count;
}

bool Starsystem::hasPlanetOfFaction(int32_t factionID) const { return countPlanetsOfFaction(factionID) > 0; }

bool Starsystem::isHomeSystemOf(const Faction& faction) const
{
    // A negative home planet id stands for no home. The planet must be in this system and still
    // belong to the faction, so a captured home world no longer counts.
    const Planet* home = faction.homePlanetID >= 0 ? findPlanet(faction.homePlanetID) : nullptr;
    return home && home->factionID == faction.id;
}

// Appends without clearing, so one list can gather planets from several systems.
void Starsystem::collectPlanetsOfFaction(std::vector<Planet*>& list, int32_t factionID) const
{
    for (Planet* planet : planets)
        if (planet->factionID == factionID)
            list.push_back(planet);
}

void Starsystem::collectNonGasPlanets(std::vector<Planet*>& list) const
{
    // Starts afresh, unlike collectPlanetsOfFaction: earlier entries of the list are lost.
    list.clear();
    for (Planet* planet : planets)
        if (planet->consistency != PLANET_GAS)
            list.push_back(planet);
}

// Adds to the set given; -1 marks a planet without an owner and is left out.
void Starsystem::collectPlanetOwners(std::set<int32_t>& owners) const
{
    for (const Planet* planet : planets)
        if (planet->factionID != -1)
            owners.insert(planet->factionID);
}

// Gives the first foreign owner in list order, not the strongest; -1 when there is none.
int32_t Starsystem::findForeignPlanetOwner(int32_t factionID) const
{
    for (const Planet* planet : planets)
        if (planet->factionID != -1 && planet->factionID != factionID)
            return planet->factionID;
    return -1;
}

// Unowned planets do not stand in the way, but the faction needs at least one planet here.
bool Starsystem::isSoleOwner(int32_t factionID) const
{
    return hasPlanetOfFaction(factionID) && findForeignPlanetOwner(factionID) == -1;
}

// A tie still counts as domination: with 2 planets against a rival's 2 the answer is true, against
// 3 it is false. Two factions can therefore both dominate a system.
bool Starsystem::isDominatedBy(int32_t factionID, const GameData& data) const
{
    const int own = countPlanetsOfFaction(factionID);
    if (own == 0)
        return false;
    for (const auto& entry : data.getFactions())
        if (entry.first != factionID && countPlanetsOfFaction(entry.first) > own)
            return false;
    return true;
}

bool Starsystem::hasMainPlanetOfFaction(int32_t factionID) const
{
    for (const Planet* planet : planets)
        if (planet->factionID == factionID && planet->isMainPlanet())
            return true;
    return false;
}

// Just unlists the planet; deleting it and taking it out of the game data is left to the caller.
void Starsystem::removePlanet(Planet* planet) { eraseFirst(planets, planet); }

// Registered planets are destroyed through the game data, the others directly. The list is emptied
// after the loop, so destroying a planet must not call removePlanet, which would change the list
// while it is being walked.
void Starsystem::destroyPlanets()
{
    for (Planet* planet : planets) {
        if (isRegistered(planet))
            gameData->removeAndDestroySpaceUnit(planet->id, false);
        else
            delete planet;
    }
    planets.clear();
}

// Sums the bonus over the planets of every owner, so foreign and unowned planets raise a faction's
// research too.
float Starsystem::sumPlanetValue() const
{
    float sum = 0.0f;
    for (const Planet* planet : planets)
        sum += planet->getSystemResearchBonus();
    return sum;
}

int Starsystem::researchOfFaction(const Faction* faction) const
{
    if (!faction)
        return 0;
    const float value = sumPlanetValue();
    // Summed in 64 bits, so that many int-sized contributions do not overflow before the clamping
    // below.
    int64_t sum = 0;
    for (Planet* planet : planets)
        if (planet->factionID == faction->id && planet->getDynamics())
            sum += planet->getDynamics()->computeResearchPoints(faction->resources, faction, value);
    // The factor is cut to a whole number: a bonus sum of 0.75 gives 1, and 1.5 gives 2, which
    // turns 40 points into 80.
    const double total = static_cast<double>(sum) * std::trunc(1.0 + value);
    // The negated comparison also catches a NaN, which compares false with everything; it ends at
    // the maximum instead of reaching the cast, where it would be undefined.
    if (!(total < std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return total > std::numeric_limits<int>::min() ? static_cast<int>(total) : std::numeric_limits<int>::min();
}

// ---- stargates and lanes ---------------------------------------------------------------------------

Stargate* Starsystem::createStargate(Starlane* lane, GameData* data, bool make)
{
    if (!lane)
        return nullptr;
    // The lane is recorded before anything can fail, so it is known to the system even when no
    // gate is made.
    starlanes[lane->id] = lane;
    if (!make)
        return nullptr;
    // Without game data there is no galaxy and so no other system; the return below then also
    // guards the later use of data.
    const GalaxyData* galaxy = data ? data->getGalaxy() : nullptr;
    const Starsystem* other = galaxy ? galaxy->getStarsystem(lane->otherEnd(id)) : nullptr;
    if (!other) {
        writeLog("Starsystem " + std::to_string(id) + ": lane " + std::to_string(lane->id) +
                     " leads to a star system that is not in the galaxy, no gate made",
                 "log.txt");
        return nullptr;
    }
    const SpaceUnit base(SpaceUnitIDManager::nextID(), SPACEUNIT_STARGATE, -1, id, LOCATION_STARSYSTEM,
                         Ogre::Vector3::ZERO);
    Stargate* gate = new Stargate(base, lane->id, "Stargate/01");
    gate->name = L"Gate " + other->getDisplayName();
    // Placing also puts the gate into the system's list, so the registration is all that remains
    // to be done.
    placeStargate(gate, other);
    data->addSpaceUnit(gate, false);
    return gate;
}

void Starsystem::placeStargate(Stargate* gate, const Starsystem* other)
{
    if (!gate)
        return;
    float outermost = -1.0f;
    for (const Planet* planet : planets)
        outermost = std::max(outermost, planet->position.length());
    Ogre::Vector3 direction = other ? other->position - position : Ogre::Vector3::ZERO;
    // Height is dropped, so gates lie in the system's plane whatever the height difference on the
    // galaxy map.
    direction.y = 0.0f;
    const float length = direction.length();
    // Two systems above each other, or no other system, leave a zero direction: the gate goes to
    // the centre and the division by zero is avoided.
    if (length != 0.0f)
        direction /= length;
    Globals* globals = Globals::getSingleton();
    const float factor = globals->getNumberOrZero("galaxyParameters", "system", "planetsPositionFactor");
    const float orbitDistance = std::trunc(globals->getNumberOrZero("galaxyParameters", "system", "orbitDistance"));
    // The gate stands beyond the outermost planet, towards the other system: with factor 2, orbit
    // distance 100 and a planet at 500, it is 700 from the centre.
    const Ogre::Vector3 wanted = direction * (factor * orbitDistance + outermost);
    // Lanes that leave in nearly one direction would put their gates on one spot, where no click tells them
    // apart: a later gate turns about the centre, a few degrees at a time to either side, until it stands an
    // orbit's distance from every gate placed before it.
    const auto crowded = [&](const Ogre::Vector3& at) {
        for (const Stargate* placed : stargates)
            if (placed && placed->position.squaredDistance(at) < orbitDistance * orbitDistance)
                return true;
        return false;
    };
    // From here on the name means the gate's place and hides the system's own position, which was
    // used for the direction above.
    Ogre::Vector3 position = wanted;
    const int STEPS = 60;
    const float STEP_DEGREES = 3.0f;
    for (int k = 1; length != 0.0f && orbitDistance > 0.0f && k <= STEPS && crowded(position); ++k) {
        // The turns run +3, -3, +6, -6 degrees and so on up to 90 to either side at step 60. Each
        // one starts from the wanted point, not from the last try, so the distance from the centre
        // stays the same.
        const float degrees = STEP_DEGREES * static_cast<float>((k + 1) / 2) * (k % 2 == 1 ? 1.0f : -1.0f);
        position = Ogre::Quaternion(Ogre::Degree(degrees), Ogre::Vector3::UNIT_Y) * wanted;
    }
    // If no turn found room, the gate goes back to the wanted direction and shares the crowded
    // spot.
    if (crowded(position))
        position = wanted;
    gate->setPosition(position);
    // Listed last, so that the gate was not compared with itself.
    stargates.push_back(gate);
}

Stargate* Starsystem::findStargateByStarlane(int32_t starlaneID) const
{
    for (Stargate* gate : stargates)
        if (gate->starlaneID == starlaneID)
            return gate;
    return nullptr;
}

// A gate that is not in this system's list is left alone, neither unregistered nor deleted.
void Starsystem::removeStargate(Stargate* gate, GameData* data)
{
    if (!eraseFirst(stargates, gate))
        return;
    // The pointer comparison keeps another unit that holds the same id in the registry.
    if (data && data->getSpaceUnit(gate->id) == gate)
        data->removeSpaceUnit(gate->id, false);
    delete gate;
}

// Deletes the gate but just forgets the lane, which belongs to the galaxy. A lane without a gate
// here is handled as well.
void Starsystem::removeStarlane(GameData* data, int32_t starlaneID)
{
    if (Stargate* gate = findStargateByStarlane(starlaneID))
        removeStargate(gate, data);
    starlanes.erase(starlaneID);
}

void Starsystem::removeStargatesWithoutLane(GameData* data)
{
    // The gates are collected first, because removeStargate erases from the very list this loop
    // walks.
    std::vector<Stargate*> orphans;
    for (Stargate* gate : stargates)
        if (!starlanes.count(gate->starlaneID))
            orphans.push_back(gate);
    for (Stargate* gate : orphans)
        removeStargate(gate, data);
}

// A gate to an inactive system gets locked. One to an active system is opened only with reopen
// set; otherwise it keeps its lock. Faction locks are not touched, and gates whose lane or far
// system cannot be found stay as they are.
void Starsystem::updateStargateLocks(const GalaxyData* galaxy, bool reopen)
{
    for (Stargate* gate : stargates) {
        auto lane = starlanes.find(gate->starlaneID);
        if (lane == starlanes.end() || !lane->second)
            continue;
        const Starsystem* other = galaxy ? galaxy->getStarsystem(lane->second->otherEnd(id)) : nullptr;
        if (!other)
            continue;
        if (!other->active)
            gate->locked = true;
        else if (reopen)
            gate->locked = false;
    }
}

// ---- asteroid fields -------------------------------------------------------------------------------

AsteroidField* Starsystem::findAsteroidFieldInRange(const Ogre::Vector3& point) const
{
    // The range is measured to a field's centre, and a point exactly at the range is outside. With
    // several fields in range the first listed wins, not the nearest.
    const float range = Globals::getSingleton()->getNumberOrZero("economy", "resourceFactors", "miningRange");
    for (AsteroidField* field : asteroidFields)
        if (field->center.squaredDistance(point) < range * range)
            return field;
    return nullptr;
}

// Returns the whole field's asteroids once its centre is in range; the single asteroids are not
// measured.
std::vector<Asteroid*> Starsystem::getAsteroidsInMiningRange(const Ogre::Vector3& point) const
{
    const AsteroidField* field = findAsteroidFieldInRange(point);
    return field ? field->getAsteroids() : std::vector<Asteroid*>();
}

// Deletes the field only if this system listed it.
void Starsystem::removeAsteroidField(AsteroidField* field)
{
    if (eraseFirst(asteroidFields, field))
        delete field;
}

void Starsystem::removeAllAsteroidFields()
{
    // Each call erases the front entry, so the loop ends; a range-based loop would be invalidated
    // by the erasing.
    while (!asteroidFields.empty())
        removeAsteroidField(asteroidFields.front());
}

// The system takes ownership, and the field is given the system's game data.
void Starsystem::addAsteroidField(AsteroidField* field)
{
    if (!field)
        return;
    field->setGameData(gameData);
    asteroidFields.push_back(field);
}

// ---- fleet spawn points ----------------------------------------------------------------------------

void Starsystem::addFleetSpawnObject(FleetSpawnObject* object)
{
    if (!object)
        return;
    object->gameData = gameData;
    // For a new id this creates a null slot, and the reference lets the code below fill it without
    // a second lookup.
    FleetSpawnObject*& slot = fleetSpawnObjects[object->id];
    // Adding the same object twice must not delete it, hence the second half of the test.
    if (slot && slot != object) {
        writeLog("Starsystem " + std::to_string(id) + ": fleet spawn point " + std::to_string(object->id) +
                     " replaces an earlier point of that id",
                 "log.txt");
        delete slot;
    }
    slot = object;
}

// Takes the point out without deleting it, so ownership passes to the caller. A different object
// stored under the same id stays.
void Starsystem::removeFleetSpawnObject(FleetSpawnObject* object)
{
    if (!object)
        return;
    auto it = fleetSpawnObjects.find(object->id);
    if (it != fleetSpawnObjects.end() && it->second == object)
        fleetSpawnObjects.erase(it);
}

// Deletes the points, unlike removeFleetSpawnObject.
void Starsystem::clearFleetSpawnObjects()
{
    for (auto& entry : fleetSpawnObjects)
        delete entry.second;
    fleetSpawnObjects.clear();
}

// ---- free position ---------------------------------------------------------------------------------

Ogre::Vector3 Starsystem::findFreePosition(const Ogre::Vector3& centre) const
{
    std::vector<Blocker> blockers;
    float reach = 0.0f; // no blocking point reaches farther from the centre than this
    if (gameData) {
        GameData::UnitMap units;
        gameData->getSpaceUnitsInStarsystem(units, id);
        for (const auto& entry : units) {
            Ogre::Vector3 point;
            const float radius = entry.second->getBoundingSphere().radius;
            // Values that are not finite are left out: an infinite radius would block every
            // candidate, and reach would become useless for the fallback.
            if (!blockingPoint(entry.second, id, point) || !isFinite(point) || !std::isfinite(radius))
                continue;
            blockers.push_back({point, radius});
            reach = std::max(reach, point.distance(centre) + radius);
        }
    }
    // Rings grow outwards by 2 units, so the first free candidate lies on the smallest ring that
    // has one.
    for (int r = 0; r < RING_LIMIT; r += 2) {
        // This step puts neighbours 2 units of arc apart on each ring. Ring 2 has steps of about
        // 57.3 degrees and so 7 candidates; ring 0 is the centre itself, where the full turn gives
        // one candidate and avoids dividing by zero.
        const double step = r == 0 ? 360.0 : 360.0 / (PI * r);
        // The angle is computed from k each time, so rounding errors do not add up around the
        // ring.
        for (int k = 0; k * step < 360.0; ++k) {
            const double angle = k * step * PI / 180.0;
            const Ogre::Vector3 candidate =
                centre + Ogre::Vector3(static_cast<float>(std::cos(angle)), 0.0f, static_cast<float>(-std::sin(angle))) *
                             static_cast<float>(r);
            if (isFree(candidate, blockers))
                return candidate;
        }
    }
    // The next even ring strictly beyond reach: 17 gives 8 * 2 + 2 = 18, and 16 gives 18 too.
    // Since no blocking sphere extends past reach, a point at that distance needs no further test.
    const float ring = std::floor(reach / 2.0f) * 2.0f + 2.0f;
    writeLog("Starsystem " + std::to_string(id) + ": no free position found up to ring " +
                 std::to_string(RING_LIMIT) + ", placing at ring " + std::to_string(ring),
             "log.txt");
    return centre + Ogre::Vector3(ring, 0.0f, 0.0f);
}
