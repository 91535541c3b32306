/*
 * Flies a rocket from its launch data until its target or its time is gone. The constructor copies
 * the pose and derives the flight time; each update then looks the target up by id, sets the turn
 * and direction, and lets SpaceUnit do the moving.
 */
#include "gamedata/Rocket.h"

#include <algorithm>

#include <OgreQuaternion.h>

#include "core/Logging.h"
#include "gamedata/ComponentDefinition.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnitIDManager.h"
#include "gamedata/SpaceUnitType.h"

namespace {
float clampedDegrees(const Ogre::Radian& angle) { return std::min(180.0f, std::max(-180.0f, angle.valueDegrees())); }
} // namespace

Rocket::Rocket() : SpaceUnit(SPACEUNIT_ROCKET) {}

Rocket::Rocket(const RocketLaunchData& launch, BattleRecord* launchBattle, int32_t battleStarsystemID)
    : SpaceUnit(SpaceUnitIDManager::nextID(), SPACEUNIT_ROCKET, -1, battleStarsystemID, LOCATION_STARSYSTEM,
                launch.position),
      battle(launchBattle), weapon(launch.weapon), rocketTemplate(launch.rocketTemplate),
      shooterID(launch.shooterID), targetID(launch.targetID), launchValue(launch.launchValue)
{
    face = launch.face;
    up = launch.up;
    velocity = launch.weaponVelocity;
    if (launch.weaponVelocity > 0.0f) {
        // A range of 100 at velocity 50 gives 2 units of time; with steps of 0.5 the rocket moves
        // in four updates and dies in the fifth.
        flightTime = launch.weaponRange / launch.weaponVelocity;
    } else {
        writeLog("Rocket: weapon '" + (weapon ? weapon->id : std::string()) +
                     "' has no positive velocity; the rocket has no flight time",
                 "log.txt");
    }
}

std::wstring Rocket::getDisplayName() const { return name.empty() ? L"Rocket" : name; }

void Rocket::update(const GameData* gameData, float dt)
{
    if (dead)
        return;
    const SpaceUnit* target = gameData ? gameData->getSpaceUnit(targetID) : nullptr;
    // The target is looked up afresh in each update, so one that has vanished ends the flight.
    // Missing game data does the same.
    if (!target || flightTime <= 0.0f) {
        setDead(true);
        return;
    }
    const Ogre::Vector3 direction = (target->position - position).normalisedCopy();
    // The turn is relative to the present facing, so the angles are what is left to turn.
    const Ogre::Quaternion turn = face.getRotationTo(direction);
    rotation.x = clampedDegrees(turn.getPitch());
    rotation.y = -clampedDegrees(turn.getYaw());
    rotation.z = -clampedDegrees(turn.getRoll());
    // Must be set, like the rotation, before the base update that follows.
    movementDirection = face;
    SpaceUnit::update(dt);
    flightTime -= dt;
}

void Rocket::update(GameData* gameData, float dt, bool)
{
    update(static_cast<const GameData*>(gameData), dt);
}
