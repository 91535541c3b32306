#pragma once
// One weapon mounted on one ship: the component instance of a weapon placement on a hull mount. On the
// server it picks a target, runs the charge, salvo and cooldown cycle, aims with lead and spread and reports
// each shot as a weapon event for the battle physics. Owned by its unit; the mount belongs to the hull, the
// current beam to the battle physics.
#include <cstdint>
#include <vector>

#include "ships/ShipComponentInstance.h"

class BeamProjectile;
class Faction;
class GameData;
class ShipComponent;
class SpaceUnit;
class WeaponComponent;
class WeaponMount;

class WeaponInstance : public ShipComponentInstance {
public:
    // position = the mount's position (z negated on side 1) + moduleOffset; basePosition = moduleOffset.
    WeaponInstance(SpaceUnit* owner, int32_t& counter, const ComponentPlacement* placement, const WeaponMount* mount,
                   const Ogre::Vector3& moduleOffset, int32_t side);
    WeaponInstance(const WeaponInstance& source, SpaceUnit* owner);
    // Always tells the listeners the weapon stopped (kind 1, this instance, the current beam's id or -1), so
    // the battle physics drops every beam that still refers to it.
    ~WeaponInstance() override;
    ShipComponentInstance* clone(SpaceUnit* newOwner) const override;

    int32_t getWeaponIndex() const { return instanceNumber; }
    // The placement's component when it is a weapon, else null.
    const WeaponComponent* getWeapon() const;

    // The firing routine; candidates are the owner's enemies at war, ordered by id.
    void update(float dt, GameData* gameData, const std::vector<SpaceUnit*>& candidates) override;

    // Distance from the weapon's world position to the unit is at most the weapon's range.
    bool isInRange(const SpaceUnit* unit) const;
    // Primary target type beats secondary beats the rest; a current target keeps its place on a tie.
    bool isBetterTarget(const SpaceUnit* current, const SpaceUnit* candidate) const;
    // Ships and structures (kinds 2, 4, 12): the units with a body in the battle's world for a shot to strike.
    static bool isStrikable(const SpaceUnit& unit);

    // World aim direction: (ship orientation x mount orientation) x aimDirection.
    Ogre::Vector3 getWorldDirection() const override;

    const WeaponMount* mount;
    float fireTimer = 0.0f;
    float salveTimer = 0.0f;
    int32_t salveCount = 0;
    float chargeOffset = 0.0f;
    bool charging = false;
    Ogre::Vector3 aimDirection = Ogre::Vector3::UNIT_X;
    Ogre::Vector3 aimUp = Ogre::Vector3::UNIT_Y;
    int32_t targetId = -1;
    // The client's turret of this weapon (a WeaponModel); null on the server. Marked dead, not deleted, here.
    void* model = nullptr;
    // The live beam of this weapon; owned by the battle physics, null when none.
    BeamProjectile* currentBeam = nullptr;

private:
    SpaceUnit* chooseTarget(GameData* gameData, const std::vector<SpaceUnit*>& candidates);
    SpaceUnit* orderedTarget(GameData* gameData) const;
    SpaceUnit* rememberedTarget(GameData* gameData);
    SpaceUnit* scannedTarget(const std::vector<SpaceUnit*>& candidates) const;
    void engage(const WeaponComponent& weapon, SpaceUnit* target);
    Ogre::Vector3 predictedPoint(const WeaponComponent& weapon, const SpaceUnit* target) const;
    void turnTurret(const Ogre::Vector3& point);
    Ogre::Vector3 spreadDirection(const WeaponComponent& weapon, const Ogre::Vector3& aim) const;
    void fire(const WeaponComponent& weapon, SpaceUnit* target, const Ogre::Vector3& start,
              const Ogre::Vector3& direction);
    Ogre::Quaternion mountOrientation() const;
};

// The weapon component the default race layouts put on a mount of that type for the faction: the first
// researched weapon of that mount type in "ShipComponents" order, as its group's best researched member.
// Null when none fits.
const ShipComponent* findDefaultWeapon(int32_t mountType, const Faction* faction);
