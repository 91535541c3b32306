// The battle physics over headless ships with box models: which steps run, when the battle ends, what the
// ray tests hit, and the bytes of the unit sync and hit messages.
#include "battle/BattleMessages.h"
#include "battle/BattleWorld.h"

#include <btBulletDynamicsCommon.h>

#include "gamedata/HullDirectory.h"
#include "gamedata/HullFacts.h"
#include "gamedata/UnitCommandType.h"
#include "ships/ShipShield.h"

using BulletDatasTest = BattleWorld;

namespace {

// Steps a small battle and checks its three results: the state of ships, bullets and beams, the
// battle log, and the messages sent. Most tests shoot along this axis from x = 5, which lies
// outside the shooter's own box, at an enemy at x = 40. A dead bullet stays in the list for the
// step that reports it and is swept in the next, so several tests look after one step and again
// after another. The hull resolver is shared by the whole process, and tests that set it clear it
// before they end.
const Ogre::Vector3 X = Ogre::Vector3::UNIT_X;

} // namespace

TEST_F(BulletDatasTest, APausedStepChangesAndSendsNothing)
{
    plainShip(1, 0, Ogre::Vector3::ZERO);
    plainShip(2, 1, Ogre::Vector3(100, 0, 0));
    start();
    fireBullet(game->getSpaceUnit(1), Ogre::Vector3(5, 0, 0), X);
    // Firing has already broadcast a message; only what the paused steps send should count.
    outlet.sent.clear();
    record->state = BattleRecord::STATE_PAUSED;
    const Ogre::Vector3 before = physics->bullets.front()->position;

    steps(3);

    EXPECT_TRUE(outlet.sent.empty());
    EXPECT_EQ(physics->bullets.front()->position, before);
    // The clock stands still too, so a pause uses up neither the end test delay nor the time
    // limit.
    EXPECT_EQ(record->elapsed, 0.0f);
    EXPECT_FALSE(physics->finished);
}

TEST_F(BulletDatasTest, AnAlliedOnlyBattleEndsAtTheFirstStepAfterTheDelay)
{
    plainShip(1, 0, Ogre::Vector3::ZERO);
    plainShip(2, 2, Ogre::Vector3(100, 0, 0));
    record->endTestDelay = 0.25f;
    start();

    steps(3); // elapsed 0, 0.1, 0.2 when the end test would run: not after the delay yet
    EXPECT_FALSE(physics->finished);
    // The fourth step runs the end test at 0.3, past the 0.25 delay, and factions 0 and 2 are not
    // at war.
    steps(1);
    EXPECT_TRUE(physics->finished);
}

// A battle goes on while two factions at war are present and one of them can attack; unarmed ships alone
// (colony ships meeting every round) have nothing to fight out and end it at once.
TEST_F(BulletDatasTest, FactionsAtWarKeepTheBattleGoingWhileOneOfThemCanAttack)
{
    struct Case {
        int32_t secondFaction;
        bool firstArmed, secondArmed;
        bool finished;
    };
    const Case cases[] = {
        {1, true, false, false}, {1, false, true, false}, {1, true, true, false},
        {1, false, false, true},  // at war, neither can hurt the other
        {2, true, true, true},    // cease-fire: no war to fight
    };
    // Whether a ship counts as armed is read from its command mask, so the cases set this bit
    // instead of fitting weapons.
    const uint32_t attack = 1u << UNITCOMMAND_ATTACK;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "faction " << c.secondFaction << " armed " << c.firstArmed << "/"
                                        << c.secondArmed);
        // The record is shared by all cases, so its clock has to be turned back for each.
        record->elapsed = 0.0f;
        // The end test needs the elapsed time to exceed the delay, so even with 0 it first runs in
        // the second step; 20 steps leave ample room.
        record->endTestDelay = 0.0f;
        plainShip(1, 0, Ogre::Vector3::ZERO)->commandMask |= c.firstArmed ? attack : 0u;
        plainShip(2, c.secondFaction, Ogre::Vector3(0, 0, 500))->commandMask |= c.secondArmed ? attack : 0u;
        start();
        steps(20);
        EXPECT_EQ(physics->finished, c.finished);
        // The physics goes before the units it still refers to are destroyed.
        physics.reset();
        game->removeAndDestroySpaceUnit(1, false);
        game->removeAndDestroySpaceUnit(2, false);
    }
}

TEST_F(BulletDatasTest, TheBattleEndsOnceTheLastArmedShipIsGone)
{
    plainShip(1, 0, Ogre::Vector3::ZERO)->commandMask |= 1u << UNITCOMMAND_ATTACK;
    plainShip(2, 1, Ogre::Vector3(0, 0, 500));
    plainShip(3, 1, Ogre::Vector3(0, 0, 600));
    record->endTestDelay = 0.0f;
    start();
    // Ship 1 alone can attack, and that is enough to keep the war going.
    steps(5);
    ASSERT_FALSE(physics->finished);
    // Only the flag is set here; the following step takes the ship out, and the end test then
    // finds one faction left.
    game->getSpaceUnit(1)->destroyed = true;
    steps(2);
    EXPECT_TRUE(physics->finished) << "two unarmed ships of faction 1 are left";
}

TEST_F(BulletDatasTest, TheTimeLimitEndsTheBattleOnlyWhenNotNegative)
{
    struct Case {
        float limit;
        int steps;
        bool finished;
    };
    // The limit is compared with the time including the current step: 0.35 is not reached after
    // three steps (0.3) but is after the fourth (0.4), and 0 strikes in the very first. With -1,
    // 200 steps make 20 s without an end. The fixture's delay of 1000 s keeps the end test from
    // ending these unarmed battles first.
    for (const Case& c : {Case{-1.0f, 200, false}, Case{0.0f, 1, true}, Case{0.35f, 3, false}, Case{0.35f, 4, true}}) {
        SCOPED_TRACE(c.limit);
        record->elapsed = 0.0f;
        record->timeLimit = c.limit;
        plainShip(1, 0, Ogre::Vector3::ZERO);
        plainShip(2, 1, Ogre::Vector3(0, 0, 500));
        start();
        steps(c.steps);
        EXPECT_EQ(physics->finished, c.finished);
        physics.reset();
        game->removeAndDestroySpaceUnit(1, false);
        game->removeAndDestroySpaceUnit(2, false);
    }
}

// Ships that close in on one raider stand in each other's line of fire: a friend on the segment is passed
// unharmed and the enemy behind it takes the shot.
TEST_F(BulletDatasTest, AFriendlyShipInFrontIsPassedAndTheEnemyBehindItHit)
{
    plainShip(1, 0, Ogre::Vector3::ZERO);
    Spaceship* friendly = plainShip(2, 0, Ogre::Vector3(20, 0, 0));
    Spaceship* enemy = plainShip(3, 1, Ogre::Vector3(40, 0, 0));
    start();
    fireBullet(game->getSpaceUnit(1), Ogre::Vector3(5, 0, 0), X);
    // Taken before the step, so that even a slight hit on the friend would show.
    const int32_t friendlyPoints = friendly->hitpoints;

    steps(1); // the segment 5 .. 55 passes the friend, then the enemy

    EXPECT_EQ(friendly->hitpoints, friendlyPoints);
    EXPECT_LT(enemy->hitpoints, enemy->hitpointsmax);
    // Either state will do here: dead and waiting to be swept, or already gone.
    EXPECT_TRUE(physics->bullets.empty() || physics->bullets.front()->isDead());
    const HitMessage hits = readHits(outlet.last(BulletDatas::ID_BULLET_HIT_MSG).body());
    // One entry, and it is the enemy's: the friend that was passed leaves no trace in the message.
    ASSERT_EQ(hits.hits.size(), 1u);
    EXPECT_EQ(hits.hits[0].targetId, 3);
}

TEST_F(BulletDatasTest, ABulletHitsTheFirstEnemyOnItsSegment)
{
    plainShip(1, 0, Ogre::Vector3::ZERO);
    Spaceship* enemy = plainShip(3, 1, Ogre::Vector3(40, 0, 0));
    start();
    fireBullet(game->getSpaceUnit(1), Ogre::Vector3(5, 0, 0), X);

    steps(1);

    const HitMessage hits = readHits(outlet.last(BulletDatas::ID_BULLET_HIT_MSG).body());
    ASSERT_TRUE(hits.complete);
    ASSERT_EQ(hits.hits.size(), 1u);
    EXPECT_EQ(hits.hits[0].targetId, 3);
    EXPECT_EQ(hits.hits[0].weapon, "T/Cannon");
    EXPECT_EQ(hits.hits[0].shooterId, 1);
    // The damage record has some content; TheHitRecordLengthLetsAReplayConsumeExactlyItsBits
    // checks that its length is exact.
    EXPECT_GT(hits.hits[0].recordBits, 0);
    EXPECT_LT(enemy->hitpoints, enemy->hitpointsmax);
    ASSERT_EQ(record->log->hits.size(), 1u);
    const BattleHitRecord& logged = record->log->hits[0];
    EXPECT_EQ(logged.fromFactionId, 0);
    EXPECT_EQ(logged.toFactionId, 1);
    EXPECT_EQ(logged.weaponId, 42);
    EXPECT_EQ(logged.hitUnitId, 3);
    EXPECT_EQ(logged.hitByUnitId, 1);
    // The log holds the damage of the weapon component, 30, whatever the ship lost in hitpoints.
    EXPECT_EQ(logged.weaponDamage, 30.0f);
}

TEST_F(BulletDatasTest, AHitBulletIsReportedWithItsImpactTimesTenAndNoMiss)
{
    plainShip(1, 0, Ogre::Vector3::ZERO);
    plainShip(3, 1, Ogre::Vector3(40, 0, 0));
    start();
    fireBullet(game->getSpaceUnit(1), Ogre::Vector3(5, 0, 0), X);
    // Taken now, since the bullet is swept from the list later.
    const int32_t bulletId = physics->bullets.front()->id;

    steps(1);

    // The bullet is dead but still in the list, so its impact point can be read.
    const Ogre::Vector3 impact = physics->bullets.front()->impactPoint;
    EXPECT_NEAR(impact.x, 39.0f, 0.05f); // the near face of the 2-wide box
    const UnitSync sync = readUnitSync(outlet.last(BulletDatas::ID_UNIT_SYNC_MSG).body());
    ASSERT_TRUE(sync.complete);
    ASSERT_EQ(sync.bullets.size(), 1u);
    EXPECT_EQ(sync.bullets[0].id, bulletId);
    EXPECT_TRUE(sync.bullets[0].impact);
    // An impact at x = 39 travels as 390. The wide tolerance allows for the rounding of the packed
    // vector.
    EXPECT_NEAR(sync.bullets[0].point.x, impact.x * 10.0f, 0.5f);

    steps(1);
    EXPECT_TRUE(physics->bullets.empty());
    // Sweeping a bullet logs a miss only if it hit nothing.
    EXPECT_TRUE(record->log->misses.empty());
}

TEST_F(BulletDatasTest, AnExpiredBulletIsReportedWithoutImpactAndMissedOneStepLater)
{
    plainShip(1, 0, Ogre::Vector3::ZERO);
    // Far off the line of fire, so the bullet meets nobody.
    plainShip(3, 1, Ogre::Vector3(0, 0, 400));
    cannon->range = 50.0f; // 0.1 s of flight
    start();
    fireBullet(game->getSpaceUnit(1), Ogre::Vector3(5, 0, 0), X);

    steps(1); // moves its whole range
    // Covering the range does not kill the bullet by itself; the next step finds its time used up.
    EXPECT_FALSE(physics->bullets.front()->isDead());
    steps(1); // out of time: dead, reported
    const UnitSync sync = readUnitSync(outlet.last(BulletDatas::ID_UNIT_SYNC_MSG).body());
    ASSERT_TRUE(sync.complete);
    ASSERT_EQ(sync.bullets.size(), 1u);
    EXPECT_FALSE(sync.bullets[0].impact);
    // Reported to the clients, but not yet logged: the miss is written when the bullet is swept.
    EXPECT_TRUE(record->log->misses.empty());

    steps(1);
    ASSERT_EQ(record->log->misses.size(), 1u);
    // The shooter's faction, 0, and the cannon's number, 42.
    EXPECT_EQ(record->log->misses[0], BattleLogData::WeaponEntry(0, 42));
    EXPECT_TRUE(physics->bullets.empty());
    // Still the one shot from the firing; the miss is kept apart from it.
    ASSERT_EQ(record->log->shots.size(), 1u);
}

TEST_F(BulletDatasTest, ABulletThatExpiresAndHitsInOneStepReportsItsImpactAndNoMiss)
{
    plainShip(1, 0, Ogre::Vector3::ZERO);
    Spaceship* enemy = plainShip(3, 1, Ogre::Vector3(40, 0, 0));
    // Again 0.1 s of flight, so the second step is the one that ends the bullet.
    cannon->range = 50.0f;
    start();
    fireBullet(game->getSpaceUnit(1), Ogre::Vector3(5, 0, 0), X);
    enemy->position = Ogre::Vector3(0, 0, 300); // out of the way while the bullet flies
    steps(1);
    enemy->position = Ogre::Vector3(40, 0, 0); // back on the last segment when the time is up

    steps(1);

    const UnitSync sync = readUnitSync(outlet.last(BulletDatas::ID_UNIT_SYNC_MSG).body());
    ASSERT_EQ(sync.bullets.size(), 1u);
    // The ray test still runs in the step in which the time is up, and its hit wins over the
    // expiry.
    EXPECT_TRUE(sync.bullets[0].impact);
    steps(1);
    EXPECT_TRUE(record->log->misses.empty());
    EXPECT_EQ(record->log->hits.size(), 1u);
}

TEST_F(BulletDatasTest, AnEmptyHitMessageIsBattleIdAndTheEndMark)
{
    start();
    steps(1);
    const std::vector<SentMessage> sent = outlet.withId(BulletDatas::ID_BULLET_HIT_MSG);
    // One step sends exactly one hit message to the one participant, even when nothing was hit.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].clientId, CLIENT);
    // The id 167, battle 7 with the high byte first, then -1 as the end mark.
    EXPECT_EQ(sent[0].bytes, (std::vector<uint8_t>{167, 0, 0, 0, 7, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST_F(BulletDatasTest, AnEmptyUnitSyncIsBattleIdNoUnitsOneZeroBitAndNoBeams)
{
    start();
    steps(1);
    const SentMessage sync = outlet.last(BulletDatas::ID_UNIT_SYNC_MSG);
    EXPECT_EQ(sync.clientId, CLIENT);
    // Id, battle id, unit count, the 0 bit that ends the bullets, beam count: 105 bits. This pins
    // the layout to the bit, which comparing whole bytes would not.
    EXPECT_EQ(sync.bits, 8u + 32u + 32u + 1u + 32u);
    BitStream body = sync.body();
    // The start values differ from the expected ones, so a value that was never read would show.
    int32_t battleId = 0, units = -1, beams = -1;
    bool more = true;
    ASSERT_TRUE(body.readInt32(battleId) && body.readInt32(units) && body.readBit(more) && body.readInt32(beams));
    EXPECT_EQ(battleId, 7);
    EXPECT_EQ(units, 0);
    EXPECT_FALSE(more);
    EXPECT_EQ(beams, 0);
}

TEST_F(BulletDatasTest, TheUnitSyncCarriesPoseSpeedAndAShieldBelowCapacity)
{
    Spaceship* still = plainShip(1, 0, Ogre::Vector3(1, 2, 3));
    Spaceship* shielded = ship(2, 1, Ogre::Vector3(0, 0, 300), layoutWith({shieldGenerator}));
    ASSERT_NE(shielded->getShield(), nullptr);
    start();
    // Shield energy is sent only below capacity, so the generator must not be full.
    shielded->getShield()->energy = 10.0f;
    shielded->getShield()->hold = 0.0f;

    steps(1);

    const UnitSync sync = readUnitSync(outlet.last(BulletDatas::ID_UNIT_SYNC_MSG).body());
    ASSERT_TRUE(sync.complete);
    ASSERT_EQ(sync.units.size(), 2u);
    EXPECT_EQ(sync.units[0].id, 1);
    // Exact equality holds because positions travel as plain floats.
    EXPECT_EQ(sync.units[0].position, still->position);
    EXPECT_EQ(sync.units[0].speed, 0.0f);
    EXPECT_FALSE(sync.units[0].shield);
    EXPECT_EQ(sync.units[1].id, 2);
    EXPECT_TRUE(sync.units[1].shield);
    // Compared with the shield's present energy, not with 10, since the step may have changed it.
    EXPECT_NEAR(sync.units[1].energy, shielded->getShield()->energy, 1e-3f);
    // The packed orientation turns the x axis onto the face and y onto up.
    const Ogre::Quaternion turned(sync.units[0].w, sync.units[0].x, sync.units[0].y, sync.units[0].z);
    // Compared by the turned axes with a tolerance, because the packed quaternion loses precision.
    EXPECT_LT((turned * Ogre::Vector3::UNIT_X).distance(still->face), 1e-3f);
    EXPECT_LT((turned * Ogre::Vector3::UNIT_Y).distance(still->up), 1e-3f);
}

TEST_F(BulletDatasTest, AShieldedShipsOwnCapsuleDoesNotBlockItsBeam)
{
    Spaceship* shooter = ship(1, 0, Ogre::Vector3::ZERO, layoutWith({laser, shieldGenerator}));
    ASSERT_NE(shooter->getShield(), nullptr);
    WeaponInstance* weapon = weaponOf(*shooter);
    ASSERT_NE(weapon, nullptr);
    // Position and direction come from the fitted weapon, so the target sits straight ahead of the
    // muzzle, 60 units away.
    const Ogre::Vector3 muzzle = weapon->getWorldPosition();
    const Ogre::Vector3 along = weapon->getWorldDirection();
    Spaceship* target = plainShip(2, 1, muzzle + along * 60.0f);
    start();
    // The case under test: the shooter's body is its shield capsule. With a plain box the test
    // would pass without proving anything.
    ASSERT_EQ(shooter->rigidBody->getCollisionShape(), shooter->getShieldShape());
    fireBeam(shooter, 2);
    ASSERT_EQ(physics->beams.size(), 1u);
    // The pointer stays usable over one step, as the laser fires for 5 s.
    BeamProjectile* beam = physics->beams.begin()->second;
    const int32_t before = target->hitpoints;

    steps(1);

    EXPECT_LT(target->hitpoints, before);
    // It ends on the target's 8-long box, far outside the shooter's own capsule.
    EXPECT_LE(beam->endPoint.distance(target->position), 4.01f);
    // 60 minus the half length of 4 leaves about 56. A beam stopped by its own shield would end
    // close to the muzzle.
    EXPECT_GT(beam->endPoint.distance(muzzle), 50.0f);
    const HitMessage hits = readHits(outlet.last(BulletDatas::ID_BULLET_HIT_MSG).body());
    ASSERT_TRUE(hits.complete);
    ASSERT_FALSE(hits.hits.empty());
    EXPECT_EQ(hits.hits[0].targetId, 2);
    EXPECT_NEAR(hits.hits[0].direction.length(), 1.0f, 1e-4f);
    EXPECT_EQ(record->log->hits[0].hitByUnitId, 1);
}

TEST_F(BulletDatasTest, ADestroyedShipLeavesTheNextStepAndItsWrecksJoin)
{
    Spaceship* doomed = plainShip(1, 0, Ogre::Vector3::ZERO);
    plainShip(2, 1, Ogre::Vector3(0, 0, 500));
    HullFacts facts;
    facts.id = hull->id;
    // Two parts that differ in type alone, which shows below in how long their wrecks stay.
    facts.wreckParts.resize(2);
    facts.wreckParts[1].type = 1;
    // The resolver holds a reference to the local facts, so it must be cleared before this test
    // returns.
    HullDirectory::setResolver([&facts](const std::string& id) { return id == facts.id ? &facts : nullptr; });
    start();
    struct WreckListener : MessageReceiver {
        bool handleMessage(GameMessage& message) override
        {
            // Counts data messages on channel 0 of the battle's relay, one for each wreck that
            // joins.
            if (message.typeId == MSG_DATA && message.channel == 0)
                ++wrecks;
            return false;
        }
        int wrecks = 0;
    } listener;
    physics->getRelay().addReceiver(&listener, false);
    doomed->destroyed = true;

    steps(1);

    // A single step does it all: the ship leaves the physics and the match, the log marks it
    // destroyed, and its wrecks enter both.
    EXPECT_EQ(physics->units.count(1), 0u);
    EXPECT_EQ(game->getSpaceUnit(1), nullptr);
    EXPECT_TRUE(record->log->units.at(1).destroyed);
    EXPECT_EQ(listener.wrecks, 2);
    int wrecks = 0;
    for (const auto& entry : physics->units)
        if (entry.second->unitType == SPACEUNIT_SHIPWRECK) {
            ++wrecks;
            // The physics and the match refer to the same object, not to two copies.
            EXPECT_EQ(game->getSpaceUnit(entry.first), entry.second);
        }
    EXPECT_EQ(wrecks, 2);
    physics.reset(); // the burning-out wreck goes with the battle
    int left = 0;
    for (const auto& entry : game->getSpaceUnits())
        left += entry.second->unitType == SPACEUNIT_SHIPWRECK;
    // One of the two wrecks stays in the match after the battle is gone.
    EXPECT_EQ(left, 1);
    HullDirectory::setResolver(nullptr);
}

TEST_F(BulletDatasTest, AShipDestroyedWithLiveBeamsLeavesNone)
{
    Spaceship* shooter = ship(1, 0, Ogre::Vector3::ZERO, layoutWith({laser}));
    plainShip(2, 1, Ogre::Vector3(0, 0, 900));
    start();
    fireBeam(shooter, 2);
    // The weapon points at its newest beam alone. Cleaning up through that pointer would miss the
    // older one, so the battle has to search its own beams.
    fireBeam(shooter, 2); // the older beam is no longer the weapon's current one
    ASSERT_EQ(physics->beams.size(), 2u);
    shooter->destroyed = true;

    steps(2);

    EXPECT_TRUE(physics->beams.empty());
}

TEST_F(BulletDatasTest, AnEndedBeamLeavesTheWeaponsNewerBeamCurrent)
{
    Spaceship* shooter = ship(1, 0, Ogre::Vector3::ZERO, layoutWith({laser}));
    plainShip(2, 1, Ogre::Vector3(0, 0, 900));
    // Short for the first beam only. A beam takes its fire time when it is fired, so the change to
    // 5 s further down does not prolong it.
    laser->fireTime = 0.15f;
    start();
    WeaponInstance* weapon = weaponOf(*shooter);
    fireBeam(shooter, 2);
    steps(1);
    laser->fireTime = 5.0f;
    fireBeam(shooter, 2);
    BeamProjectile* newer = weapon->currentBeam;

    // The first beam is at 0.1 s here: the next step brings it to 0.2, past 0.15, and the one
    // after sweeps it.
    steps(2); // the first beam runs out and is swept

    ASSERT_EQ(physics->beams.count(newer->id), 1u);
    // Sweeping the old beam may clear the weapon's pointer only if it still points at that beam.
    EXPECT_EQ(weapon->currentBeam, newer);
}

TEST_F(BulletDatasTest, TheHitRecordLengthLetsAReplayConsumeExactlyItsBits)
{
    plainShip(1, 0, Ogre::Vector3::ZERO);
    Spaceship* enemy = ship(3, 1, Ogre::Vector3(40, 0, 0), layoutWith({engine, plating}));
    // Copied before the shot, so it stands for a client's ship that has not yet taken the hit.
    Spaceship mirror(*enemy, game.get());
    start();
    fireBullet(game->getSpaceUnit(1), Ogre::Vector3(5, 0, 0), X);
    steps(1);

    // Taken apart by hand, because readHits jumps over the very record that is to be replayed.
    BitStream body = outlet.last(BulletDatas::ID_BULLET_HIT_MSG).body();
    int32_t battleId = 0, targetId = 0, shooterId = 0, bits = 0;
    std::string weapon;
    Ogre::Vector3 hit, direction;
    ASSERT_TRUE(body.readInt32(battleId) && body.readInt32(targetId) && body.readCompressedString(weapon) &&
                readVector3(body, hit) && readVector3(body, direction) && body.readInt32(shooterId) &&
                body.readInt32(bits));
    const size_t recordStart = body.getReadOffset();
    mirror.applyHit(cannon, hit, direction, nullptr, false, body, nullptr);
    // The replay must stop exactly where the length says. One bit more or less would garble every
    // entry after it, and a client that skips the record would land elsewhere.
    EXPECT_EQ(body.getReadOffset() - recordStart, static_cast<size_t>(bits));
    EXPECT_EQ(mirror.hitpoints, enemy->hitpoints);
    int32_t end = 0;
    ASSERT_TRUE(body.readInt32(end));
    // The end mark follows directly, which confirms the position once more.
    EXPECT_EQ(end, -1);
}

TEST_F(BulletDatasTest, ShotsGoToEverySystemAndChargesToTheParticipants)
{
    Spaceship* shooter = ship(1, 0, Ogre::Vector3::ZERO, layoutWith({laser}));
    plainShip(2, 1, Ogre::Vector3(0, 0, 900));
    start();
    fireBullet(shooter, Ogre::Vector3(5, 0, 0), X);
    fireBeam(shooter, 2);
    WeaponEvent charge;
    charge.component = laser;
    charge.ship = shooter;
    charge.weaponIndex = 3;
    // No step is needed: shots and charges are sent from within these calls.
    physics->onWeaponCharging(charge);

    const SentMessage fired = outlet.last(BulletDatas::ID_BULLET_FIRED_MSG);
    EXPECT_EQ(fired.clientId, -1);
    // 8 + 128 + 192 + 32 = 360 bits, so the message fills 45 bytes with no padding.
    EXPECT_EQ(fired.bits, 8u + 4 * 32u + 6 * 32u + 32u);
    EXPECT_EQ(outlet.last(BulletDatas::ID_BEAM_MSG).clientId, -1);
    const SentMessage charging = outlet.last(BulletDatas::ID_WEAPON_CHARGE_MSG);
    EXPECT_EQ(charging.clientId, CLIENT);
    // After the id 195 come battle 7, weapon index 3 and ship 1, each four bytes with the high
    // byte first.
    EXPECT_EQ(charging.bytes, (std::vector<uint8_t>{195, 0, 0, 0, 7, 0, 0, 0, 3, 0, 0, 0, 1}));
    // The bullet and the beam count as shots; charging does not.
    EXPECT_EQ(record->log->shots.size(), 2u);
}

TEST_F(BulletDatasTest, WithoutANetworkNothingIsSentAndTheBattleStillRuns)
{
    plainShip(1, 0, Ogre::Vector3::ZERO);
    Spaceship* enemy = plainShip(3, 1, Ogre::Vector3(40, 0, 0));
    // Built here instead of through start(), which would pass the recording outlet.
    physics = std::make_unique<BulletDatas>(game.get(), record.get(), nullptr);
    fireBullet(game->getSpaceUnit(1), Ogre::Vector3(5, 0, 0), X);
    steps(1);
    EXPECT_LT(enemy->hitpoints, enemy->hitpointsmax);
    EXPECT_TRUE(outlet.sent.empty());
}

// Ships of one faction step before and after an enemy that leaves the battle in the same step, and a wreck
// that joins it: each aims at the enemy left, in range, as a ship stepping alone would.
TEST_F(BulletDatasTest, ShipsSteppingAroundALeavingEnemyAllAimAtTheOneLeft)
{
    const SpaceshipLayout armed = layoutWith({laser});
    Spaceship* first = ship(1, 0, Ogre::Vector3::ZERO, armed);
    // The nearest enemy at first, so a ship choosing its target too early or from an old list
    // would aim at it.
    Spaceship* doomed = plainShip(2, 1, Ogre::Vector3(0, 0, 100));
    plainShip(3, 1, Ogre::Vector3(0, 0, 200));
    Spaceship* last = ship(4, 0, Ogre::Vector3(0, 0, 10), armed);
    plainShip(5, 1, Ogre::Vector3(0, 0, 2000)); // out of every laser's range
    HullFacts facts;
    facts.id = hull->id;
    facts.wreckParts.resize(1);
    // One wreck part, so a new unit also joins while the ships are being stepped.
    HullDirectory::setResolver([&facts](const std::string& id) { return id == facts.id ? &facts : nullptr; });
    start();
    doomed->destroyed = true;

    steps(1);

    ASSERT_EQ(game->getSpaceUnit(2), nullptr);
    for (const Spaceship* shooter : {first, last}) {
        const WeaponInstance* weapon = weaponOf(*shooter);
        ASSERT_NE(weapon, nullptr);
        // Ship 3 is 200 away from the first shooter and 190 from the last; ship 2 is gone and ship
        // 5 is out of range. Both must agree, although one steps before the leaving ship and one
        // after it.
        EXPECT_EQ(weapon->targetId, 3) << "ship " << shooter->id;
    }
    physics.reset(); // the wreck goes with the battle, while its hull facts are still there
    HullDirectory::setResolver(nullptr);
}
