#include "ships/SpaceshipControl.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/Globals.h"
#include "core/Logging.h"
#include "core/Utilities.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/Planet.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Starsystem.h"
#include "gamedata/UnitCommandType.h"
#include "ships/FreePositionSearch.h"
#include "ships/MoveUnitsMessage.h"
#include "ships/PlanetDetour.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipLayout.h"
#include "ships/UnitCommandListener.h"

const char* const SpaceshipControl::CORVETTE_HULL = "Humans/ShipHull/Corvette";
const char* const SpaceshipControl::FRIGATE_HULL = "Humans/ShipHull/Frigate";

namespace {
// A single ship is placed where a sphere of this radius fits.
const float kSingleShipRadius = 5.0f;
// The light hulls' attack run: they keep their course when already heading at the target within this
// cosine, or when this close; otherwise they fly this far beyond it.
const float kRunAlignment = 0.85f;
const float kRunNearSquared = 20.0f * 20.0f;
const float kRunOvershoot = 200.0f;
// A destination nearer than this is no course: the steering does not move a unit that close to it.
const float kCourseSquared = 0.5f * 0.5f;

int32_t& orderCounter()
{
    static int32_t counter = -1;
    return counter;
}

bool isFinite(const Ogre::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void refuse(const std::string& why) { writeLog("SpaceshipControl::SetMoveCommand: " + why, "log.txt"); }

Ogre::Vector3 centreOf(const std::vector<Spaceship*>& ships)
{
    Ogre::Vector3 sum = Ogre::Vector3::ZERO;
    for (const Spaceship* ship : ships)
        sum += ship->position;
    return sum / static_cast<float>(ships.size());
}

// The parameter (in lengths of dir) of the first point where the ray from origin along dir meets the
// sphere: 0 from inside it, negative when the ray misses it.
float firstHit(const Ogre::Vector3& origin, const Ogre::Vector3& dir, const Ogre::Vector3& centre, float radius)
{
    const Ogre::Vector3 o = origin - centre;
    const float c = o.dotProduct(o) - radius * radius;
    if (c <= 0.0f)
        return 0.0f;
    const float a = dir.dotProduct(dir);
    const float b = 2.0f * o.dotProduct(dir);
    const float discriminant = b * b - 4.0f * a * c;
    if (!(a > 0.0f) || discriminant < 0.0f)
        return -1.0f;
    // Outside the sphere both roots have the same sign: the nearer one is the first meeting.
    return (-b - std::sqrt(discriminant)) / (2.0f * a);
}

// Short of the planet: where the first of the group's rays towards it meets its surface sphere.
Ogre::Vector3 pointBeforePlanet(const std::vector<Spaceship*>& ships, const Ogre::Vector3& centre,
                                const SpaceUnit& planet)
{
    const auto* known = dynamic_cast<const Planet*>(&planet);
    const float radius =
        (known ? PlanetDetour::avoidanceRadius(*known) : 6.0f) + PlanetDetour::SURFACE_MARGIN;
    const Ogre::Vector3 dir = planet.position - centre;
    float t = std::max(firstHit(centre, dir, planet.position, radius), 0.0f);
    for (const Spaceship* ship : ships) {
        const float hit = firstHit(ship->position, dir, planet.position, radius);
        if (hit > 0.0f && hit < t)
            t = hit;
    }
    return centre + dir * t;
}

Ogre::Vector3 targetPoint(const std::vector<Spaceship*>& ships, const Ogre::Vector3& centre,
                          const Ogre::Vector3& given, const SpaceUnit* targetUnit)
{
    if (!targetUnit || !isFinite(targetUnit->position))
        return given;
    switch (targetUnit->unitType) {
    case SPACEUNIT_PLANET:
        return pointBeforePlanet(ships, centre, *targetUnit);
    case SPACEUNIT_STARGATE:
        return targetUnit->position;
    case SPACEUNIT_ASTEROID:
        return targetUnit->position + Ogre::Vector3(100.0f, 0.0f, 0.0f);
    default:
        return given;
    }
}

bool isLightHull(const Spaceship& ship)
{
    const SpaceshipLayout* layout = ship.getLayout();
    if (!layout)
        return false;
    const std::string& hull = layout->getHullId();
    return hull == SpaceshipControl::CORVETTE_HULL || hull == SpaceshipControl::FRIGATE_HULL;
}

// Alive, and where the ship is: a target elsewhere can no longer be fought.
bool canAttack(const Spaceship& ship, const SpaceUnit* target)
{
    return target && !target->dead && !target->destroyed && target->locationType == ship.locationType &&
           target->locationID == ship.locationID && isFinite(target->position);
}
} // namespace

int32_t SpaceshipControl::nextOrderId()
{
    int32_t& counter = orderCounter();
    counter = counter == std::numeric_limits<int32_t>::max() ? 0 : counter + 1;
    return counter;
}

int32_t SpaceshipControl::lastOrderId() { return orderCounter(); }

void SpaceshipControl::SetMoveCommand(UnitCommandListener& sink, GameData& match, int32_t senderId,
                                      const std::vector<Spaceship*>& ships, int32_t commandType,
                                      const Ogre::Vector3& target, SpaceUnit* targetUnit, bool front)
{
    const int32_t orderId = nextOrderId();
    if (ships.empty())
        return;
    for (const Spaceship* ship : ships)
        if (!ship || !isFinite(ship->position))
            return refuse("refused a ship list holding a missing ship or one at a non-finite position");
    if (!isFinite(target))
        return refuse("refused a non-finite target point");
    const Spaceship& first = *ships.front();
    GalaxyData* galaxy = match.getGalaxy();
    Starsystem* system =
        galaxy && first.locationType == LOCATION_STARSYSTEM ? galaxy->getStarsystem(first.locationID) : nullptr;
    if (!system)
        return refuse("ship " + std::to_string(first.id) + " is in no star system of the match");

    const Ogre::Vector3 centre = centreOf(ships);
    Ogre::Vector3 point = targetPoint(ships, centre, target, targetUnit);
    if (ships.size() == 1)
        point = FreePositionSearch::find(match, system->id, point, kSingleShipRadius);
    for (size_t i = 1; i < ships.size(); ++i)
        if (ships[i]->factionID != first.factionID)
            writeLog("WARNING: SpaceshipControl::SetMoveCommand() used for Spaceships from different factions.",
                     "log.txt");

    const PlanetDetour detour(system->planets);
    const int32_t targetId = targetUnit ? targetUnit->id : -1;
    for (Spaceship* ship : ships) {
        // Each ship keeps its place in the group's shape.
        const Ogre::Vector3 goal = detour.leavePlanets(point + (ship->position - centre));
        std::vector<Ogre::Vector3> waypoints = detour.route(ship->position, goal);
        waypoints.push_back(FreePositionSearch::find(match, system->id, goal, ship->getBoundingSphere().radius));
        for (size_t i = 0; i < waypoints.size(); ++i) {
            MoveUnitsMessage order = MoveUnitsMessage::createToPosition(
                senderId, front || i > 0, ship->id, commandType, waypoints[i], targetId, orderId, front);
            sink.onUnitCommand(order);
        }
        if (front) {
            MoveUnitsMessage wait = MoveUnitsMessage::createToPosition(senderId, true, ship->id, UNITCOMMAND_WAIT,
                                                                       Ogre::Vector3::ZERO, -1, orderId, true);
            sink.onUnitCommand(wait);
        }
    }
}

void SpaceshipControl::processCommand(Spaceship& ship, GameData* gameData, float)
{
    if (ship.getCommands().empty())
        return;
    // A copy: the steps below may replace the queue.
    const UnitCommand command = ship.getCommands().front();
    if (command.type == UNITCOMMAND_WARP)
        warpStep(ship, command.position);
    else if (command.type == UNITCOMMAND_ATTACK && gameData)
        attackStep(ship, *gameData, command.targetID);
}

void SpaceshipControl::warpStep(Spaceship& ship, const Ogre::Vector3& point)
{
    if (ship.moveState == MovableSpaceUnit::warping || !isFinite(point))
        return;
    const float minDistance = getGameParameterFloat("spaceshipBaseParameter", "warp", "minDistance");
    // A closer target leaves the order waiting in the queue.
    if (minDistance * minDistance <= ship.position.squaredDistance(point))
        ship.prepareWarp(point);
}

void SpaceshipControl::attackStep(Spaceship& ship, GameData& gameData, int32_t targetId)
{
    const SpaceUnit* target = gameData.getSpaceUnit(targetId);
    if (!canAttack(ship, target)) {
        ship.setCommand(UNITCOMMAND_IDLE, -1, Ogre::Vector3::ZERO, -1);
        return;
    }
    if (isLightHull(ship))
        attackRun(ship, *target);
    else
        holdAtRange(ship, *target);
}

void SpaceshipControl::attackRun(Spaceship& ship, const SpaceUnit& target)
{
    const Ogre::Vector3 toTarget = target.position - ship.position;
    const Ogre::Vector3 u = toTarget.normalisedCopy();
    const Ogre::Vector3 f = ship.movementDirection.normalisedCopy();
    // Only a ship under way has a course to keep: one at rest facing its target would never set out.
    const bool underWay = ship.destination.squaredDistance(ship.position) > kCourseSquared;
    if (!(toTarget.squaredLength() > kRunNearSquared) || (underWay && u.dotProduct(f) >= kRunAlignment))
        return;
    // Drawn one by one: the order of the draws is part of the result.
    const float x = randomFloat(-10.0f, 10.0f);
    const float y = randomFloat(-3.0f, 3.0f);
    const float z = randomFloat(-10.0f, 10.0f);
    ship.setDestination(target.position + u * kRunOvershoot + Ogre::Vector3(x, y, z));
}

void SpaceshipControl::holdAtRange(Spaceship& ship, const SpaceUnit& target)
{
    const float range = ship.getAttackRange(&target);
    const float keep = ATTACK_KEEP_SHARE * range;
    const float distanceSquared = ship.position.squaredDistance(target.position);
    if (!(keep > 0.0f)) {
        ship.stop();
        return;
    }
    if (ship.inOptimalAttackRange) {
        // Only leaving the full range brings the ship back into motion.
        if (range * range < distanceSquared) {
            ship.setDestination(target.position);
            ship.setInOptimalAttackRange(false);
        } else {
            ship.stop();
        }
        return;
    }
    const float braking = ship.brakingDistance();
    if (keep * keep < distanceSquared - braking * braking) {
        ship.setDestination(target.position);
    } else {
        ship.stop();
        ship.setInOptimalAttackRange(true);
    }
}
