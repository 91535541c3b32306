/*
 * Allocates a unit of kind SPACEUNIT_SPACESHIP and sets its faction id.
 */
#include "ships/SpaceshipFactory.h"

#include "ships/Spaceship.h"

Spaceship* createSpaceshipForLoading(int32_t factionId)
{
    auto* ship = new Spaceship(SPACEUNIT_SPACESHIP);
    ship->factionID = factionId;
    return ship;
}
