// The ship unit built from a layout: levels, engines, energy, hit points of its instances, shield, the
// occupied sphere, its forms, the messages it sends and the removal of components.
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "gamedata/HullDirectory.h"
#include "gamedata/HullFacts.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/UnitCommandType.h"
#include "motion/ShipWorld.h"
#include "ships/ShipComponentInstance.h"
#include "ships/ShipShield.h"
#include "ships/SpaceshipMessageSender.h"
#include "ships/WeaponInstance.h"
#include "support/BitStreamCuts.h"
#include "transport/BitStream.h"

namespace {

// Records what a ship sends: message id and unit id (and the capacity for 192).
class RecordingSender : public SpaceshipMessageSender {
public:
    // The recorder registers itself for as long as it lives and clears the registration when it
    // goes. Two at once would replace each other, so a test creates one, and before the ship whose
    // messages it records.
    RecordingSender() { setInstance(this); }
    ~RecordingSender() override { setInstance(nullptr); }
    void sendWarpStart(const SpaceUnit& unit) override { sent.push_back({196, unit.id, 0}); }
    void sendWarpEnd(const SpaceUnit& unit) override { sent.push_back({197, unit.id, 0}); }
    void sendShieldUpdate(const SpaceUnit& unit, int32_t capacity) override { sent.push_back({192, unit.id, capacity}); }
    struct Sent {
        int32_t message;
        int32_t unit;
        int32_t capacity;
        // Needed to compare the whole list with the expected one, which checks the order of the
        // messages as well as their content.
        bool operator==(const Sent& o) const { return message == o.message && unit == o.unit && capacity == o.capacity; }
    };
    std::vector<Sent> sent;
};

} // namespace

using ShipUnitTest = ShipWorld;

TEST_F(ShipUnitTest, LevelsFollowTheStages)
{
    const struct {
        uint32_t experience;
        int32_t levelBefore;
        // With stages at 100, 300 and 600 a threshold counts as reached: 99 gives level 0 and 100
        // gives level 1. The level before is overwritten even when it was higher, as 3 becomes 0
        // at 99. At 650 no stage lies above the experience, so the level is left at 2.
        int32_t levelAfter;
    } cases[] = {{0, 1, 0}, {99, 3, 0}, {100, 0, 1}, {300, 0, 2}, {650, 2, 2}};
    for (const auto& c : cases) {
        Spaceship ship;
        ship.experience = c.experience;
        ship.level = c.levelBefore;
        ship.initLevel();
        EXPECT_EQ(ship.level, c.levelAfter) << c.experience;
    }
    Spaceship rising;
    rising.level = 1;
    rising.experience = 700; // past two stages: one level per check
    rising.checkLevelUp();
    EXPECT_EQ(rising.level, 2);
    // Level 3 is the highest the globals allow, so the check leaves it there although the
    // experience is past the last stage.
    rising.level = 3;
    rising.checkLevelUp();
    EXPECT_EQ(rising.level, 3);
}

TEST(ShipLevelCapTest, AnAbsurdLevelCountIsCappedAndLogged)
{
    TempProfile profile(true);
    // Declared after the profile, so the globals are released before the profile their file was
    // written into.
    MotionGlobals globals(profile, true, "2000000000");
    Spaceship ship;
    ship.experience = 5000;
    ship.level = 2;
    ship.initLevel(); // past every stage: the level stays
    EXPECT_EQ(ship.level, 2);
    bool logged = false;
    for (const std::string& line : TempProfile::logLines("log.txt"))
        logged = logged || line.find("capped at 1000") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(ShipUnitTest, EnginesAddUpByTheHarmonicNumberAndStopWhenDestroyed)
{
    const struct {
        int engines;
        float topSpeed;
    } cases[] = {{1, 10.0f}, {2, 15.0f}, {3, 10.0f * (1.0f + 0.5f + 1.0f / 3.0f)}};
    for (const auto& c : cases) {
        // The same component is placed several times. Each placement gets an instance with its own
        // hit points, while the component itself is shared.
        std::vector<ShipComponent*> parts(static_cast<size_t>(c.engines), engine);
        auto ship = shipOf(layoutWith(parts));
        // Each further engine adds less: with 10 for the first, two give 10 + 5 = 15 and three
        // give 10 + 5 + 3.33 = 18.33. The warp speed is this sum times the globals' warp factor of
        // 10, so 183.3 for three.
        EXPECT_NEAR(ship->impulse, c.topSpeed, 1e-4f) << c.engines;
        EXPECT_GT(ship->acceleration, 0.0f);
        EXPECT_NEAR(ship->warpSpeed, 10.0f * c.topSpeed, 1e-3f);
    }
    auto wrecked = shipOf(layoutWith({engine, engine}));
    for (auto& entry : wrecked->instances)
        entry.second->hitpoints = 0;
    // Writing hit points directly recalculates nothing, so the speeds have to be updated before
    // they show the loss.
    wrecked->updateVelocities(nullptr);
    EXPECT_EQ(wrecked->impulse, 0.0f);
    EXPECT_EQ(wrecked->acceleration, 0.0f);
}

TEST_F(ShipUnitTest, HitPointsShareOutByBoardAreaWithTheDivisionFirst)
{
    // Hull 100 x factor 2 = 200; three one-cell components: 200 / 3 = 66 each.
    auto ship = shipOf(layoutWith({engine, reactor, engine}));
    // The ship keeps its full 200. The instances together hold 3 x 66 = 198, since the integer
    // division drops the remainder of 2.
    EXPECT_EQ(ship->hitpointsmax, 200);
    EXPECT_EQ(ship->hitpoints, 200);
    ASSERT_EQ(ship->instances.size(), 3u);
    for (const auto& entry : ship->instances) {
        EXPECT_EQ(entry.second->maxHitpoints, 66);
        EXPECT_EQ(entry.second->hitpoints, 66);
    }

    // A component with no board shape has area 0: nothing to share out.
    auto* flat = new EngineComponent("T/Flat");
    ResourceMananger::getSingleton()->addResource<ShipComponent>("ShipComponents", flat->id, flat);
    ASSERT_EQ(flat->getBoardArea(), 0);
    auto bare = shipOf(layoutWith({flat}));
    ASSERT_EQ(bare->instances.size(), 1u);
    EXPECT_EQ(bare->instances.begin()->second->maxHitpoints, 0);
}

TEST_F(ShipUnitTest, ATooCostlyInstanceStaysUnpoweredEvenWhenALaterOneFits)
{
    auto* heavy = shaped(new EngineComponent("T/Heavy"));
    heavy->energyDrain = 8.0f;
    auto* medium = shaped(new EngineComponent("T/Medium"));
    medium->energyDrain = 5.0f;
    auto* light = shaped(new EngineComponent("T/Light"));
    light->energyDrain = 2.0f;
    auto ship = shipOf(layoutWith({reactor, heavy, medium, light}));
    ship->update(nullptr, 0.5f, true);
    std::vector<bool> unpowered;
    for (const auto& entry : ship->instances)
        unpowered.push_back(entry.second->unpowered);
    // Instances are served in the order of their placement. The 8 is paid, the 5 no longer fits,
    // and the 2 still does, so what the reactor supplies here is at least 10 and less than 13. A
    // refused instance does not end the round for those behind it.
    EXPECT_EQ(unpowered, (std::vector<bool>{false, false, true, false}));
    // Limited to the capacity (0) afterwards; the output comes once per frame, whatever its length.
    EXPECT_EQ(ship->energy, 0.0f);
}

TEST_F(ShipUnitTest, WithoutShieldTheRatioIsZeroAndTheBodyKeepsTheHullShape)
{
    auto ship = shipOf(layoutWith({engine}));
    EXPECT_EQ(ship->getShield(), nullptr);
    EXPECT_EQ(ship->getShieldRatio(), 0.0f);
    ship->enterPhysics(nullptr);
    ASSERT_NE(ship->rigidBody, nullptr);
    EXPECT_EQ(ship->rigidBody->getCollisionShape(), ship->getHullShape());
    // The update that would swap shapes for a shielded ship must leave the hull shape alone when
    // there is no capsule to swap to.
    ship->update(nullptr, 0.1f, true);
    EXPECT_EQ(ship->rigidBody->getCollisionShape(), ship->getHullShape());
}

TEST_F(ShipUnitTest, TheOccupiedSphereSitsAtTheDestinationWithTheHullsRadius)
{
    const struct {
        const char* hullId;
        float radius;
    } cases[] = {{"Humans/ShipHull/Frigate", 4.0f}, {"Humans/ShipHull/Corvette", 3.0f}, {"T/Other", 5.0f}};
    // The radius is chosen by the hull's id: 4 for the frigate, 3 for the corvette and 5 for an id
    // that is neither. The centre is the destination, not the current position, so a moving ship
    // already occupies the place it is heading for.
    for (const auto& c : cases) {
        ShipHull* of = hullOf(c.hullId);
        auto ship = shipOf(layoutWith({}, of));
        ship->setDestination(Ogre::Vector3(3, 0, 9));
        const Sphere sphere = ship->getBoundingSphere();
        EXPECT_EQ(sphere.radius, c.radius) << c.hullId;
        EXPECT_EQ(sphere.center, Ogre::Vector3(3, 0, 9));
    }
    Spaceship noHull; // a layout without hull: no hull values, radius 5, no body
    EXPECT_EQ(noHull.getBoundingSphere().radius, 5.0f);
    EXPECT_EQ(noHull.getTargetType(), -1);
    // Entering the physics without a hull leaves the body null, so a caller has to check it before
    // adding it to a world.
    noHull.enterPhysics(nullptr);
    EXPECT_EQ(noHull.rigidBody, nullptr);
}

TEST_F(ShipUnitTest, XmlRoundTripAndASavedShipAtZeroHitPointsReadsAtMaximum)
{
    auto ship = shipOf(layoutWith({laser, engine}));
    ship->experience = 320;
    ship->hitpoints = 0;
    ship->inOptimalAttackRange = false;
    ship->addComponent("T/InvasionModule");
    TiXmlElement element("spaceship");
    // The last argument gives the direction: true writes the ship into the element, false reads it
    // back.
    ship->exchange(nullptr, &element, true);

    Spaceship read;
    read.exchange(nullptr, &element, false);
    EXPECT_EQ(read.experience, 320u);
    // The test never sets a level on the saved ship. The 2 follows from the experience, as 320 is
    // past the stage at 300 and below the one at 600.
    EXPECT_EQ(read.level, 2);
    EXPECT_FALSE(read.inOptimalAttackRange);
    ASSERT_NE(read.getShipHull(), nullptr);
    EXPECT_EQ(read.getLayout()->name, L"Lancer");
    EXPECT_EQ(read.hitpointsmax, 200);
    // Zero hit points without the destroyed flag are read as the maximum, 100 x 2 = 200. With the
    // flag set, as further down, the 0 is kept, so the flag decides and not the number.
    EXPECT_EQ(read.hitpoints, 200);
    EXPECT_EQ(read.instances.size(), ship->instances.size());
    EXPECT_TRUE(read.hasComponent("T/InvasionModule"));
    EXPECT_TRUE(read.hasComponent("T/Laser"));
    EXPECT_EQ(read.unitType, SPACEUNIT_SPACESHIP);

    // Destroyed ships stay at 0.
    ship->destroyed = true;
    TiXmlElement destroyed("spaceship");
    ship->exchange(nullptr, &destroyed, true);
    Spaceship wreck;
    wreck.exchange(nullptr, &destroyed, false);
    EXPECT_EQ(wreck.hitpoints, 0);
}

TEST_F(ShipUnitTest, StreamRoundTripAndCutStreamsFail)
{
    auto ship = shipOf(layoutWith({laser, engine, reactor}));
    ship->experience = 150;
    ship->level = 1;
    ship->hitpoints = 120;
    BitStream whole;
    ship->writeToBitStream(whole);

    Spaceship read;
    ASSERT_TRUE(read.readFromBitStream(nullptr, whole));
    EXPECT_EQ(read.experience, 150u);
    EXPECT_EQ(read.level, 1);
    // Unlike the savegame's zero, a partly damaged value passes through unchanged: 120 of 200
    // stays 120.
    EXPECT_EQ(read.hitpoints, 120);
    EXPECT_EQ(read.instances.size(), ship->instances.size());
    EXPECT_FLOAT_EQ(read.impulse, ship->impulse);

    // 53 leaves a remainder of 5 when divided by 8, so successive cuts fall at bit 0, 5, 2, 7, 4,
    // 1, 6 and 3 of a byte. Values are thus broken off in their middle as well as at byte borders.
    for (size_t bits = 0; bits + 1 < whole.getNumberOfBitsUsed(); bits += 53) {
        BitStream cut = firstBitsOf(whole, bits);
        Spaceship partial;
        partial.readFromBitStream(nullptr, cut); // must not crash
    }
}

TEST_F(ShipUnitTest, ASavedOrStreamedShipTakesItsHullsDestructionTime)
{
    // The hull's facts as the game data reads them: the time between a ship's loss and its explosion.
    HullFacts facts;
    facts.id = hull->id;
    facts.modelExchangeDelay = 0.5f;
    // The resolver has to be in place before the ship is built, because the countdown is taken
    // over at that point. It refers to the local facts and must be removed before they go out of
    // scope.
    HullDirectory::setResolver([&facts](const std::string& id) { return id == facts.id ? &facts : nullptr; });
    auto ship = shipOf(layoutWith({laser, engine, reactor}));
    EXPECT_FLOAT_EQ(ship->destroyCountdown, 0.5f) << "made from its layout";

    BitStream whole;
    ship->writeToBitStream(whole);
    Spaceship streamed;
    ASSERT_TRUE(streamed.readFromBitStream(nullptr, whole));
    EXPECT_FLOAT_EQ(streamed.destroyCountdown, 0.5f) << "a client's copy, read from the network";

    TiXmlElement saved("spaceship");
    ship->exchange(nullptr, &saved, true);
    Spaceship loaded;
    loaded.exchange(nullptr, &saved, false);
    EXPECT_FLOAT_EQ(loaded.destroyCountdown, 0.5f) << "read from a savegame";
    HullDirectory::setResolver(nullptr);
}

TEST_F(ShipUnitTest, WarpsAndRoundEndsAreAnnouncedThroughTheSender)
{
    RecordingSender sender;
    auto ship = shipOf(layoutWith({shieldGenerator, engine}));
    // All command bits are set so that the mask does not refuse the warp command.
    ship->commandMask = ~0u;
    ship->setCommand(UNITCOMMAND_WARP, -1, Ogre::Vector3(0, 0, -500), 0);
    ship->prepareWarp(Ogre::Vector3(0, 0, -500));
    ship->update(nullptr, 0.05f, true); // at rest: the warp starts at once
    ASSERT_EQ(ship->moveState, MovableSpaceUnit::warping);
    ship->startWarp(true); // already warping: nothing
    ship->endWarp(true);
    ship->activate();
    // One message for each real change: the start from update, the end from endWarp, and the
    // shield's capacity of 50 from activate. The second startWarp leaves no entry.
    const std::vector<RecordingSender::Sent> expected = {{196, 21, 0}, {197, 21, 0}, {192, 21, 50}};
    EXPECT_EQ(sender.sent, expected);

    // The client side announces nothing.
    sender.sent.clear();
    ship->startWarp(false);
    ship->endWarp(false);
    EXPECT_TRUE(sender.sent.empty());
}

TEST_F(ShipUnitTest, MountPosesAreBoundToTheirWeaponsAndTheSymmetryCopy)
{
    auto ship = shipOf(layoutWith({laser, laser}));
    // Cell 0 gives mount 0 and its copy 1000; cell 1 gives mount 1.
    ASSERT_EQ(ship->instances.size(), 3u);
    ASSERT_EQ(ship->getMountPoses().size(), 3u);
    // Each pose must point at the weapon with its own mount number, 1000 included; a copy bound to
    // mount 0 would fail here.
    for (const WeaponMountPose& pose : ship->getMountPoses()) {
        ASSERT_NE(pose.weaponInstance, nullptr);
        EXPECT_EQ(static_cast<const WeaponInstance*>(pose.weaponInstance)->mount, pose.mount);
    }
}

TEST_F(ShipUnitTest, RemovingAComponentTakesEveryInstanceOfItsPlacement)
{
    auto ship = shipOf(layoutWith({laser, engine}));
    ASSERT_EQ(ship->instances.size(), 3u); // two lasers (mount and copy) and the engine
    // One removal by name takes the placement out of the ship's layout together with both lasers
    // made from it, so three instances become one.
    ASSERT_TRUE(ship->removeComponentByName(nullptr, "T/Laser"));
    EXPECT_EQ(ship->instances.size(), 1u);
    EXPECT_FALSE(ship->hasComponent("T/Laser"));
    // The poses themselves may remain, but their weapon pointers must be cleared, or they would
    // refer to instances that are gone. Code that walks the poses has to allow for null.
    for (const WeaponMountPose& pose : ship->getMountPoses())
        EXPECT_EQ(pose.weaponInstance, nullptr);
    EXPECT_EQ(ship->getLayout()->getComponents().size(), 1u);
    // The ship goes on working (and the sanitizer finds no freed placement in use).
    ship->update(nullptr, 0.1f, true);
    ship->repairFully();
    EXPECT_FALSE(ship->removeComponentByName(nullptr, "T/Laser"));
}

TEST_F(ShipUnitTest, ArmourMassIsAppliedOnceThroughRebuildsAndCopies)
{
    auto ship = shipOf(layoutWith({plating, engine, reactor}));
    EXPECT_FLOAT_EQ(ship->mass, 15.0f); // 10 x (1 + 0.5)
    // Removing a component rebuilds the ship's values. If the armour factor were applied to the
    // already raised mass, the result would be 15 x 1.5 = 22.5.
    ship->removeComponentByName(nullptr, "T/Reactor");
    EXPECT_FLOAT_EQ(ship->mass, 15.0f);
    const Spaceship copy(*ship, nullptr);
    EXPECT_FLOAT_EQ(copy.mass, 15.0f);
    EXPECT_EQ(copy.hitpointsmax, ship->hitpointsmax);
    EXPECT_EQ(copy.instances.size(), ship->instances.size());
    // The copy has a layout of its own, and its instances must refer to placements in that one.
    // Pointing into the original's layout would tie the copy to the original's lifetime.
    for (const auto& entry : copy.instances)
        EXPECT_EQ(entry.second->placement->layout, copy.getLayout());
}
