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
    // Plans the orders of the ships and hands each to sink's onUnitCommand. The match is the one planned on
    // (the server's own) and senderId the requesting client (-1 for the server's own re-orders).
    static void SetMoveCommand(UnitCommandListener& sink, GameData& match, int32_t senderId,
                               const std::vector<Spaceship*>& ships, int32_t commandType,
                               const Ogre::Vector3& target, SpaceUnit* targetUnit, bool front);
    static void processCommand(Spaceship& ship, GameData* gameData, float dt);
};
