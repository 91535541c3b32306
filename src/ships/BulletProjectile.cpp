/*
 * Carries a bullet from launch to death: initialise sets the launch state, update moves it a step
 * at a time while flight time remains, and setDead ends it together with its visual. A bullet
 * built with arguments goes through the same initialise as a reused one, so both start alike. The
 * construction and destruction counts and the id counter are shared by all bullets of the process.
 */
#include "ships/BulletProjectile.h"

#include <atomic>
#include <string>

#include "core/Globals.h"
#include "ships/ProjectileVisual.h"
#include "ships/ShipComponent.h"
#include "ships/WeaponComponent.h"
#include "ships/WeaponMountType.h"

namespace {

std::atomic<int64_t> constructed{0};
std::atomic<int64_t> destroyed{0};
std::atomic<int32_t> nextBulletId{0};

// Turrets fire at a speed the global parameters scale; a missing key reads 0.
float turretSpeedFactor(int32_t mountType)
{
    const char* key = nullptr;
    switch (mountType) {
    case WEAPON_MOUNT_TURRET_LIGHT:
        key = "smallTurretsBulletSpeedFactor";
        break;
    case WEAPON_MOUNT_TURRET_MEDIUM:
        key = "mediumTurretsBulletSpeedFactor";
        break;
    case WEAPON_MOUNT_TURRET_HEAVY:
        key = "heavyTurretsBulletSpeedFactor";
        break;
    default:
        return 1.0f;
    }
    // Reached with a key set, since mounts other than the three turret kinds have already returned
    // the neutral factor 1.
    return Globals::getSingleton()->getNumberOrZero("spaceshipBaseParameter", "armoring", key);
}

float componentRange(const ShipComponent* component)
{
    const auto* weapon = dynamic_cast<const WeaponComponent*>(component);
    return weapon ? weapon->range : 0.0f;
}

} // namespace

BulletProjectile::BulletProjectile()
{
    ++constructed;
    // A bullet waiting in the pool counts as dead until initialise clears the flag.
    dead = true;
}

BulletProjectile::BulletProjectile(const ShipComponent* component, int32_t weaponIndex, const Ogre::Vector3& start,
                                   const Ogre::Vector3& direction, int32_t shooterId, int32_t id,
                                   int32_t shooterFaction, int32_t shooterLayoutId)
{
    ++constructed;
    initialise(component, weaponIndex, start, direction, shooterId, id, shooterFaction, shooterLayoutId);
}

BulletProjectile::~BulletProjectile()
{
    ++destroyed;
}

void BulletProjectile::initialise(const ShipComponent* component, int32_t weaponIndex, const Ogre::Vector3& start,
                                  const Ogre::Vector3& direction, int32_t shooterId, int32_t id,
                                  int32_t shooterFaction, int32_t shooterLayoutId)
{
    dead = false;
    hit = false;
    this->component = component;
    this->weaponIndex = weaponIndex;
    this->shooterId = shooterId;
    this->start = start;
    this->direction = direction;
    this->shooterFaction = shooterFaction;
    this->shooterLayoutId = shooterLayoutId;
    visual = nullptr;
    // The counter moves on only when an id is drawn from it; a bullet given its id leaves it
    // alone.
    this->id = id == -1 ? nextBulletId++ : id;
    position = start;
    // Not the origin: the first ray test of a bullet that never moves must have no length.
    previousPosition = start;
    impactPoint = Ogre::Vector3::ZERO;
    const float velocity = component ? component->velocity : 0.0f;
    speed = velocity;
    // Range 300 at velocity 100 gives 3 seconds; a turret factor of 0.5 then lowers the speed to
    // 50, so the bullet covers 150. Velocity 0 skips the division and leaves no flight time, so
    // the first update ends the bullet.
    timeLeft = velocity != 0.0f ? componentRange(component) / velocity : 0.0f;
    // The flight time stays as computed, so the factor also scales how far the bullet flies.
    if (component)
        speed *= turretSpeedFactor(component->mountType);
}

void BulletProjectile::update(float dt)
{
    // Tested before the move, so the last step is a full one: with 0.05 left and a dt of 0.1 the
    // bullet still moves for 0.1 and dies at the next update.
    if (timeLeft <= 0.0f) {
        setDead(true);
        return;
    }
    // Saved before the move, so the two positions span exactly the path of this step.
    previousPosition = position;
    position += direction * (speed * dt);
    timeLeft -= dt;
}

void BulletProjectile::setImpact(const Ogre::Vector3& point)
{
    impactPoint = point;
    if (visual)
        visual->createImpactEffect(point);
}

void BulletProjectile::setDead(bool value)
{
    Killable::setDead(value);
    // Clearing the pointer keeps a second call with true from killing the same visual again.
    if (value && visual) {
        visual->kill(true);
        visual = nullptr;
    }
}

const NamedTemplate* BulletProjectile::getWeaponTemplate() const
{
    // The cast of a null component is null too, so a bullet without one also has no template.
    const auto* weapon = dynamic_cast<const WeaponComponent*>(component);
    return weapon ? weapon->weaponTemplate : nullptr;
}

int64_t BulletProjectile::constructedCount()
{
    return constructed;
}

int64_t BulletProjectile::destroyedCount()
{
    return destroyed;
}

int32_t BulletProjectile::peekNextId()
{
    return nextBulletId;
}
