// The battle's messages: the unit sync (162) every step and what the weapons' events start: bullets (163),
// beams (165) and the charge animation (195).
#include "ships/BulletDatas.h"

#include "gamedata/GameData.h"
#include "gamedata/SpaceUnitType.h"
#include "ships/BattleOutlet.h"
#include "ships/BattleRecord.h"
#include "ships/BeamProjectile.h"
#include "ships/BulletPool.h"
#include "ships/BulletProjectile.h"
#include "ships/DataMessage.h"
#include "ships/ShipShield.h"
#include "ships/Spaceship.h"
#include "ships/UnitPoseMessage.h"
#include "ships/WeaponComponent.h"
#include "ships/WeaponEvent.h"
#include "ships/WeaponInstance.h"
#include "transport/BitStream.h"

namespace {

constexpr int WEAPON_BULLET = 0;
constexpr int WEAPON_BEAM = 1;

void writeVector3(BitStream& stream, const Ogre::Vector3& v)
{
    stream.writeFloat(v.x);
    stream.writeFloat(v.y);
    stream.writeFloat(v.z);
}

// Gives -1 for a null component as well as for one that is no weapon, because the cast yields null
// in both cases.
int weaponTypeOf(const ShipComponent* component)
{
    const auto* weapon = dynamic_cast<const WeaponComponent*>(component);
    return weapon ? weapon->weaponType : -1;
}

// Only a shield that is below its capacity and not held back sends its energy.
void writeShield(BitStream& stream, const SpaceUnit& unit)
{
    const auto* ship = BulletDatas::isShipKind(unit.unitType) ? dynamic_cast<const Spaceship*>(&unit) : nullptr;
    const ShipShield* shield = ship ? ship->getShield() : nullptr;
    const bool send = shield && shield->energy < static_cast<float>(shield->capacity) && shield->hold == 0.0f;
    // The bit goes out even for units without a shield, so a reader knows whether a float follows.
    // Energy 40 of 100 with hold 0 sends bit 1 and 40; energy 100 of 100 sends bit 0 alone.
    stream.writeBit(send);
    if (send)
        stream.writeFloat(shield->energy);
}

void writeUnitEntry(BitStream& stream, const SpaceUnit& unit)
{
    stream.writeInt32(unit.id);
    writeVector3(stream, unit.position);
    Ogre::Quaternion orientation;
    // face becomes the local x axis, up the local y axis and their cross product z, a right-handed
    // frame as long as face and up are perpendicular unit vectors.
    orientation.FromAxes(unit.face, unit.up, unit.face.crossProduct(unit.up));
    orientation.normalise();
    stream.writeNormQuat(orientation.w, orientation.x, orientation.y, orientation.z);
    stream.writeSmallFloat(unit.velocity);
    // A constant zero that still takes its place in the entry; dropping it would shift the shield
    // bit and everything behind it for the reader.
    stream.writeSmallFloat(0.0f);
    writeShield(stream, unit);
}

} // namespace

void BulletDatas::syncUnits()
{
    // The pose broadcast is local and happens without a network too; only the byte message below
    // is skipped then, and lastSyncBytes keeps its old value.
    UnitPoseMessage pose;
    EventSource::broadcast(pose, 1);
    if (!network)
        return;
    BitStream message;
    writeUnitSync(message);
    lastSyncBytes = message.getNumberOfBytesUsed();
    sendToParticipants(message);
}

void BulletDatas::writeUnitSync(BitStream& message) const
{
    message.writeUInt8(ID_UNIT_SYNC_MSG);
    message.writeInt32(battle->id);
    // The count must use the same destroyed test as the writing loop below, or a reader would take
    // bullet bits for unit entries.
    int32_t alive = 0;
    for (const auto& entry : units)
        if (!entry.second->destroyed)
            ++alive;
    message.writeInt32(alive);
    for (const auto& entry : units)
        if (!entry.second->destroyed)
            writeUnitEntry(message, *entry.second);
    // Bullets have no count in front: a 1 bit announces each dead one and the 0 bit after the loop
    // ends the list. Dead bullets stay in the vector until the next updateBullets, which is what
    // lets them be reported here.
    for (const BulletProjectile* bullet : bullets) {
        if (!bullet->isDead())
            continue;
        message.writeBit(true);
        message.writeInt32(bullet->id);
        message.writeBit(bullet->hit);
        if (bullet->hit) {
            // The wire carries ten times the world coordinate: 1.25 is written as 12.5.
            const Ogre::Vector3 scaled = bullet->impactPoint * 10.0f;
            message.writeVector(scaled.x, scaled.y, scaled.z);
        }
    }
    message.writeBit(false);
    // Dead beams are counted as well, but send just their id and a 1 bit. Live ones send the end
    // point that resolveBeamHit set earlier in the same step.
    message.writeInt32(static_cast<int32_t>(beams.size()));
    for (const auto& entry : beams) {
        const BeamProjectile& beam = *entry.second;
        message.writeInt32(beam.id);
        message.writeBit(beam.isDead());
        if (!beam.isDead())
            writeVector3(message, beam.endPoint);
    }
}

int32_t BulletDatas::factionOf(int32_t unitId) const
{
    const SpaceUnit* unit = gameData ? gameData->getSpaceUnit(unitId) : nullptr;
    return unit ? unit->factionID : -1;
}

void BulletDatas::onWeaponFired(const WeaponEvent& event)
{
    // Only a real WeaponComponent gets past this switch, so fireBullet and fireBeam can
    // dereference event.component without a null test.
    switch (weaponTypeOf(event.component)) {
    case WEAPON_BULLET:
        fireBullet(event);
        break;
    case WEAPON_BEAM:
        fireBeam(event);
        break;
    default:
        // Rocket shots are not sent by the weapons; nothing else fires here.
        break;
    }
}

void BulletDatas::fireBullet(const WeaponEvent& event)
{
    const int32_t shooterId = event.ship ? event.ship->id : -1;
    // Faction and layout are fixed at firing time and travel with the bullet, so a later hit or
    // miss can still be logged when the shooter has left. An unknown shooter gives -1 for both.
    const SpaceUnit* shooter = gameData ? gameData->getSpaceUnit(shooterId) : nullptr;
    const int32_t faction = shooter ? shooter->factionID : -1;
    const int32_t layoutId = shooter && shooter->unitType == SPACEUNIT_SPACESHIP ? layoutIdOf(shooter) : -1;
    BulletProjectile* bullet = BulletPool::getSingleton()->acquire(
        event.component, event.weaponIndex, event.start, event.direction, shooterId, -1, faction, layoutId);
    logShot(faction, event.component->numberId);
    // Stored before the announcement, so a relay listener that looks at the bullets already finds
    // the new one.
    bullets.push_back(bullet);
    DataMessage announcement(bullet);
    BattleRelayDispatcher::broadcast(announcement, 1);
    if (!network)
        return;
    BitStream message;
    message.writeUInt8(ID_BULLET_FIRED_MSG);
    message.writeInt32(battle->id);
    message.writeInt32(bullet->id);
    message.writeInt32(event.weaponIndex);
    message.writeInt32(shooterId);
    writeVector3(message, event.start);
    writeVector3(message, event.direction);
    message.writeFloat(bullet->speed);
    network->broadcast(message);
}

void BulletDatas::fireBeam(const WeaponEvent& event)
{
    auto* weapon = dynamic_cast<WeaponInstance*>(event.weaponInstance);
    if (!weapon)
        return; // a beam needs the weapon it follows
    auto* beam = new BeamProjectile(weapon, event.targetId);
    // A non-owning back pointer: the beams map owns the beam. Each place that deletes a beam has
    // to clear this pointer first if it still names that beam, or the weapon would be left with a
    // dangling one.
    weapon->currentBeam = beam;
    beams[beam->id] = beam;
    logShot(factionOf(event.ship ? event.ship->id : beam->shooterId), event.component->numberId);
    if (!network)
        return;
    BitStream message;
    message.writeUInt8(ID_BEAM_MSG);
    message.writeInt32(battle->id);
    beam->write(message);
    network->broadcast(message);
}

void BulletDatas::onWeaponStopped(const WeaponEvent& event)
{
    // Every beam of the stopped weapon goes with it, so none keeps an instance that is being deleted.
    for (auto it = beams.begin(); it != beams.end();) {
        BeamProjectile* beam = it->second;
        // Two independent matches: the id finds the beam named by the event, the instance finds
        // older beams of the same weapon that are still running.
        const bool byId = weaponTypeOf(event.component) == WEAPON_BEAM && it->first == event.beamId;
        const bool byWeapon = event.weaponInstance && beam->weaponInstance &&
                              static_cast<ShipComponentInstance*>(beam->weaponInstance) == event.weaponInstance;
        if (!byId && !byWeapon) {
            ++it;
            continue;
        }
        // The weapon may already point to a newer beam, so the pointer is cleared only when it
        // names this one.
        if (beam->weaponInstance && beam->weaponInstance->currentBeam == beam)
            beam->weaponInstance->currentBeam = nullptr;
        it = beams.erase(it);
        delete beam;
    }
}

void BulletDatas::onWeaponCharging(const WeaponEvent& event)
{
    if (!network)
        return;
    BitStream message;
    message.writeUInt8(ID_WEAPON_CHARGE_MSG);
    message.writeInt32(battle->id);
    message.writeInt32(event.weaponIndex);
    message.writeInt32(event.ship ? event.ship->id : -1);
    sendToParticipants(message);
}
