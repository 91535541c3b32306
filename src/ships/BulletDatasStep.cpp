// One battle step: the units' and projectiles' updates, the physics substep, the ray tests and the hits
// they cause (message 167).
#include "ships/BulletDatas.h"

#include <btBulletDynamicsCommon.h>

#include "gamedata/GameData.h"
#include "gamedata/SpaceUnit.h"
#include "ships/BattleOutlet.h"
#include "ships/BattleRecord.h"
#include "ships/BeamProjectile.h"
#include "ships/BulletPool.h"
#include "ships/BulletProjectile.h"
#include "ships/ClosestRayCallback.h"
#include "ships/SoundRunningTime.h"
#include "ships/WeaponComponent.h"
#include "ships/WeaponInstance.h"
#include "statistics/BattleHitRecord.h"
#include "statistics/BattleLogData.h"
#include "transport/BitStream.h"

namespace {

// stepSimulation may run one substep of this length per call, and Bullet drops the time beyond it:
// a dt of 0.1 s still advances the world by just 1/60 s.
constexpr float SUBSTEP = 1.0f / 60.0f;
// Counted in bytes of the std::string; a longer component name is cut to its first 256.
constexpr size_t MAX_NAME_CHARACTERS = 256;

int32_t numberIdOf(const ShipComponent* component)
{
    return component ? component->numberId : -1;
}

float damageOf(const ShipComponent* component)
{
    const auto* weapon = dynamic_cast<const WeaponComponent*>(component);
    return weapon ? static_cast<float>(weapon->damageAmount) : 0.0f;
}

void writeVector3(BitStream& stream, const Ogre::Vector3& v)
{
    stream.writeFloat(v.x);
    stream.writeFloat(v.y);
    stream.writeFloat(v.z);
}

void writeComponentName(BitStream& stream, const ShipComponent* component)
{
    std::string name = component ? component->id : std::string();
    if (name.size() > MAX_NAME_CHARACTERS)
        name.resize(MAX_NAME_CHARACTERS);
    stream.writeCompressedString(name);
}

// Appends every bit of the record to the message.
void appendBits(BitStream& message, BitStream& record)
{
    record.setReadOffset(0);
    size_t left = record.getNumberOfBitsUsed();
    while (left > 0) {
        // Copies 32 bits at a time and then the exact rest: a 70-bit record goes over as 32, 32
        // and 6. No padding gets in, so the bits appended match the length written before them.
        const unsigned count = left >= 32 ? 32u : static_cast<unsigned>(left);
        uint32_t bits = 0;
        record.readBits(bits, count);
        message.writeBits(bits, count);
        left -= count;
    }
}

} // namespace

void BulletDatas::stepBattle(float dt)
{
    if (!battle || battle->state != BattleRecord::STATE_RUNNING)
        return;
    // The order matters: units and projectiles move first, the world then takes over the poses,
    // hits are traced against them, and the sync comes last because it reports the bullets that
    // died and the beam ends that resolveHits has just set.
    updateObjects(dt);
    SoundRunningTime::set(0.0f);
    // Kinematic bodies read their ships' poses here, so the ray tests below see this step's positions.
    world->stepSimulation(dt, 1, SUBSTEP);
    resolveHits();
    syncUnits();
    battle->elapsed += dt;
    // A negative limit means no limit. The comparison is strict: with a limit of 60 the battle
    // finishes on the first step that takes elapsed above 60. This sets a flag only; stepping
    // itself depends on battle->state.
    if (battle->timeLimit >= 0.0f && battle->elapsed > battle->timeLimit)
        finished = true;
}

void BulletDatas::updateObjects(float dt)
{
    // Walks a copy of the ids because removeUnit erases from units and adds wrecks to it. Wrecks
    // that join during the walk are not in the copy and get their first update in the next step.
    std::vector<int32_t> ids;
    ids.reserve(units.size());
    for (const auto& entry : units)
        ids.push_back(entry.first);
    // Every ship looks for its enemies among the system's units: the roster is built once for the whole walk.
    if (gameData)
        gameData->holdStarsystemRoster(battle->starsystemId);
    for (int32_t id : ids) {
        // Looked up again for each id, since an earlier unit's turn may have taken this one out.
        const auto found = units.find(id);
        if (found == units.end())
            continue;
        SpaceUnit* unit = found->second;
        // A unit marked destroyed since its last turn is removed here instead of updated. Until
        // then it stays in units, which is why the sync and the hit code test the flag themselves.
        if (unit->destroyed)
            removeUnit(unit);
        else
            unit->update(gameData, dt, true);
    }
    // Pairs with the hold before the loop; a return added between the two would leave the roster
    // held.
    if (gameData)
        gameData->releaseStarsystemRoster();
    // No end test until elapsed exceeds the delay. When the fight is over, bullets and beams are
    // not moved in this step, though stepBattle still goes on to the hits and the sync.
    if (battle->elapsed > battle->endTestDelay && !fightLeft()) {
        finished = true;
        return;
    }
    updateBullets(dt);
    updateBeams(dt);
}

void BulletDatas::updateBullets(float dt)
{
    // Compacts the vector in place: live bullets are written back to the front, and kept never
    // overtakes the read position. With A, dead B and C, C moves to slot 1 and the size becomes 2.
    size_t kept = 0;
    for (BulletProjectile* bullet : bullets) {
        if (bullet->isDead()) {
            // A miss is a bullet that ran out of time without a hit. The hit flag has to be tested
            // too, as a bullet can strike in the very step in which its time ends.
            if (bullet->timeLeft <= 0.0f && !bullet->hit)
                logMiss(bullet->shooterFaction, numberIdOf(bullet->component));
            BulletPool::getSingleton()->release(bullet);
            continue;
        }
        bullet->update(dt);
        bullets[kept++] = bullet;
    }
    bullets.resize(kept);
}

void BulletDatas::updateBeams(float dt)
{
    for (auto it = beams.begin(); it != beams.end();) {
        BeamProjectile* beam = it->second;
        if (!beam->isDead()) {
            beam->update(dt);
            ++it;
            continue;
        }
        // Taken out of the map before the delete. The test that follows asks for the shooter
        // first, so the weapon pointer is not followed once the ship has left the battle.
        it = beams.erase(it);
        // A weapon that fired a newer beam keeps it.
        if (units.count(beam->shooterId) != 0 && beam->weaponInstance &&
            beam->weaponInstance->currentBeam == beam)
            beam->weaponInstance->currentBeam = nullptr;
        delete beam;
    }
}

BulletDatas::RayHit BulletDatas::rayTestUnit(const Ogre::Vector3& from, const Ogre::Vector3& to,
                                             const SpaceUnit* shooter)
{
    RayHit result;
    ++rayTestCount;
    // Without a shooter there is no faction to compare, so nothing is hit: bullets of a ship that
    // has left the battle fly on without effect. The test is counted all the same.
    if (!shooter)
        return result;
    // The shooter's own ships are passed through, so a friend in front neither takes the shot nor hides the
    // enemy behind it on the same segment: a step's segment is tens of units long, and ships that close in on
    // one target stand in each other's line of fire for the rest of the fight. A ray that starts inside a
    // convex shape (a muzzle inside its ship's shield capsule) does not hit it.
    const auto friendly = [&](const btCollisionObject* object) {
        // A body without an entry in bodyUnits is not friendly, so it stops the ray, and the
        // lookup below then reports no hit.
        const auto owner = bodyUnits.find(object);
        return owner != bodyUnits.end() && owner->second && owner->second->factionID == shooter->factionID;
    };
    const ClosestRayHit hit = castClosestRay(*world, from, to, friendly);
    if (!hit.hasHit)
        return result;
    const auto found = bodyUnits.find(hit.object);
    if (found == bodyUnits.end())
        return result;
    SpaceUnit* unit = found->second;
    // Decided by faction id alone; diplomacy is not consulted at this point.
    if (unit == shooter || unit->factionID == shooter->factionID)
        return result;
    result.unit = unit;
    result.point = hit.point;
    result.normal = hit.normal;
    return result;
}

void BulletDatas::resolveHits()
{
    // Built even without a network, because writing an entry is also what applies the hit to the
    // target. Skipping this for an offline battle would switch off all damage.
    BitStream message;
    message.writeUInt8(ID_BULLET_HIT_MSG);
    message.writeInt32(battle->id);
    for (BulletProjectile* bullet : bullets)
        resolveBulletHit(*bullet, message);
    for (auto& entry : beams)
        if (!entry.second->isDead())
            resolveBeamHit(*entry.second, message);
    // Ends the list: -1 stands where the next entry's target id would be.
    message.writeInt32(-1);
    lastHitBytes = message.getNumberOfBytesUsed();
    if (network)
        sendToParticipants(message);
}

void BulletDatas::resolveBulletHit(BulletProjectile& bullet, BitStream& message)
{
    const auto shooterEntry = units.find(bullet.shooterId);
    SpaceUnit* shooter = shooterEntry == units.end() ? nullptr : shooterEntry->second;
    // Tests the whole path of the step, not just the new position: a bullet that goes from x = 0
    // to x = 60 still hits a hull at x = 30 instead of jumping over it.
    const RayHit hit = rayTestUnit(bullet.previousPosition, bullet.position, shooter);
    // A target destroyed earlier in this step still has its body in the world; the bullet is not
    // used up on it and stays as it was.
    if (!hit.unit || hit.unit->destroyed)
        return;
    SpaceUnit& target = *hit.unit;
    // Dead plus hit makes the sync send the impact point and keeps updateBullets from logging a
    // miss when it returns the bullet to the pool.
    bullet.setDead(true);
    bullet.hit = true;
    bullet.setImpact(hit.point);
    // Into the target's own frame: first take off its position, then undo its rotation. An
    // unrotated target at (100, 0, 0) hit at (103, 0, 0) gives (3, 0, 0).
    const Ogre::Vector3 localHit = target.getOrientation().Inverse() * (hit.point - target.position);
    BattleHitRecord record;
    record.fromFactionId = bullet.shooterFaction;
    record.toFactionId = target.factionID;
    record.weaponId = numberIdOf(bullet.component);
    record.hitByLayoutId = bullet.shooterLayoutId;
    record.hitByUnitId = bullet.shooterId;
    SpaceUnit* shooterForHit = gameData ? gameData->getSpaceUnit(bullet.shooterId) : nullptr;
    writeHitEntry(message, target, bullet.component, localHit, localHit, bullet.shooterId, shooterForHit, &record);
    record.weaponDamage = damageOf(bullet.component);
    fillTargetFields(target, record);
    if (battle->log)
        battle->log->recordBulletHit(record);
}

void BulletDatas::resolveBeamHit(BeamProjectile& beam, BitStream& message)
{
    WeaponInstance* weapon = beam.weaponInstance;
    // With no weapon there is no muzzle to trace from, so the beam is drawn at full length and
    // hits nothing.
    if (!weapon) {
        beam.endPoint = beam.targetPoint;
        beam.updated = true;
        return;
    }
    SpaceUnit* weaponShip = weapon->owner;
    const ShipComponent* component = weapon->getComponent();
    const Ogre::Vector3 weaponPosition = weapon->getWorldPosition();
    const RayHit hit = rayTestUnit(weaponPosition, beam.targetPoint, weaponShip);
    if (!hit.unit || hit.unit->destroyed) {
        beam.endPoint = beam.targetPoint;
        beam.updated = true;
        // Runs in each step in which a live beam finds no target, so one recorded shot can lead to
        // many recorded misses.
        logMiss(weaponShip ? weaponShip->factionID : -1, numberIdOf(component));
        return;
    }
    SpaceUnit& target = *hit.unit;
    const Ogre::Quaternion inverse = target.getOrientation().Inverse();
    // Unlike a bullet's, this local hit is scaled to length 1 and keeps only the direction from
    // the target's centre: (0, 3, 4) becomes (0, 0.6, 0.8).
    const Ogre::Vector3 localHit = (inverse * (hit.point - target.position)).normalisedCopy();
    // Points from the hit back towards the weapon, turned into the target's frame; being a
    // direction, it needs no position taken off.
    const Ogre::Vector3 localDirection = inverse * (weaponPosition - hit.point).normalisedCopy();
    // The beam is shortened to the hit but stays alive, so it is traced again and can hit again in
    // each step until its time runs out.
    beam.endPoint = hit.point;
    beam.updated = true;
    BattleHitRecord record;
    record.fromFactionId = weaponShip ? weaponShip->factionID : -1;
    record.toFactionId = target.factionID;
    record.weaponId = numberIdOf(component);
    record.weaponDamage = damageOf(component);
    writeHitEntry(message, target, component, localHit, localDirection, beam.shooterId, weaponShip, &record);
    fillTargetFields(target, record);
    if (weaponShip && isShipKind(weaponShip->unitType)) {
        record.hitByLayoutId = layoutIdOf(weaponShip);
        record.hitByUnitId = weaponShip->id;
    }
    if (battle->log)
        battle->log->recordBulletHit(record);
}

void BulletDatas::writeHitEntry(BitStream& message, SpaceUnit& target, const ShipComponent* component,
                                const Ogre::Vector3& localHit, const Ogre::Vector3& localDirection, int32_t shooterId,
                                SpaceUnit* shooter, BattleHitRecord* record)
{
    message.writeInt32(target.id);
    writeComponentName(message, component);
    writeVector3(message, localHit);
    writeVector3(message, localDirection);
    message.writeInt32(shooterId);
    // The target writes into a stream of its own because the length has to go in front of the data
    // and is known only after applyHit returns.
    BitStream hitRecord;
    target.applyHit(component, localHit, localDirection, shooter, true, hitRecord, record);
    message.writeInt32(static_cast<int32_t>(hitRecord.getNumberOfBitsUsed()));
    appendBits(message, hitRecord);
}

void BulletDatas::fillTargetFields(const SpaceUnit& target, BattleHitRecord& record) const
{
    // For other targets the record keeps the layout and unit values it already has.
    if (!isShipKind(target.unitType))
        return;
    record.hitLayoutId = layoutIdOf(&target);
    record.hitUnitId = target.id;
}

void BulletDatas::sendToParticipants(const BitStream& message) const
{
    // Uses network and battle unchecked; callers must have made sure that network is not null.
    for (int clientId : battle->clients)
        network->sendToClient(clientId, message);
}

void BulletDatas::logShot(int32_t factionId, int32_t weaponId)
{
    if (battle && battle->log)
        battle->log->recordShot(factionId, weaponId);
}

void BulletDatas::logMiss(int32_t factionId, int32_t weaponId)
{
    if (battle && battle->log)
        battle->log->recordMiss(factionId, weaponId);
}
