// The shield's flash on a headless engine root: its node under the ship's node, turned to the hit normal,
// its particle system lent by the pool and given back, and its lifetime counted in frame time.
#include <OgreParticleSystem.h>
#include <OgreSceneNode.h>

#include "EffectsWorld.h"
#include "starsystem/BulletManager.h"
#include "starsystem/ShieldEffectOne.h"

namespace {

// The flash is not handed a BulletManager, so a test decides by which manager is alive in its
// scope whether a pool can be found. Flashes live on the stack, so a closing brace is the moment a
// system goes back.
class ShieldHitEffectTest : public EffectsWorld {
protected:
    ShieldHitEffectTest()
    {
        // Must come before a test creates a system by this name, since the engine throws for an
        // unknown template.
        particleTemplate(ShieldEffectOne::POOL_NAME);
        shipNode = scene->getRootSceneNode()->createChildSceneNode("ship");
    }
    // The position is in the ship node's space. The normal need not have unit length: tests pass
    // lengths 4 and 5.
    std::unique_ptr<ShieldHitEvent> hit(const Ogre::Vector3& position, const Ogre::Vector3& normal)
    {
        auto event = std::make_unique<ShieldHitEvent>();
        event->position = position;
        event->normal = normal;
        return event;
    }
    Ogre::SceneNode* shipNode;
};

TEST_F(ShieldHitEffectTest, FlashHangsUnderTheShipTurnedToTheNormalAndGivesItsSystemBack)
{
    BulletManager manager(scene);
    Ogre::ParticleSystem* pooled = scene->createParticleSystem("shield1", ShieldEffectOne::POOL_NAME);
    // The pool holds this one known system, so the same pointer can be followed out to the flash
    // and back.
    manager.pushShieldEffect(ShieldEffectOne::POOL_NAME, pooled);
    {
        ShieldEffectOne flash(hit(Ogre::Vector3(1, 2, 3), Ogre::Vector3(0, 0, 4)), shipNode, scene);
        ASSERT_NE(nullptr, flash.getNode());
        // rfind from position 0 matches only at the start, so this checks the prefix and leaves
        // the rest of the name open.
        EXPECT_EQ(0u, flash.getNode()->getName().rfind("ShieldEffff", 0));
        EXPECT_EQ(shipNode, flash.getNode()->getParentSceneNode());
        EXPECT_EQ(Ogre::Vector3(1, 2, 3), flash.getNode()->getPosition());
        EXPECT_EQ(Ogre::Vector3(10, 10, 10), flash.getNode()->getScale());
        // The node's local x axis is laid on the normal: (0, 0, 4) becomes (0, 0, 1), with y at a
        // right angle to it.
        const Ogre::Quaternion turn = flash.getNode()->getOrientation();
        EXPECT_TRUE(turn.xAxis().positionEquals(Ogre::Vector3::UNIT_Z, 1e-5f));
        EXPECT_NEAR(0.0f, turn.yAxis().dotProduct(Ogre::Vector3::UNIT_Z), 1e-5f);
        EXPECT_EQ(pooled, flash.getSystem());
        EXPECT_EQ(flash.getNode(), pooled->getParentSceneNode());
        EXPECT_TRUE(pooled->getEmitting());
        EXPECT_TRUE(manager.getShieldPool(ShieldEffectOne::POOL_NAME).empty());
    }
    // The flash is gone here while the manager still lives, which is what lets the system return
    // to its pool.
    ASSERT_EQ(1u, manager.getShieldPool(ShieldEffectOne::POOL_NAME).size());
    EXPECT_EQ(nullptr, pooled->getParentSceneNode());
    EXPECT_FALSE(pooled->getEmitting());
    EXPECT_EQ(0u, shipNode->numChildren());
}

TEST_F(ShieldHitEffectTest, FinishesOnlyAfterItsLifetimeIsPassed)
{
    BulletManager manager(scene);
    ShieldEffectOne flash(hit(Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_Y), shipNode, scene);
    // 3 x 0.5 is exactly 1.5 in floats, and a flash at exactly 1.5 still runs; the extra 0.001
    // ends it.
    for (int frame = 0; frame < 3; ++frame) {
        flash.update(0.5f);
        EXPECT_FALSE(flash.isFinished()) << frame;
    }
    EXPECT_FLOAT_EQ(1.5f, flash.getElapsed());
    flash.update(0.001f);
    EXPECT_TRUE(flash.isFinished());
}

TEST_F(ShieldHitEffectTest, AnEmptyPoolOrNoManagerShowsNothingButTheTimeStillRuns)
{
    {
        BulletManager manager(scene);
        ShieldEffectOne flash(hit(Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_X), shipNode, scene);
        EXPECT_EQ(nullptr, flash.getSystem());
        EXPECT_EQ(0u, flash.getNode()->numAttachedObjects());
    }
    // The manager went with the block above, so this flash starts with none at all.
    ShieldEffectOne flash(hit(Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_X), shipNode, scene);
    flash.update(2.0f);
    EXPECT_TRUE(flash.isFinished());
}

TEST_F(ShieldHitEffectTest, ABrokenNormalLeavesTheFlashUnturned)
{
    // NaN fails ordered comparisons, so a plain check for a short normal could let it through into
    // the quaternion.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Ogre::Vector3& normal : {Ogre::Vector3::ZERO, Ogre::Vector3(nan, 0, 0)})
        EXPECT_EQ(Ogre::Quaternion::IDENTITY, ShieldEffectOne::orientationFor(normal));
    EXPECT_TRUE(ShieldEffectOne::orientationFor(Ogre::Vector3(0, 5, 0)).xAxis().positionEquals(Ogre::Vector3::UNIT_Y));
}

} // namespace
