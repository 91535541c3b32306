// The round-end work of the construction manager: production spent on the first active entry, completions,
// deliveries and invasions.
#include <gtest/gtest.h>

#include "production/ProductionWorld.h"

namespace {

// Each test gets its own world, since the fixture is built anew for every TEST_F. Commands go in
// through send with a channel number, the manager's answers collect in the recorder, and
// processRound plays one round end.
class ConstructionRoundTest : public ::testing::Test {
protected:
    // Orders the mine on the home planet's first slot and returns its entry.
    ConstructionQueueElement* orderMine(int32_t slot = 1)
    {
        world.send(ProductionWorld::command(0, -1, world.home, slot, "T/Mine"), 1);
        // A new entry joins at the back of the queue. The queue keeps ownership, so the pointer
        // must not be used once the entry is completed or aborted, and the order must have been
        // accepted, because back() needs a queue that is not empty.
        return world.home->getConstructionQueue().getElements().back().get();
    }

    ProductionWorld world;
};

TEST(ConstructionRoundPointsTest, PointsOfTheRoundGoToTheFirstActiveEntry)
{
    // One row holds the points left before the round, the points left after it, the channel of the
    // single answer (7 for progress, 2 for a completion) and the number of entries still queued.
    struct Case {
        float remaining;
        float left;
        int32_t channel;
        size_t entriesLeft;
    };
    // 30 production points and a boost of 5: 100 leaves 65 and a progress answer; 10 completes, the 25
    // beyond the cost are lost and nothing reaches the second entry.
    for (const Case& c : {Case{100.0f, 65.0f, 7, 2}, Case{10.0f, 0.0f, 2, 1}}) {
        ProductionWorld fresh;
        fresh.send(ProductionWorld::command(0, -1, fresh.home, 1, "T/Mine"), 1);
        fresh.send(ProductionWorld::command(0, -1, fresh.home, 2, "T/Mine"), 1);
        ConstructionQueue& queue = fresh.home->getConstructionQueue();
        // The orders are fetched before the round because a completed entry leaves the queue. Its
        // order stays behind in the slot, so first can still be read afterwards.
        ProductionOrder* first = queue.getElements()[0]->order;
        ProductionOrder* second = queue.getElements()[1]->order;
        first->setRemainingProductionPoints(c.remaining);
        // Drops the answers to the two placements, so that the count below covers the round alone.
        fresh.recorder.answers.clear();

        fresh.manager->processRound();

        EXPECT_FLOAT_EQ(first->getRemainingProductionPoints(), c.left);
        EXPECT_FLOAT_EQ(second->getRemainingProductionPoints(), 100.0f);
        EXPECT_EQ(queue.size(), c.entriesLeft);
        ASSERT_EQ(fresh.recorder.answers.size(), 1u);
        EXPECT_EQ(fresh.recorder.answers[0].channel, c.channel);
    }
}

TEST_F(ConstructionRoundTest, CompletedComponentFinishesItsSlotAndAnswersKindEight)
{
    ConstructionQueueElement* entry = orderMine();
    // Five points are fewer than the 35 of a round, so a single round completes the mine.
    entry->order->setRemainingProductionPoints(5.0f);
    // Copied now, because the entry is gone after the round while the answer still names it.
    const int32_t entryId = entry->constructionID;
    world.recorder.answers.clear();

    world.manager->processRound();

    PlanetBuildingEvent* slot = world.home->getSlot(1);
    // A finished component keeps its order in the slot with no points left. The finished flag and
    // the queue id of -1 are what tell it from one still being built.
    EXPECT_TRUE(slot->buildingFinished);
    EXPECT_EQ(slot->constructionQueueId, -1);
    ASSERT_NE(slot->getOrder(), nullptr);
    EXPECT_FLOAT_EQ(slot->getOrder()->getRemainingProductionPoints(), 0.0f);
    ASSERT_NE(world.recorder.last(), nullptr);
    EXPECT_EQ(world.recorder.last()->channel, 2);
    EXPECT_EQ(world.recorder.last()->command.mResultCode, 8);
    EXPECT_EQ(world.recorder.last()->command.mConstructionId, entryId);
    EXPECT_EQ(world.recorder.last()->command.mDefinitionName, "T/Mine");
    EXPECT_EQ(world.counted.count("component"), 1);
}

TEST_F(ConstructionRoundTest, PausedEntryIsPassedOverAndAnUnownedPlanetSpendsOnePoint)
{
    ConstructionQueueElement* paused = orderMine(1);
    ConstructionQueueElement* active = orderMine(2);
    // The paused entry stands first in the queue, yet it keeps its 100 points and the whole 35 go
    // to the next one, which drops to 65.
    paused->paused = true;
    world.manager->processRound();
    EXPECT_FLOAT_EQ(paused->order->getRemainingProductionPoints(), 100.0f);
    EXPECT_FLOAT_EQ(active->order->getRemainingProductionPoints(), 65.0f);

    // The planet loses its owner: from now on one point a round.
    world.gameData.changeSpaceUnitFaction(world.home->id, -1);
    world.manager->processRound();
    // 65 - 1 = 64: neither the production points nor the boost of the former owner count any more.
    EXPECT_FLOAT_EQ(active->order->getRemainingProductionPoints(), 64.0f);
}

TEST_F(ConstructionRoundTest, ColonyOwnsThePlanetAtOnceAndItsAbortCancelsTheRest)
{
    // On an owned planet a colony is refused.
    world.send(ProductionWorld::command(0, -1, world.home, 1, "T/Colony"), 1);
    EXPECT_TRUE(ProductionWorld::logHas("PlanetConstructionManager: Error #3"));
    EXPECT_EQ(world.recorder.last()->channel, -1);
    EXPECT_EQ(world.home->getSlot(1)->getOrder(), nullptr);

    const float oreBefore = world.ore(0);
    world.send(ProductionWorld::command(0, -1, world.free, 1, "T/Colony"), 1);
    // The planet changes hands when the colony is placed, not when it is finished. That is why the
    // mine ordered next is accepted on it.
    EXPECT_EQ(world.free->factionID, 0);
    const int32_t colonyEntry = world.free->getConstructionQueue().getElements()[0]->constructionID;
    world.send(ProductionWorld::command(0, -1, world.free, 2, "T/Mine"), 1);
    // The colony costs 20 ore and the mine 30, both taken when the order is placed.
    EXPECT_FLOAT_EQ(world.ore(0), oreBefore - 20.0f - 30.0f);

    NetworkCommand abort = ProductionWorld::command(0, -1, world.free, 1);
    // An abort names its entry by construction id and goes out on channel 4; the command carries
    // no definition.
    abort.mConstructionId = colonyEntry;
    world.send(abort, 4);

    // Without the colony the faction has no claim to the planet, so the mine in slot 2 is
    // cancelled along with it. Both costs come back, 20 + 30, and both slots lose their order and
    // queue id.
    EXPECT_EQ(world.free->factionID, -1);
    EXPECT_EQ(world.free->getConstructionQueue().size(), 0u);
    EXPECT_FLOAT_EQ(world.ore(0), oreBefore);
    for (int32_t slot : {1, 2}) {
        EXPECT_EQ(world.free->getSlot(slot)->getOrder(), nullptr);
        EXPECT_EQ(world.free->getSlot(slot)->constructionQueueId, -1);
    }
    EXPECT_EQ(world.recorder.channels().back(), 4);
}

TEST_F(ConstructionRoundTest, CompletedColonyRaisesMoraleAndPopulation)
{
    world.send(ProductionWorld::command(0, -1, world.free, 1, "T/Colony"), 1);
    world.free->getConstructionQueue().getElements()[0]->order->setRemainingProductionPoints(1.0f);

    world.manager->processRound();

    // A finished colony answers with code 9, where an ordinary component answers with 8.
    EXPECT_EQ(world.recorder.last()->command.mResultCode, 9);
    EXPECT_FLOAT_EQ(world.free->getDynamics()->moral, 1.0f);
    EXPECT_EQ(world.counted.count("colony"), 1);
    EXPECT_EQ(world.counted.count("colonised"), 1);
    // Both records of the founder.
    const FactionStatistics* managed = StatisticsManager::getSingleton()->getFactionStatistics(0, false);
    EXPECT_EQ(managed->constructedColonies, 1);
    EXPECT_EQ(managed->colonizedStarsystems, 1);
    // The founder's counts are kept twice, by the statistics manager and by the faction in the
    // game data, and a completed colony has to reach both.
    EXPECT_EQ(world.gameData.getFaction(0)->getStatistics()->constructedColonies, 1);
}

TEST_F(ConstructionRoundTest, InvasionStartsOnceThenAddsTroopsAndIsResolvedAtRoundEnd)
{
    Spaceship* carrier = world.addCarrier(0, "T/InvasionModule");
    NetworkCommand drop = ProductionWorld::command(0, 7, world.enemy, 1, "T/Invasion");
    drop.mShipId = carrier->id;
    drop.mLayoutName = "T/InvasionModule";
    // Each drop uses up one module, so the carrier is given a second one for the second drop.
    // After both drops it has none left.
    carrier->addComponent("T/InvasionModule");
    world.send(drop, 1);

    // The landing takes effect when the command arrives: no entry is queued, the slot gets no
    // order and no ore is spent. The first module puts 12 troops down, records the invading
    // faction and answers with code 10.
    EXPECT_TRUE(world.enemy->invasionInProgress);
    EXPECT_EQ(world.enemy->getDynamics()->invasionEnemyFactionId, 0);
    EXPECT_EQ(world.enemy->getDynamics()->droppedEnemyTroops, 12);
    EXPECT_EQ(world.enemy->getConstructionQueue().size(), 0u);
    EXPECT_EQ(world.recorder.last()->channel, 0);
    EXPECT_EQ(world.recorder.last()->command.mResultCode, 10);
    EXPECT_EQ(world.recorder.last()->command.mShipId, carrier->id);
    EXPECT_FALSE(world.enemy->getSlot(1)->getOrder());

    world.send(drop, 1);
    // The invasion is already under way, so the same command only adds troops, 12 + 12 = 24, and
    // answers with code 0 instead of 10.
    EXPECT_EQ(world.enemy->getDynamics()->droppedEnemyTroops, 24);
    EXPECT_EQ(world.recorder.last()->command.mResultCode, 0);
    EXPECT_FALSE(carrier->hasComponent("T/InvasionModule"));
    EXPECT_FLOAT_EQ(world.ore(0), 1000.0f);

    // Defenders alone repel, invaders alone seize.
    world.enemy->getDynamics()->droppedTroops = 1000;
    // With one side at zero the outcome does not depend on how a battle between the two would go.
    world.enemy->getDynamics()->droppedEnemyTroops = 0;
    world.manager->processRound();
    EXPECT_FALSE(world.enemy->invasionInProgress);
    EXPECT_EQ(world.enemy->getDynamics()->invasionEnemyFactionId, -1);
    EXPECT_EQ(world.enemy->factionID, 1);
    EXPECT_EQ(world.counted.count("repelled"), 1);

    // The repelled invasion cleared the flag and the invader's id, so a running invasion is set up
    // again by hand, this time without defenders.
    world.enemy->invasionInProgress = true;
    world.enemy->getDynamics()->invasionEnemyFactionId = 0;
    world.enemy->getDynamics()->droppedTroops = 0;
    world.enemy->getDynamics()->droppedEnemyTroops = 1000;
    world.manager->processRound();
    EXPECT_EQ(world.enemy->factionID, 0);
    EXPECT_FALSE(world.enemy->invasionInProgress);
    EXPECT_EQ(world.counted.count("seized"), 1);
    // A seized planet is entered for both sides, as a gain for the invader and a loss for the
    // former owner.
    EXPECT_EQ(world.gameData.getFaction(0)->getStatistics()->seizedPlanets, 1);
    EXPECT_EQ(world.gameData.getFaction(1)->getStatistics()->lostPlanets, 1);
}

TEST_F(ConstructionRoundTest, InvasionModuleOnOwnPlanetAddsDefenders)
{
    Spaceship* carrier = world.addCarrier(0, "T/InvasionModule");
    NetworkCommand drop = ProductionWorld::command(0, 7, world.home, 1, "T/Invasion");
    drop.mShipId = carrier->id;
    drop.mLayoutName = "T/InvasionModule";
    world.send(drop, 1);
    // The command has the same form as an invasion; the planet's owner decides what it does. On
    // the faction's own planet the 12 troops join the defenders and no invasion begins.
    EXPECT_EQ(world.home->getDynamics()->droppedTroops, 12);
    EXPECT_FALSE(world.home->invasionInProgress);
}

TEST_F(ConstructionRoundTest, ShipIsBuiltAtTwiceItsCostAndDeliveredWithTheReservedId)
{
    // A ship order needs a shipyard in the slot it names, here slot 4, which stays occupied by the
    // yard while the ship is built.
    OrbitalStructureData* yard = world.buildShipyard();
    ASSERT_NE(yard, nullptr);
    world.send(ProductionWorld::command(0, 6, world.home, 4, "", ProductionWorld::SHIP_LAYOUT), 1);

    const ResultRecorder::Answer* placed = world.recorder.last();
    ASSERT_EQ(placed->channel, 0);
    EXPECT_EQ(placed->command.mResultCode, 1);
    // Copied out because the answer lives in the recorder, which takes in more answers during the
    // round. The id is reserved at placement and stays the same up to delivery.
    const int32_t unitId = placed->command.mUnitId;
    ConstructionQueueElement* entry = world.home->getConstructionQueue().findElementByUnit(unitId);
    ASSERT_NE(entry, nullptr);
    EXPECT_FLOAT_EQ(entry->order->getRemainingProductionPoints(), 240.0f);
    EXPECT_FLOAT_EQ(world.ore(0), 1000.0f - 40.0f - 10.0f);

    // Until delivery the reserved id belongs to a placeholder of the structure type, set beside
    // the yard at an offset of (10, 0, -4). Its completion comes from the queue entry and starts
    // at zero.
    auto* placeholder = dynamic_cast<OrbitalStructureData*>(world.gameData.getSpaceUnit(unitId));
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->unitType, SPACEUNIT_STRUCTURE);
    EXPECT_EQ(placeholder->position, yard->position + Ogre::Vector3(10.0f, 0.0f, -4.0f));
    EXPECT_FLOAT_EQ(placeholder->getCompletion(), 0.0f);

    // 20 points are within the 35 of one round, so the next round delivers the ship.
    entry->order->setRemainingProductionPoints(20.0f);
    world.manager->processRound();

    // The unit is looked up again by id: a spaceship has taken the placeholder's place, so the
    // earlier pointer must not be used any more.
    SpaceUnit* delivered = world.gameData.getSpaceUnit(unitId);
    ASSERT_NE(delivered, nullptr);
    EXPECT_EQ(delivered->unitType, SPACEUNIT_SPACESHIP);
    EXPECT_EQ(dynamic_cast<Spaceship*>(delivered)->getLayout()->id, ProductionWorld::SHIP_LAYOUT);
    EXPECT_EQ(world.home->getConstructionQueue().size(), 0u);
    EXPECT_EQ(world.recorder.last()->command.mResultCode, 2);
    EXPECT_EQ(world.recorder.last()->command.mLayoutId, ProductionWorld::SHIP_LAYOUT);
    EXPECT_EQ(world.counted.count("ship"), 1);
    // Counted by the hull's ship class, the layout remembered in the match totals only.
    const LayoutStatistics& own = *world.gameData.getFaction(0)->getStatistics();
    // The map leads from ship class to number built, here one ship of class 5.
    EXPECT_EQ(own.constructedShips, (FactionStatistics::CountMap{{5, 1}}));
    EXPECT_TRUE(own.containsLayout(ProductionWorld::SHIP_LAYOUT));
    EXPECT_EQ(StatisticsManager::getSingleton()->getFactionStatistics(0, false)->constructedShips,
              (FactionStatistics::CountMap{{5, 1}}));
}

TEST_F(ConstructionRoundTest, AbortedShipTakesItsPlaceholderAwayAndRefunds)
{
    world.buildShipyard();
    // Taken after the yard is built, so the comparison at the end covers the refund of the ship
    // only.
    const float before = world.ore(0);
    world.send(ProductionWorld::command(0, 6, world.home, 4, "", ProductionWorld::SHIP_LAYOUT), 1);
    const int32_t unitId = world.recorder.last()->command.mUnitId;
    const int32_t entryId = world.recorder.last()->command.mConstructionId;
    ASSERT_NE(world.gameData.getSpaceUnit(unitId), nullptr);

    NetworkCommand abort = ProductionWorld::command(0, -1, world.home, 4);
    // Slot 4 holds the finished yard as well as the ship order, so the construction id is what
    // singles out the ship.
    abort.mConstructionId = entryId;
    world.send(abort, 4);

    // The placeholder has to go with the entry, or an unfinished unit that nothing completes would
    // stay in space.
    EXPECT_EQ(world.gameData.getSpaceUnit(unitId), nullptr);
    EXPECT_EQ(world.home->getConstructionQueue().size(), 0u);
    EXPECT_FLOAT_EQ(world.ore(0), before);
    EXPECT_EQ(world.recorder.last()->channel, 4);
    EXPECT_EQ(world.recorder.last()->command.mResultCode, 5);
    EXPECT_EQ(world.recorder.last()->command.mUnitId, unitId);
    // The shipyard stays.
    EXPECT_NE(world.home->getSlot(4)->getOrder(), nullptr);
}

TEST_F(ConstructionRoundTest, DeepSpaceStructureNeedsAnScvLayoutAndRetriesEveryRound)
{
    world.buildShipyard();
    // The structure is delivered as a spaceship built from this layout. Without the layout there
    // is nothing to deliver, although the points are paid up.
    world.faction(0).removeLayout(ProductionWorld::SCV_LAYOUT);
    world.send(ProductionWorld::command(0, 8, world.home, 4, "", ProductionWorld::STATION_LAYOUT), 1);
    ConstructionQueueElement* entry = world.home->getConstructionQueue().getElements()[0].get();
    entry->order->setRemainingProductionPoints(1.0f);

    world.manager->processRound();
    world.manager->processRound();
    // Two rounds with a single point left have not removed the entry: it waits in the queue and is
    // tried again each round.
    EXPECT_EQ(world.home->getConstructionQueue().size(), 1u);

    ProductionWorld::addLayout(world.faction(0), ProductionWorld::SCV_LAYOUT, L"[scv]", "Test/ShipHull/Corvette", 0, 0);
    world.manager->processRound();
    EXPECT_EQ(world.home->getConstructionQueue().size(), 0u);
    auto* scv = dynamic_cast<Spaceship*>(world.gameData.getSpaceUnit(world.recorder.last()->command.mUnitId));
    ASSERT_NE(scv, nullptr);
    // What arrives is the carrying ship, not the station itself. It takes the station's name into
    // its own, holds the station's layout and has the component for setting it up.
    EXPECT_EQ(scv->getDisplayName(), L"[scv] (Station)");
    ASSERT_NE(scv->getDeepSpaceStructureLayout(), nullptr);
    EXPECT_EQ(scv->getDeepSpaceStructureLayout()->id, ProductionWorld::STATION_LAYOUT);
    EXPECT_TRUE(scv->hasComponent(Spaceship::DEEP_SPACE_STRUCTURE_COMPONENT));
}

} // namespace
