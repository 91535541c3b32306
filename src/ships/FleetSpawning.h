#pragma once
// The fleet spawner's per-frame step: spawns fleets at the star systems' spawn points.
// For now it has no spawn entries and does nothing.

class FleetSpawning {
public:
    virtual ~FleetSpawning() = default;
    virtual void update(float dt);
};
