#include "ships/SpaceshipGroup.h"

#include <algorithm>

void SpaceshipGroup::addShip(Spaceship* ship)
{
    if (ship && std::find(ships.begin(), ships.end(), ship) == ships.end())
        ships.push_back(ship);
}

void SpaceshipGroup::removeShip(Spaceship* ship) { ships.erase(std::remove(ships.begin(), ships.end(), ship), ships.end()); }
