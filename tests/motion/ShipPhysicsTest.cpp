// The ship's collision body in a headless Bullet world: it follows the ship without any call into the
// physics, its compound holds the hull model's boxes and spheres, and the shield capsule replaces it while
// the shield holds energy. Also the structures' fixed motion state and the debug drawer.
#include <btBulletDynamicsCommon.h>

#include "motion/ShipWorld.h"
#include "ships/PhysicsDebugDrawer.h"
#include "ships/ShipMotionState.h"
#include "ships/ShipShield.h"
#include "ships/UnitMotionState.h"

namespace {

// A collision world of a battle, without a window.
struct HeadlessWorld {
    // The order of these members matters: C++ builds them top to bottom and destroys them in
    // reverse. The dispatcher needs the configuration, and the world keeps pointers to the other
    // four without owning them, so it is declared last and goes first.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    bool hits(const Ogre::Vector3& from, const Ogre::Vector3& to)
    {
        const btVector3 a(from.x, from.y, from.z);
        const btVector3 b(to.x, to.y, to.z);
        // The ray is tested against the transforms and bounds the world holds at this moment. A
        // ship that has moved since is found at its old place until a step has read its motion
        // state.
        btCollisionWorld::ClosestRayResultCallback result(a, b);
        world.rayTest(a, b, result);
        return result.hasHit();
    }
};

} // namespace

using ShipPhysicsTest = ShipWorld;

TEST_F(ShipPhysicsTest, ARayHitsTheShipWhereItIsAfterItMovedAndTurned)
{
    HeadlessWorld battle;
    auto ship = shipOf(layoutWith({engine}));
    ship->face = Ogre::Vector3::UNIT_X; // the 8-long box lies along the face
    ship->enterPhysics(&battle.world);
    battle.world.addRigidBody(ship->rigidBody);
    battle.world.stepSimulation(0.0f);
    // The probe at 3.5 tells the long axis from the others: half of 8 is 4, so a ray 3.5 from the
    // centre hits along the face and misses across it.
    EXPECT_TRUE(battle.hits(Ogre::Vector3(3.5f, 10, 0), Ogre::Vector3(3.5f, -10, 0)));

    // Moved 100 along z and turned to face z: the box now spans z, not x.
    ship->position = Ogre::Vector3(0, 0, 100);
    ship->face = Ogre::Vector3::UNIT_Z;
    // 1/60 is Bullet's default fixed step, so one whole substep runs and fetches the kinematic
    // body's new pose. A shorter time might merely be added up, leaving the body where it was.
    battle.world.stepSimulation(1.0f / 60.0f); // the battle's step reads the motion state
    EXPECT_FALSE(battle.hits(Ogre::Vector3(3.5f, 10, 0), Ogre::Vector3(3.5f, -10, 0)));
    EXPECT_FALSE(battle.hits(Ogre::Vector3(3.5f, 10, 100), Ogre::Vector3(3.5f, -10, 100)));
    EXPECT_TRUE(battle.hits(Ogre::Vector3(0, 10, 103.5f), Ogre::Vector3(0, -10, 103.5f)));

    // The body has to leave while the world still exists. Afterwards the pointer is null and the
    // world holds no object, so nothing in it refers to the ship any longer.
    ship->leavePhysics(&battle.world);
    EXPECT_EQ(ship->rigidBody, nullptr);
    EXPECT_EQ(battle.world.getNumCollisionObjects(), 0);
}

TEST_F(ShipPhysicsTest, TheBodyIsAKinematicCompoundOfTheModelsShapes)
{
    auto* turned = new Box();
    turned->length = turned->height = turned->width = 2.0f;
    turned->position = Ogre::Vector3(0, 1, 0);
    // This flag selects the quaternion; the other box leaves it alone and is turned by its angles
    // in degrees. One box for each path through the conversion.
    turned->usesQuaternion = true;
    turned->quaternionOrientation = Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::UNIT_Y);
    auto* angled = new Box();
    angled->length = angled->height = angled->width = 2.0f;
    angled->orientation = Ogre::Vector3(30, 0, 0); // a1 goes to Bullet's yaw (about y)
    model.shapes.emplace_back(turned);
    model.shapes.emplace_back(angled);
    auto ship = shipOf(layoutWith({engine}));
    // Without a world the body is still built, so its shape and flags can be examined alone.
    ship->enterPhysics(nullptr);
    ASSERT_NE(ship->rigidBody, nullptr);
    // Mass 0 and the kinematic flag mean that Bullet moves nothing here and asks the motion state
    // instead. Deactivation must stay off, because Bullet stops asking for the pose of a sleeping
    // body and the ship would fly away from its collision shape.
    EXPECT_EQ(ship->rigidBody->getMass(), 0.0f);
    EXPECT_TRUE(ship->rigidBody->getCollisionFlags() & btCollisionObject::CF_KINEMATIC_OBJECT);
    EXPECT_EQ(ship->rigidBody->getActivationState(), DISABLE_DEACTIVATION);

    auto* compound = dynamic_cast<btCompoundShape*>(ship->getHullShape());
    ASSERT_NE(compound, nullptr);
    // Two shapes come from the fixture's model, one box and one sphere, and two are the boxes
    // added above.
    ASSERT_EQ(compound->getNumChildShapes(), 4);
    int boxes = 0;
    int spheres = 0;
    bool sawQuaternion = false;
    bool sawEuler = false;
    for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        const btTransform& transform = compound->getChildTransform(i);
        const btCollisionShape* child = compound->getChildShape(i);
        if (const auto* sphere = dynamic_cast<const btSphereShape*>(child)) {
            ++spheres;
            EXPECT_FLOAT_EQ(sphere->getRadius(), 1.5f);
            EXPECT_FLOAT_EQ(transform.getOrigin().z(), 3.0f);
            continue;
        }
        ++boxes;
        const btQuaternion rotation = transform.getRotation();
        const float angle = Ogre::Math::RadiansToDegrees(rotation.getAngle());
        // The children are recognised by their transforms, not by their index: the quaternion box
        // by its height of 1, the angled box by its 30 degrees. The model's own box fits neither
        // branch and is merely counted. Taking the absolute value of the axis accepts a turn in
        // either sense about y.
        if (transform.getOrigin().y() == 1.0f) {
            sawQuaternion = std::fabs(angle - 90.0f) < 0.01f && std::fabs(rotation.getAxis().y()) > 0.99f;
        } else if (std::fabs(angle - 30.0f) < 0.01f) {
            sawEuler = std::fabs(rotation.getAxis().y()) > 0.99f;
        }
    }
    EXPECT_EQ(boxes, 3);
    EXPECT_EQ(spheres, 1);
    EXPECT_TRUE(sawQuaternion);
    EXPECT_TRUE(sawEuler);
}

// The capsule is sized from the hull when the ship enters the physics, while the choice between
// capsule and hull shape is made again in update from the shield's energy.
TEST_F(ShipPhysicsTest, ShieldCapsuleSizesAndTheSwapWhenTheShieldEmpties)
{
    HeadlessWorld battle;
    auto ship = shipOf(layoutWith({shieldGenerator, engine}));
    ASSERT_NE(ship->getShield(), nullptr);
    EXPECT_FLOAT_EQ(ship->getShieldRatio(), 1.0f);
    ship->enterPhysics(&battle.world);
    battle.world.addRigidBody(ship->rigidBody);
    auto* capsule = dynamic_cast<btCapsuleShapeZ*>(ship->getShieldShape());
    ASSERT_NE(capsule, nullptr);
    EXPECT_FLOAT_EQ(capsule->getRadius(), 1.2f * 3.0f); // the larger of the half sizes 2 and 3
    // Bullet's half height covers the cylinder without its round caps. The cylinder is 1.2 x 4 =
    // 4.8 long, and with two caps of radius 3.6 the whole capsule measures 12.
    EXPECT_FLOAT_EQ(capsule->getHalfHeight() * 2.0f, 1.2f * 4.0f);
    EXPECT_EQ(ship->rigidBody->getCollisionShape(), capsule);

    ship->getShield()->energy = 0.0f;
    ship->getShield()->hold = 1.0f; // collapsed: no recharge during this step
    ship->update(nullptr, 0.1f, true);
    EXPECT_EQ(ship->rigidBody->getCollisionShape(), ship->getHullShape());
    // Whichever way the shape is exchanged, the body must be in the world afterwards, or rays
    // would pass through the ship.
    EXPECT_TRUE(ship->rigidBody->isInWorld());
    ship->getShield()->energy = 5.0f;
    ship->update(nullptr, 0.1f, true);
    EXPECT_EQ(ship->rigidBody->getCollisionShape(), capsule);
    EXPECT_TRUE(ship->rigidBody->isInWorld());
    ship->update(nullptr, 0.1f, false); // a client never swaps
    EXPECT_EQ(ship->rigidBody->getCollisionShape(), capsule);

    hull->race = 1; // xor hulls have a fixed capsule
    // The changed race takes effect when the shapes are built, so the ship leaves and enters
    // again, and the shield shape is fetched anew instead of using the earlier pointer.
    ship->leavePhysics(&battle.world);
    ship->enterPhysics(&battle.world);
    auto* fixed = dynamic_cast<btCapsuleShapeZ*>(ship->getShieldShape());
    ASSERT_NE(fixed, nullptr);
    EXPECT_FLOAT_EQ(fixed->getRadius(), 2.5f);
    EXPECT_FLOAT_EQ(fixed->getHalfHeight() * 2.0f, 2.5f);
    ship->leavePhysics(&battle.world);
}

TEST(MotionStatesTest, AShipStateReadsLiveAndAStructureStateStaysPut)
{
    Ogre::Vector3 position(1, 2, 3);
    Ogre::Vector3 face = Ogre::Vector3::UNIT_X;
    Ogre::Vector3 up = Ogre::Vector3::UNIT_Y;
    // The ship's state keeps the addresses of the three vectors, so they must outlive it. The
    // changes below reach it without a call.
    ShipMotionState ship(&position, &face, &up);
    position = Ogre::Vector3(5, 0, 0);
    face = Ogre::Vector3::UNIT_Z;
    btTransform transform;
    ship.getWorldTransform(transform);
    EXPECT_EQ(transform.getOrigin(), btVector3(5, 0, 0));
    // The local x axis comes out along the face, so a hull model's nose points along its x.
    const btVector3 turned = transform.getBasis() * btVector3(1, 0, 0);
    EXPECT_NEAR(turned.z(), 1.0f, 1e-5f);
    // Bullet writing a pose back must not move the ship; the game alone decides its position.
    ship.setWorldTransform(btTransform::getIdentity());
    EXPECT_EQ(position, Ogre::Vector3(5, 0, 0));

    Ogre::Vector3 structurePosition(7, 8, 9);
    UnitMotionState structure(structurePosition);
    // The structure's state took a copy of the position, so clearing the variable afterwards
    // changes nothing.
    structurePosition = Ogre::Vector3::ZERO;
    structure.getWorldTransform(transform);
    EXPECT_EQ(transform.getOrigin(), btVector3(7, 8, 9));
    EXPECT_EQ(transform.getRotation(), btQuaternion::getIdentity());
    structure.setWorldTransform(btTransform::getIdentity()); // no node: nothing happens
}

TEST(PhysicsDebugDrawerTest, DrawsNothingWithoutAManualObject)
{
    PhysicsDebugDrawer drawer;
    EXPECT_EQ(drawer.getDebugMode(), btIDebugDraw::DBG_DrawWireframe);
    // Both overloads, with one colour and with a colour for each end, have to return quietly while
    // there is nothing to draw into.
    drawer.drawLine(btVector3(0, 0, 0), btVector3(1, 1, 1), btVector3(1, 0, 0));
    drawer.drawLine(btVector3(0, 0, 0), btVector3(1, 1, 1), btVector3(1, 0, 0), btVector3(0, 1, 0));
    drawer.setDebugMode(0);
    EXPECT_EQ(drawer.getDebugMode(), 0);
}
