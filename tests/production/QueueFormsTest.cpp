// The construction queue's savegame and stream forms, and the order forms they carry.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include "gamedata/ComponentOrderFactory.h"
#include "gamedata/LayoutConstructionOrder.h"
#include "production/ProductionWorld.h"
#include "support/BitStreamCuts.h"
#include "transport/BitStream.h"

namespace {

// Copies the fields of one queue entry; the order is only pointed to, not owned. An entry without
// an order gets a remaining value of -1, which cannot be mistaken for a finished order with 0
// points left.
struct EntryView {
    int32_t spaceUnitID, factionID, planetSlotID, planetID, constructionID, starsystemID;
    bool paused;
    ProductionOrder* order;
    float remaining;
};

std::vector<EntryView> viewOf(const ConstructionQueue& queue)
{
    std::vector<EntryView> view;
    for (const auto& e : queue.getElements())
        view.push_back(EntryView{e->spaceUnitID, e->factionID, e->planetSlotID, e->planetID, e->constructionID,
                                 e->starsystemID, e->paused, e->order,
                                 e->order ? e->order->getRemainingProductionPoints() : -1.0f});
    return view;
}

class QueueFormsTest : public ::testing::Test {
protected:
    // A mine, a paused mine and a ship under construction with 150 of 240 points left.
    void SetUp() override
    {
        // The shipyard comes first because buildShipyard clears the home queue and the ship is
        // ordered at its slot 4. The queue then holds the mines of slots 1 and 2 as entries 0 and
        // 1 and the ship as entry 2.
        world.buildShipyard();
        world.send(ProductionWorld::command(0, -1, world.home, 1, "T/Mine"), 1);
        world.send(ProductionWorld::command(0, -1, world.home, 2, "T/Mine"), 1);
        world.send(ProductionWorld::command(0, 6, world.home, 4, "", ProductionWorld::SHIP_LAYOUT), 1);
        ConstructionQueue& queue = world.home->getConstructionQueue();
        queue.getElements()[1]->paused = true;
        // A partly spent value lets the round trips tell a stored remainder from a freshly
        // computed cost of 240.
        queue.getElements()[2]->order->setRemainingProductionPoints(150.0f);
    }

    void expectSameEntries(const ConstructionQueue& read, bool sameComponentOrders)
    {
        const std::vector<EntryView> expected = viewOf(world.home->getConstructionQueue());
        const std::vector<EntryView> actual = viewOf(read);
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(actual[i].spaceUnitID, expected[i].spaceUnitID);
            EXPECT_EQ(actual[i].factionID, expected[i].factionID);
            EXPECT_EQ(actual[i].planetSlotID, expected[i].planetSlotID);
            EXPECT_EQ(actual[i].constructionID, expected[i].constructionID);
            EXPECT_EQ(actual[i].starsystemID, expected[i].starsystemID);
            EXPECT_EQ(actual[i].paused, expected[i].paused);
            EXPECT_FLOAT_EQ(actual[i].remaining, expected[i].remaining);
            // Reading does not build new orders for the mines but finds those standing in slots 1
            // and 2 of the same planet, so the pointers must match. The ship's order is compared
            // through its layout below.
            if (sameComponentOrders && i < 2) {
                EXPECT_EQ(actual[i].order, expected[i].order);
            }
        }
        const auto* layoutOrder = read.getElements()[2]->getLayoutOrder();
        ASSERT_NE(layoutOrder, nullptr);
        ASSERT_NE(layoutOrder->getLayout(), nullptr);
        EXPECT_EQ(layoutOrder->getLayout()->id, ProductionWorld::SHIP_LAYOUT);
        EXPECT_EQ(layoutOrder->component->componentType, STRUCTURE_LAYOUT_CONSTRUCTION);
    }

    ProductionWorld world;
};

TEST_F(QueueFormsTest, XmlRoundTripKeepsEntriesOrdersAndTheProductionSpentOnAShip)
{
    TiXmlElement element("construction_queue");
    // One method works both ways: true writes the queue into the element, false fills the queue
    // from it.
    world.home->getConstructionQueue().exchange(&world.gameData, *world.home, &element, true);

    ConstructionQueue read(world.home->id);
    read.exchange(&world.gameData, *world.home, &element, false);

    expectSameEntries(read, true);
    EXPECT_EQ(read.getIdCounter(), world.home->getConstructionQueue().getIdCounter());
}

TEST_F(QueueFormsTest, OlderFilesWithoutRemainingPointsStartTheShipAtFullCost)
{
    TiXmlElement element("construction_queue");
    world.home->getConstructionQueue().exchange(&world.gameData, *world.home, &element, true);
    TiXmlElement* ship = element.FirstChildElement("ConstructionQueueElements")
                             ->FirstChildElement("ConstructionQueueElement")
                             ->NextSiblingElement()
                             ->NextSiblingElement();
    // Removes the stored remainder from the third element, the ship. The reader then falls back to
    // the full cost of 240, and the 150 set in SetUp is lost.
    ship->RemoveChild(ship->FirstChildElement("remainingProductionPoints"));

    ConstructionQueue read(world.home->id);
    read.exchange(&world.gameData, *world.home, &element, false);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_FLOAT_EQ(read.getElements()[2]->order->getRemainingProductionPoints(), 240.0f);
}

TEST_F(QueueFormsTest, XmlEntriesWithoutOrderAreDropped)
{
    TiXmlElement element("construction_queue");
    world.home->getConstructionQueue().exchange(&world.gameData, *world.home, &element, true);
    TiXmlElement* first =
        element.FirstChildElement("ConstructionQueueElements")->FirstChildElement("ConstructionQueueElement");
    // The planet's slots end at 5, so slot 77 leads to no order. That entry is left out while the
    // others are still read, 3 - 1 = 2.
    first->FirstChildElement("planetSlotID")->FirstChild()->SetValue("77");

    ConstructionQueue read(world.home->id);
    read.exchange(&world.gameData, *world.home, &element, false);
    EXPECT_EQ(read.size(), 2u);
    EXPECT_TRUE(ProductionWorld::logHas("has no order"));
}

TEST_F(QueueFormsTest, StreamRoundTripCarriesTheShipOrderWithItsOwnLayout)
{
    BitStream stream;
    world.home->getConstructionQueue().writeToBitStream(stream);

    ConstructionQueue read(world.home->id);
    ASSERT_TRUE(read.readFromBitStream(stream, *world.home));
    expectSameEntries(read, true);
    // The read is given the planet but no game data, so the layout travels in the stream and the
    // order keeps it as layoutCopy.
    EXPECT_NE(read.getElements()[2]->getLayoutOrder()->layoutCopy, nullptr);
}

TEST_F(QueueFormsTest, CutStreamLeavesTheQueueAsItWas)
{
    BitStream stream;
    world.home->getConstructionQueue().writeToBitStream(stream);
    const size_t bits = stream.getWriteOffset();
    // The cuts leave nothing, a short start, half, and all but the last bit, so even an almost
    // complete stream has to be refused as a whole.
    for (size_t cut : {size_t(0), size_t(40), bits / 2, bits - 1}) {
        SCOPED_TRACE(cut);
        BitStream shorter = firstBitsOf(stream, cut);
        ConstructionQueue read(world.home->id);
        // The entry put in beforehand shows whether the queue was touched: a reader that cleared
        // it first or appended entries while reading would not leave exactly one.
        read.appendElement(0, world.home->getSlot(1)->getOrder(), 1, 1, -1);
        EXPECT_FALSE(read.readFromBitStream(shorter, *world.home));
        EXPECT_EQ(read.size(), 1u);
    }
}

TEST_F(QueueFormsTest, StreamCountAboveTheBoundIsRefused)
{
    BitStream stream;
    stream.writeInt32(3);
    stream.writeInt32(ConstructionQueue::MAX_ELEMENTS + 1);
    ConstructionQueue read(world.home->id);
    EXPECT_FALSE(read.readFromBitStream(stream, *world.home));
}

TEST(OrderFormsTest, XmlFactoryChoosesTheOrderClassByComponentType)
{
    ProductionWorld world;
    OrbitalStructureOrder structure(world.shipyard, world.home->id, 4, 12345);
    PlanetComponentOrder component(world.mine, world.home->id, 1);
    struct Case {
        ProductionOrder* written;
        bool orbital;
    };
    // Both orders are written through the same base class call, and the reader picks the class by
    // the component type it finds. The definition comes back as the registered object, hence the
    // pointer comparison; the caller owns the returned order.
    for (const Case& c : {Case{&structure, true}, Case{&component, false}}) {
        TiXmlElement element("componentInstance");
        c.written->exchange(&world.gameData, &element, true);
        std::unique_ptr<PlanetComponentOrder> read(createComponentOrderFromXml(&world.gameData, &element));
        EXPECT_EQ(dynamic_cast<OrbitalStructureOrder*>(read.get()) != nullptr, c.orbital);
        EXPECT_EQ(read->component, c.orbital ? world.shipyard : world.mine);
        EXPECT_FLOAT_EQ(read->getRemainingProductionPoints(), c.written->getRemainingProductionPoints());
    }
    // An element with nothing in it reads as an empty type name, which is logged and does not lead
    // to a structure order.
    TiXmlElement bare("componentInstance");
    std::unique_ptr<PlanetComponentOrder> read(createComponentOrderFromXml(&world.gameData, &bare));
    EXPECT_EQ(dynamic_cast<OrbitalStructureOrder*>(read.get()), nullptr);
    EXPECT_TRUE(ProductionWorld::logHas("unknown PlanetComponentType: ''."));
}

TEST(OrderFormsTest, StreamFactoryRewindsAndReadsTheWholeOrder)
{
    ProductionWorld world;
    OrbitalStructureOrder structure(world.shipyard, world.home->id, 4, 12345);
    structure.lastComponent = world.repairDock;
    BitStream stream;
    structure.writeToBitStream(stream);
    std::unique_ptr<PlanetComponentOrder> read(createComponentOrderFromStream(&world.gameData, stream));
    auto* orbital = dynamic_cast<OrbitalStructureOrder*>(read.get());
    ASSERT_NE(orbital, nullptr);
    EXPECT_EQ(orbital->orbitalStructureID, 12345);
    EXPECT_EQ(orbital->component, world.shipyard);
    EXPECT_EQ(orbital->lastComponent, world.repairDock);
    // The factory reads ahead to learn the type, then goes back and reads the order from its
    // start. With no bit left over, data following an order in a stream would be read from the
    // right place.
    EXPECT_EQ(stream.getNumberOfUnreadBits(), 0u);
}

TEST(OrderFormsTest, OrdersStartWithTheirProductionCost)
{
    ProductionWorld world;
    SpaceshipLayout* layout = world.faction(0).findLayoutById(ProductionWorld::SHIP_LAYOUT);
    PlanetComponentDefinition* hullData = SpaceshipLayout::getHullData(layout);
    EXPECT_EQ(hullData->specialComponentType, STRUCTURE_SPACESHIP);
    EXPECT_EQ(hullData->category, COMPONENT_CLASS_SPACESHIP);
    // The id is the layout's id as text, while the icon comes from the hull. The category differs
    // between the corvette layout and the station layout.
    EXPECT_EQ(hullData->id, "7");
    EXPECT_EQ(hullData->iconTexture, "Icon/Hull/Corvette");
    EXPECT_EQ(SpaceshipLayout::getHullData(world.faction(0).findLayoutById(ProductionWorld::STATION_LAYOUT))->category,
              COMPONENT_CLASS_SPACESTRUCTURES);

    PlanetComponentOrder component(world.mine, 1, 0);
    LayoutConstructionOrder ship(1, hullData, 3, 10500, nullptr);
    // The points left start at the full price, so progress starts at 0. The ship's 240 is twice
    // the 120 production that ProductionWorld gives its price component.
    EXPECT_FLOAT_EQ(component.getRemainingProductionPoints(), 100.0f);
    EXPECT_FLOAT_EQ(component.getProgress(), 0.0f);
    EXPECT_FLOAT_EQ(ship.getRemainingProductionPoints(), 240.0f);
    // The order builds its own copy of the layout, which outlives the faction's.
    world.faction(0).removeLayout(ProductionWorld::SHIP_LAYOUT);
    ASSERT_NE(ship.getLayout(), nullptr);
    EXPECT_EQ(ship.getLayout()->id, ProductionWorld::SHIP_LAYOUT);
    // The order's component refers to the order's own copy, so it does not depend on the layout
    // just removed from the faction.
    EXPECT_EQ(ship.component->layout, ship.getLayout());
}

} // namespace
