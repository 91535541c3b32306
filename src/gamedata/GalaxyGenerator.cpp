#include "gamedata/GalaxyGenerator.h"

#include "gamedata/GalaxyData.h"

GalaxyData* GalaxyGenerator::generateGalaxy(const GalaxyCreationParameters&, std::vector<int32_t>& homeCandidates)
{
    homeCandidates.clear();
    return new GalaxyData();
}
