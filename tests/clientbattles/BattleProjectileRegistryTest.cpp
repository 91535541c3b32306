// The client's projectile registry on its own: caps and taken ids drop the newcomer, and the step's lists of
// ended bullets and beams are read whole before anything ends, so a cut list changes nothing.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/xml/TempProfile.h"
#include "ships/BattleProjectileRegistry.h"
#include "ships/BeamProjectile.h"
#include "ships/BulletPool.h"
#include "ships/BulletProjectile.h"
#include "support/BitStreamCuts.h"
#include "transport/BitStream.h"

namespace {

class BattleProjectileRegistryTest : public ::testing::Test {
protected:
    BulletProjectile* bullet(int32_t id)
    {
        // Taken from the pool and not made with new, because the registry gives dropped bullets
        // back there.
        return BulletPool::getSingleton()->acquire(nullptr, 0, Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_X, 1, id, 0,
                                                   -1);
    }
    static BeamProjectile* beam(int32_t id)
    {
        auto* made = new BeamProjectile();
        // The id is all the registry needs to find a beam again.
        made->id = id;
        return made;
    }

    TempProfile profile{true};
    // Room for two bullets and two beams, so the third of each is refused. It is declared after
    // the profile, so the log folder exists before the registry and outlasts it.
    BattleProjectileRegistry registry{nullptr, 2, 2};
};

TEST_F(BattleProjectileRegistryTest, CapsAndTakenIdsDropTheNewcomer)
{
    BulletProjectile* first = bullet(1);
    EXPECT_TRUE(registry.addBullet(first));
    // Only one of the two places is taken here, so the refusal comes from the id and not from the
    // cap.
    EXPECT_FALSE(registry.addBullet(bullet(1)));
    EXPECT_TRUE(registry.addBullet(bullet(2)));
    // Counted before bullet 3 is acquired, so taking it and dropping it must cancel out.
    const size_t freeBefore = BulletPool::getSingleton()->freeCount();
    EXPECT_FALSE(registry.addBullet(bullet(3)));
    EXPECT_EQ(freeBefore, BulletPool::getSingleton()->freeCount()) << "the dropped bullet went back to the pool";
    EXPECT_EQ(2u, registry.bulletCount());
    EXPECT_EQ(first, registry.findBullet(1));

    EXPECT_TRUE(registry.addBeam(beam(1)));
    EXPECT_FALSE(registry.addBeam(beam(1)));
    EXPECT_TRUE(registry.addBeam(beam(2)));
    EXPECT_FALSE(registry.addBeam(beam(3)));
    EXPECT_EQ(2u, registry.beamCount());

    const auto lines = TempProfile::logLines("logNetwork.txt");
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(),
                                     "Client(RemoteServer):: bullet limit reached, bullet 3 dropped"));
    EXPECT_NE(lines.end(),
              std::find(lines.begin(), lines.end(), "Client(RemoteServer):: beam limit reached, beam 3 dropped"));
}

TEST_F(BattleProjectileRegistryTest, StepListsEndBulletsAndSweepDeadBeams)
{
    BulletProjectile* ended = bullet(5);
    registry.addBullet(ended);
    registry.addBullet(bullet(6));
    BeamProjectile* dying = beam(1);
    BeamProjectile* moving = beam(2);
    registry.addBeam(dying);
    registry.addBeam(moving);

    // An entry is a set bit, the id and a bit telling whether an impact point follows; a clear bit
    // ends the list. Here bullet 5 has a point and 77 has none.
    BitStream bulletList;
    bulletList.writeBit(true);
    bulletList.writeInt32(5);
    bulletList.writeBit(true);
    // The point travels at ten times its size: 100, 200, 300 is read as 10, 20, 30, checked below
    // with a tolerance of 0.05.
    bulletList.writeVector(100, 200, 300);
    bulletList.writeBit(true);
    bulletList.writeInt32(77); // not registered
    bulletList.writeBit(false);
    bulletList.writeBit(false);
    BitStream beamList;
    // A count comes first, then an id and a dead bit for each beam. Dead beam 1 carries nothing
    // more, living beam 2 is followed by its new end point.
    beamList.writeInt32(2);
    beamList.writeInt32(1);
    beamList.writeBit(true);
    beamList.writeInt32(2);
    beamList.writeBit(false);
    beamList.writeFloat(4);
    beamList.writeFloat(5);
    beamList.writeFloat(6);

    // Cuts at each bit, as entries do not end on byte borders. Longer cuts hold the whole entry of
    // bullet 5 and must still not end it. The read offset has to be back at 0 after a refusal.
    for (size_t bits = 0; bits < bulletList.getNumberOfBitsUsed(); ++bits) {
        BitStream cut = firstBitsOf(bulletList, bits);
        EXPECT_FALSE(registry.readEndedBullets(cut)) << bits;
        EXPECT_EQ(0u, cut.getReadOffset()) << bits;
    }
    for (size_t bits = 0; bits < beamList.getNumberOfBitsUsed(); ++bits) {
        BitStream cut = firstBitsOf(beamList, bits);
        EXPECT_FALSE(registry.readBeams(cut)) << bits;
    }
    EXPECT_EQ(2u, registry.bulletCount());
    EXPECT_EQ(2u, registry.beamCount());
    EXPECT_FALSE(dying->isDead());

    // The unknown id 77 is passed over without failing the list, and bullet 6, which is not named,
    // stays.
    ASSERT_TRUE(registry.readEndedBullets(bulletList));
    ASSERT_TRUE(registry.readBeams(beamList));
    EXPECT_EQ(1u, registry.bulletCount());
    EXPECT_EQ(nullptr, registry.findBullet(5));
    EXPECT_TRUE(ended->isDead());
    EXPECT_NEAR(0.0f, (ended->impactPoint - Ogre::Vector3(10, 20, 30)).length(), 0.05f);
    EXPECT_EQ(1u, registry.beamCount());
    EXPECT_EQ(moving, registry.findBeam(2));
    EXPECT_EQ(Ogre::Vector3(4, 5, 6), moving->endPoint);
}

} // namespace
