#pragma once
// Server-side ship orders: plans move orders for a set of ships around the planets of their star system, and
// carries out a ship's first queued command every frame (warp, attack). Stateless but for the order id.
#include <cstdint>
#include <vector>

#include <OgreVector.h>

class GameData;
class SpaceUnit;
class Spaceship;
class UnitCommandListener;

class SpaceshipControl {
public:
    // The hulls that attack in runs through their target instead of holding off at range.
    static const char* const CORVETTE_HULL;
    static const char* const FRIGATE_HULL;
    // Ships keep this share of their attack range to a target.
    static constexpr float ATTACK_KEEP_SHARE = 0.75f;

    // Plans the orders of the ships and hands each to sink's onUnitCommand. The match is the one planned on
    // (the server's own) and senderId the requesting client (-1 for the server's own re-orders). Every order
    // of one call carries the same order id as its extra value: one process-wide counter, -1 at start, raised
    // at the beginning of every call. The first ship's star system is the one planned in; a call whose first
    // ship is in none, or whose list holds a null ship or whose target is not finite, posts nothing (logged).
    static void SetMoveCommand(UnitCommandListener& sink, GameData& match, int32_t senderId,
                               const std::vector<Spaceship*>& ships, int32_t commandType,
                               const Ogre::Vector3& target, SpaceUnit* targetUnit, bool front);
    // The command step of one frame on the server for the ship's first queued command: a warp starts at
    // "warp"/"minDistance" or beyond; an attack steers towards a target of the match that is alive and in the
    // ship's star system, and a gone target leaves the ship idle. Other kinds are left to the unit's own step.
    static void processCommand(Spaceship& ship, GameData* gameData, float dt);

    // The order id the last call of SetMoveCommand used (-1 before the first).
    static int32_t lastOrderId();

private:
    static int32_t nextOrderId();
    static void warpStep(Spaceship& ship, const Ogre::Vector3& point);
    static void attackStep(Spaceship& ship, GameData& gameData, int32_t targetId);
    static void attackRun(Spaceship& ship, const SpaceUnit& target);
    static void holdAtRange(Spaceship& ship, const SpaceUnit& target);
};
