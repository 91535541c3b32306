// The units of orbital structures: build progress, the command step, the bounding radius, and the slot freed
// when a hit destroys the structure.
#include <gtest/gtest.h>

#include "production/ProductionWorld.h"
#include "ships/WeaponComponent.h"
#include "transport/BitStream.h"

namespace {

// The fixture's world supplies the planet, the layouts and the manager, so each structure here is
// created by a real placement command, not by hand.
class OrbitalStructureTest : public ::testing::Test {
protected:
    // A structure of the definition ordered on the home planet's orbit slot 3; its unit.
    OrbitalStructureData* order(const std::string& definition)
    {
        world.send(ProductionWorld::command(0, 4, world.home, 4, definition, ProductionWorld::YARD_LAYOUT), 1);
        // The unit is found through the id in the latest answer, so nothing may be sent in
        // between. The cast gives null if that id does not belong to a structure.
        return dynamic_cast<OrbitalStructureData*>(world.gameData.getSpaceUnit(world.recorder.last()->command.mUnitId));
    }

    ProductionWorld world;
};

TEST_F(OrbitalStructureTest, UnfinishedStructureReportsItsProgressAndDoesNotAct)
{
    OrbitalStructureData* structure = order("T/Shipyard");
    ASSERT_NE(structure, nullptr);
    EXPECT_EQ(world.recorder.last()->command.mResultCode, 3);
    world.home->getSlot(4)->getOrder()->setRemainingProductionPoints(40.0f);

    // Completion is the share of the cost already spent: with 40 of 100 points left it is 1 -
    // 40/100 = 0.6. Until it reaches 1 the command step returns false.
    EXPECT_FLOAT_EQ(structure->getCompletion(), 0.6f);
    EXPECT_FALSE(structure->commandStep(0.1f));

    world.home->getSlot(4)->getOrder()->setRemainingProductionPoints(0.0f);
    EXPECT_FLOAT_EQ(structure->getCompletion(), 1.0f);
    EXPECT_TRUE(structure->commandStep(0.1f));
}

TEST_F(OrbitalStructureTest, BoundingRadiusDependsOnTheStructureKind)
{
    EXPECT_FLOAT_EQ(order("T/RepairDock")->getBoundingSphere().radius, 10.0f);
    OrbitalStructureData lost(&world.gameData);
    lost.planetID = world.home->id;
    // The planet has no slot 99, so the kind of structure cannot be found: the radius falls back
    // to 5 and the failed lookup is logged.
    lost.planetSlotID = 99;
    EXPECT_FLOAT_EQ(lost.getBoundingSphere().radius, 5.0f);
    EXPECT_TRUE(ProductionWorld::logHas("Nor PlanetComponentInstance found for OrbitalStructureData '' on planet '" +
                                        std::to_string(world.home->id) + "' and slot '99'"));
}

TEST_F(OrbitalStructureTest, DestroyingHitFreesTheSlotAndItsQueueEntry)
{
    OrbitalStructureData* structure = order("T/Shipyard");
    PlanetBuildingEvent* slot = world.home->getSlot(4);
    ASSERT_NE(slot->getOrder(), nullptr);

    WeaponComponent weapon("T/Gun");
    weapon.weaponType = 0;
    BitStream stream;
    // The first hit is one the structure survives, which shows that damage alone does not free the
    // slot; the second is far beyond its hit points.
    weapon.damageAmount = 50;
    structure->applyHit(&weapon, Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_Z, nullptr, true, stream, nullptr);
    EXPECT_NE(slot->getOrder(), nullptr);
    weapon.damageAmount = 100000;
    structure->applyHit(&weapon, Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_Z, nullptr, true, stream, nullptr);

    EXPECT_TRUE(structure->destroyed);
    // The yard was still being built, so its loss has to clear the slot and remove the queue entry
    // too; a leftover entry would go on taking the planet's points.
    EXPECT_EQ(slot->getOrder(), nullptr);
    EXPECT_FALSE(slot->buildingFinished);
    EXPECT_EQ(slot->constructionQueueId, -1);
    EXPECT_EQ(world.home->getConstructionQueue().size(), 0u);
    // A round afterwards has nothing to build.
    world.manager->processRound();
}

TEST_F(OrbitalStructureTest, PlaceholderWithoutEntryIsComplete)
{
    OrbitalStructureData* yard = world.buildShipyard();
    ASSERT_NE(yard, nullptr);
    const Spaceship ship(SpaceUnitIDManager::nextID(), SPACEUNIT_STRUCTURE, 0, ProductionWorld::SYSTEM,
                         Ogre::Vector3::ZERO, nullptr);
    // The placeholder is bound to the yard's slot, but no queue entry was made for its ship. With
    // nothing left to count down it reports itself complete instead of taking over the slot's
    // progress.
    PlanetComponentOrder boundTo(nullptr, world.home->id, 4);
    OrbitalStructureData placeholder(boundTo, &world.gameData, ship);
    EXPECT_FLOAT_EQ(placeholder.getCompletion(), 1.0f);
    // Destroying a placeholder leaves its shipyard's slot alone.
    placeholder.hitpoints = 1;
    WeaponComponent weapon("T/Gun");
    weapon.weaponType = 0;
    weapon.damageAmount = 5;
    BitStream stream;
    // The damage of 5 exceeds the single hit point, so this one hit destroys it.
    placeholder.applyHit(&weapon, Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_Z, nullptr, true, stream, nullptr);
    EXPECT_TRUE(placeholder.destroyed);
    EXPECT_NE(world.home->getSlot(4)->getOrder(), nullptr);
}

TEST_F(OrbitalStructureTest, FormsKeepPlanetAndSlotAndTheKind)
{
    OrbitalStructureData* structure = order("T/Shipyard");
    TiXmlElement element("spaceUnit");
    // The last argument sets the direction: true writes into the element, false reads from it. The
    // same element serves for both.
    structure->exchange(&world.gameData, &element, true);
    OrbitalStructureData fromXml(&world.gameData);
    fromXml.exchange(&world.gameData, &element, false);
    EXPECT_EQ(fromXml.planetID, world.home->id);
    EXPECT_EQ(fromXml.planetSlotID, 4);
    EXPECT_EQ(fromXml.unitType, SPACEUNIT_STRUCTURE);

    BitStream stream;
    structure->writeToBitStream(stream);
    OrbitalStructureData fromStream(&world.gameData);
    ASSERT_TRUE(fromStream.readFromBitStream(&world.gameData, stream));
    EXPECT_EQ(fromStream.planetID, world.home->id);
    EXPECT_EQ(fromStream.planetSlotID, 4);
    // The stream carries the layout as well, so the receiver can tell the kind of structure from
    // its hull.
    ASSERT_NE(fromStream.getLayout(), nullptr);
    EXPECT_EQ(fromStream.getLayout()->getHullId(), "Test/Structure/Shipyard");
}

} // namespace
