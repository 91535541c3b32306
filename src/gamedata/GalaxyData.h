#pragma once
// The galaxy of a match, reduced to its star systems in galaxy order until the full galaxy lands.
// Owned by the game data; owns its star systems.
#include <cstdint>
#include <vector>

class Starsystem;

class GalaxyData {
public:
    GalaxyData() = default;
    ~GalaxyData();
    GalaxyData(const GalaxyData&) = delete;
    GalaxyData& operator=(const GalaxyData&) = delete;

    // Takes ownership; appended after the systems already held.
    void addStarsystem(Starsystem* system);
    Starsystem* getStarsystem(int32_t id) const;
    const std::vector<Starsystem*>& getStarsystems() const { return starsystems; }

private:
    std::vector<Starsystem*> starsystems;
};
