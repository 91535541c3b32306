#pragma once
// A group of ships that move and fight together. A stand-in until fleets and groups land: it only holds its
// ships, which leave it when they are deleted. Owned by whoever forms it; the ships are not owned.
#include <vector>

class Spaceship;

class SpaceshipGroup {
public:
    void addShip(Spaceship* ship);
    void removeShip(Spaceship* ship);
    const std::vector<Spaceship*>& getShips() const { return ships; }

private:
    std::vector<Spaceship*> ships;
};
