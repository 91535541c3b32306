#pragma once
// What the game data reads of a moving unit's order: the star system and point it is heading for. Movable
// units (spaceships) implement it; the free-position search of a star system asks it through a cast.
#include <cstdint>

#include <OgreVector.h>

class MovementDestination {
public:
    virtual ~MovementDestination() = default;
    // -1 when the unit has no destination.
    virtual int32_t getMovementDestinationStarsystemID() const = 0;
    virtual Ogre::Vector3 getMovementDestinationPosition() const = 0;
};
