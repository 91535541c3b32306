#pragma once
// One beam being fired: a light record, not a unit, that follows its weapon's muzzle and ends where the
// battle physics' ray test stops it. Owned and deleted by the battle physics on the server and by the
// client's projectile registry; the weapon instance belongs to its ship.
#include <cstdint>

#include <OgreVector.h>

#include "gamedata/Killable.h"

class BitStream;
class GameData;
class ProjectileVisual;
class WeaponInstance;

class BeamProjectile : public Killable {
public:
    // Server side: a new beam id, fire time and range from the weapon's component, both ends at the
    // muzzle + direction x range. A null instance gives a beam that dies at its first update.
    BeamProjectile(WeaponInstance* weaponInstance, int32_t targetId);
    // Client side: an empty record that read() fills; it draws no id.
    BeamProjectile();
    ~BeamProjectile() override = default;
    BeamProjectile(const BeamProjectile&) = delete;
    BeamProjectile& operator=(const BeamProjectile&) = delete;

    // The fire time runs down; below 0 the beam dies, else its far end follows the weapon.
    void update(float dt);
    // True also ends the visual; the flag is passed on to it.
    void setDead(bool value) override;

    // id, shooterId, targetId, weapon index (-1 without an instance) as int32; timeLeft and the end point
    // as float32.
    void write(BitStream& stream) const;
    // The same fields; the point becomes targetPoint and endPoint. The weapon instance is bound only when
    // the shooter is a ship in clientData with a weapon instance of that index; false when a field is
    // missing or a float is not finite (the record is then not to be used).
    bool read(BitStream& stream, GameData* clientData);

    static int32_t peekNextId();

    int32_t id = -1;
    WeaponInstance* weaponInstance = nullptr;
    int32_t targetId = -1;
    bool updated = true;
    float timeLeft = 0.0f;
    Ogre::Vector3 targetPoint = Ogre::Vector3::ZERO;
    Ogre::Vector3 endPoint = Ogre::Vector3::ZERO;
    float range = 0.0f;
    ProjectileVisual* visual = nullptr;
    int32_t shooterId = -1;
    // The weapon index that came with the network form, kept when no instance could be bound.
    int32_t weaponIndex = -1;
};
