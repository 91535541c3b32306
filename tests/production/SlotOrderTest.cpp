// The order part of the planet slot record: the order classes its forms recreate, the xeno ruin it can be
// given, and when it counts as a xeno site.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include "production/ProductionWorld.h"
#include "transport/BitStream.h"

namespace {

TEST(SlotOrderTest, SlotFormsRecreateTheOrbitalStructureOrder)
{
    ProductionWorld world;
    PlanetBuildingEvent slot(4, 32, world.home->id);
    slot.link(-1, new OrbitalStructureOrder(world.shipyard, world.home->id, 4, 10777));

    TiXmlElement element("planetSlot");
    slot.exchange(&world.gameData, &element, true);
    PlanetBuildingEvent fromXml;
    fromXml.exchange(&world.gameData, &element, false);
    auto* xmlOrder = dynamic_cast<OrbitalStructureOrder*>(fromXml.getOrder());
    ASSERT_NE(xmlOrder, nullptr);
    EXPECT_EQ(xmlOrder->orbitalStructureID, 10777);

    BitStream stream;
    slot.writeToBitStream(stream);
    PlanetBuildingEvent fromStream;
    EXPECT_TRUE(fromStream.readFromBitStream(&world.gameData, stream));
    auto* streamOrder = dynamic_cast<OrbitalStructureOrder*>(fromStream.getOrder());
    ASSERT_NE(streamOrder, nullptr);
    EXPECT_EQ(streamOrder->orbitalStructureID, 10777);
    EXPECT_EQ(streamOrder->component, world.shipyard);
}

TEST(SlotOrderTest, RuinAndUnfinishedResearcherAreXenoSites)
{
    ProductionWorld world;
    PlanetBuildingEvent* slot = world.free->getSlot(1);
    slot->findXenoRuin(1, world.free->id);
    ASSERT_NE(slot->getOrder(), nullptr);
    EXPECT_TRUE(slot->buildingFinished);
    EXPECT_TRUE(slot->isFinishedState());
    EXPECT_TRUE(world.free->hasXenoRuin());

    // A researcher goes onto the ruin of an unowned planet and keeps the ruin as the previous component.
    world.send(ProductionWorld::command(0, -1, world.free, 1, "T/XenoResearcher"), 1);
    auto* order = dynamic_cast<PlanetComponentOrder*>(slot->getOrder());
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->component, world.researcher);
    EXPECT_EQ(order->lastComponent, world.ruin);
    EXPECT_FALSE(slot->buildingFinished);
    EXPECT_TRUE(slot->isFinishedState());
    EXPECT_EQ(world.recorder.last()->channel, 0);

    // Aborted, the ruin comes back finished and the costs go back.
    NetworkCommand abort = ProductionWorld::command(0, -1, world.free, 1);
    abort.mConstructionId = world.recorder.last()->command.mConstructionId;
    world.send(abort, 4);
    order = dynamic_cast<PlanetComponentOrder*>(slot->getOrder());
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->component, world.ruin);
    EXPECT_TRUE(slot->buildingFinished);
    EXPECT_FLOAT_EQ(world.ore(0), 1000.0f);

    // Any other definition on a xeno site does nothing; a missing ruin level leaves the slot alone.
    world.send(ProductionWorld::command(0, -1, world.free, 1, "T/Mine"), 1);
    EXPECT_EQ(dynamic_cast<PlanetComponentOrder*>(slot->getOrder())->component, world.ruin);
    world.free->getSlot(2)->findXenoRuin(3, world.free->id);
    EXPECT_EQ(world.free->getSlot(2)->getOrder(), nullptr);
    EXPECT_FALSE(world.free->getSlot(2)->isFinishedState());
}

} // namespace
