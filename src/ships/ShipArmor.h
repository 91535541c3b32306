#pragma once
// The armour of a ship: armour points from the hull and the armour components, the faction's and the
// components' resistances, and the absorption by hull weight class and weapon mount class. It takes its part
// of every hit after the shield. Owned by its ship; the layout belongs to the ship.
#include <cstdint>
#include <map>
#include <vector>

class BitStream;
class Faction;
class ShipComponentInstance;
class ArmorComponent;
class SpaceshipLayout;
struct BattleHitRecord;

class ShipArmor {
public:
    // What absorb returns when a replayed record could not be read; the armour is then unchanged.
    static constexpr int32_t READ_FAILED = -1;
    // Damage types 0 (particle) to 6 (plasma).
    static constexpr int32_t DAMAGE_TYPE_COUNT = 7;
    // The passive-bonus kinds the armour reads from its faction.
    static std::vector<int> factionBonusKinds();

    // Values 0, thresholds from the globals; with a faction its armour bonuses; then the maximum.
    ShipArmor(const Faction* faction, const SpaceshipLayout* layout);
    // The network form; wasReadOk tells whether it was read whole (otherwise the values stay 0).
    ShipArmor(BitStream& stream, const SpaceshipLayout* layout);

    // Adds the instance's armour component (other kinds are ignored).
    void addComponent(ShipComponentInstance* instance);
    void addComponent(const ArmorComponent& component);
    // maximum = current = (global factor + hitpointsFactor) x the layout's total hull hit points.
    void recomputeMaximum();
    // Takes its part of the damage and returns what passes to the hull. Authoritative it writes current and
    // the remainder; otherwise it reads both and takes them over (READ_FAILED on a short stream or a
    // non-finite value).
    int32_t absorb(int32_t damage, int32_t damageType, int32_t mountType, bool authoritative, BitStream& stream,
                   BattleHitRecord* record);
    // The share of the damage the armour takes away for a mount type and damage type (-1 none).
    float getAbsorption(int32_t mountType, int32_t damageType) const;
    // 0 when absent.
    float getResistance(int32_t damageType) const;
    // Keeps the larger of the present and the given value.
    void raiseResistance(int32_t damageType, float value);

    void writeToBitStream(BitStream& stream) const;
    // The network form; false on a short stream, a non-finite value or a type outside 0 to 6 (logged), the
    // armour then unchanged.
    bool readFromBitStream(BitStream& stream);
    bool wasReadOk() const { return readOk; }

    const SpaceshipLayout* layout;
    float heavyThreshold = 0.0f;
    float mediumThreshold = 0.0f;
    float lightThreshold = 0.0f;
    float maximum = 0.0f;
    float current = 0.0f;
    float hitpointsFactor = 0.0f;
    float massFactor = 0.0f;
    float absorbBonus = 0.0f;
    std::map<int32_t, float> resistances;

private:
    void loadThresholds();
    float getThreshold(int32_t mountType) const;
    // The armour's loss and the damage passing it, from what it caught of rest.
    float takeCaught(float rest, float caught, int32_t damageType);

    bool readOk = true;
};
