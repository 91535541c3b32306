#pragma once
// The engines of a ship and what they give it: total thrust, top speed and acceleration, with the faction's
// engine bonuses. Owned by its ship; the engine instances belong to the ship.
#include <vector>

class ShipComponentInstance;

class EngineSet {
public:
    void addEngine(ShipComponentInstance* engine);
    // Thrust = condition x "power" per engine; top speed = the thrust-weighted "impulse" x the harmonic
    // number of the engine count x (1 + max-speed bonus); 0 without engines or thrust.
    void compute();
    // Thrust / mass x (1 + acceleration bonus); 0 for no mass.
    float getAcceleration(float mass) const;

    std::vector<ShipComponentInstance*> engines;
    float totalThrust = 0.0f;
    float topSpeed = 0.0f;
    float maxSpeedBonus = 0.0f;
    float accelerationBonus = 0.0f;
};
