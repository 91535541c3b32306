// The closest-hit ray test: the nearest of two bodies ends the ray and is reported with its point and
// normal; a ray of no length hits nothing.
#include <gtest/gtest.h>

#include <memory>

#include <btBulletDynamicsCommon.h>

#include "ships/ClosestRayCallback.h"

namespace {

// Casts rays through a collision world holding two boxes on the x axis, centred at 10 and 30 and
// reaching 1 to each side. The fixture adds the boxes when it is built and takes them out before
// the world goes. Both tests refresh the bounding boxes before casting, since the ray search
// relies on them.
class TwoBoxes : public ::testing::Test {
protected:
    TwoBoxes() : dispatcher(&configuration), world(&dispatcher, &broadphase, &configuration)
    {
        near = boxAt(10.0f);
        far = boxAt(30.0f);
    }
    ~TwoBoxes() override
    {
        // The world does not own its objects, so each is removed before it is deleted and no
        // dangling pointer stays behind.
        for (auto* object : {near, far}) {
            world.removeCollisionObject(object);
            delete object;
        }
    }

    btCollisionObject* boxAt(float x)
    {
        auto* object = new btCollisionObject();
        object->setCollisionShape(&shape);
        btTransform transform;
        transform.setIdentity();
        transform.setOrigin(btVector3(x, 0, 0));
        object->setWorldTransform(transform);
        world.addCollisionObject(object, 1, -1);
        return object;
    }

    btBoxShape shape{btVector3(1, 1, 1)};
    // The order of these members matters: the dispatcher takes the configuration, and the world
    // takes all three before it.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btCollisionWorld world;
    btCollisionObject* near = nullptr;
    btCollisionObject* far = nullptr;
};

} // namespace

TEST_F(TwoBoxes, TheNearestObjectEndsTheRay)
{
    world.updateAabbs();
    const ClosestRayHit forward = castClosestRay(world, Ogre::Vector3(0, 0, 0), Ogre::Vector3(50, 0, 0));
    ASSERT_TRUE(forward.hasHit);
    EXPECT_EQ(forward.object, near);
    // The near box spans 9 to 11, so the ray enters at x = 9 with the normal facing back at its
    // start, after 9 / 50 = 0.18 of its length.
    EXPECT_TRUE(forward.point.positionEquals(Ogre::Vector3(9, 0, 0), 1e-3f));
    EXPECT_TRUE(forward.normal.positionEquals(Ogre::Vector3(-1, 0, 0), 1e-3f));
    EXPECT_NEAR(forward.fraction, 9.0f / 50.0f, 1e-4f);

    // From the other end the far box comes first, so the result depends on distance along the ray
    // and not on the order of adding.
    const ClosestRayHit backward = castClosestRay(world, Ogre::Vector3(50, 0, 0), Ogre::Vector3(0, 0, 0));
    ASSERT_TRUE(backward.hasHit);
    EXPECT_EQ(backward.object, far);
}

TEST_F(TwoBoxes, AMissOrARayOfNoLengthHitsNothing)
{
    world.updateAabbs();
    EXPECT_FALSE(castClosestRay(world, Ogre::Vector3(0, 5, 0), Ogre::Vector3(50, 5, 0)).hasHit);
    // This point lies inside the near box, so it is the missing length that prevents a hit, not
    // the place.
    const ClosestRayHit still = castClosestRay(world, Ogre::Vector3(10, 0, 0), Ogre::Vector3(10, 0, 0));
    EXPECT_FALSE(still.hasHit);
    EXPECT_EQ(still.object, nullptr);
}
