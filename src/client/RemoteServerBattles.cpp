// The battle feed: the server's battle life cycle for the local client's battle listener, the per-step
// synchronisation of poses, ended bullets and beams, the shot messages that build the client's projectiles,
// the hits replayed through the units' own hit routine and the weapon charge cue. Each message is read
// whole before anything changes, so a cut or hostile message is refused without a trace.
#include "client/RemoteServer.h"

#include <set>
#include <string>

#include "client/Client.h"
#include "core/BattleListener.h"
#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "core/ValueMessage.h"
#include "gamedata/GameData.h"
#include "gamedata/Rocket.h"
#include "gamedata/RocketLaunchData.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/SpaceUnitVisualView.h"
#include "network/BattlePayloads.h"
#include "network/GameMessageIds.h"
#include "ships/BattleProjectileRegistry.h"
#include "ships/BattleRecord.h"
#include "ships/BeamProjectile.h"
#include "ships/BulletPool.h"
#include "ships/BulletProjectile.h"
#include "ships/ShipComponent.h"
#include "ships/ShipComponentType.h"
#include "ships/ShipShield.h"
#include "ships/Spaceship.h"
#include "ships/UnitPoseMessage.h"
#include "ships/WeaponComponent.h"
#include "ships/WeaponInstance.h"
#include "starsystem/WeaponModel.h"

namespace {

using PacketResult = RemoteServer::PacketResult;

// Battle events from the server reach the client's listener with this origin.
constexpr int32_t ORIGIN_FROM_SERVER = 3;
// The listener's channels of the life-cycle events this feed passes on.
constexpr int32_t CHANNEL_NEW = 0;
constexpr int32_t CHANNEL_NO_MORE = 1;
constexpr int32_t CHANNEL_INIT = 4;
constexpr int32_t CHANNEL_START = 5;
constexpr int32_t CHANNEL_END = 6;
// Pause and resume are the two channels that come out of a message: onBattleValue compares the
// channel it read with these values, so they must equal what the server sends. The handlers here
// set the other channels themselves.
constexpr int32_t CHANNEL_PAUSE = 7;
constexpr int32_t CHANNEL_RESUME = 8;

void logBattle(const std::string& text) { logNetwork("Client(RemoteServer):: " + text); }

bool isShipKind(int32_t kind)
{
    return kind == SPACEUNIT_SPACESHIP || kind == SPACEUNIT_STRUCTURE || kind == SPACEUNIT_DEEPSPACESTRUCTURE;
}

// The unit as a ship, only for the kinds built on Spaceship.
Spaceship* asShip(SpaceUnit* unit)
{
    // The type tag is tested before the cast, so a unit of another kind gives null even if its
    // class derives from Spaceship, and a unit tagged as a ship but built on another class gives
    // null through the cast.
    return unit && isShipKind(unit->unitType) ? dynamic_cast<Spaceship*>(unit) : nullptr;
}

// The ship's weapon instance of that index whose component is a weapon; null otherwise.
WeaponInstance* weaponOf(SpaceUnit* unit, int32_t weaponIndex)
{
    // The index comes straight from a message, so each step hands null on to the next: no ship, no
    // instance under that index, or an instance that is not a weapon all end as null.
    Spaceship* ship = asShip(unit);
    ShipComponentInstance* instance = ship ? ship->findComponentInstance(weaponIndex) : nullptr;
    auto* weapon = dynamic_cast<WeaponInstance*>(instance);
    const ShipComponent* component = weapon ? weapon->getComponent() : nullptr;
    // A non-null result also promises a non-null getComponent(), which onBulletFired relies on
    // when it passes the component to the bullet pool.
    return component && component->type == SHIP_COMPONENT_WEAPON ? weapon : nullptr;
}

// Messages name components by their resource name. Callers must expect null: onRocketLaunch
// refuses the launch then, while replayHit passes the result on as it is.
ShipComponent* componentNamed(const std::string& name)
{
    return ResourceMananger::getSingleton()->getResource<ShipComponent>("ShipComponents", name);
}

// The pose a synchronisation entry describes: facing and up are the orientation's x and y axes.
UnitPose poseOf(const BattlePayloads::UnitPose& entry)
{
    // Rotating the unit axes yields the pose's directions. The identity orientation gives face
    // (1,0,0) and up (0,1,0); a quarter turn about z gives face (0,1,0) and up (-1,0,0).
    UnitPose pose;
    pose.position = entry.position;
    pose.face = entry.orientation * Ogre::Vector3::UNIT_X;
    pose.up = entry.orientation * Ogre::Vector3::UNIT_Y;
    pose.velocity = entry.speed;
    pose.time = entry.secondValue;
    return pose;
}

void applyUnitPose(GameData* data, const BattlePayloads::UnitPose& entry)
{
    SpaceUnit* unit = data ? data->getSpaceUnit(entry.unitId) : nullptr;
    // An entry for a unit the match does not hold, or one not marked finite, is skipped alone; the
    // unit keeps its last pose and shield energy, and the caller goes on with the next entry.
    if (!unit || !entry.finite)
        return;
    unit->velocity = entry.speed;
    unit->position = entry.position;
    // The match data takes the new position at once, whereas the visual only receives it as a
    // target pose. A unit without a visual is still moved.
    if (SpaceUnitVisualView* visual = unit->getVisual())
        visual->setTargetPose(poseOf(entry));
    // Without a shield value in the entry the energy stays as it was; it must not be read as zero.
    if (!entry.hasShield)
        return;
    Spaceship* ship = asShip(unit);
    if (ShipShield* shield = ship ? ship->getShield() : nullptr)
        shield->energy = entry.shieldEnergy;
}

// One hit through the unit's own hit routine, which reads its record from the hit's own stream.
void replayHit(GameData* data, BattlePayloads::BulletHit& hit)
{
    SpaceUnit* unit = data ? data->getSpaceUnit(hit.unitId) : nullptr;
    if (!unit) {
        logNetwork("ERROR: unknown SpaceUnit " + std::to_string(hit.unitId) + " hit!");
        return;
    }
    // The bad hit is dropped before its record is touched. The hits after it are unaffected, since
    // none of them reads from this record.
    if (!hit.finite)
        return;
    // Neither lookup stops the replay: with a shooter that is not in the match, applyHit is called
    // with a null shooter and the unit is still given the hit.
    const ShipComponent* component = componentNamed(hit.componentName);
    SpaceUnit* shooter = data->getSpaceUnit(hit.shooterId);
    unit->applyHit(component, hit.hitPoint, hit.hitDirection, shooter, false, hit.record, nullptr);
    // Each record is a stream of its own, so a short or long replay cannot shift the hits after it.
    const size_t consumed = hit.record.getReadOffset();
    // The hit has already been applied here, so a mismatch is only logged. If the routine reads 64
    // bits of a 96-bit record, the line reports 64 of 96 and nothing is undone.
    if (consumed != static_cast<size_t>(hit.recordBits))
        logBattle("hit record of unit " + std::to_string(hit.unitId) + " replayed " + std::to_string(consumed) +
                  " of " + std::to_string(hit.recordBits) + " bits; the next hit starts after the record");
}

} // namespace

// Sorts the feed's ids into life cycle and per-step messages. An id handled further down must also
// be listed here, otherwise it is answered with NotHandled and never reaches its reader.
RemoteServer::PacketResult RemoteServer::handleBattleMessage(uint8_t id, BitStream& in)
{
    switch (id) {
    case ID_BATTLE_NEW_MSG:
    case ID_NO_MORE_BATTLES_MSG:
    case ID_BATTLE_INIT_MSG:
    case ID_BATTLE_START_MSG:
    case ID_BATTLE_END_MSG:
    case ID_BATTLE_MSG:
        // The stream is moved only once the id is known to belong to this feed, so a message
        // answered with NotHandled is left at the position where it came in.
        rewindToFrame(in, id);
        return handleBattleLifeCycle(id, in);
    case ID_UNIT_SYNC_MSG:
    case ID_BULLET_FIRED_MSG:
    case ID_ROCKET_LAUNCH_MSG:
    case ID_BEAM_MSG:
    case ID_BULLET_HIT_MSG:
    case ID_WEAPON_CHARGE_MSG:
        rewindToFrame(in, id);
        return handleBattleStep(id, in);
    default:
        return PacketResult::NotHandled;
    }
}

// Each case reads its message completely before it changes currentBattleId or calls the listener,
// so a failed read leaves both alone.
RemoteServer::PacketResult RemoteServer::handleBattleLifeCycle(uint8_t id, BitStream& in)
{
    int32_t battleId = -1;
    switch (id) {
    case ID_BATTLE_NEW_MSG: return onNewBattle(in);
    case ID_NO_MORE_BATTLES_MSG:
        if (!BattlePayloads::readNoMoreBattles(in))
            return PacketResult::Malformed;
        tellBattleListener(CHANNEL_NO_MORE, -1);
        return PacketResult::Handled;
    case ID_BATTLE_INIT_MSG:
        if (!BattlePayloads::readBattleInit(in, battleId))
            return PacketResult::Malformed;
        tellBattleListener(CHANNEL_INIT, battleId);
        return PacketResult::Handled;
    case ID_BATTLE_START_MSG:
        if (!BattlePayloads::readBattleStart(in, battleId))
            return PacketResult::Malformed;
        // Set before the listener is told, so a listener that asks getCurrentBattleId already gets
        // the new battle. The id is stored even if no record is held for it, which is why
        // onBattleValue looks the record up as well.
        currentBattleId = battleId;
        tellBattleListener(CHANNEL_START, battleId);
        return PacketResult::Handled;
    case ID_BATTLE_END_MSG:
        if (!BattlePayloads::readBattleEnd(in, battleId))
            return PacketResult::Malformed;
        // Only the end of the current battle clears the id: with battle 7 current, an end message
        // for battle 5 leaves 7 in place. The record itself is not removed here.
        if (battleId == currentBattleId)
            currentBattleId = -1;
        tellBattleListener(CHANNEL_END, battleId);
        return PacketResult::Handled;
    // Of the ids that handleBattleMessage sends here, only ID_BATTLE_MSG is left for the default.
    default: return onBattleValue(in);
    }
}

// The default stands for the weapon charge message. A new id added to the step group in
// handleBattleMessage needs its own case here, or its bytes would be read as a charge.
RemoteServer::PacketResult RemoteServer::handleBattleStep(uint8_t id, BitStream& in)
{
    switch (id) {
    case ID_UNIT_SYNC_MSG: return onUnitSync(in);
    case ID_BULLET_FIRED_MSG: return onBulletFired(in);
    case ID_ROCKET_LAUNCH_MSG: return onRocketLaunch(in);
    case ID_BEAM_MSG: return onBeam(in);
    case ID_BULLET_HIT_MSG: return onBulletHits(in);
    default: return onWeaponCharge(in);
    }
}

void RemoteServer::tellBattleListener(int32_t channel, int32_t battleId)
{
    ValueMessage event(MSG_BATTLE_VALUE, -1, ORIGIN_FROM_SERVER, -1, battleId);
    event.channel = channel;
    deliverToBattleListener(event);
}

void RemoteServer::deliverToBattleListener(ValueMessage& event)
{
    if (!localClient)
        return;
    // The calls must go to the client's listener and not to this object: the proxy overrides some
    // of the same methods, pause and resume among them, to send the client's own requests to the
    // server.
    BattleListener& listener = *localClient;
    switch (event.channel) {
    case CHANNEL_NEW: listener.BattleListenerNewBattle(event); break;
    case CHANNEL_NO_MORE: listener.BattleListenerNoMoreBattles(event); break;
    case CHANNEL_INIT: listener.BattleListenerInitBattle(event); break;
    case CHANNEL_START: listener.BattleListenerStartBattle(event); break;
    case CHANNEL_END: listener.BattleListenerEndBattle(event); break;
    case CHANNEL_PAUSE: listener.BattleListenerPauseBattle(event); break;
    case CHANNEL_RESUME: listener.BattleListenerResumeBattle(event); break;
    default: break;
    }
}

RemoteServer::PacketResult RemoteServer::onNewBattle(BitStream& in)
{
    BattlePayloads::NewBattle battle;
    if (!BattlePayloads::readNewBattle(in, battle))
        return PacketResult::Malformed;
    // A repeated announcement counts as handled, not malformed, and the listener hears of the
    // battle only once.
    if (findBattle(battle.battleId)) {
        logBattle("battle " + std::to_string(battle.battleId) + " announced again; the first record kept");
        return PacketResult::Handled;
    }
    // The set drops repeated faction ids: 3, 5, 3 becomes {3, 5}.
    const std::set<int32_t> factions(battle.factions.begin(), battle.factions.end());
    // adoptBattle takes over the new record. It has to run before the listener is told, so that
    // findBattle already returns the battle while the listener handles the event.
    adoptBattle(new BattleRecord(battle.battleId, battle.starsystemId, factions, battle.isMission,
                                 battle.endTestDelay, battle.timeLimit, false));
    tellBattleListener(CHANNEL_NEW, battle.battleId);
    return PacketResult::Handled;
}

RemoteServer::PacketResult RemoteServer::onBattleValue(BitStream& in)
{
    ValueMessage event(MSG_BATTLE_VALUE, -1, ORIGIN_FROM_SERVER, -1, -1);
    if (!BattlePayloads::readBattleValue(in, event))
        return PacketResult::Malformed;
    // Other channels are well-formed but not acted on, so they return Handled and are not logged
    // as malformed.
    if (event.channel != CHANNEL_PAUSE && event.channel != CHANNEL_RESUME)
        return PacketResult::Handled;
    // The test uses currentBattleId, which the start message sets, and not the client's
    // mCurrentBattle that isCurrentBattle compares. With no battle current both sides may be -1,
    // so the record lookup has the last word.
    BattleRecord* record = event.value2 == currentBattleId ? findBattle(event.value2) : nullptr;
    if (!record)
        return PacketResult::Handled;
    // The state changes first, so the listener finds the record already paused or running.
    record->state = event.channel == CHANNEL_PAUSE ? BattleRecord::STATE_PAUSED : BattleRecord::STATE_RUNNING;
    deliverToBattleListener(event);
    return PacketResult::Handled;
}

RemoteServer::PacketResult RemoteServer::onUnitSync(BitStream& in)
{
    BattlePayloads::UnitSync sync;
    if (!BattlePayloads::readUnitSync(in, sync))
        return PacketResult::Malformed;
    if (!isCurrentBattle(sync.battleId))
        return PacketResult::Handled;
    // isCurrentBattle has just confirmed that the record exists, and adoptBattle gives every
    // record a registry, so both dereferences depend on that check staying above.
    BattleProjectileRegistry& registry = *findBattle(sync.battleId)->projectiles;
    UnitPoseMessage stepStart;
    // Broadcast before the loop below, while the units still hold the poses of the previous step.
    // Moving it after the loop would show its receivers the new poses.
    registry.eventSource.broadcast(stepStart, BattleProjectileRegistry::POSE_CHANNEL);
    for (const BattlePayloads::UnitPose& entry : sync.units)
        applyUnitPose(mGameData, entry);
    // A null impact point tells the registry that the bullet ended without hitting anything. The
    // pointer refers into the local sync data and is valid only during the call.
    for (const BattlePayloads::EndedBullet& bullet : sync.bullets)
        registry.endBullet(bullet.bulletId, bullet.hasImpact ? &bullet.impactPoint : nullptr);
    for (const BattlePayloads::BeamState& beam : sync.beams)
        if (beam.finite)
            registry.updateBeam(beam.beamId, beam.dead, beam.endPoint);
    // Swept once, after all beam entries have been applied, so beams marked dead in this message
    // go in the same step.
    registry.removeDeadBeams();
    return PacketResult::Handled;
}

RemoteServer::PacketResult RemoteServer::onBulletFired(BitStream& in)
{
    BattlePayloads::BulletFired shot;
    if (!BattlePayloads::readBulletFired(in, shot))
        return PacketResult::Malformed;
    if (!isCurrentBattle(shot.battleId))
        return PacketResult::Handled;
    SpaceUnit* shooter = mGameData ? mGameData->getSpaceUnit(shot.shooterId) : nullptr;
    WeaponInstance* weapon = weaponOf(shooter, shot.weaponIndex);
    // weaponOf returns null for a null shooter, so past this check the shooter is known to exist
    // too, and its factionID can be read below.
    if (!weapon) {
        logBattle("bullet " + std::to_string(shot.bulletId) + " of unit " + std::to_string(shot.shooterId) +
                  " names no weapon " + std::to_string(shot.weaponIndex) + "; not shown");
        return PacketResult::Handled;
    }
    BulletProjectile* bullet =
        BulletPool::getSingleton()->acquire(weapon->getComponent(), shot.weaponIndex, shot.start, shot.direction,
                                            shot.shooterId, shot.bulletId, shooter->factionID, -1);
    // The speed comes from the message, not from the weapon's component, and is set before the
    // registry receives the bullet.
    bullet->speed = shot.speed;
    findBattle(shot.battleId)->projectiles->addBullet(bullet);
    return PacketResult::Handled;
}

RemoteServer::PacketResult RemoteServer::onRocketLaunch(BitStream& in)
{
    BattlePayloads::RocketLaunch launch;
    if (!BattlePayloads::readRocketLaunch(in, launch))
        return PacketResult::Malformed;
    if (!isCurrentBattle(launch.battleId))
        return PacketResult::Handled;
    SpaceUnit* shooter = mGameData ? mGameData->getSpaceUnit(launch.shooterId) : nullptr;
    if (!shooter) {
        logNetwork("Client: Rocket: unknown source unit " + std::to_string(launch.shooterId));
        return PacketResult::Handled;
    }
    // The target must be in the match as well. All these checks come before the rocket is
    // allocated, so no early return has anything to free.
    if (!mGameData->getSpaceUnit(launch.targetId)) {
        logNetwork("Client: Rocket: unknown target unit " + std::to_string(launch.targetId));
        return PacketResult::Handled;
    }
    // The weapon is found by its resource name, not through the shooter's weapon instances as for
    // bullets; the weapon index is merely carried along as launchValue.
    const ShipComponent* component = componentNamed(launch.componentName);
    if (!component) {
        logNetwork("Client: Rocket: unknown weapon component '" + launch.componentName + "'");
        return PacketResult::Handled;
    }
    BattleRecord* battle = findBattle(launch.battleId);
    RocketLaunchData data;
    data.weapon = component;
    data.weaponVelocity = component->velocity;
    const auto* weapon = dynamic_cast<const WeaponComponent*>(component);
    // A component that is not a WeaponComponent still launches, with range 0 and no rocket
    // template.
    data.weaponRange = weapon ? weapon->range : 0.0f;
    data.rocketTemplate = weapon ? weapon->weaponTemplate : nullptr;
    data.shooterID = launch.shooterId;
    data.targetID = launch.targetId;
    data.launchValue = launch.weaponIndex;
    data.position = launch.start;
    data.face = launch.face;
    data.up = launch.up;
    auto* rocket = new Rocket(data, battle, battle->starsystemId);
    // Works on the axes just taken from the message, before the registry gets the rocket.
    rocket->repairAxes("Client: Rocket");
    rocket->factionID = shooter->factionID;
    rocket->velocity = launch.velocity;
    battle->projectiles->addRocket(rocket);
    return PacketResult::Handled;
}

RemoteServer::PacketResult RemoteServer::onBeam(BitStream& in)
{
    // Allocated before reading because the reader fills the beam in place. Each return before
    // addBeam must therefore delete it; afterwards this method no longer frees it.
    auto* beam = new BeamProjectile();
    int32_t battleId = -1;
    if (!BattlePayloads::readBeam(in, battleId, *beam, mGameData)) {
        delete beam;
        return PacketResult::Malformed;
    }
    if (!isCurrentBattle(battleId)) {
        delete beam;
        return PacketResult::Handled;
    }
    findBattle(battleId)->projectiles->addBeam(beam);
    return PacketResult::Handled;
}

// The hits are replayed in message order, and one that is skipped does not stop the rest. The loop
// needs them non-const because the replay advances each record's read offset.
RemoteServer::PacketResult RemoteServer::onBulletHits(BitStream& in)
{
    BattlePayloads::BulletHits hits;
    if (!BattlePayloads::readBulletHits(in, hits))
        return PacketResult::Malformed;
    // Hits apply whatever the current battle: the units are the match's.
    for (BattlePayloads::BulletHit& hit : hits.hits)
        replayHit(mGameData, hit);
    return PacketResult::Handled;
}

RemoteServer::PacketResult RemoteServer::onWeaponCharge(BitStream& in)
{
    BattlePayloads::WeaponCharge charge;
    if (!BattlePayloads::readWeaponCharge(in, charge))
        return PacketResult::Malformed;
    if (!isCurrentBattle(charge.battleId))
        return PacketResult::Handled;
    SpaceUnit* unit = mGameData ? mGameData->getSpaceUnit(charge.unitId) : nullptr;
    WeaponInstance* weapon = weaponOf(unit, charge.weaponIndex);
    // The turret model exists only while the battle view shows the ship; a model marked dead is going.
    auto* model = weapon ? static_cast<WeaponModel*>(weapon->model) : nullptr;
    // The cue is optional: a missing weapon or model still counts as handled. The cast above is
    // unchecked, so a weapon's model has to be a WeaponModel.
    if (model && !model->isDead())
        model->playCharge();
    return PacketResult::Handled;
}

// The returned pointer stays owned by mBattles; callers must not delete it.
BattleRecord* RemoteServer::findBattle(int32_t battleId) const
{
    auto found = mBattles.find(battleId);
    return found == mBattles.end() ? nullptr : found->second;
}

int RemoteServer::getBattleId(int starsystem) const
{
    // Any state but ended counts, so a paused battle is found too. If battle 4 in system 9 has
    // ended and battle 6 there has not, the answer for 9 is 6.
    for (const auto& entry : mBattles)
        if (entry.second && entry.second->starsystemId == starsystem && entry.second->state != BattleRecord::STATE_ENDED)
            return entry.first;
    return -1;
}

bool RemoteServer::isCurrentBattle(int32_t battleId) const
{
    // True also guarantees that findBattle returns a record; the step handlers dereference its
    // result without a second check. Without a local client nothing is current, so those messages
    // are dropped.
    return localClient && localClient->mCurrentBattle == battleId && findBattle(battleId) != nullptr;
}

// The record must come from new, and the caller must not use its pointer afterwards, because a
// duplicate is deleted here.
void RemoteServer::adoptBattle(BattleRecord* record)
{
    if (!record)
        return;
    if (mBattles.count(record->id)) {
        delete record;
        return;
    }
    // A registry the record already brings is kept; otherwise it gets one limited to 20000 bullets
    // and 20000 beams. This happens before the record is entered, so findBattle never yields one
    // without a registry from here.
    if (!record->projectiles)
        record->projectiles =
            std::make_unique<BattleProjectileRegistry>(this, MAX_BULLETS_PER_BATTLE, MAX_BEAMS_PER_BATTLE);
    mBattles[record->id] = record;
}
