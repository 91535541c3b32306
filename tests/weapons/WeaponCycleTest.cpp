// The firing cycle of one weapon against a recording listener: timers, charging, salvoes, lead and spread.
#include "weapons/WeaponWorld.h"

#include <algorithm>
#include <cmath>

#include "gamedata/UnitCommandType.h"
#include "ships/BeamProjectile.h"

namespace {

constexpr int32_t FIRED = WeaponEventSource::EVENT_FIRED;
constexpr int32_t STOPPED = WeaponEventSource::EVENT_STOPPED;
constexpr int32_t CHARGING = WeaponEventSource::EVENT_CHARGING;

} // namespace

TEST_F(WeaponWorld, FirstShotFiresAtOnceFromTheMuzzle)
{
    mount.position = Ogre::Vector3(0, 0, 2);
    remakeWeapon();
    SpaceUnit* target = enemy(20, Ogre::Vector3(0, 0, 100));
    weapon->update(0.1f, &game, {target});
    ASSERT_EQ(1u, listener.events.size());
    const RecordedWeaponEvent& shot = listener.events[0];
    EXPECT_EQ(FIRED, shot.kind);
    EXPECT_EQ(&cannon, shot.event.component);
    EXPECT_EQ(shooter, shot.event.ship);
    EXPECT_EQ(weapon->getWeaponIndex(), shot.event.weaponIndex);
    EXPECT_TRUE(shot.event.start.positionEquals(Ogre::Vector3(0, 0, 2)));
    EXPECT_TRUE(shot.event.direction.positionEquals(Ogre::Vector3::UNIT_Z, 1e-4f));
    EXPECT_EQ(20, weapon->targetId);
}

TEST_F(WeaponWorld, ChargeTimeZeroNeverCharges)
{
    cannon.chargeTime = 0.0f;
    run(30.0f, {enemy(20, Ogre::Vector3(0, 0, 100))});
    EXPECT_TRUE(listener.ofKind(CHARGING).empty());
    EXPECT_GE(listener.ofKind(FIRED).size(), 5u);
}

TEST_F(WeaponWorld, SalvoThenCooldownThenChargeBeforeTheNextSalvo)
{
    cannon.salve = 3;
    cannon.salveCooldown = 0.5f;
    cannon.cooldown = 5.0f;
    cannon.chargeTime = 2.0f;
    run(9.0f, {enemy(20, Ogre::Vector3(0, 0, 100))});
    const auto shots = listener.ofKind(FIRED);
    ASSERT_GE(shots.size(), 4u);
    // Three shots half a second apart, then the cooldown before the fourth.
    EXPECT_NEAR(0.0f, shots[0].time, 1e-3f);
    EXPECT_NEAR(0.5f, shots[1].time, 0.11f);
    EXPECT_NEAR(1.0f, shots[2].time, 0.21f);
    EXPECT_GT(shots[3].time - shots[2].time, 4.5f);
    // Charging is reported once, within the charge time before the salvo it announces.
    const auto charges = listener.ofKind(CHARGING);
    ASSERT_EQ(1u, charges.size());
    EXPECT_LT(charges[0].time, shots[3].time);
    EXPECT_LE(shots[3].time - charges[0].time, 2.2f);
    EXPECT_EQ(weapon.get(), charges[0].event.weaponInstance);
    EXPECT_EQ(20, charges[0].event.targetId);
    EXPECT_EQ(-1, charges[0].event.beamId);
    EXPECT_FALSE(weapon->charging);
}

TEST_F(WeaponWorld, SalvoEndDrawsAChargeOffsetWithinATenthOfASecond)
{
    cannon.salve = 1;
    SpaceUnit* target = enemy(20, Ogre::Vector3(0, 0, 100));
    weapon->update(0.1f, &game, {target});
    weapon->update(0.1f, &game, {target});
    EXPECT_EQ(0, weapon->salveCount);
    EXPECT_FLOAT_EQ(cannon.cooldown, weapon->fireTimer);
    EXPECT_LE(std::fabs(weapon->chargeOffset), 0.1f + 1e-6f);
}

TEST_F(WeaponWorld, NoEventWithoutWar)
{
    struct Case {
        const char* what;
        int32_t faction;
    };
    for (const Case& c : {Case{"ceasefire", 2}, Case{"no faction", -1}}) {
        SCOPED_TRACE(c.what);
        remakeWeapon();
        auto* other = new TargetUnit(30 + c.faction, c.faction, Ogre::Vector3(0, 0, 50), 1);
        if (c.faction >= 0)
            game.addSpaceUnit(other, false);
        run(10.0f, {other});
        EXPECT_EQ(-1, weapon->targetId);
        if (c.faction < 0)
            delete other;
        weapon.reset();
        // Only the stop event of the destroyed weapon.
        ASSERT_EQ(1u, listener.events.size());
        EXPECT_EQ(STOPPED, listener.events[0].kind);
    }
}

TEST_F(WeaponWorld, VelocityZeroAimsAtTheCurrentPositionAndSpeedLeads)
{
    struct Case {
        float shotVelocity;
        Ogre::Vector3 aimedAt;
    };
    // Target at 100 ahead moving sideways at 10: a shot of 50 flies 2 s, so the lead is 20.
    for (const Case& c : {Case{0.0f, Ogre::Vector3(0, 0, 100)}, Case{50.0f, Ogre::Vector3(20, 0, 100)}}) {
        SCOPED_TRACE(c.shotVelocity);
        listener.events.clear();
        cannon.velocity = c.shotVelocity;
        remakeWeapon();
        TargetUnit* target = enemy(40 + static_cast<int32_t>(c.shotVelocity), Ogre::Vector3(0, 0, 100));
        target->face = Ogre::Vector3::UNIT_X;
        target->velocity = 10.0f;
        weapon->update(0.1f, &game, {target});
        const auto shots = listener.ofKind(FIRED);
        ASSERT_EQ(1u, shots.size());
        EXPECT_TRUE(shots[0].event.direction.positionEquals(c.aimedAt.normalisedCopy(), 1e-4f));
        EXPECT_TRUE(weapon->aimDirection.positionEquals(c.aimedAt.normalisedCopy(), 1e-4f));
    }
}

TEST_F(WeaponWorld, TurretTurnsUpAxisWithItAndStaysInTheMountFrame)
{
    // A mount turned 90 degrees about y: the world +x lies along the mount's +z.
    mount.orientation = Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::UNIT_Y);
    remakeWeapon();
    weapon->update(0.1f, &game, {enemy(20, Ogre::Vector3(100, 0, 0))});
    EXPECT_TRUE(weapon->aimDirection.positionEquals(Ogre::Vector3(0, 0, 1), 1e-4f));
    EXPECT_TRUE(weapon->aimUp.positionEquals(Ogre::Vector3::UNIT_Y, 1e-4f));
    EXPECT_TRUE(weapon->getWorldDirection().positionEquals(Ogre::Vector3::UNIT_X, 1e-4f));
    // Straight up: the shortest arc from +z to +y tips the up axis to -z.
    weapon->targetId = -1;
    weapon->update(0.1f, &game, {enemy(21, Ogre::Vector3(0, 100, 0))});
    EXPECT_TRUE(weapon->aimDirection.positionEquals(Ogre::Vector3::UNIT_Y, 1e-4f));
    EXPECT_TRUE(weapon->aimUp.positionEquals(Ogre::Vector3(0, 0, -1), 1e-4f));
    EXPECT_NEAR(0.0f, weapon->aimUp.dotProduct(weapon->aimDirection), 1e-4f);
    EXPECT_NEAR(1.0f, weapon->aimUp.length(), 1e-4f);
}

TEST_F(WeaponWorld, SpreadNeverNegativeAndAboutXWithoutRaceVariance)
{
    // A plain unit has no hull race: V is 0, so every shot turns about (1, 0, 0) by 0 to 10 degrees.
    cannon.variance = 10.0f;
    cannon.salveCooldown = 0.0f;
    cannon.salve = 1000;
    SpaceUnit* target = enemy(20, Ogre::Vector3(0, 0, 100));
    int straight = 0;
    for (int i = 0; i < 200; ++i)
        weapon->update(0.1f, &game, {target});
    const auto shots = listener.ofKind(FIRED);
    ASSERT_EQ(200u, shots.size());
    for (const auto& shot : shots) {
        const Ogre::Vector3& d = shot.event.direction;
        EXPECT_NEAR(0.0f, d.x, 1e-5f);
        const float degrees = Ogre::Radian(std::acos(std::min(1.0f, d.z))).valueDegrees();
        EXPECT_LE(degrees, 10.0f + 1e-3f);
        if (degrees < 1e-3f)
            ++straight;
    }
    // About half the draws are negative and fly straight.
    EXPECT_GT(straight, 60);
    EXPECT_LT(straight, 140);
}

TEST_F(WeaponWorld, BeamWeaponSendsItsBeamFormAndRocketsSendNoShot)
{
    SpaceUnit* target = enemy(20, Ogre::Vector3(0, 0, 100));
    cannon.weaponType = 1;
    weapon->update(0.1f, &game, {target});
    auto shots = listener.ofKind(FIRED);
    ASSERT_EQ(1u, shots.size());
    EXPECT_EQ(weapon.get(), shots[0].event.weaponInstance);
    EXPECT_EQ(20, shots[0].event.targetId);
    EXPECT_EQ(-1, shots[0].event.beamId);

    listener.events.clear();
    cannon.weaponType = 2;
    cannon.chargeTime = 1.0f;
    remakeWeapon();
    run(10.0f, {target});
    EXPECT_TRUE(listener.ofKind(FIRED).empty());
    EXPECT_FALSE(listener.ofKind(CHARGING).empty());
    EXPECT_GT(weapon->salveCount + (weapon->fireTimer > 0.0f ? 1 : 0), 0);
}

TEST_F(WeaponWorld, DestroyedWeaponAlwaysSendsTheStopEvent)
{
    weapon.reset();
    ASSERT_EQ(1u, listener.events.size());
    EXPECT_EQ(STOPPED, listener.events[0].kind);
    EXPECT_EQ(-1, listener.events[0].event.beamId);
    EXPECT_EQ(-1, listener.events[0].event.targetId);
    EXPECT_NE(nullptr, listener.events[0].event.weaponInstance);
}

TEST_F(WeaponWorld, DeadBeamIsForgottenAndTheLiveOnesIdGoesWithTheStop)
{
    BeamProjectile older;
    older.id = 7;
    weapon->currentBeam = &older;
    older.setDead(true);
    weapon->update(0.1f, &game, {});
    EXPECT_EQ(nullptr, weapon->currentBeam);

    BeamProjectile live;
    live.id = 8;
    weapon->currentBeam = &live;
    weapon->update(0.1f, &game, {});
    EXPECT_EQ(&live, weapon->currentBeam);
    const WeaponInstance* gone = weapon.get();
    weapon.reset();
    ASSERT_EQ(1u, listener.events.size());
    EXPECT_EQ(STOPPED, listener.events[0].kind);
    EXPECT_EQ(8, listener.events[0].event.beamId);
    EXPECT_EQ(gone, listener.events[0].event.weaponInstance);
}

TEST_F(WeaponWorld, TargetChoiceOrderedRememberedThenPrimarySecondaryRest)
{
    // Target types: 3 primary, 2 secondary, 1 other. Units 20-26; 26 lies out of range.
    struct Case {
        const char* what;
        int32_t ordered;    // attack order target, -1 none
        int32_t remembered; // targetId before the update
        bool rememberedDestroyed;
        std::vector<int32_t> candidates;
        int32_t expected;
    };
    const std::vector<Case> cases = {
        {"primary beats earlier secondary and rest", -1, -1, false, {21, 22, 23}, 23},
        {"secondary beats earlier rest", -1, -1, false, {21, 22}, 22},
        {"first of the rest", -1, -1, false, {21, 24}, 21},
        {"first primary in list order", -1, -1, false, {25, 23}, 25},
        {"out of range never chosen", -1, -1, false, {26, 21}, 21},
        {"remembered stays over a primary", -1, 21, false, {23}, 21},
        {"destroyed remembered is forgotten", -1, 21, true, {22}, 22},
        {"remembered out of range is forgotten", -1, 26, false, {24}, 24},
        {"ordered beats everything", 24, 21, false, {23}, 24},
        {"ordered out of range falls back", 26, -1, false, {22}, 22},
        // A planet has no body a shot could strike.
        {"an ordered planet falls back", 27, -1, false, {22}, 22},
    };
    enemy(21, Ogre::Vector3(0, 0, 100), 1);
    enemy(22, Ogre::Vector3(0, 0, 110), 2);
    enemy(23, Ogre::Vector3(0, 0, 120), 3);
    enemy(24, Ogre::Vector3(0, 0, 130), 1);
    enemy(25, Ogre::Vector3(0, 0, 140), 3);
    enemy(26, Ogre::Vector3(0, 0, 900), 3);
    game.addSpaceUnit(new SpaceUnit(27, SPACEUNIT_PLANET, 1, 1, 0, Ogre::Vector3(0, 0, 90)), false);
    shooter->commandMask = ~0u;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        listener.events.clear();
        shooter->clearCommands();
        if (c.ordered >= 0)
            shooter->addCommand(UNITCOMMAND_ATTACK, c.ordered, Ogre::Vector3::ZERO, 0, true);
        remakeWeapon();
        weapon->targetId = c.remembered;
        if (c.remembered >= 0)
            game.getSpaceUnit(c.remembered)->destroyed = c.rememberedDestroyed;
        std::vector<SpaceUnit*> candidates;
        for (int32_t id : c.candidates)
            candidates.push_back(game.getSpaceUnit(id));
        weapon->update(0.1f, &game, candidates);
        EXPECT_EQ(c.expected, weapon->targetId);
        const auto shots = listener.ofKind(FIRED);
        ASSERT_EQ(1u, shots.size());
        const Ogre::Vector3 at = game.getSpaceUnit(c.expected)->position;
        EXPECT_TRUE(shots[0].event.direction.positionEquals(at.normalisedCopy(), 1e-4f));
        if (c.remembered >= 0)
            game.getSpaceUnit(c.remembered)->destroyed = false;
    }
}

TEST_F(WeaponWorld, BetterTargetTable)
{
    TargetUnit primary(1, 1, Ogre::Vector3::ZERO, 3);
    TargetUnit secondary(2, 1, Ogre::Vector3::ZERO, 2);
    TargetUnit other(3, 1, Ogre::Vector3::ZERO, 1);
    struct Case {
        const SpaceUnit* current;
        const SpaceUnit* candidate;
        bool better;
    };
    const std::vector<Case> cases = {
        {&other, nullptr, false},      {nullptr, &other, true},       {&primary, &primary, false},
        {&secondary, &primary, true},  {&other, &primary, true},      {&secondary, &secondary, false},
        {&other, &secondary, true},    {&primary, &secondary, false}, {&other, &other, false},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cases[i].better, weapon->isBetterTarget(cases[i].current, cases[i].candidate));
    }
}

TEST_F(WeaponWorld, WorldPositionFollowsTheShipAndTheMountSide)
{
    mount.position = Ogre::Vector3(1, 2, 3);
    int32_t counter = -1;
    WeaponInstance mirrored(shooter, counter, &placement, &mount, Ogre::Vector3(10, 0, 0), 1);
    EXPECT_TRUE(mirrored.position.positionEquals(Ogre::Vector3(11, 2, -3)));
    EXPECT_TRUE(mirrored.basePosition.positionEquals(Ogre::Vector3(10, 0, 0)));
    // Facing +z with up +y: the ship's x axis points along +z, its z axis along -x.
    shooter->position = Ogre::Vector3(100, 0, 0);
    shooter->face = Ogre::Vector3::UNIT_Z;
    EXPECT_TRUE(mirrored.getWorldPosition().positionEquals(Ogre::Vector3(103, 2, 11), 1e-4f));
    EXPECT_TRUE(mirrored.getWorldDirection().positionEquals(Ogre::Vector3::UNIT_Z, 1e-4f));
}
