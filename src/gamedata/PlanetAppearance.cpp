#include "gamedata/PlanetAppearance.h"

PlanetAppearance* PlanetAppearance::load(const std::string&)
{
    return new PlanetAppearance();
}
