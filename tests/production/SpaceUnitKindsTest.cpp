// Deep-space structures, rockets, wrecks and nebulae.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include "core/StartupOptions.h"
#include "core/Utilities.h"
#include "gamedata/DeepSpaceStructure.h"
#include "gamedata/NebularData.h"
#include "gamedata/Rocket.h"
#include "gamedata/ShipWreck.h"
#include "production/ProductionWorld.h"
#include "transport/BitStream.h"

namespace {

// Puts deep-space structures, rockets, wrecks and a nebula through their life steps and checks the
// state they end in. Units that travel as data are written to an XML element or a bit stream and
// read into a default-constructed object, so a value that matches must have come through the form.
// The rocket and wreck tests share fixtures that hold the game data, the launch data and the ship
// that is wrecked. Editor mode and the log are state outside the fixtures, so the wreck fixture
// resets the editor flag when it goes.
TEST(DeepSpaceStructureTest, CompletesOnTheFourthRoundAndOnlyThenGoesIntoService)
{
    ProductionWorld world;
    const SpaceshipLayout* layout = world.faction(0).findLayoutById(ProductionWorld::STATION_LAYOUT);
    DeepSpaceStructure structure(SpaceUnitIDManager::nextID(), 0, ProductionWorld::SYSTEM, Ogre::Vector3::ZERO,
                                 layout, 0.0f);
    EXPECT_EQ(structure.unitType, SPACEUNIT_DEEPSPACESTRUCTURE);
    EXPECT_EQ(structure.getDisplayName(), L"Station");
    // Activation is tried after every unfinished round to show that it has no effect before
    // completion. From progress 0.0 the first three rounds return false and the fourth returns
    // true.
    for (int round = 1; round <= 3; ++round) {
        EXPECT_FALSE(structure.advanceProgress());
        structure.activate();
        EXPECT_FALSE(structure.inService);
    }
    EXPECT_TRUE(structure.advanceProgress());
    EXPECT_FLOAT_EQ(structure.getCompletion(), 1.0f);
    // True is returned just by the round that completes the structure. A later call returns false
    // and leaves the progress at 1.0 instead of adding to it.
    EXPECT_FALSE(structure.advanceProgress());
    EXPECT_FLOAT_EQ(structure.progress, 1.0f);
    structure.activate();
    EXPECT_TRUE(structure.inService);
}

TEST(DeepSpaceStructureTest, FormsCarryTheProgressAndTheKind)
{
    ProductionWorld world;
    DeepSpaceStructure structure(SpaceUnitIDManager::nextID(), 0, ProductionWorld::SYSTEM, Ogre::Vector3::ZERO,
                                 world.faction(0).findLayoutById(ProductionWorld::STATION_LAYOUT), 0.5f);
    TiXmlElement element("spaceUnit");
    structure.exchange(&world.gameData, &element, true);
    DeepSpaceStructure fromXml;
    // A wrong kind is set before reading, so the check below passes only if reading the form puts
    // the right one back.
    fromXml.unitType = SPACEUNIT_SPACESHIP;
    fromXml.exchange(&world.gameData, &element, false);
    EXPECT_FLOAT_EQ(fromXml.getCompletion(), 0.5f);
    EXPECT_EQ(fromXml.unitType, SPACEUNIT_DEEPSPACESTRUCTURE);

    BitStream stream;
    structure.writeToBitStream(stream);
    DeepSpaceStructure fromStream;
    ASSERT_TRUE(fromStream.readFromBitStream(&world.gameData, stream));
    EXPECT_FLOAT_EQ(fromStream.progress, 0.5f);
    // Activating a structure read at half progress must leave it out of service, as it would the
    // one that was written.
    fromStream.activate();
    EXPECT_FALSE(fromStream.inService);
}

class RocketTest : public ::testing::Test {
protected:
    RocketTest()
    {
        target = new SpaceUnit(SpaceUnitIDManager::nextID(), SPACEUNIT_UNIT, -1, 500, 0, Ogre::Vector3(0, 0, 1000));
        // The launch names its target by id alone, so the target has to be in the game data that
        // update() is given.
        gameData.addSpaceUnit(target, false);
        // Range over velocity gives the flight time, 500 / 50 = 10 seconds. The target stands 1000
        // away, so a rocket runs out of time well before it could arrive.
        launch.weaponVelocity = 50.0f;
        launch.weaponRange = 500.0f;
        launch.targetID = target->id;
        launch.face = Ogre::Vector3::UNIT_Z;
    }
    TempProfile profile{true};
    GameData gameData{"Server"};
    SpaceUnit* target = nullptr;
    RocketLaunchData launch;
};

TEST_F(RocketTest, DiesWhenItsFlightTimeIsUsedUpEvenWithTheTargetAlive)
{
    Rocket rocket(launch, nullptr, 500);
    EXPECT_FLOAT_EQ(rocket.flightTime, 10.0f);
    EXPECT_EQ(rocket.locationID, 500);
    // Ten steps of one second use up exactly the 10 seconds, and the rocket is still alive at that
    // point. It takes the eleventh update to end it.
    for (int second = 0; second < 10; ++second) {
        rocket.update(&gameData, 1.0f);
        ASSERT_FALSE(rocket.isDead()) << second;
    }
    rocket.update(&gameData, 1.0f);
    EXPECT_TRUE(rocket.isDead());
}

TEST_F(RocketTest, TargetStraightAheadNeedsNoSteering)
{
    // The launch faces along +Z, where the target stands, so rotation and direction are compared
    // exactly: even a slight turn would fail.
    Rocket rocket(launch, nullptr, 500);
    rocket.update(&gameData, 0.5f);
    EXPECT_EQ(rocket.rotation, Ogre::Vector3::ZERO);
    EXPECT_EQ(rocket.movementDirection, Ogre::Vector3::UNIT_Z);
}

TEST_F(RocketTest, GoneTargetOrNoVelocityEndsTheFlight)
{
    RocketLaunchData stalled = launch;
    // Range over velocity has no finite result here, so the rocket must get a flight time of 0 and
    // leave a line in the log.
    stalled.weaponVelocity = 0.0f;
    Rocket still(stalled, nullptr, 500);
    EXPECT_FLOAT_EQ(still.flightTime, 0.0f);
    EXPECT_TRUE(ProductionWorld::logHas("has no positive velocity"));

    Rocket lost(launch, nullptr, 500);
    // This destroys the target, so the fixture's pointer must not be used afterwards. Only 0.1 of
    // 10 seconds is flown, which leaves the missing target as the cause of death.
    gameData.removeAndDestroySpaceUnit(target->id, false);
    lost.update(&gameData, 0.1f);
    EXPECT_TRUE(lost.isDead());
}

class WreckTest : public ::testing::Test {
protected:
    WreckTest()
        : ship(SpaceUnitIDManager::nextID(), SPACEUNIT_SPACESHIP, 0, ProductionWorld::SYSTEM,
               Ogre::Vector3(5, 6, 7), world.faction(0).findLayoutById(ProductionWorld::SHIP_LAYOUT))
    {
        ship.velocity = 12.0f;
        ship.movementDirection = Ogre::Vector3::UNIT_X;
    }
    // The startup options outlive the test. Resetting the flag here also covers a test that stops
    // early at a failed assertion, which would otherwise leave later tests in editor mode.
    ~WreckTest() override { StartupOptions::getSingleton()->editor = false; }

    // The world must be declared before the ship, because the ship's initializer takes its layout
    // from the world's faction.
    ProductionWorld world;
    Spaceship ship;
};

TEST_F(WreckTest, ZeroOffsetPartKeepsTheShipsPositionDirectionAndSpeed)
{
    std::vector<SpaceUnit*> wrecks;
    ship.createWrecks(wrecks);
    ASSERT_EQ(wrecks.size(), 2u);
    // The wrecks arrive as raw pointers that the caller has to free. Wrapping them at once keeps a
    // failed assertion below from leaking them.
    std::unique_ptr<SpaceUnit> first(wrecks[0]);
    std::unique_ptr<SpaceUnit> second(wrecks[1]);
    auto* wreck = dynamic_cast<ShipWreck*>(first.get());
    ASSERT_NE(wreck, nullptr);
    EXPECT_EQ(wreck->position, ship.position);
    EXPECT_EQ(wreck->movementDirection, Ogre::Vector3::UNIT_X);
    EXPECT_FLOAT_EQ(wreck->velocity, 12.0f);
    // No local faction here: the ship shows its hull's name.
    EXPECT_EQ(wreck->getDisplayName(), L"[Wreck of] Corvette");
    EXPECT_FALSE(wreck->destroyed);
    // The delay is not one fixed value, so its limits are checked, and the countdown is tied to
    // it: a delay of 2.0 gives a countdown of 2.3.
    EXPECT_GE(wreck->modelExchangeDelay, 2.0f);
    EXPECT_LE(wreck->modelExchangeDelay, 10.0f);
    EXPECT_FLOAT_EQ(wreck->destroyCountdown, wreck->modelExchangeDelay + 0.3f);
    // The part of type 1 burns out.
    EXPECT_TRUE(dynamic_cast<ShipWreck*>(second.get())->destroyed);
    // The second part leaves faster than the ship, at 12 + 0.2 * 5 = 13.
    EXPECT_FLOAT_EQ(second->velocity, 12.0f + 0.2f * 5.0f);
}

TEST_F(WreckTest, EditorWrecksNeitherMoveNorBurn)
{
    // The flag has to be set before the wreck is built, since the burn-out is already decided when
    // the constructor returns. Part 1 is the one that burns outside the editor.
    StartupOptions::getSingleton()->editor = true;
    ShipWreck wreck(ship, ship.getHull(), 1);
    EXPECT_FALSE(wreck.destroyed);
    const Ogre::Vector3 where = wreck.position;
    wreck.update(1.0f);
    EXPECT_EQ(wreck.position, where);
}

TEST_F(WreckTest, FormsResolveThePartAndRefuseAnIndexOutsideTheHull)
{
    ShipWreck wreck(ship, ship.getHull(), 1);
    BitStream stream;
    wreck.writeToBitStream(stream);
    ShipWreck fromStream;
    // No game data is passed, so hull and part must be found without it.
    ASSERT_TRUE(fromStream.readFromBitStream(nullptr, stream));
    ASSERT_NE(fromStream.wreckPart, nullptr);
    EXPECT_EQ(fromStream.wreckPart->type, 1);
    EXPECT_FLOAT_EQ(fromStream.destroyCountdown, wreck.destroyCountdown);

    // The hull has two parts, so 0 and 1 are valid and these two values lie just outside either
    // end. The part stays null while the hull is still resolved.
    for (int32_t index : {-1, 2}) {
        wreck.wreckPartID = index;
        TiXmlElement element("spaceUnit");
        wreck.exchange(nullptr, &element, true);
        ShipWreck fromXml;
        fromXml.exchange(nullptr, &element, false);
        EXPECT_EQ(fromXml.wreckPart, nullptr);
        EXPECT_EQ(fromXml.getPartModel(), nullptr);
        EXPECT_EQ(fromXml.hull, ship.getHull());
    }
}

TEST(NebularDataTest, UnknownTemplateOnTheStreamIsLoggedWithItsName)
{
    TempProfile profile(true);
    NebularData nebula(500, Ogre::Vector3(1, 2, 3), "Dust", Ogre::Vector3::ZERO);
    EXPECT_EQ(nebula.getDisplayName(), L"Nebular");
    // The writer had no template either: the form is written by hand with the name.
    BitStream named;
    // The qualified call writes the base part alone. Name and size must follow in the order in
    // which the reader takes them.
    nebula.SpaceUnit::writeToBitStream(named);
    named.writeCompressedString("Dust");
    for (float v : {1.0f, 2.0f, 3.0f})
        named.writeFloat(v);
    NebularData read;
    ASSERT_TRUE(read.readFromBitStream(nullptr, named));
    EXPECT_EQ(read.nebularTemplate, nullptr);
    // An unknown template does not stop the reading: the call succeeds and the size after the name
    // still arrives.
    EXPECT_EQ(read.size, Ogre::Vector3(1, 2, 3));
    EXPECT_TRUE(ProductionWorld::logHas("NebularData::read(): template not found:< Dust>"));
}

} // namespace
