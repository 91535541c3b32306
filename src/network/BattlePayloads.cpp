/*
 * Turns battle messages into bits and back: battle setup and life cycle, unit synchronisation,
 * shots, rockets, beams, hits and weapon charge. A writer begins a frame with the message id and
 * then writes the fields; the matching reader opens the frame with the same id and must take the
 * fields in the same order and width. Most readers fill a local value first and hand it to the
 * caller only once the whole message has been read. Lists are bounded by the bits left, and
 * non-finite numbers either flag a single list item or refuse a whole shot.
 */
#include "network/BattlePayloads.h"

#include <cmath>

#include "core/Logging.h"
#include "core/ValueMessage.h"
#include "network/BattleRecord.h"
#include "network/GameMessageIds.h"
#include "network/PayloadReading.h"
#include "network/ProtocolFrame.h"
#include "ships/BeamProjectile.h"

namespace {

// The fewest bits each list item can take, which bounds a count by the bits left.
constexpr size_t FACTION_BITS = 32;
// In reading order: unit id, position, packed orientation, at least one bit for each of the two
// small floats, and the shield flag, 183 bits in all. The shield energy is left out because it
// follows only when the flag is set. Keep this at or below the true minimum: a larger value would
// refuse valid lists.
constexpr size_t UNIT_POSE_BITS = 32 + 96 + 52 + 1 + 1 + 1;
// The first bit is the list's own flag before the item, then come the bullet id and the impact
// flag: 34 bits for a bullet without an impact.
constexpr size_t ENDED_BULLET_BITS = 1 + 32 + 1;
constexpr size_t BEAM_STATE_BITS = 32 + 1;
// Unit id, component name at its shortest, hit point, direction, shooter id and record length: 296
// bits for a hit whose record is empty.
constexpr size_t BULLET_HIT_BITS = 32 + 8 + 96 + 96 + 32 + 32;
// Impact points travel ten times larger, for the packed vector's precision.
constexpr float IMPACT_SCALE = 10.0f;

// Shared body of the two ready messages. The event's channel is not sent, so a receiver gets just
// the id and the two values.
void writeThree(BitStream& stream, uint8_t id, const ValueMessage& event)
{
    ProtocolFrame::begin(stream, id);
    stream.writeInt32(event.firstId);
    stream.writeInt32(event.value1);
    stream.writeInt32(event.value2);
}

// Counterpart of writeThree. The event is assigned only after all three numbers have arrived, so a
// short message leaves it as it was; on success its channel is still whatever the caller had
// there.
bool readThree(BitStream& stream, uint8_t id, ValueMessage& event)
{
    const size_t start = stream.getReadOffset();
    int32_t firstId = 0;
    int32_t value1 = 0;
    int32_t value2 = 0;
    if (!ProtocolFrame::open(stream, id) || !stream.readInt32(firstId) || !stream.readInt32(value1) ||
        !stream.readInt32(value2))
        return ProtocolFrame::fail(stream, start);
    event.firstId = firstId;
    event.value1 = value1;
    event.value2 = value2;
    return true;
}

// Returns false only when the bits run out. A pose with non-finite numbers still returns true with
// finite cleared, because its bits are consumed and the units after it can be read normally.
bool readUnitPose(BitStream& stream, BattlePayloads::UnitPose& pose)
{
    float w = 1.0f, x = 0.0f, y = 0.0f, z = 0.0f;
    if (!stream.readInt32(pose.unitId) || !PayloadReading::readVector3(stream, pose.position) ||
        !stream.readNormQuat(w, x, y, z) || !stream.readSmallFloat(pose.speed) ||
        !stream.readSmallFloat(pose.secondValue) || !stream.readBit(pose.hasShield))
        return false;
    pose.orientation = Ogre::Quaternion(w, x, y, z);
    // The energy is on the wire only behind a set shield flag; reading it regardless would shift
    // every later field.
    if (pose.hasShield && !stream.readFloat(pose.shieldEnergy))
        return false;
    pose.finite = PayloadReading::isFinite(pose.position) && PayloadReading::isFinite(pose.orientation) &&
                  std::isfinite(pose.speed) && std::isfinite(pose.secondValue) && std::isfinite(pose.shieldEnergy);
    if (!pose.finite)
        logNetwork("BattlePayloads:: unit sync with a non-finite pose for unit " + std::to_string(pose.unitId) +
                   " ignored");
    return true;
}

bool readEndedBullet(BitStream& stream, BattlePayloads::EndedBullet& bullet)
{
    bool impact = false;
    if (!stream.readInt32(bullet.bulletId) || !stream.readBit(impact))
        return false;
    // A bullet that ended without hitting anything carries no point, and the item stops after the
    // flag.
    if (!impact)
        return true;
    Ogre::Vector3 scaled;
    if (!stream.readVector(scaled.x, scaled.y, scaled.z))
        return false;
    // Undoes the scaling of the sender: 125 on the wire becomes 12.5. A non-finite result is reset
    // to zero and the bullet counts as ended without an impact.
    bullet.impactPoint = scaled * (1.0f / IMPACT_SCALE);
    bullet.hasImpact = PayloadReading::isFinite(bullet.impactPoint);
    if (!bullet.hasImpact) {
        bullet.impactPoint = Ogre::Vector3::ZERO;
        logNetwork("BattlePayloads:: non-finite impact point of bullet " + std::to_string(bullet.bulletId) +
                   " ignored");
    }
    return true;
}

bool readBeamState(BitStream& stream, BattlePayloads::BeamState& beam)
{
    if (!stream.readInt32(beam.beamId) || !stream.readBit(beam.dead))
        return false;
    // A dead beam sends no end point, so finite keeps its initial value here and says nothing
    // about the beam.
    if (beam.dead)
        return true;
    if (!PayloadReading::readVector3(stream, beam.endPoint))
        return false;
    beam.finite = PayloadReading::isFinite(beam.endPoint);
    if (!beam.finite)
        logNetwork("BattlePayloads:: non-finite end point of beam " + std::to_string(beam.beamId) + " ignored");
    return true;
}

// Copies count bits from the stream's read position into a stream of their own.
bool copyBits(BitStream& from, size_t count, BitStream& to)
{
    // One readBits call fills at most a 32-bit word, so 70 bits go over as 32, 32 and 6. A count
    // of 0 copies nothing and succeeds; after a failed read the target keeps the chunks already
    // copied.
    while (count > 0) {
        const unsigned chunk = count >= 32 ? 32u : static_cast<unsigned>(count);
        uint32_t bits = 0;
        if (!from.readBits(bits, chunk))
            return false;
        to.writeBits(bits, chunk);
        count -= chunk;
    }
    return true;
}

// What follows a hit's unit id: the header, the record's length and the record itself.
bool readHitRest(BitStream& stream, int32_t unitId, BattlePayloads::BulletHit& hit)
{
    hit.unitId = unitId;
    if (!stream.readCompressedString(hit.componentName) || !PayloadReading::readVector3(stream, hit.hitPoint) ||
        !PayloadReading::readVector3(stream, hit.hitDirection) || !stream.readInt32(hit.shooterId) ||
        !stream.readInt32(hit.recordBits))
        return false;
    // The length comes from the message, so it is checked before any copying: a negative value
    // must not reach the cast as a count, and the record cannot be longer than what is left of the
    // stream.
    if (hit.recordBits < 0 || static_cast<size_t>(hit.recordBits) > stream.getNumberOfUnreadBits())
        return false;
    // The offset is taken before the copy, while the stream still stands at the record's first
    // bit. Copying then moves the stream past the record to the next hit.
    hit.recordOffset = stream.getReadOffset();
    if (!copyBits(stream, static_cast<size_t>(hit.recordBits), hit.record))
        return false;
    // Whoever reads the record must start at its first bit, whatever position the copy left
    // behind.
    hit.record.setReadOffset(0);
    hit.finite = PayloadReading::isFinite(hit.hitPoint) && PayloadReading::isFinite(hit.hitDirection);
    if (!hit.finite)
        logNetwork("BattlePayloads:: hit on unit " + std::to_string(unitId) + " with a non-finite point ignored");
    return true;
}

} // namespace

// The field order is the contract with readNewBattle; a change here needs the same change there.
void BattlePayloads::writeNewBattle(BitStream& stream, int32_t battleId, const BattleRecord& battle)
{
    ProtocolFrame::begin(stream, ID_BATTLE_NEW_MSG);
    stream.writeInt32(battleId);
    stream.writeInt32(battle.starsystemId);
    stream.writeBit(battle.isMission);
    stream.writeFloat(battle.endTestDelay);
    stream.writeFloat(battle.timeLimit);
    stream.writeCountedList(battle.factions, [](BitStream& out, int32_t faction) { out.writeInt32(faction); });
}

bool BattlePayloads::readNewBattle(BitStream& stream, NewBattle& battle)
{
    const size_t start = stream.getReadOffset();
    // Reading into a local value keeps the caller's battle intact when the message breaks off or
    // lists more than MAX_BATTLE_FACTIONS factions.
    NewBattle read;
    if (!ProtocolFrame::open(stream, ID_BATTLE_NEW_MSG) || !stream.readInt32(read.battleId) ||
        !stream.readInt32(read.starsystemId) || !stream.readBit(read.isMission) ||
        !stream.readFloat(read.endTestDelay) || !stream.readFloat(read.timeLimit) ||
        !stream.readCountedList(read.factions, MAX_BATTLE_FACTIONS, FACTION_BITS,
                                [](BitStream& in, int32_t& faction) { return in.readInt32(faction); }))
        return ProtocolFrame::fail(stream, start);
    battle = std::move(read);
    return true;
}

void BattlePayloads::writeNoMoreBattles(BitStream& stream) { ProtocolFrame::begin(stream, ID_NO_MORE_BATTLES_MSG); }

// The message has no body, so opening the frame with the right id is the whole test.
bool BattlePayloads::readNoMoreBattles(BitStream& stream) { return ProtocolFrame::open(stream, ID_NO_MORE_BATTLES_MSG); }

void BattlePayloads::writeBattleReady(BitStream& stream, const ValueMessage& event)
{
    writeThree(stream, ID_BATTLE_READY_MSG, event);
}

bool BattlePayloads::readBattleReady(BitStream& stream, ValueMessage& event)
{
    return readThree(stream, ID_BATTLE_READY_MSG, event);
}

void BattlePayloads::writeFactionReady(BitStream& stream, const ValueMessage& event)
{
    writeThree(stream, ID_BATTLE_FACTION_READY_MSG, event);
}

bool BattlePayloads::readFactionReady(BitStream& stream, ValueMessage& event)
{
    return readThree(stream, ID_BATTLE_FACTION_READY_MSG, event);
}

// The init, start and end messages share one form, a frame with the battle id, and differ only in
// the message id.
void BattlePayloads::writeBattleInit(BitStream& stream, int32_t battleId)
{
    PayloadReading::writeFramedId(stream, ID_BATTLE_INIT_MSG, battleId);
}

bool BattlePayloads::readBattleInit(BitStream& stream, int32_t& battleId)
{
    return PayloadReading::readFramedId(stream, ID_BATTLE_INIT_MSG, battleId);
}

void BattlePayloads::writeBattleStart(BitStream& stream, int32_t battleId)
{
    PayloadReading::writeFramedId(stream, ID_BATTLE_START_MSG, battleId);
}

bool BattlePayloads::readBattleStart(BitStream& stream, int32_t& battleId)
{
    return PayloadReading::readFramedId(stream, ID_BATTLE_START_MSG, battleId);
}

void BattlePayloads::writeBattleEnd(BitStream& stream, int32_t battleId)
{
    PayloadReading::writeFramedId(stream, ID_BATTLE_END_MSG, battleId);
}

bool BattlePayloads::readBattleEnd(BitStream& stream, int32_t& battleId)
{
    return PayloadReading::readFramedId(stream, ID_BATTLE_END_MSG, battleId);
}

// Unlike the ready messages this one carries the channel, placed between the id and the two
// values; readBattleValue relies on that position.
void BattlePayloads::writeBattleValue(BitStream& stream, const ValueMessage& event)
{
    ProtocolFrame::begin(stream, ID_BATTLE_MSG);
    stream.writeInt32(event.firstId);
    stream.writeInt32(event.channel);
    stream.writeInt32(event.value1);
    stream.writeInt32(event.value2);
}

bool BattlePayloads::readBattleValue(BitStream& stream, ValueMessage& event)
{
    const size_t start = stream.getReadOffset();
    int32_t firstId = 0;
    int32_t channel = 0;
    int32_t value1 = 0;
    int32_t value2 = 0;
    if (!ProtocolFrame::open(stream, ID_BATTLE_MSG) || !stream.readInt32(firstId) || !stream.readInt32(channel) ||
        !stream.readInt32(value1) || !stream.readInt32(value2))
        return ProtocolFrame::fail(stream, start);
    event.firstId = firstId;
    event.channel = channel;
    event.value1 = value1;
    event.value2 = value2;
    return true;
}

bool BattlePayloads::readUnitSync(BitStream& stream, UnitSync& sync)
{
    const size_t start = stream.getReadOffset();
    UnitSync read;
    // The unit and beam counts have no fixed cap; the item's minimum size bounds them. The bullet
    // limit is computed only after the units have been read, because || evaluates from left to
    // right: with 340 bits left then, at most 340 / 34 = 10 bullets are accepted.
    if (!ProtocolFrame::open(stream, ID_UNIT_SYNC_MSG) || !stream.readInt32(read.battleId) ||
        !stream.readCountedList(read.units, INT32_MAX, UNIT_POSE_BITS, readUnitPose) ||
        !stream.readFlaggedList(read.bullets, stream.getNumberOfUnreadBits() / ENDED_BULLET_BITS, readEndedBullet) ||
        !stream.readCountedList(read.beams, INT32_MAX, BEAM_STATE_BITS, readBeamState))
        return ProtocolFrame::fail(stream, start);
    sync = std::move(read);
    return true;
}

bool BattlePayloads::readBulletFired(BitStream& stream, BulletFired& shot)
{
    const size_t start = stream.getReadOffset();
    BulletFired read;
    if (!ProtocolFrame::open(stream, ID_BULLET_FIRED_MSG) || !stream.readInt32(read.battleId) ||
        !stream.readInt32(read.bulletId) || !stream.readInt32(read.weaponIndex) ||
        !stream.readInt32(read.shooterId) || !PayloadReading::readVector3(stream, read.start) ||
        !PayloadReading::readVector3(stream, read.direction) || !stream.readFloat(read.speed))
        return ProtocolFrame::fail(stream, start);
    // A shot is a single object, so a non-finite path refuses the whole message, where a unit sync
    // would only flag the one item.
    if (!PayloadReading::isFinite(read.start) || !PayloadReading::isFinite(read.direction) ||
        !std::isfinite(read.speed)) {
        logNetwork("BattlePayloads:: bullet " + std::to_string(read.bulletId) + " with a non-finite path refused");
        return ProtocolFrame::fail(stream, start);
    }
    shot = read;
    return true;
}

bool BattlePayloads::readRocketLaunch(BitStream& stream, RocketLaunch& launch)
{
    const size_t start = stream.getReadOffset();
    RocketLaunch read;
    if (!ProtocolFrame::open(stream, ID_ROCKET_LAUNCH_MSG) || !stream.readInt32(read.battleId) ||
        !stream.readInt32(read.rocketId) || !stream.readInt32(read.weaponIndex) ||
        !stream.readInt32(read.shooterId) || !stream.readInt32(read.targetId) ||
        !stream.readCompressedString(read.componentName) || !PayloadReading::readVector3(stream, read.start) ||
        !PayloadReading::readVector3(stream, read.face) || !PayloadReading::readVector3(stream, read.up) ||
        !stream.readFloat(read.velocity))
        return ProtocolFrame::fail(stream, start);
    // Every part of the pose must be finite, since position, facing, up vector and velocity
    // together define the launch. The log line can name the rocket because its id has already been
    // read.
    if (!PayloadReading::isFinite(read.start) || !PayloadReading::isFinite(read.face) ||
        !PayloadReading::isFinite(read.up) || !std::isfinite(read.velocity)) {
        logNetwork("BattlePayloads:: rocket " + std::to_string(read.rocketId) + " with a non-finite pose refused");
        return ProtocolFrame::fail(stream, start);
    }
    launch = std::move(read);
    return true;
}

// The beam is read straight into the caller's object, without a local copy in between. After a
// failure only battleId is sure to be unchanged, so the beam must not be used then.
bool BattlePayloads::readBeam(BitStream& stream, int32_t& battleId, BeamProjectile& beam, GameData* clientData)
{
    const size_t start = stream.getReadOffset();
    int32_t battle = 0;
    if (!ProtocolFrame::open(stream, ID_BEAM_MSG) || !stream.readInt32(battle))
        return ProtocolFrame::fail(stream, start);
    // The beam's own form refuses a non-finite time or end point.
    if (!beam.read(stream, clientData)) {
        logNetwork("BattlePayloads:: beam message of battle " + std::to_string(battle) + " refused");
        return ProtocolFrame::fail(stream, start);
    }
    battleId = battle;
    return true;
}

bool BattlePayloads::readBulletHits(BitStream& stream, BulletHits& hits)
{
    const size_t start = stream.getReadOffset();
    // The list reads each unit id itself and passes it to readHitRest for the remaining fields.
    // The limit follows from the bits left: 1000 bits allow at most 1000 / 296 = 3 hits. Hits with
    // a non-finite point stay in the list with finite cleared, so callers must check that flag.
    BulletHits read;
    if (!ProtocolFrame::open(stream, ID_BULLET_HIT_MSG) || !stream.readInt32(read.battleId) ||
        !stream.readSentinelList(read.hits, stream.getNumberOfUnreadBits() / BULLET_HIT_BITS, readHitRest))
        return ProtocolFrame::fail(stream, start);
    hits = std::move(read);
    return true;
}

bool BattlePayloads::readWeaponCharge(BitStream& stream, WeaponCharge& charge)
{
    const size_t start = stream.getReadOffset();
    // All three ids must arrive before charge is assigned; a message cut off after the weapon
    // index changes nothing for the caller.
    WeaponCharge read;
    if (!ProtocolFrame::open(stream, ID_WEAPON_CHARGE_MSG) || !stream.readInt32(read.battleId) ||
        !stream.readInt32(read.weaponIndex) || !stream.readInt32(read.unitId))
        return ProtocolFrame::fail(stream, start);
    charge = read;
    return true;
}
