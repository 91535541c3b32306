#pragma once
// The armour of a ship: its armour components, the mass they add and the hit points they give. A stand-in
// until the damage model lands: the mass factor is the components' "massFactor" summed, no armour points and
// no absorption. Owned by its ship.
#include <cstdint>
#include <vector>

class BitStream;
class Faction;
class ShipComponentInstance;
class SpaceshipLayout;

class ShipArmor {
public:
    ShipArmor(const Faction* faction, const SpaceshipLayout* layout);

    void addComponent(ShipComponentInstance* instance);
    // The share of the damage of a mount type (and damage type, -1 none) the armour takes away.
    float getAbsorption(int32_t mountType, int32_t damageType) const;

    void writeToBitStream(BitStream& stream) const;
    // Non-finite values are refused (logged); false on a short stream, the armour unchanged.
    bool readFromBitStream(BitStream& stream);

    std::vector<ShipComponentInstance*> components;
    float massFactor = 0.0f;
    float maximum = 0.0f;
    float points = 0.0f;
};
