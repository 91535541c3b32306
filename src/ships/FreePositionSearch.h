#pragma once
// Where a sphere of a given radius can be put near a point of a star system without overlapping the space
// any unit there occupies: the point itself, else rings of radius 2, 4, 6 ... around it. Used by the move
// orders and the repair docks of the server's ships; stateless.
#include <cstdint>

#include <OgreVector.h>

class GameData;

class FreePositionSearch {
public:
    // The search gives up at this ring radius (logged) and places beyond the farthest unit it saw.
    static constexpr int32_t RING_LIMIT = 1000;

    // The first free candidate centre near point among the units of the star system in the match. A ship
    // occupies the space at its destination in that system (none while bound elsewhere); any other unit its
    // bounding sphere. A non-finite point or radius is refused (logged): the point comes back unchanged.
    static Ogre::Vector3 find(const GameData& match, int32_t starsystemId, const Ogre::Vector3& point, float radius);
};
