#pragma once
// A star system of the galaxy, reduced to what the game data and factions need until the full star
// system lands: its id, its planet ids and its fleet spawn points. Owned by the galaxy; owns its spawn points.
#include <cstdint>
#include <vector>

class FleetSpawnObject;

class Starsystem {
public:
    explicit Starsystem(int32_t id) : id(id) {}
    ~Starsystem();
    Starsystem(const Starsystem&) = delete;
    Starsystem& operator=(const Starsystem&) = delete;

    // Takes ownership.
    void addFleetSpawnObject(FleetSpawnObject* spawn);
    const std::vector<FleetSpawnObject*>& getFleetSpawnObjects() const { return fleetSpawnObjects; }

    int32_t id;
    std::vector<int32_t> planetIDs;

private:
    std::vector<FleetSpawnObject*> fleetSpawnObjects;
};
