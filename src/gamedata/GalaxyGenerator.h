#pragma once
// Builds the galaxy of a new match and names the star systems that may serve as home systems.
// This base builds an empty galaxy with no candidates; the real generator derives from it.
// Owned by whoever builds the game data; the game data only borrows it.
#include <cstdint>
#include <vector>

class GalaxyCreationParameters;
class GalaxyData;

class GalaxyGenerator {
public:
    virtual ~GalaxyGenerator() = default;
    // A new galaxy (the caller owns it); homeCandidates receives the home-system ids in order.
    virtual GalaxyData* generateGalaxy(const GalaxyCreationParameters& parameters,
                                       std::vector<int32_t>& homeCandidates);
};
