#include "gamedata/GalaxyData.h"

#include "gamedata/Starsystem.h"

GalaxyData::~GalaxyData()
{
    for (Starsystem* system : starsystems)
        delete system;
}

void GalaxyData::addStarsystem(Starsystem* system)
{
    if (system)
        starsystems.push_back(system);
}

Starsystem* GalaxyData::getStarsystem(int32_t id) const
{
    for (Starsystem* system : starsystems)
        if (system->id == id)
            return system;
    return nullptr;
}
