/*
 * Models one beam shot, from its firing weapon on one side to its rebuilt copy on the other. The
 * firing side draws an id, takes duration and range from the weapon, and writes the beam to a
 * stream; the reading side takes over those values and looks the weapon up again through the
 * shooter. Each update runs the time down and, while a weapon is known, keeps the target point in
 * front of its muzzle.
 */
#include "ships/BeamProjectile.h"

#include <atomic>
#include <cmath>
#include <string>

#include "core/Logging.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "ships/ProjectileVisual.h"
#include "ships/ShipComponent.h"
#include "ships/ShipComponentType.h"
#include "ships/Spaceship.h"
#include "ships/WeaponComponent.h"
#include "ships/WeaponInstance.h"
#include "transport/BitStream.h"

namespace {

// Shared by all beams and atomic, so beams created on different threads still get distinct ids.
std::atomic<int32_t> nextBeamId{0};

// The point straight ahead at full range: a muzzle at (1, 0, 0) facing (0, 0, 1) with range 50
// gives (1, 0, 50).
Ogre::Vector3 muzzleEnd(const WeaponInstance& weapon, float range)
{
    return weapon.getWorldPosition() + weapon.getWorldDirection() * range;
}

bool readFinite(BitStream& stream, float& value)
{
    return stream.readFloat(value) && std::isfinite(value);
}

// The instance of that number on the shooter, only when it is a weapon; a packet cannot make a beam follow a
// shield or an engine.
WeaponInstance* findWeapon(SpaceUnit* shooter, int32_t weaponIndex)
{
    const int32_t kind = shooter->unitType;
    if (kind != SPACEUNIT_SPACESHIP && kind != SPACEUNIT_STRUCTURE && kind != SPACEUNIT_DEEPSPACESTRUCTURE)
        return nullptr;
    auto* ship = dynamic_cast<Spaceship*>(shooter);
    if (!ship)
        return nullptr;
    ShipComponentInstance* instance = ship->findComponentInstance(weaponIndex);
    const ShipComponent* component = instance ? instance->getComponent() : nullptr;
    auto* weapon = dynamic_cast<WeaponInstance*>(instance);
    if (!weapon || !component || component->type != SHIP_COMPONENT_WEAPON) {
        logNetwork("Beam " + std::to_string(weaponIndex) + " of unit " + std::to_string(shooter->id) +
                   " names no weapon instance; drawn from its sent points");
        return nullptr;
    }
    return weapon;
}

} // namespace

BeamProjectile::BeamProjectile(WeaponInstance* weaponInstance, int32_t targetId)
    : id(nextBeamId++), weaponInstance(weaponInstance), targetId(targetId)
{
    if (!weaponInstance)
        return;
    weaponIndex = weaponInstance->getWeaponIndex();
    if (const WeaponComponent* weapon = weaponInstance->getWeapon()) {
        timeLeft = weapon->fireTime;
        range = weapon->range;
    }
    if (weaponInstance->owner)
        shooterId = weaponInstance->owner->id;
    targetPoint = endPoint = muzzleEnd(*weaponInstance, range);
}

// Draws no id from the counter; read() fills in the one the sender assigned.
BeamProjectile::BeamProjectile() = default;

void BeamProjectile::update(float dt)
{
    timeLeft -= dt;
    // A beam at exactly zero still lives: with 1.0 left and steps of 0.5 it reaches 0 on the
    // second update and dies on the third.
    if (timeLeft < 0.0f) {
        if (visual)
            visual->kill(true);
        setDead(true);
        return;
    }
    // Only targetPoint follows the weapon; endPoint stays as it was last set. Without a weapon
    // both keep their values.
    if (weaponInstance)
        targetPoint = muzzleEnd(*weaponInstance, range);
}

void BeamProjectile::setDead(bool value)
{
    Killable::setDead(value);
    if (visual)
        visual->kill(value);
}

void BeamProjectile::write(BitStream& stream) const
{
    stream.writeInt32(id);
    stream.writeInt32(shooterId);
    stream.writeInt32(targetId);
    // The weapon's current index wins; a beam without a weapon passes on the index it stored, so a
    // rebuilt beam can be written again.
    stream.writeInt32(weaponInstance ? weaponInstance->getWeaponIndex() : weaponIndex);
    stream.writeFloat(timeLeft);
    stream.writeFloat(endPoint.x);
    stream.writeFloat(endPoint.y);
    stream.writeFloat(endPoint.z);
}

bool BeamProjectile::read(BitStream& stream, GameData* clientData)
{
    weaponInstance = nullptr;
    Ogre::Vector3 point;
    if (!stream.readInt32(id) || !stream.readInt32(shooterId) || !stream.readInt32(targetId) ||
        !stream.readInt32(weaponIndex) || !readFinite(stream, timeLeft) || !readFinite(stream, point.x) ||
        !readFinite(stream, point.y) || !readFinite(stream, point.z))
        return false;
    // Reached only when every field was read and finite, so a failed read leaves both points as
    // they were, though the ids before them may already be overwritten.
    targetPoint = endPoint = point;
    SpaceUnit* shooter = clientData ? clientData->getSpaceUnit(shooterId) : nullptr;
    // An unknown shooter or a number that is no weapon is not an error: the beam stays valid and
    // keeps the points it was sent with.
    if (shooter)
        weaponInstance = findWeapon(shooter, weaponIndex);
    return true;
}

int32_t BeamProjectile::peekNextId()
{
    return nextBeamId;
}
