#pragma once
// The shield of a ship: the generator instances of its shield components and the energy they hold. A
// stand-in until the damage model lands: capacity is the generators' "energy", reset refills it and the
// update does not recharge. Owned by its ship; the generators belong to the ship's instances.
#include <cstdint>
#include <vector>

class ShipComponentInstance;

class ShipShield {
public:
    void addGenerator(ShipComponentInstance* generator);
    void update(float dt);
    // Capacity from the generators, energy to capacity.
    void reset();
    // energy / capacity; 0 for no capacity.
    float getRatio() const;

    std::vector<ShipComponentInstance*> generators;
    float capacity = 0.0f;
    float energy = 0.0f;
};
