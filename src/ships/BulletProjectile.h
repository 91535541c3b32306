#pragma once
// One bullet in flight: a light record, not a unit, moved and ray-tested by the battle physics each step
// and rebuilt on the client from the shot message to be drawn. Taken from and given back to the
// BulletPool, which owns every bullet it made; the component belongs to the component registry.
#include <cstdint>

#include <OgreVector.h>

#include "gamedata/Killable.h"

class NamedTemplate;
class ProjectileVisual;
class ShipComponent;

class BulletProjectile : public Killable {
public:
    // An empty bullet for the pool: dead, no component, flight time 0.
    BulletProjectile();
    BulletProjectile(const ShipComponent* component, int32_t weaponIndex, const Ogre::Vector3& start,
                     const Ogre::Vector3& direction, int32_t shooterId, int32_t id, int32_t shooterFaction,
                     int32_t shooterLayoutId);
    ~BulletProjectile() override;
    BulletProjectile(const BulletProjectile&) = delete;
    BulletProjectile& operator=(const BulletProjectile&) = delete;

    // Puts the bullet in exactly the state of a newly built one; id -1 draws the next bullet id.
    void initialise(const ShipComponent* component, int32_t weaponIndex, const Ogre::Vector3& start,
                    const Ogre::Vector3& direction, int32_t shooterId, int32_t id, int32_t shooterFaction,
                    int32_t shooterLayoutId);

    // Dies without moving once its time is used up; otherwise moves one step along its direction.
    void update(float dt);
    void setImpact(const Ogre::Vector3& point);
    // True also ends the visual, which is then dropped.
    void setDead(bool value) override;
    // The component's weapon template, for the client's visuals; null for a non-weapon component.
    const NamedTemplate* getWeaponTemplate() const;

    static int64_t constructedCount();
    static int64_t destroyedCount();
    // The id the next bullet drawn with id -1 gets.
    static int32_t peekNextId();

    const ShipComponent* component = nullptr;
    int32_t shooterId = -1;
    int32_t weaponIndex = -1;
    ProjectileVisual* visual = nullptr;
    float speed = 0.0f;
    Ogre::Vector3 start = Ogre::Vector3::ZERO;
    Ogre::Vector3 direction = Ogre::Vector3::ZERO;
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    Ogre::Vector3 previousPosition = Ogre::Vector3::ZERO;
    Ogre::Vector3 impactPoint = Ogre::Vector3::ZERO;
    float timeLeft = 0.0f;
    int32_t id = -1;
    int32_t shooterFaction = -1;
    int32_t shooterLayoutId = -1;
    // Set by the physics when the bullet struck something; the sync message reports an impact only then,
    // even for a bullet whose time ran out in the same step.
    bool hit = false;
};
