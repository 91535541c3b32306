// Commands the construction manager refuses: every refusal answers on channel -1 and leaves the stock, the
// slots and the queue as they were.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "production/ProductionWorld.h"

namespace {

// One refused command: the channel it is sent on and the log text expected with it. The name only
// labels a failure.
struct Refusal {
    const char* name;
    int32_t channel;
    // Called once the world stands, because planet and ship ids are known only then. It may also
    // change the world, for example lower the stock or add a ship.
    std::function<NetworkCommand(ProductionWorld&)> make;
    // Null where no log text is checked.
    const char* logged;
};

// Builds an invasion order that is complete except for what the caller spoils: the ship's owner,
// its star system or the module on board.
NetworkCommand carried(ProductionWorld& world, int32_t factionOfShip, int32_t system, const char* carriedName)
{
    Spaceship* ship = world.addCarrier(factionOfShip, carriedName);
    // Set after the ship is added, so that the row's star system replaces the one it started in.
    ship->locationID = system;
    NetworkCommand order = ProductionWorld::command(0, 7, world.enemy, 1, "T/Invasion");
    order.mShipId = ship->id;
    // The order asks for this module whatever the ship carries, so a ship holding T/Other does not
    // match.
    order.mLayoutName = "T/InvasionModule";
    return order;
}

// Each row spoils one condition of a command. Channel 1 places, 4 aborts, 6 demolishes and 9
// renames. Where a row uses slot 1 of the home planet, a mine is already queued there.
const Refusal REFUSALS[] = {
    {"unknown planet", 1, [](ProductionWorld&) { return ProductionWorld::command(0, -1, nullptr, 1, "T/Mine"); },
     "refused"},
    {"unknown faction", 1,
     [](ProductionWorld& w) { return ProductionWorld::command(7, -1, w.home, 1, "T/Mine"); }, "refused"},
    {"unknown slot", 1, [](ProductionWorld& w) { return ProductionWorld::command(0, -1, w.home, 99, "T/Mine"); },
     "Error #3"},
    {"unknown definition", 1, [](ProductionWorld& w) { return ProductionWorld::command(0, -1, w.home, 1, "T/No"); },
     "Error #3"},
    {"planet of another faction", 1,
     [](ProductionWorld& w) { return ProductionWorld::command(0, -1, w.enemy, 1, "T/Mine"); }, "Error #3"},
    {"stock too small", 1,
     [](ProductionWorld& w) {
         // A mine costs 30 ore, so 29 is just too little. The order names slot 2 because slot 1 is
         // taken by then.
         w.faction(0).resources->resources.set(0, 29.0f);
         return ProductionWorld::command(0, -1, w.home, 2, "T/Mine");
     },
     "stock does not cover"},
    {"structure at no position", 1,
     [](ProductionWorld& w) {
         NetworkCommand order = ProductionWorld::command(0, 4, w.home, 4, "T/Shipyard", ProductionWorld::YARD_LAYOUT);
         // One coordinate that is not a number is enough to refuse the whole position.
         order.mPosition[1] = std::numeric_limits<float>::quiet_NaN();
         return order;
     },
     "refused"},
    {"structure without layout", 1,
     [](ProductionWorld& w) { return ProductionWorld::command(0, 4, w.home, 4, "T/Shipyard", 77); }, "Error #2"},
    {"structure of a planet component", 1,
     [](ProductionWorld& w) {
         return ProductionWorld::command(0, 4, w.home, 4, "T/Mine", ProductionWorld::YARD_LAYOUT);
     },
     "Error #1"},
    {"ship without shipyard", 1,
     [](ProductionWorld& w) { return ProductionWorld::command(0, 6, w.home, 4, "", ProductionWorld::SHIP_LAYOUT); },
     nullptr},
    {"invasion without ship", 1,
     [](ProductionWorld& w) { return ProductionWorld::command(0, 7, w.enemy, 1, "T/Invasion"); }, "refused"},
    {"ship of another faction", 1,
     [](ProductionWorld& w) { return carried(w, 1, ProductionWorld::SYSTEM, "T/InvasionModule"); }, "refused"},
    {"ship in another star system", 1,
     [](ProductionWorld& w) { return carried(w, 0, 501, "T/InvasionModule"); }, "refused"},
    {"ship without the module", 1, [](ProductionWorld& w) { return carried(w, 0, ProductionWorld::SYSTEM, "T/Other"); },
     "refused"},
    {"abort of an unknown entry", 4,
     [](ProductionWorld& w) {
         NetworkCommand order = ProductionWorld::command(0, -1, w.home, 1);
         order.mConstructionId = 42;
         return order;
     },
     "refused"},
    {"abort on another faction's planet", 4,
     [](ProductionWorld& w) {
         NetworkCommand order = ProductionWorld::command(0, -1, w.enemy, 1);
         order.mConstructionId = 0;
         return order;
     },
     "refused"},
    {"demolish of an empty slot", 6, [](ProductionWorld& w) { return ProductionWorld::command(0, -1, w.home, 2); },
     "refused"},
    {"demolish of a component still queued", 6, [](ProductionWorld& w) { return ProductionWorld::command(0, -1, w.home, 1); },
     "refused"},
    {"demolish on another faction's planet", 6,
     [](ProductionWorld& w) { return ProductionWorld::command(0, -1, w.enemy, 1); }, "refused"},
    {"rename of another faction's planet", 9,
     [](ProductionWorld& w) {
         // A rename uses the command's other form, planet id and new name, with the asking faction
         // in firstId.
         NetworkCommand order(w.enemy->id, L"Mine now");
         order.firstId = 0;
         return order;
     },
     "refused"},
};

TEST(PlacementRefusalTest, RefusalsAnswerOnMinusOneAndChangeNothing)
{
    for (const Refusal& refusal : REFUSALS) {
        SCOPED_TRACE(refusal.name);
        // Each row gets a new world, so a change made for one case cannot reach the next.
        ProductionWorld world;
        // A queued mine on the home planet and one on the enemy's, for the abort and demolish cases.
        world.send(ProductionWorld::command(0, -1, world.home, 1, "T/Mine"), 1);
        world.send(ProductionWorld::command(1, -1, world.enemy, 1, "T/Mine"), 1);
        // The command is built before the values below are taken, since building it may lower the
        // stock or add a ship. Taken earlier, they would differ without the manager having done
        // anything.
        NetworkCommand order = refusal.make(world);
        const float ore = world.ore(0);
        const size_t queued = world.home->getConstructionQueue().size();
        const size_t units = world.gameData.getSpaceUnits().size();
        // Removes the answers to the two mines, so that exactly one answer must follow.
        world.recorder.answers.clear();

        world.send(order, refusal.channel);

        // Stops the test when there is no answer, because the next line reads the first one. The
        // rows after it are then not run.
        ASSERT_EQ(world.recorder.answers.size(), 1u);
        EXPECT_EQ(world.recorder.answers[0].channel, -1);
        EXPECT_FLOAT_EQ(world.ore(0), ore);
        EXPECT_EQ(world.home->getConstructionQueue().size(), queued);
        EXPECT_EQ(world.enemy->getConstructionQueue().size(), 1u);
        EXPECT_EQ(world.gameData.getSpaceUnits().size(), units);
        // Slots 2 and 4 are the empty ones the placements aim at. Slot 1 is left out because the
        // queued mine stands there.
        EXPECT_EQ(world.home->getSlot(2)->getOrder(), nullptr);
        EXPECT_EQ(world.home->getSlot(4)->getOrder(), nullptr);
        EXPECT_EQ(world.enemy->name, L"P");
        if (refusal.logged) {
            EXPECT_TRUE(ProductionWorld::logHas(refusal.logged));
        }
    }
}

TEST(PlacementRefusalTest, OwnerRenamesAndDemolishesAFinishedComponent)
{
    ProductionWorld world;
    NetworkCommand rename(world.home->id, L"Nova Terra");
    rename.firstId = 0;
    world.send(rename, 9);
    EXPECT_EQ(world.home->name, L"Nova Terra");
    EXPECT_EQ(world.recorder.last()->channel, 9);
    EXPECT_EQ(world.recorder.last()->command.secondId, 1);
    EXPECT_EQ(world.recorder.last()->command.firstId, 0);

    world.send(ProductionWorld::command(0, -1, world.home, 2, "T/Mine"), 1);
    // One point left lets the next round finish the mine. The demolition needs a finished
    // component: the table above has the same command refused for one still queued.
    world.home->getConstructionQueue().getElements()[0]->order->setRemainingProductionPoints(1.0f);
    world.manager->processRound();
    world.send(ProductionWorld::command(0, -1, world.home, 2), 6);
    EXPECT_EQ(world.home->getSlot(2)->getOrder(), nullptr);
    EXPECT_FALSE(world.home->getSlot(2)->buildingFinished);
    // The demolition was sent on channel 6, but its answer comes on channel 0 and is told apart by
    // result code 7.
    EXPECT_EQ(world.recorder.last()->channel, 0);
    EXPECT_EQ(world.recorder.last()->command.mResultCode, 7);
    // Nothing else stood on the planet: it is free for a colony again and loses its owner.
    EXPECT_EQ(world.home->factionID, -1);
}

} // namespace
