// The readers of what a running battle sends (162 unit sync, 163 bullet, 164 rocket, 165 beam, 167 hits, 195
// charge): against the streams a real battle physics writes while it steps, against hand-built bytes of the
// layouts, and against cut, forged and non-finite streams.
#include "battle/BattleWorld.h"
#include "battleprotocol/ProtocolBytes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "network/BattlePayloads.h"
#include "ships/ShipShield.h"

namespace {

const Ogre::Vector3 X = Ogre::Vector3::UNIT_X;
const float NaN = std::numeric_limits<float>::quiet_NaN();
const float INF = std::numeric_limits<float>::infinity();

// The message with exactly the bits that were written.
BitStream exact(const SentMessage& message) { return streamOf(message.bytes, message.bits); }

// Appends plain bytes without going through BitStream, so expected messages are built
// independently of the stream's own writers.
void putVector(std::vector<uint8_t>& bytes, const Ogre::Vector3& v)
{
    putFloat(bytes, v.x);
    putFloat(bytes, v.y);
    putFloat(bytes, v.z);
}

// Three plain floats, 96 bits, as used for positions, directions and beam end points. Bullet
// impacts use the stream's packed writeVector instead.
void writeVector3(BitStream& stream, const Ogre::Vector3& v)
{
    stream.writeFloat(v.x);
    stream.writeFloat(v.y);
    stream.writeFloat(v.z);
}

// 162 with one unit (id 4 at 1, 2, 3, unturned, speed 3.5, shield energy 10), ended bullets 9 (impact at 1, 0, 0)
// and 11 (no impact), and beams 3 (end at 4, 5, 6) and 8 (dead).
const std::vector<uint8_t> HAND_BUILT_SYNC{
    0xA2, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x04, 0x3F, 0x80, 0x00, 0x00, 0x40, 0x00,
    0x00, 0x00, 0x40, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0A, 0x03, 0x00, 0x00, 0x02, 0x82, 0x40,
    0x00, 0x01, 0x00, 0x00, 0x00, 0x09, 0xA0, 0x90, 0x00, 0x00, 0x7F, 0xFF, 0xC0, 0x00, 0x40, 0x00, 0x40, 0x00, 0x00,
    0x02, 0xC0, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0x32, 0x04, 0x00, 0x00, 0x02, 0x05, 0x00, 0x00, 0x02, 0x06,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x44};
// The table holds 83 bytes, 664 bits, so the last two bits are padding. Without the exact length
// they would count as unread and the checks for a fully read message would fail.
const size_t HAND_BUILT_SYNC_BITS = 662;

// 167 with a hit on unit 2 by "T/Cannon" at 1, 0, 0 from -1, 0, 0 by unit 1 with the 5-bit record 10110, then a
// hit on unit 3 with an empty name, zero vectors and an empty record, then the end mark.
const std::vector<uint8_t> HAND_BUILT_HITS{
    0xA7, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x02, 0x08, 0x54, 0x2F, 0x43, 0x61, 0x6E, 0x6E, 0x6F, 0x6E, 0x3F,
    0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xBF, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x05, 0xB0, 0x00, 0x00, 0x00, 0x18, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x07, 0xFF, 0xFF, 0xFF, 0xF8};
// 8 bits of id and 32 of battle, then 365 for the first hit (unit 32, name 72, vectors 192,
// shooter 32, length 32, record 5), 296 for the second with its one-byte empty name and no record,
// and 32 for the end mark: 733 of the 736 bits in the table.
const size_t HAND_BUILT_HITS_BITS = 733;

// 164, which nothing sends: battle 7, rocket 30, weapon 2, from unit 1 at unit 2, "T/Rocket", start 1, 2, 3,
// facing x, up y, velocity 40.
std::vector<uint8_t> handBuiltRocket()
{
    // Fields follow in reading order without padding: 1 byte of id, 20 for the five integers, 9
    // for the name with its length byte, 36 for three vectors and 4 for the velocity, 70 bytes
    // together.
    std::vector<uint8_t> bytes{164};
    for (uint32_t value : {7u, 30u, 2u, 1u, 2u})
        put32(bytes, value);
    bytes.push_back(8);
    for (char c : std::string("T/Rocket"))
        bytes.push_back(static_cast<uint8_t>(c));
    putVector(bytes, Ogre::Vector3(1, 2, 3));
    putVector(bytes, Ogre::Vector3::UNIT_X);
    putVector(bytes, Ogre::Vector3::UNIT_Y);
    putFloat(bytes, 40.0f);
    return bytes;
}

// This and the following wrappers give the readers one common signature, so that the tables of cut
// and forged messages can hold any of them. The decoded values are thrown away; only acceptance
// matters there.
bool readsSync(BitStream& s)
{
    BattlePayloads::UnitSync sync;
    return BattlePayloads::readUnitSync(s, sync);
}
bool readsShot(BitStream& s)
{
    BattlePayloads::BulletFired shot;
    return BattlePayloads::readBulletFired(s, shot);
}
bool readsRocket(BitStream& s)
{
    BattlePayloads::RocketLaunch launch;
    return BattlePayloads::readRocketLaunch(s, launch);
}
// Reads without a game to look the shooter up in, so the tables can check a beam's layout with no
// battle running. Binding to a weapon is tested separately with a real game.
bool readsBeam(BitStream& s)
{
    int32_t battleId = -9;
    BeamProjectile beam;
    return BattlePayloads::readBeam(s, battleId, beam, nullptr);
}
bool readsHits(BitStream& s)
{
    BattlePayloads::BulletHits hits;
    return BattlePayloads::readBulletHits(s, hits);
}
bool readsCharge(BitStream& s)
{
    BattlePayloads::WeaponCharge charge;
    return BattlePayloads::readWeaponCharge(s, charge);
}

// Adds a ready-made line-up to the battle world. Tests that want it call fightingTrio() before
// start(); the others place their own ships and leave these members unset.
class BattleStreamPayloadsTest : public BattleWorld {
protected:
    // A laser ship (1, faction 0) at the origin with an enemy (2) 60 along its weapon, and a shielded enemy (3)
    // out of the way.
    void fightingTrio()
    {
        // The laser ship has to exist first, because the enemy's place is worked out from where
        // its weapon sits and points. The function returns void, as fatal assertions require, and
        // hands the ships over through the members.
        shooter = ship(1, 0, Ogre::Vector3::ZERO, layoutWith({laser}));
        WeaponInstance* weapon = weaponOf(*shooter);
        ASSERT_NE(weapon, nullptr);
        along = weapon->getWorldDirection();
        // Measured from the weapon and not from the ship's centre, so the target lies on the line
        // of fire wherever the layout puts the laser.
        target = ship(2, 1, weapon->getWorldPosition() + along * 60.0f, layoutWith({engine, plating}));
        shielded = ship(3, 1, Ogre::Vector3(0, 0, -300), layoutWith({shieldGenerator}));
        ASSERT_NE(shielded->getShield(), nullptr);
    }

    Spaceship* shooter = nullptr;
    Spaceship* target = nullptr;
    Spaceship* shielded = nullptr;
    Ogre::Vector3 along;
};

TEST_F(BattleStreamPayloadsTest, AnEmptyBattleSyncsItsIdNoUnitsOneZeroBitAndNoBeamsAndHitsItsIdAndTheEndMark)
{
    start();
    steps(1);

    const SentMessage sync = outlet.last(BulletDatas::ID_UNIT_SYNC_MSG);
    // 8 bits of id, 32 of battle id, 32 of unit count, 1 zero bit that ends the bullet list and 32
    // of beam count. That fills 14 bytes with 7 bits of padding, hence the comparison of bits as
    // well as bytes.
    EXPECT_EQ(sync.bits, 105u);
    EXPECT_EQ(sync.bytes, (std::vector<uint8_t>{0xA2, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    BitStream syncStream = exact(sync);
    BattlePayloads::UnitSync read;
    ASSERT_TRUE(BattlePayloads::readUnitSync(syncStream, read));
    EXPECT_EQ(read.battleId, 7);
    EXPECT_TRUE(read.units.empty());
    EXPECT_TRUE(read.bullets.empty());
    EXPECT_TRUE(read.beams.empty());

    const SentMessage hit = outlet.last(BulletDatas::ID_BULLET_HIT_MSG);
    // The hits carry no count. The list ends where a unit id of -1 stands, so an empty list is the
    // end mark alone.
    EXPECT_EQ(hit.bytes, (std::vector<uint8_t>{0xA7, 0, 0, 0, 7, 0xFF, 0xFF, 0xFF, 0xFF}));
    BitStream hitStream = exact(hit);
    BattlePayloads::BulletHits hits;
    ASSERT_TRUE(BattlePayloads::readBulletHits(hitStream, hits));
    EXPECT_EQ(hits.battleId, 7);
    EXPECT_TRUE(hits.hits.empty());
}

TEST_F(BattleStreamPayloadsTest, AStillUnitSendsItsSpeedAsOneZeroBit)
{
    Spaceship* still = plainShip(1, 0, Ogre::Vector3(1, 2, 3));
    start();
    steps(1);

    const SentMessage sync = outlet.last(BulletDatas::ID_UNIT_SYNC_MSG);
    // id, count, then id, position, packed orientation, one bit each for speed, second value and shield.
    EXPECT_EQ(sync.bits, 8u + 32 + 32 + (32 + 96 + 52 + 1 + 1 + 1) + 1 + 32);
    BitStream stream = exact(sync);
    BattlePayloads::UnitSync read;
    ASSERT_TRUE(BattlePayloads::readUnitSync(stream, read));
    ASSERT_EQ(read.units.size(), 1u);
    const BattlePayloads::UnitPose& pose = read.units[0];
    EXPECT_EQ(pose.unitId, 1);
    // The position travels as plain floats and must match exactly. The orientation is packed into
    // 52 bits, so it is compared further down with a tolerance.
    EXPECT_EQ(pose.position, still->position);
    EXPECT_EQ(pose.speed, 0.0f);
    EXPECT_FALSE(pose.hasShield);
    // The shield's energy is not in the message when its bit is zero; -1 is what the reader leaves
    // to mark that.
    EXPECT_EQ(pose.shieldEnergy, -1.0f);
    EXPECT_TRUE(pose.finite);
    // Turning the unit axes checks the orientation by its effect: x must land on the ship's face
    // and y on its up. Comparing quaternions directly could fail on a mere change of sign, which
    // means the same rotation.
    EXPECT_LT((pose.orientation * Ogre::Vector3::UNIT_X).distance(still->face), 1e-3f);
    EXPECT_LT((pose.orientation * Ogre::Vector3::UNIT_Y).distance(still->up), 1e-3f);
}

TEST_F(BattleStreamPayloadsTest, AStepOfFightingReadsBackAsTheUnitsBulletsAndBeamsStand)
{
    fightingTrio();
    start();
    shielded->getShield()->energy = 10.0f;
    shielded->getShield()->hold = 0.0f;
    fireBeam(shooter, 2);
    // Starts 20 short of the target and flies at it, near enough for a single step to bring the
    // hit that is asserted below.
    fireBullet(shooter, target->position - along * 20.0f, along);
    // Both are fetched before the step because the checks compare the message with these very
    // objects afterwards.
    BulletProjectile* bullet = physics->bullets.front();
    BeamProjectile* beam = physics->beams.begin()->second;

    steps(1);

    ASSERT_TRUE(bullet->hit);
    BitStream syncStream = exact(outlet.last(BulletDatas::ID_UNIT_SYNC_MSG));
    BattlePayloads::UnitSync sync;
    ASSERT_TRUE(BattlePayloads::readUnitSync(syncStream, sync));
    // No bits may be left over. A reader that skipped or misjudged a field could still return
    // plausible values, but would not end exactly here.
    EXPECT_EQ(syncStream.getNumberOfUnreadBits(), 0u);
    ASSERT_EQ(sync.units.size(), 3u);
    EXPECT_EQ(sync.units[1].position, target->position);
    EXPECT_TRUE(sync.units[2].hasShield);
    // Compared with the energy after the step, not with the 10 set before it, because the shield
    // may change while the battle steps.
    EXPECT_EQ(sync.units[2].shieldEnergy, shielded->getShield()->energy);
    // The sync lists bullets that have ended, not those in flight, so the one that has just hit
    // appears here.
    ASSERT_EQ(sync.bullets.size(), 1u);
    EXPECT_EQ(sync.bullets[0].bulletId, bullet->id);
    ASSERT_TRUE(sync.bullets[0].hasImpact);
    // Sent ten times larger and read back at a tenth, within the packed form's precision.
    EXPECT_LT(sync.bullets[0].impactPoint.distance(bullet->impactPoint), 0.01f);
    // The laser's own targeting may have fired beams of its own as well.
    ASSERT_EQ(sync.beams.size(), physics->beams.size());
    // Looked up by id, because neither the number of beams nor their order is fixed here.
    const auto sent = std::find_if(sync.beams.begin(), sync.beams.end(),
                                   [&](const BattlePayloads::BeamState& state) { return state.beamId == beam->id; });
    ASSERT_NE(sent, sync.beams.end());
    EXPECT_FALSE(sent->dead);
    EXPECT_EQ(sent->endPoint, beam->endPoint);

    BitStream hitStream = exact(outlet.last(BulletDatas::ID_BULLET_HIT_MSG));
    BattlePayloads::BulletHits hits;
    ASSERT_TRUE(BattlePayloads::readBulletHits(hitStream, hits));
    EXPECT_EQ(hitStream.getNumberOfUnreadBits(), 0u);
    ASSERT_GE(hits.hits.size(), 2u); // the bullet's first, then the beams'
    EXPECT_EQ(hits.hits[0].componentName, "T/Cannon");
    EXPECT_EQ(hits.hits[1].componentName, "T/Laser");
    // Whoever fired first, there is one shooter and one target within reach, so these ids hold for
    // each hit. The record must be a stream of its own with exactly the announced number of bits,
    // or a replay would run on into the next hit.
    for (const BattlePayloads::BulletHit& hit : hits.hits) {
        EXPECT_EQ(hit.unitId, 2);
        EXPECT_EQ(hit.shooterId, 1);
        EXPECT_TRUE(hit.finite);
        EXPECT_GT(hit.recordBits, 0);
        EXPECT_EQ(hit.record.getNumberOfBitsUsed(), static_cast<size_t>(hit.recordBits));
    }
}

TEST_F(BattleStreamPayloadsTest, EachHitHandsBackARecordTheHitUnitReplaysAndAMissingUnitIsPassedOver)
{
    plainShip(1, 0, Ogre::Vector3::ZERO);
    ship(2, 1, Ogre::Vector3(40, 0, 0), layoutWith({engine, plating}));
    Spaceship* second = ship(3, 1, Ogre::Vector3(40, 0, 60), layoutWith({engine, plating}));
    // Copied before the battle starts, so the mirror is still undamaged and can lose hitpoints
    // only through the replay below.
    Spaceship mirror(*second, game.get()); // the client's copy; the client holds no copy of unit 2
    start();
    // Two parallel shots along x, one in the lane z = 0 towards unit 2 and one at z = 60 towards
    // unit 3, so that each ship takes one hit.
    fireBullet(game->getSpaceUnit(1), Ogre::Vector3(5, 0, 0), X);
    fireBullet(game->getSpaceUnit(1), Ogre::Vector3(5, 0, 60), X);
    steps(1);

    BitStream stream = exact(outlet.last(BulletDatas::ID_BULLET_HIT_MSG));
    BattlePayloads::BulletHits hits;
    ASSERT_TRUE(BattlePayloads::readBulletHits(stream, hits));
    ASSERT_EQ(hits.hits.size(), 2u);
    EXPECT_EQ(hits.hits[0].unitId, 2);
    // A reference, because replaying moves the read position inside the record and the last check
    // looks at that same record.
    BattlePayloads::BulletHit& hit = hits.hits[1];
    ASSERT_EQ(hit.unitId, 3);
    // Offsets count bits from the start of the message. The second record must begin beyond the
    // end of the first, which shows that the first was skipped by its length without a unit 2 to
    // replay it.
    EXPECT_GT(hit.recordOffset, hits.hits[0].recordOffset + static_cast<size_t>(hits.hits[0].recordBits));

    mirror.applyHit(cannon, hit.hitPoint, hit.hitDirection, nullptr, false, hit.record, nullptr);

    // Makes sure the real ship was damaged at all; otherwise the comparison after it would hold
    // for two untouched ships.
    EXPECT_LT(second->hitpoints, second->hitpointsmax);
    EXPECT_EQ(mirror.hitpoints, second->hitpoints);
    EXPECT_EQ(hit.record.getNumberOfUnreadBits(), 0u) << "the replay takes exactly the record's bits";
}

TEST_F(BattleStreamPayloadsTest, ShotsAndChargesHaveTheirLayoutsAndReadBack)
{
    fightingTrio();
    start();
    fireBullet(shooter, Ogre::Vector3(5, 0, 0), X);
    fireBeam(shooter, 2);
    WeaponEvent charge;
    charge.component = laser;
    charge.ship = shooter;
    // Battle 7, weapon index 3 and unit 1 are all different, so a reader that mixes up two of the
    // fields is noticed.
    charge.weaponIndex = 3;
    physics->onWeaponCharging(charge);
    const BulletProjectile& bullet = *physics->bullets.front();
    const BeamProjectile& beam = *physics->beams.begin()->second;

    // The layout written out by hand: battle, bullet, weapon index and shooter as 32-bit integers,
    // then start, direction and speed, 45 bytes with the id. Comparing bytes pins the format
    // itself, which a writer and a reader sharing one mistake would hide.
    std::vector<uint8_t> fired{163};
    for (uint32_t value : {7u, static_cast<uint32_t>(bullet.id), 0u, 1u})
        put32(fired, value);
    putVector(fired, Ogre::Vector3(5, 0, 0));
    putVector(fired, X);
    putFloat(fired, 500.0f);
    EXPECT_EQ(outlet.last(BulletDatas::ID_BULLET_FIRED_MSG).bytes, fired);
    BitStream firedStream = streamOf(fired);
    BattlePayloads::BulletFired shot;
    ASSERT_TRUE(BattlePayloads::readBulletFired(firedStream, shot));
    EXPECT_EQ(shot.battleId, 7);
    EXPECT_EQ(shot.bulletId, bullet.id);
    EXPECT_EQ(shot.weaponIndex, 0);
    EXPECT_EQ(shot.shooterId, 1);
    EXPECT_EQ(shot.start, Ogre::Vector3(5, 0, 0));
    EXPECT_EQ(shot.direction, X);
    EXPECT_EQ(shot.speed, 500.0f);

    // The beam id travels as the plain 32 bits of its value.
    std::vector<uint8_t> beamBytes{165};
    // Order on the wire: battle, beam, shooter, target, weapon index. The time left and the end
    // point follow, 37 bytes in all.
    for (uint32_t value : {7u, static_cast<uint32_t>(beam.id), 1u, 2u, static_cast<uint32_t>(beam.weaponIndex)})
        put32(beamBytes, value);
    putFloat(beamBytes, 5.0f);
    putVector(beamBytes, beam.endPoint);
    EXPECT_EQ(outlet.last(BulletDatas::ID_BEAM_MSG).bytes, beamBytes);
    BitStream beamStream = streamOf(beamBytes);
    int32_t battleId = -1;
    BeamProjectile client;
    // With a game at hand the reader also finds the shooter's ship and sets the weapon instance,
    // which is checked below.
    ASSERT_TRUE(BattlePayloads::readBeam(beamStream, battleId, client, game.get()));
    EXPECT_EQ(battleId, 7);
    EXPECT_EQ(client.id, beam.id);
    EXPECT_EQ(client.shooterId, 1);
    EXPECT_EQ(client.targetId, 2);
    EXPECT_EQ(client.timeLeft, 5.0f);
    EXPECT_EQ(client.endPoint, beam.endPoint);
    EXPECT_EQ(client.weaponInstance, weaponOf(*shooter)) << "bound to the shooter's weapon of that index";

    BitStream chargeStream = exact(outlet.last(BulletDatas::ID_WEAPON_CHARGE_MSG));
    BattlePayloads::WeaponCharge charging;
    ASSERT_TRUE(BattlePayloads::readWeaponCharge(chargeStream, charging));
    EXPECT_EQ(charging.battleId, 7);
    EXPECT_EQ(charging.weaponIndex, 3);
    EXPECT_EQ(charging.unitId, 1);
}

// Needs no running battle: the tables and the rocket bytes are fixed, so a change in layout shows
// up here even if writer and reader are changed together.
TEST(BattleStreamLayoutTest, HandBuiltMessagesReadFieldByField)
{
    BitStream syncStream = streamOf(HAND_BUILT_SYNC, HAND_BUILT_SYNC_BITS);
    BattlePayloads::UnitSync sync;
    ASSERT_TRUE(BattlePayloads::readUnitSync(syncStream, sync));
    EXPECT_EQ(syncStream.getNumberOfUnreadBits(), 0u);
    ASSERT_EQ(sync.units.size(), 1u);
    EXPECT_EQ(sync.units[0].unitId, 4);
    EXPECT_EQ(sync.units[0].position, Ogre::Vector3(1, 2, 3));
    EXPECT_EQ(sync.units[0].orientation, Ogre::Quaternion::IDENTITY);
    EXPECT_EQ(sync.units[0].speed, 3.5f);
    EXPECT_EQ(sync.units[0].secondValue, 0.0f);
    EXPECT_TRUE(sync.units[0].hasShield);
    EXPECT_EQ(sync.units[0].shieldEnergy, 10.0f);
    ASSERT_EQ(sync.bullets.size(), 2u);
    EXPECT_EQ(sync.bullets[0].bulletId, 9);
    ASSERT_TRUE(sync.bullets[0].hasImpact);
    // The impact point is packed and gets a tolerance, while the beam's end point below is made of
    // plain floats and must be equal.
    EXPECT_LT(sync.bullets[0].impactPoint.distance(X), 1e-4f);
    EXPECT_EQ(sync.bullets[1].bulletId, 11);
    EXPECT_FALSE(sync.bullets[1].hasImpact);
    ASSERT_EQ(sync.beams.size(), 2u);
    EXPECT_EQ(sync.beams[0].beamId, 3);
    EXPECT_FALSE(sync.beams[0].dead);
    EXPECT_EQ(sync.beams[0].endPoint, Ogre::Vector3(4, 5, 6));
    EXPECT_EQ(sync.beams[1].beamId, 8);
    EXPECT_TRUE(sync.beams[1].dead);

    BitStream hitStream = streamOf(HAND_BUILT_HITS, HAND_BUILT_HITS_BITS);
    BattlePayloads::BulletHits hits;
    ASSERT_TRUE(BattlePayloads::readBulletHits(hitStream, hits));
    EXPECT_EQ(hitStream.getNumberOfUnreadBits(), 0u);
    ASSERT_EQ(hits.hits.size(), 2u);
    EXPECT_EQ(hits.hits[0].unitId, 2);
    EXPECT_EQ(hits.hits[0].componentName, "T/Cannon");
    EXPECT_EQ(hits.hits[0].hitPoint, X);
    EXPECT_EQ(hits.hits[0].hitDirection, -X);
    EXPECT_EQ(hits.hits[0].shooterId, 1);
    EXPECT_EQ(hits.hits[0].recordBits, 5);
    // Counted from the start of the message: 8 + 32 for id and battle, 32 for the unit, 72 for the
    // name with its length byte, 192 for two vectors, 32 for the shooter and 32 for the record
    // length make 400.
    EXPECT_EQ(hits.hits[0].recordOffset, 400u);
    uint32_t record = 0;
    ASSERT_TRUE(hits.hits[0].record.readBits(record, 5));
    EXPECT_EQ(record, 0x16u); // 10110
    EXPECT_EQ(hits.hits[1].unitId, 3);
    // A length of zero is valid and gives an empty record, unlike the negative one among the
    // forged messages.
    EXPECT_EQ(hits.hits[1].recordBits, 0);
    EXPECT_EQ(hits.hits[1].record.getNumberOfBitsUsed(), 0u);

    BitStream rocketStream = streamOf(handBuiltRocket());
    BattlePayloads::RocketLaunch launch;
    ASSERT_TRUE(BattlePayloads::readRocketLaunch(rocketStream, launch));
    EXPECT_EQ(rocketStream.getNumberOfUnreadBits(), 0u);
    EXPECT_EQ(launch.battleId, 7);
    EXPECT_EQ(launch.rocketId, 30);
    EXPECT_EQ(launch.weaponIndex, 2);
    EXPECT_EQ(launch.shooterId, 1);
    EXPECT_EQ(launch.targetId, 2);
    EXPECT_EQ(launch.componentName, "T/Rocket");
    EXPECT_EQ(launch.start, Ogre::Vector3(1, 2, 3));
    EXPECT_EQ(launch.face, X);
    EXPECT_EQ(launch.up, Ogre::Vector3::UNIT_Y);
    EXPECT_EQ(launch.velocity, 40.0f);
}

// Collects one message of each kind and tries each shorter length of it. Live messages are joined
// by hand-built ones, which bring in cases such as a dead beam, a bullet without impact and an
// empty hit record.
TEST_F(BattleStreamPayloadsTest, EveryCutOfEveryBattleStreamIsRefusedAndConsumesNothing)
{
    fightingTrio();
    start();
    shielded->getShield()->energy = 10.0f;
    shielded->getShield()->hold = 0.0f;
    fireBeam(shooter, 2);
    fireBullet(shooter, target->position - along * 20.0f, along);
    WeaponEvent charge;
    charge.component = laser;
    charge.ship = shooter;
    charge.weaponIndex = 0;
    physics->onWeaponCharging(charge);
    steps(1);

    struct Stream {
        const char* name;
        BitStream whole;
        std::function<bool(BitStream&)> read;
    };
    const std::vector<Stream> streams = {
        {"sync", exact(outlet.last(BulletDatas::ID_UNIT_SYNC_MSG)), readsSync},
        {"hand-built sync", streamOf(HAND_BUILT_SYNC, HAND_BUILT_SYNC_BITS), readsSync},
        {"bullet", exact(outlet.last(BulletDatas::ID_BULLET_FIRED_MSG)), readsShot},
        {"rocket", streamOf(handBuiltRocket()), readsRocket},
        {"beam", exact(outlet.last(BulletDatas::ID_BEAM_MSG)), readsBeam},
        {"hits", exact(outlet.last(BulletDatas::ID_BULLET_HIT_MSG)), readsHits},
        {"hand-built hits", streamOf(HAND_BUILT_HITS, HAND_BUILT_HITS_BITS), readsHits},
        {"charge", exact(outlet.last(BulletDatas::ID_WEAPON_CHARGE_MSG)), readsCharge},
    };
    for (const Stream& stream : streams) {
        // Reading moves the position in the stream, so a copy is read and the original stays whole
        // for the cuts.
        BitStream whole = stream.whole;
        ASSERT_TRUE(stream.read(whole)) << stream.name << " whole";
        // Needed for the loop below: if the full read left bits over, a cut inside that unread
        // tail would rightly be accepted.
        ASSERT_EQ(whole.getNumberOfUnreadBits(), 0u) << stream.name << " read to its last bit";
        // Runs from an empty stream to one bit short of the whole, 662 cuts for the hand-built
        // sync. A hits message cut right behind a complete hit must fail too, because its end mark
        // is missing.
        for (size_t bits = 0; bits < stream.whole.getNumberOfBitsUsed(); ++bits) {
            BitStream cut = firstBitsOf(stream.whole, bits);
            ASSERT_FALSE(stream.read(cut)) << stream.name << " cut at " << bits;
            // A refused read has to leave the position at the start, even if it failed deep inside
            // the message.
            ASSERT_EQ(cut.getReadOffset(), 0u) << stream.name << " cut at " << bits;
        }
    }
}

// The messages are well formed up to one false number, and what follows that number is kept
// plausible where possible, so a refusal can be put down to the number itself.
TEST(BattleStreamLayoutTest, ForgedCountsAndLengthsAreRefused)
{
    struct Case {
        const char* name;
        uint8_t id;
        std::function<void(BitStream&)> body;
        std::function<bool(BitStream&)> read;
    };
    const Case cases[] = {
        {"sync: more units than bits left", 162,
         [](BitStream& s) {
             s.writeInt32(7);
             // Two units need at least 2 * 183 = 366 bits, but just 65 follow: one id, the bullet
             // end bit and the beam count.
             s.writeInt32(2);
             s.writeInt32(1); // one unit's id, then the message ends
             s.writeBit(false);
             s.writeInt32(0);
         },
         readsSync},
        {"sync: a huge unit count", 162,
         [](BitStream& s) {
             s.writeInt32(7);
             // The largest positive count. It has to be held against the bits left before a list
             // is sized by it, and a 32-bit product of count and unit size would overflow.
             s.writeInt32(0x7FFFFFFF);
             s.writeBit(false);
             s.writeInt32(0);
         },
         readsSync},
        {"sync: a negative unit count", 162,
         [](BitStream& s) {
             s.writeInt32(7);
             // A loop up to a signed -1 would not run at all, and the rest reads as an empty
             // battle, so the message passes unless the sign is checked.
             s.writeInt32(-1);
             s.writeBit(false);
             s.writeInt32(0);
         },
         readsSync},
        {"sync: more beams than bits left", 162,
         [](BitStream& s) {
             s.writeInt32(7);
             s.writeInt32(0);
             s.writeBit(false);
             // Ten dead beams of 33 bits follow, 330 bits, where a thousand would take at least
             // 33000. The first ten read well, so the count is what gives the message away.
             s.writeInt32(1000);
             for (int i = 0; i < 10; ++i) {
                 s.writeInt32(i);
                 s.writeBit(true);
             }
         },
         readsSync},
        {"hits: a negative record length", 167,
         [](BitStream& s) {
             s.writeInt32(7);
             s.writeInt32(2);
             s.writeCompressedString("T/Cannon");
             writeVector3(s, X);
             writeVector3(s, X);
             s.writeInt32(1);
             // The end mark still follows, so a reader that treated a negative length as no record
             // would accept the message.
             s.writeInt32(-5);
             s.writeInt32(-1);
         },
         readsHits},
        {"hits: a record longer than the message", 167,
         [](BitStream& s) {
             s.writeInt32(7);
             s.writeInt32(2);
             s.writeCompressedString("T/Cannon");
             writeVector3(s, X);
             writeVector3(s, X);
             s.writeInt32(1);
             // One bit more than remains: only the 32 bits of the end mark come after it. This is
             // the tightest case of a record that is too long.
             s.writeInt32(33);
             s.writeInt32(-1);
         },
         readsHits},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BitStream stream;
        stream.writeUInt8(c.id);
        c.body(stream);
        EXPECT_FALSE(c.read(stream));
        EXPECT_EQ(stream.getReadOffset(), 0u);
    }
}

// A message with several entries is accepted despite a non-finite value, and the entry concerned
// is marked, so the others can still be used.
TEST(BattleStreamLayoutTest, ANonFinitePoseIsReportedForTheCallerToLeaveTheUnitAsItWas)
{
    BitStream sync;
    sync.writeUInt8(162);
    sync.writeInt32(7);
    sync.writeInt32(2);
    // The bad unit comes first, so the correct position of unit 5 proves that reading stays in
    // step after it.
    const std::pair<int32_t, Ogre::Vector3> units[] = {{4, Ogre::Vector3(NaN, 0, 0)}, {5, Ogre::Vector3(1, 2, 3)}};
    for (const auto& unit : units) {
        sync.writeInt32(unit.first);
        writeVector3(sync, unit.second);
        sync.writeNormQuat(1, 0, 0, 0);
        sync.writeSmallFloat(0.0f);
        sync.writeSmallFloat(0.0f);
        sync.writeBit(false);
    }
    // Bullets have no count: a set bit announces another entry and a clear bit ends the list. Here
    // one bullet, id 9, carries an impact whose packed vector is infinite.
    sync.writeBit(true);
    sync.writeInt32(9);
    sync.writeBit(true);
    sync.writeVector(INF, 0, 0);
    sync.writeBit(false);
    sync.writeInt32(1);
    sync.writeInt32(3);
    // A clear bit means the beam is still alive, so an end point has to follow; for a dead beam
    // the entry would stop here.
    sync.writeBit(false);
    writeVector3(sync, Ogre::Vector3(0, INF, 0));

    BattlePayloads::UnitSync read;
    ASSERT_TRUE(BattlePayloads::readUnitSync(sync, read));
    ASSERT_EQ(read.units.size(), 2u);
    EXPECT_FALSE(read.units[0].finite);
    EXPECT_TRUE(read.units[1].finite);
    EXPECT_EQ(read.units[1].position, Ogre::Vector3(1, 2, 3));
    ASSERT_EQ(read.bullets.size(), 1u);
    EXPECT_FALSE(read.bullets[0].hasImpact) << "the bullet still ends, without a point";
    ASSERT_EQ(read.beams.size(), 1u);
    EXPECT_FALSE(read.beams[0].finite);

    BitStream hits;
    hits.writeUInt8(167);
    hits.writeInt32(7);
    // Two hits that differ only in the x of the hit point, so the first must be marked as not
    // finite and the second as usable.
    for (float x : {NaN, 1.0f}) {
        hits.writeInt32(2);
        hits.writeCompressedString("T/Cannon");
        writeVector3(hits, Ogre::Vector3(x, 0, 0));
        writeVector3(hits, X);
        hits.writeInt32(1);
        hits.writeInt32(0);
    }
    hits.writeInt32(-1);
    BattlePayloads::BulletHits readHits;
    ASSERT_TRUE(BattlePayloads::readBulletHits(hits, readHits));
    ASSERT_EQ(readHits.hits.size(), 2u);
    EXPECT_FALSE(readHits.hits[0].finite);
    EXPECT_TRUE(readHits.hits[1].finite);
}

// Here a non-finite value refuses the whole message, unlike in a sync or a hits message: each of
// these describes a single shot, rocket or beam, and no other entry would be lost with it.
TEST(BattleStreamLayoutTest, AShotOrRocketOnANonFinitePathIsRefused)
{
    struct Case {
        const char* name;
        std::function<void(BitStream&)> write;
        std::function<bool(BitStream&)> read;
    };
    const Case cases[] = {
        {"bullet direction",
         [](BitStream& s) {
             // Each case is complete and correct in length, with one bad value. The integers are
             // battle 7, bullet 1, weapon index 0 and shooter 1.
             s.writeUInt8(163);
             for (int32_t v : {7, 1, 0, 1})
                 s.writeInt32(v);
             writeVector3(s, Ogre::Vector3::ZERO);
             writeVector3(s, Ogre::Vector3(0, NaN, 0));
             s.writeFloat(500.0f);
         },
         readsShot},
        {"bullet speed",
         [](BitStream& s) {
             s.writeUInt8(163);
             for (int32_t v : {7, 1, 0, 1})
                 s.writeInt32(v);
             writeVector3(s, Ogre::Vector3::ZERO);
             writeVector3(s, X);
             s.writeFloat(INF);
         },
         readsShot},
        {"rocket up axis",
         [](BitStream& s) {
             s.writeUInt8(164);
             for (int32_t v : {7, 30, 2, 1, 2})
                 s.writeInt32(v);
             s.writeCompressedString("T/Rocket");
             writeVector3(s, Ogre::Vector3::ZERO);
             writeVector3(s, X);
             // A negative infinity in the last vector, after sound values for start and face,
             // shows that the third vector and the sign are covered too.
             writeVector3(s, Ogre::Vector3(0, 0, -INF));
             s.writeFloat(40.0f);
         },
         readsRocket},
        {"beam end point",
         [](BitStream& s) {
             s.writeUInt8(165);
             // Battle 7, beam 5, shooter 1, target 2 and weapon index 0; the time left after them
             // is sound, so just the end point can cause the refusal.
             for (int32_t v : {7, 5, 1, 2, 0})
                 s.writeInt32(v);
             s.writeFloat(5.0f);
             writeVector3(s, Ogre::Vector3(NaN, 0, 0));
         },
         readsBeam},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BitStream stream;
        c.write(stream);
        EXPECT_FALSE(c.read(stream));
        // The bad value is met after several fields have been read, yet the position must be back
        // at the start, as for a cut message.
        EXPECT_EQ(stream.getReadOffset(), 0u);
    }
}

} // namespace
