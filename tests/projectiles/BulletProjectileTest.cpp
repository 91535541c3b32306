// Bullets: the first ids, flight time and turret speed factors, the step, and the pool's re-use.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/xml/TempProfile.h"
#include "projectiles/ProjectileGlobals.h"
#include "ships/BeamProjectile.h"
#include "ships/BulletPool.h"
#include "ships/BulletProjectile.h"
#include "ships/ProjectileVisual.h"
#include "ships/WeaponComponent.h"

namespace {

// The first bullet and beam of the process are drawn before any test runs, whatever the test order.
struct FirstIds : ::testing::Environment {
    // The test framework runs this before the first test. The -1 in the sixth argument asks for an
    // id from the counter, and the results are kept in statics because both projectiles are gone
    // when the tests run.
    void SetUp() override
    {
        BulletProjectile bullet(nullptr, 0, Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_X, 1, -1, -1, -1);
        bulletId = bullet.id;
        BeamProjectile beam(nullptr, -1);
        beamId = beam.id;
    }
    static int32_t bulletId;
    static int32_t beamId;
};
// The start value -2 is neither the expected 0 nor the -1 that stands for no given id, so the id
// test fails if the set-up never ran.
int32_t FirstIds::bulletId = -2;
int32_t FirstIds::beamId = -2;
::testing::Environment* const firstIds = ::testing::AddGlobalTestEnvironment(new FirstIds);

// Keeps every call in order instead of a mere flag, so a test can tell one request from two and
// see the value passed.
class RecordingVisual : public ProjectileVisual {
public:
    void kill(bool value) override { kills.push_back(value); }
    void createImpactEffect(const Ogre::Vector3& point) override { impacts.push_back(point); }
    std::vector<bool> kills;
    std::vector<Ogre::Vector3> impacts;
};

// The component is returned by value and a bullet keeps a pointer to it. Callers must therefore
// store it in a variable that outlives the bullet.
WeaponComponent gun(int32_t mountType, float velocity, float range)
{
    WeaponComponent weapon("T/Gun");
    weapon.mountType = mountType;
    weapon.velocity = velocity;
    weapon.range = range;
    return weapon;
}

// The start lies away from the origin, so a position that was wrongly reset to zero would not pass
// for it.
const Ogre::Vector3 START(10, 0, 5);

} // namespace

TEST(BulletIdsTest, TheFirstBulletAndTheFirstBeamHaveIdZeroAndCountSeparately)
{
    EXPECT_EQ(FirstIds::bulletId, 0);
    EXPECT_EQ(FirstIds::beamId, 0);
    // Taken before two bullets are built. It must be unchanged afterwards, which shows that
    // bullets do not draw from the beams' counter.
    const int32_t nextBeam = BeamProjectile::peekNextId();
    BulletProjectile drawn(nullptr, 0, START, Ogre::Vector3::UNIT_X, 1, -1, -1, -1);
    BulletProjectile given(nullptr, 0, START, Ogre::Vector3::UNIT_X, 1, 77, -1, -1);
    EXPECT_EQ(given.id, 77);
    EXPECT_EQ(BulletProjectile::peekNextId(), drawn.id + 1); // a given id draws nothing
    EXPECT_EQ(BeamProjectile::peekNextId(), nextBeam);
}

TEST(BulletFlightTest, TurretFactorsScaleTheSpeedButNotTheFlightTime)
{
    TempProfile profile(true);
    // The three strings are the factors for light, medium and heavy turrets, in that order. They
    // must be in place before a bullet is built, since the speed is fixed in the constructor.
    ProjectileGlobals globals(profile, "0.5", "", "2");
    // The flight time is range over the unscaled velocity. A light turret's bullet flies at 50 but
    // still gets 500 / 100 = 5 seconds, so it covers 250 and not the full 500. Mounts that are not
    // turrets keep their velocity, and a velocity of 0 gives a time of 0.
    const struct {
        int32_t mountType;
        float velocity;
        float expectedSpeed;
        float expectedTime;
    } cases[] = {
        {WEAPON_MOUNT_FIGHTER_LIGHT, 100.0f, 100.0f, 5.0f},
        {WEAPON_MOUNT_TURRET_LIGHT, 100.0f, 50.0f, 5.0f},
        {WEAPON_MOUNT_TURRET_MEDIUM, 100.0f, 0.0f, 5.0f}, // key missing: reads 0
        {WEAPON_MOUNT_TURRET_HEAVY, 100.0f, 200.0f, 5.0f},
        {WEAPON_MOUNT_LONGAXIS_HEAVY, 250.0f, 250.0f, 2.0f},
        {WEAPON_MOUNT_TURRET_LIGHT, 0.0f, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        const WeaponComponent weapon = gun(c.mountType, c.velocity, 500.0f);
        BulletProjectile bullet(&weapon, 3, START, Ogre::Vector3::UNIT_Z, 9, -1, 4, 2);
        EXPECT_FLOAT_EQ(bullet.speed, c.expectedSpeed) << c.mountType;
        EXPECT_FLOAT_EQ(bullet.timeLeft, c.expectedTime) << c.mountType;
        // Even a bullet with no flight time starts alive. Its death comes with an update, not with
        // its construction.
        EXPECT_FALSE(bullet.isDead());
    }
}

TEST(BulletFlightTest, AMissingTurretFactorKeepsTheBulletAtItsStartUntilItsTimeRunsOut)
{
    TempProfile profile(true);
    ProjectileGlobals globals(profile, "", "", "");
    const WeaponComponent weapon = gun(WEAPON_MOUNT_TURRET_LIGHT, 100.0f, 25.0f); // 0.25 s
    BulletProjectile bullet(&weapon, 3, START, Ogre::Vector3::UNIT_Z, 9, -1, 4, 2);
    int updates = 0;
    // The limit of 100 keeps a bullet that never dies from hanging the test.
    while (!bullet.isDead() && updates < 100) {
        bullet.update(0.1f);
        ++updates;
        EXPECT_EQ(bullet.position, START);
        EXPECT_EQ(bullet.previousPosition, START);
    }
    EXPECT_TRUE(bullet.isDead());
    EXPECT_EQ(updates, 4); // three steps use up 0.25 s; the fourth finds no time left
}

TEST(BulletFlightTest, ABulletMovesAlongItsDirectionAndIsNotMovedWhenItsTimeIsUp)
{
    TempProfile profile(true);
    ProjectileGlobals globals(profile, "1", "1", "1");
    const WeaponComponent weapon = gun(WEAPON_MOUNT_FIGHTER_HEAVY, 100.0f, 15.0f); // 0.15 s
    BulletProjectile bullet(&weapon, 3, START, Ogre::Vector3::UNIT_Z, 9, -1, 4, 2);
    bullet.update(0.1f);
    EXPECT_EQ(bullet.previousPosition, START);
    EXPECT_TRUE(bullet.position.positionEquals(START + Ogre::Vector3(0, 0, 10)));
    // Only 0.05 of the 0.15 seconds is left, yet the bullet moves the whole step of 100 * 0.1 =
    // 10. The time is checked at the start of an update, so the third one ends the flight without
    // moving it.
    bullet.update(0.1f);
    const Ogre::Vector3 last = bullet.position;
    EXPECT_TRUE(last.positionEquals(START + Ogre::Vector3(0, 0, 20)));
    EXPECT_FALSE(bullet.isDead());
    bullet.update(0.1f);
    EXPECT_TRUE(bullet.isDead());
    EXPECT_EQ(bullet.position, last);

    // Without velocity the flight time is 0, so the very first update ends the bullet where it
    // stands.
    const WeaponComponent still = gun(WEAPON_MOUNT_FIGHTER_HEAVY, 0.0f, 15.0f);
    BulletProjectile stopped(&still, 3, START, Ogre::Vector3::UNIT_Z, 9, -1, 4, 2);
    stopped.update(0.1f);
    EXPECT_TRUE(stopped.isDead());
    EXPECT_EQ(stopped.position, START);
}

TEST(BulletVisualTest, DeathEndsTheVisualOnceAndAnImpactShowsAtThePoint)
{
    RecordingVisual visual;
    BulletProjectile bullet(nullptr, 0, START, Ogre::Vector3::UNIT_X, 1, 5, -1, -1);
    bullet.visual = &visual;
    // The impact has to come before the death, because a dead bullet has let go of its visual and
    // could no longer show it.
    bullet.setImpact(Ogre::Vector3(1, 2, 3));
    EXPECT_EQ(bullet.impactPoint, Ogre::Vector3(1, 2, 3));
    ASSERT_EQ(visual.impacts.size(), 1u);
    bullet.setDead(true);
    // The second call finds the visual pointer already null, so just one request to end it is
    // recorded.
    bullet.setDead(true);
    EXPECT_EQ(visual.kills, std::vector<bool>({true}));
    EXPECT_EQ(bullet.visual, nullptr);
}

namespace {

// Floats are compared exactly, since both bullets are worked out from the same arguments. A field
// added to the bullet needs a line here, or a value left over from its earlier use would go
// unnoticed.
void expectSameState(const BulletProjectile& a, const BulletProjectile& b)
{
    EXPECT_EQ(a.isDead(), b.isDead());
    EXPECT_EQ(a.hit, b.hit);
    EXPECT_EQ(a.component, b.component);
    EXPECT_EQ(a.shooterId, b.shooterId);
    EXPECT_EQ(a.weaponIndex, b.weaponIndex);
    EXPECT_EQ(a.visual, b.visual);
    EXPECT_EQ(a.speed, b.speed);
    EXPECT_EQ(a.start, b.start);
    EXPECT_EQ(a.direction, b.direction);
    EXPECT_EQ(a.position, b.position);
    EXPECT_EQ(a.previousPosition, b.previousPosition);
    EXPECT_EQ(a.impactPoint, b.impactPoint);
    EXPECT_EQ(a.timeLeft, b.timeLeft);
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.shooterFaction, b.shooterFaction);
    EXPECT_EQ(a.shooterLayoutId, b.shooterLayoutId);
}

} // namespace

TEST(BulletPoolTest, AReusedBulletIsInExactlyTheStateOfANewOne)
{
    TempProfile profile(true);
    ProjectileGlobals globals(profile, "0.5", "0.5", "0.5");
    BulletPool pool;
    const WeaponComponent first = gun(WEAPON_MOUNT_FIGHTER_LIGHT, 80.0f, 400.0f);
    const WeaponComponent second = gun(WEAPON_MOUNT_TURRET_LIGHT, 100.0f, 500.0f);
    RecordingVisual visual;

    // Every argument differs from those of the second acquire, so any value left over from this
    // use shows up in the comparison.
    BulletProjectile* used = pool.acquire(&first, 1, Ogre::Vector3(1, 1, 1), Ogre::Vector3::UNIT_X, 4, 40, 2, 7);
    used->visual = &visual;
    used->update(0.5f);
    used->setImpact(Ogre::Vector3(9, 9, 9));
    // The flag, the impact point, the visual and the flown step dirty the fields that no
    // constructor argument sets.
    used->hit = true;
    used->setDead(true);
    pool.release(used);

    BulletProjectile* reused = pool.acquire(&second, 6, START, Ogre::Vector3::UNIT_Y, 12, 41, 3, 1);
    // Without this check the comparison would prove nothing, because the pool could have handed
    // out a bullet that was never used.
    EXPECT_EQ(reused, used);
    // The id 41 is given rather than drawn, so both bullets can carry the same one.
    const BulletProjectile fresh(&second, 6, START, Ogre::Vector3::UNIT_Y, 12, 41, 3, 1);
    expectSameState(*reused, fresh);
    EXPECT_FLOAT_EQ(reused->speed, 50.0f); // the turret factor again
    pool.release(reused);
}

TEST(BulletPoolTest, FiveHundredAreMadeAheadAndTakenLastInFirstOut)
{
    // The counters run for the whole process and include bullets of other tests, so only
    // differences from these values mean anything.
    const int64_t constructedBefore = BulletProjectile::constructedCount();
    const int64_t destroyedBefore = BulletProjectile::destroyedCount();
    {
        // The inner block ends the pool's life before the last count of destroyed bullets is
        // taken.
        BulletPool pool;
        EXPECT_EQ(pool.freeCount(), 500u);
        EXPECT_EQ(BulletProjectile::constructedCount() - constructedBefore, 500);
        std::vector<BulletProjectile*> taken;
        // One more than the pool holds: the last acquire finds it empty and has to build a bullet.
        for (int i = 0; i < 501; ++i)
            taken.push_back(pool.acquire(nullptr, 0, START, Ogre::Vector3::UNIT_X, 1, i, -1, -1));
        EXPECT_EQ(pool.freeCount(), 0u);
        EXPECT_EQ(pool.builtBeyondPool(), 1);
        EXPECT_EQ(BulletProjectile::constructedCount() - constructedBefore, 501);
        // The bullets go back in the order they were taken, which leaves the 501st on top,
        // followed by the one at index 499.
        for (BulletProjectile* bullet : taken)
            pool.release(bullet);
        BulletProjectile* last = taken.back();
        EXPECT_EQ(pool.acquire(nullptr, 0, START, Ogre::Vector3::UNIT_X, 1, 0, -1, -1), last);
        EXPECT_EQ(pool.acquire(nullptr, 0, START, Ogre::Vector3::UNIT_X, 1, 0, -1, -1), taken[499]);
        // Both go back before the pool ends, so that it destroys all 501. The extra bullet was
        // kept on release as well, which is why nothing counts as destroyed until then.
        pool.release(taken[499]);
        pool.release(last);
        EXPECT_EQ(BulletProjectile::destroyedCount(), destroyedBefore);
    }
    EXPECT_EQ(BulletProjectile::destroyedCount() - destroyedBefore, 501);
}
