#pragma once
// Galaxy generation for a new match: a spiral, a star cluster or a disc of generated star systems joined by
// starlanes, a stargate at each end of every lane, and the list of systems that may serve as home systems.
// Everything draws from the one global random generator, reseeded first, so a fixed seed repeats the galaxy.
// GalaxyGenerator is the seam the game data generates through (a test may put its own galaxy there); it owns
// nothing and borrows the game data for one call.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class GalaxyCreationParameters;
class GalaxyData;
class GameData;
class Starlane;
class Starsystem;

class GalaxyGenerator {
public:
    virtual ~GalaxyGenerator() = default;
    // The galaxy of a new match of the game data (the caller owns it); homeCandidates receives the ids of
    // the possible home systems in order.
    GalaxyData* generateFor(GameData& gameData, const GalaxyCreationParameters& parameters,
                            std::vector<int32_t>& homeCandidates);

protected:
    // The generation of generateFor; a stand-in galaxy of a test overrides it.
    virtual GalaxyData* generateGalaxy(const GalaxyCreationParameters& parameters,
                                       std::vector<int32_t>& homeCandidates);

    // The game data of the running generateFor call.
    GameData* gameData = nullptr;
};

// Seeds from "galaxyParameters"/"galaxy"/"randomSeed" (0: the tick count) and builds the shape the
// parameters name: type 1 spiral, 2 disc, anything else a star cluster.
GalaxyData* generateGalaxy(GameData* gameData, const GalaxyCreationParameters& parameters,
                           std::vector<int32_t>& homeSystems);
// Sizes outside 0..4 and arm counts outside 1..7 are clamped into them (logged).
GalaxyData* generateSpiralGalaxy(GameData* gameData, const GalaxyCreationParameters& parameters,
                                 std::vector<int32_t>& homeSystems);
GalaxyData* generateStarclusterGalaxy(GameData* gameData, const GalaxyCreationParameters& parameters,
                                      std::vector<int32_t>& homeSystems);
GalaxyData* generateDiscGalaxy(GameData* gameData, const GalaxyCreationParameters& parameters,
                               std::vector<int32_t>& homeSystems);

// The lane builder: every system of the table joins one network of lanes, each to its one to three nearest
// neighbours; new lanes go into the lane table.
void connectStarsystems(const std::map<int32_t, Starsystem*>& table, std::map<int32_t, Starlane*>& lanes);
void linkNearestStarsystems(Starsystem* system, const std::map<int32_t, Starsystem*>& table,
                            std::map<int32_t, Starlane*>& lanes, std::set<int32_t>& visited);

// Two to four random syllables.
std::wstring randomStarName();
