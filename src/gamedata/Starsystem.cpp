#include "gamedata/Starsystem.h"

#include "gamedata/FleetSpawnObject.h"

Starsystem::~Starsystem()
{
    for (FleetSpawnObject* spawn : fleetSpawnObjects)
        delete spawn;
}

void Starsystem::addFleetSpawnObject(FleetSpawnObject* spawn)
{
    if (spawn)
        fleetSpawnObjects.push_back(spawn);
}
