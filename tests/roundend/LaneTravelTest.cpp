// Travel along the star lanes before the battles: convoys, the step of a round, arrival inside the gate,
// the next jump of a multi-lane route, wormholes, settlements and the sends that tell the players.
#include <gtest/gtest.h>

#include "RoundWorld.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetModel.h"

using LaneTravelTest = RoundTest;

struct ConvoyCase {
    const char* name;
    float offset;        // how far the second ship trails the first, in x
    int32_t secondOwner;
    bool together;
};

TEST_F(LaneTravelTest, ShipsOfOneOwnerAtOnePointTravelAtTheSlowestSpeed)
{
    const ConvoyCase cases[] = {
        {"same point", 0.0f, 0, true},
        {"0.00002 apart", 0.00002f, 0, false},
        {"other owner", 0.0f, 1, false},
    };
    for (const ConvoyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Spaceship* slow = addTraveller(500, 0, Ogre::Vector3(10.0f, 0.0f, 0.0f), EAST, 1.0f);
        Spaceship* fast = addTraveller(501, c.secondOwner, Ogre::Vector3(10.0f + c.offset, 0.0f, 0.0f), EAST, 3.0f);
        server->runLaneTravel();
        EXPECT_FLOAT_EQ(slow->position.x, 15.0f);
        EXPECT_NEAR(fast->position.x, c.together ? 15.0f : 25.0f, 0.0001f);
        // Still travelling: the destination stays the target system.
        EXPECT_EQ(fast->destination, east->position);
        EXPECT_EQ(fast->locationType, LOCATION_STARLANE);
        match->removeAndDestroySpaceUnit(500, false);
        match->removeAndDestroySpaceUnit(501, false);
    }
}

TEST_F(LaneTravelTest, TravelTowardsTheFirstSystemIsAGroupOfItsOwn)
{
    // Same owner, same point, opposite directions: no convoy, each goes its own way.
    Spaceship* eastbound = addTraveller(500, 0, Ogre::Vector3(50.0f, 0.0f, 0.0f), EAST, 1.0f);
    Spaceship* westbound = addTraveller(501, 0, Ogre::Vector3(50.0f, 0.0f, 0.0f), WEST, 2.0f);
    server->runLaneTravel();
    EXPECT_FLOAT_EQ(eastbound->position.x, 55.0f);
    EXPECT_FLOAT_EQ(westbound->position.x, 40.0f);
}

TEST_F(LaneTravelTest, AConvoyWithOneStepLeftArrivesFiveUnitsInsideTheGate)
{
    Spaceship* first = addTraveller(500, 0, Ogre::Vector3(95.0f, 0.0f, 0.0f), EAST, 1.0f);
    Spaceship* second = addTraveller(501, 0, Ogre::Vector3(95.0f, 0.0f, 0.0f), EAST, 1.0f);
    Spaceship* short_ = addTraveller(502, 1, Ogre::Vector3(94.99f, 0.0f, 0.0f), EAST, 1.0f);
    const Ogre::Vector3 arrival(-195.0f, 0.0f, 0.0f);
    const Ogre::Vector3 firstPlace = east->findFreePosition(arrival);
    server->runLaneTravel();

    EXPECT_EQ(first->locationType, LOCATION_STARSYSTEM);
    EXPECT_EQ(first->locationID, EAST);
    EXPECT_EQ(first->position, firstPlace);
    EXPECT_EQ(first->destination, firstPlace);
    EXPECT_FALSE(first->stopping);
    // The second member takes the next free place, not the first one's.
    EXPECT_EQ(second->locationID, EAST);
    EXPECT_NE(second->position, first->position);
    EXPECT_EQ(second->position, second->destination);
    EXPECT_EQ(short_->locationType, LOCATION_STARLANE);
    EXPECT_TRUE(match->getFaction(0)->exploredStarsystems.count(EAST));
    EXPECT_FALSE(match->getFaction(1)->exploredStarsystems.count(EAST));

    EXPECT_EQ(network->sendsOf("145"),
              (std::vector<std::string>{"145 f0 a500,501 m502", "145 f1 a500,501 m502", "145 f2 a500,501 m502"}));
    EXPECT_TRUE(network->sendsOf("142").empty());
    // Settlements are sent per faction: faction 0 is now present in the east.
    EXPECT_EQ(network->sendsOf("188"), (std::vector<std::string>{"188 f0 s2", "188 f1 s", "188 f2 s"}));
}

TEST_F(LaneTravelTest, AnArrivalCountsAnExploredSystemOnlyOnce)
{
    StatisticsManager::replaceSingleton(new StatisticsManager());
    StatisticsManager::getSingleton()->createFactionStatistics(0, L"", 0);
    match->getStatistics()->enabled = true;
    match->getStatistics()->registerFactions();
    match->getFaction(1)->exploredStarsystems.insert(EAST);
    addTraveller(500, 0, Ogre::Vector3(99.0f, 0.0f, 0.0f), EAST, 1.0f);
    addTraveller(501, 1, Ogre::Vector3(99.0f, 0.0f, 0.0f), EAST, 1.0f);
    server->runLaneTravel();
    EXPECT_EQ(match->getFaction(0)->getStatistics()->exploredStarsystems, 1);
    EXPECT_EQ(StatisticsManager::getSingleton()->getFactionStatistics(0, false)->exploredStarsystems, 1);
    EXPECT_EQ(match->getFaction(1)->getStatistics()->exploredStarsystems, 0);
}

TEST_F(LaneTravelTest, ASecondJumpIsOrderedAgainAndItsRouteSent)
{
    Spaceship* ship = addTraveller(500, 0, Ogre::Vector3(98.0f, 0.0f, 0.0f), EAST, 1.0f);
    ship->addCommand(UNITCOMMAND_JUMP, eastGate->id, Ogre::Vector3::ZERO, 0, false);
    ship->addCommand(UNITCOMMAND_MOVE, -1, Ogre::Vector3(1.0f, 0.0f, 0.0f), 0, false);
    Spaceship* plain = addTraveller(501, 1, Ogre::Vector3(98.0f, 0.0f, 0.0f), EAST, 1.0f);
    server->runLaneTravel();

    ASSERT_EQ(ship->locationID, EAST);
    ASSERT_FALSE(ship->getCommands().empty());
    // The old jump left the queue; what the planner adds comes through the server as new orders.
    EXPECT_NE(ship->getCommands().front().type, UNITCOMMAND_JUMP);
    // The planner may close the order with a wait; the jump itself goes through the gate named.
    int jumps = 0;
    for (const RecordedOrder& order : server->orders) {
        EXPECT_EQ(order.unitIds, std::vector<int32_t>{500});
        if (order.kind == UNITCOMMAND_JUMP) {
            EXPECT_EQ(order.targetId, eastGate->id);
            ++jumps;
        } else {
            EXPECT_EQ(order.kind, UNITCOMMAND_WAIT);
        }
    }
    EXPECT_EQ(jumps, 1);
    EXPECT_EQ(plain->locationID, EAST);
    EXPECT_EQ(network->sendsOf("142"), std::vector<std::string>{"142 u500"});
}

TEST_F(LaneTravelTest, TheNextLaneOfARouteIsFlownAtOnceAroundAPlanetInTheWay)
{
    // A third system north of the east one; the ship comes in by the west lane and goes on by the north one,
    // past a planet between the two gates.
    Starsystem* north = addSystem(3, Ogre::Vector3(100.0f, 0.0f, 100.0f));
    auto* northLane = new Starlane(8, EAST, 3);
    match->getGalaxy()->addStarlane(northLane);
    Stargate* towardsNorth = east->createStargate(northLane, match);
    north->createStargate(northLane, match);
    towardsNorth->setPosition(Ogre::Vector3(200.0f, 0.0f, 0.0f));
    auto* planet = new Planet();
    planet->id = 900;
    planet->unitType = SPACEUNIT_PLANET;
    planet->locationID = EAST;
    planet->locationType = LOCATION_STARSYSTEM;
    auto* model = new PlanetModel();
    model->size = 400;
    planet->setModel(model);
    east->planets.push_back(planet);
    match->addSpaceUnit(planet, false);

    server->queueOrders = true;
    Spaceship* ship = addTraveller(500, 0, Ogre::Vector3(98.0f, 0.0f, 0.0f), EAST, 1.0f);
    ship->addCommand(UNITCOMMAND_JUMP, towardsNorth->id, Ogre::Vector3::ZERO, 0, false);
    ship->addCommand(UNITCOMMAND_MOVE, -1, Ogre::Vector3(1.0f, 0.0f, 0.0f), 0, false);
    server->runLaneTravel();
    ASSERT_EQ(ship->locationID, EAST);

    // The planned way first, in flying order, then its closing wait, then what was queued behind the jump.
    const std::deque<UnitCommand> queue = ship->getCommands();
    ASSERT_GE(queue.size(), 4u) << "a way around the planet, the wait and the later move";
    size_t jumps = 0;
    while (jumps < queue.size() && queue[jumps].type == UNITCOMMAND_JUMP)
        ++jumps;
    ASSERT_GE(jumps, 2u) << "the way bends around the planet";
    ASSERT_EQ(jumps + 2, queue.size());
    EXPECT_EQ(queue[jumps].type, UNITCOMMAND_WAIT);
    EXPECT_EQ(queue[jumps + 1].type, UNITCOMMAND_MOVE);
    EXPECT_EQ(queue[jumps - 1].targetID, towardsNorth->id) << "the last point is the gate";
    // Each waypoint lies further along the way than the one before.
    float previous = ship->position.distance(towardsNorth->position);
    for (size_t i = 0; i + 1 < jumps; ++i) {
        const float left = queue[i].position.distance(towardsNorth->position);
        EXPECT_LT(left, previous) << "waypoint " << i;
        previous = left;
    }
}

TEST_F(LaneTravelTest, AWormholeTravellerMovesOnlyWithItsVelocityFactor)
{
    lane->type = 1;
    Spaceship* ship = addTraveller(500, 0, Ogre::Vector3(98.0f, 0.0f, 0.0f), EAST, 1.0f);
    for (int round = 0; round < 3; ++round)
        server->runLaneTravel();
    EXPECT_EQ(ship->locationType, LOCATION_STARLANE);
    EXPECT_FLOAT_EQ(ship->position.x, 98.0f);

    setGlobals("<warp><wormholeVelocityFactor value=\"0.1\"/></warp>");
    server->runLaneTravel();
    EXPECT_FLOAT_EQ(ship->position.x, 98.5f);
}

TEST_F(LaneTravelTest, UnknownLanesAndTargetsAreLoggedAndTheUnitStays)
{
    Spaceship* lost = addTraveller(500, 0, Ogre::Vector3(10.0f, 0.0f, 0.0f), EAST, 1.0f);
    lost->locationID = 99;
    Spaceship* aimless = addTraveller(501, 0, Ogre::Vector3(10.0f, 0.0f, 0.0f), EAST, 1.0f);
    aimless->destinationStarsystem = 42;
    // A system that exists but is no end of the lane has no gate to arrive at.
    addSystem(3, Ogre::Vector3(0.0f, 0.0f, 100.0f));
    Spaceship* astray = addTraveller(502, 0, Ogre::Vector3(10.0f, 0.0f, 0.0f), EAST, 1.0f);
    astray->destinationStarsystem = 3;
    server->runLaneTravel();

    for (const Spaceship* ship : {lost, aimless, astray}) {
        EXPECT_EQ(ship->position, Ogre::Vector3(10.0f, 0.0f, 0.0f));
        EXPECT_EQ(ship->locationType, LOCATION_STARLANE);
    }
    EXPECT_EQ(logCount("unknown starlaneID in updateBeforeBattle"), 1);
    EXPECT_EQ(logCount("unknown targetStarsystem in updateBeforeBattle"), 2);
}

TEST_F(LaneTravelTest, WithoutAFrontEndTheTravelStillHappens)
{
    server->setNetwork(nullptr);
    network = nullptr;
    Spaceship* ship = addTraveller(500, 0, Ogre::Vector3(97.0f, 0.0f, 0.0f), EAST, 1.0f);
    ship->addCommand(UNITCOMMAND_JUMP, eastGate->id, Ogre::Vector3::ZERO, 0, false);
    server->runLaneTravel();
    EXPECT_EQ(ship->locationID, EAST);
    EXPECT_EQ(match->getFaction(0)->settlements, std::vector<int32_t>{EAST});
}
