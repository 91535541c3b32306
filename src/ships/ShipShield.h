#pragma once
// The shield of a ship: the generator instances of its shield components, the capacity, reload and
// resistances they give together, and the energy it holds. It takes the first part of every hit. Owned by
// its ship; the generators belong to the ship's instances.
#include <cstdint>
#include <map>
#include <vector>

class BitStream;
class ShieldComponent;
class ShipComponentInstance;
class Spaceship;
struct BattleHitRecord;

class ShipShield {
public:
    // What absorb returns when a replayed record could not be read; the shield is then unchanged.
    static constexpr int32_t READ_FAILED = -1;

    explicit ShipShield(Spaceship* owner = nullptr);

    void addGenerator(ShipComponentInstance* generator);
    // Capacity, strength, reload and resistances from the generators as they are now; energy stays.
    void recompute();
    // Recompute, then full energy.
    void reset();
    // Counts the hold down; once it is over, energy comes back at the reload rate up to the capacity.
    void update(float dt);
    // Takes what it can of the damage and returns the rest. Authoritative it writes energy, hold and the rest;
    // otherwise it reads them and takes them over (READ_FAILED on a short stream or a non-finite value).
    int32_t absorb(int32_t damage, int32_t damageType, bool authoritative, BitStream& stream,
                   BattleHitRecord* record);
    // The resistance for the damage type, less the type's shield bonus.
    float getTypeFactor(int32_t damageType) const;
    // The definition of the first generator; null without generators.
    const ShieldComponent* getFirstGenerator() const;
    // energy / capacity; 0 for no capacity.
    float getRatio() const;

    Spaceship* owner;
    std::vector<ShipComponentInstance*> generators;
    int32_t capacity = 0;
    int32_t strength = 0;
    int32_t reloadRate = 0;
    float reloadDelay = 0.0f;
    std::map<int32_t, float> resistances;
    float energy = 0.0f;
    float hold = 0.0f;
};
