// The agent's orders on the three-system row (1 - 2 - 3, lanes 100 and 101 with their gates): moves with
// their stargate routing, the build_structure command, and the construction requests with the fields the
// construction manager reads.
#include <gtest/gtest.h>

#include "AgentWorld.h"
#include "ai/planner/AITask.h"
#include "gamedata/PlanetTypes.h"
#include "gamedata/Stargate.h"

namespace {

// Adds one task to the shared world. The base class is constructed first, so the agent already
// exists when the task is built on it.
class AITaskOrdersTest : public AgentWorld {
protected:
    AITaskOrdersTest() : task(agent.get()) {}

    // Gives the gate's id as text, or none when the system has no gate on that lane, so a test can
    // check for a missing gate with a plain comparison.
    std::string gate(int32_t systemId, int32_t laneId)
    {
        const Stargate* found = system(systemId)->findStargateByStarlane(laneId);
        return found ? std::to_string(found->id) : "none";
    }
    // Builds the text expected for one jump order: command 2, the queue flag, the ship, the gate
    // as target and the gate's position cut to whole numbers. The gate must exist, because its
    // position is read directly.
    std::string jumpVia(int32_t systemId, int32_t laneId, bool queued, int32_t ship)
    {
        const Stargate* found = system(systemId)->findStargateByStarlane(laneId);
        const Ogre::Vector3 p = found->position;
        return "2 q" + std::to_string(queued) + " u" + std::to_string(ship) + " t" + std::to_string(found->id) +
               " (" + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)) + "," +
               std::to_string(static_cast<int>(p.z)) + ")";
    }

    AITask task;
};

// Ship 40 is two lanes away from the target, so it gets a jump at system 3 through lane 101 and
// one at system 2 through lane 100. The first replaces what the ship was doing and the second is
// queued behind it. The move of the whole group is queued too, since otherwise it would override
// the jumps.
TEST_F(AITaskOrdersTest, AGroupWithAShipElsewhereJumpsItFirstAndQueuesTheMoveOfAll)
{
    addShip(40, 3, Ogre::Vector3(1, 0, 0), {});
    addShip(41, 1, Ogre::Vector3(2, 0, 0), {});
    addShip(42, 1, Ogre::Vector3(3, 0, 0), {});
    AIShipGroup& group = agent->getMapModule()->nextShipGroup();
    // Ship 40 stands in the middle of the list on purpose: the final move must keep the group's
    // order 41, 40, 42 and not put the routed ship first.
    group.ships = {41, 40, 42};
    const int32_t number = group.number;

    // The units are named by a group number here, with a null ship pointer; the other tests pass a
    // ship and a null group.
    EXPECT_TRUE(AITask::moveUnits(nullptr, task, &number, at(1, 7.0f, 0.0f, 2.0f), -1));
    EXPECT_EQ((std::vector<std::string>{jumpVia(3, 101, false, 40), jumpVia(2, 100, true, 40),
                                        "1 q1 u41,40,42 t-1 (7,0,2)"}),
              orders.texts);
    for (const MoveUnitsMessage& order : orders.orders)
        EXPECT_EQ(CLIENT, order.issuerId()) << "every order carries the computer player's own client id";
}

TEST_F(AITaskOrdersTest, AZeroPositionSendsOnlyTheRoutingAndAMoveInPlaceIsNotQueued)
{
    addShip(40, 1, Ogre::Vector3(1, 0, 0), {});
    addPlanet(2, 60, OWN, {});
    const int32_t ship = 40;
    // The zero position suppresses the final move, so the jump towards system 2 is the only order,
    // and the call still returns true.
    EXPECT_TRUE(AITask::moveUnits(&ship, task, nullptr, at(2, 0.0f), 60));
    EXPECT_EQ((std::vector<std::string>{jumpVia(1, 100, false, 40)}), orders.texts);

    // The next comparison covers the whole list, so the earlier jump has to go.
    orders.texts.clear();
    EXPECT_TRUE(AITask::moveUnits(&ship, task, nullptr, at(1, 9.0f), -1));
    // The ship is already in the target system, so no jump precedes the move and it replaces the
    // current order at once (q0).
    EXPECT_EQ((std::vector<std::string>{"1 q0 u40 t-1 (9,0,0)"}), orders.texts);
}

TEST_F(AITaskOrdersTest, ATargetPlanetIsApproachedFromAShipAlreadyThere)
{
    addShip(40, 1, Ogre::Vector3(0, 0, 0), {});
    Planet* planet = addPlanet(1, 60, OWN, {}, Ogre::Vector3(20, 0, 0));
    const int32_t ship = 40;
    Ogre::Vector3 expected;
    // The approach point is computed from the origin, where ship 40 stands, so it must match what
    // moveUnits works out from the ship's own position.
    ASSERT_TRUE(agent->getMapModule()->approachPoint(planet->id, expected, Ogre::Vector3::ZERO));
    EXPECT_TRUE(AITask::moveUnits(&ship, task, nullptr, at(1, 20.0f), 60));
    ASSERT_EQ(1u, orders.orders.size());
    EXPECT_TRUE(orders.orders[0].targetPosition.positionEquals(expected, 1e-4f));
    EXPECT_LT(orders.orders[0].targetPosition.x, 20.0f) << "stops short of the planet";
}

// The walk from system 1 to 3 sends its first jump and then finds no gate for lane 101 in system
// 2. What was already sent is not taken back, and the result is true.
TEST_F(AITaskOrdersTest, AWalkStoppingAtASystemWithoutTheGateKeepsTheHopsAndCountsAsRouted)
{
    addShip(40, 1, Ogre::Vector3(1, 0, 0), {});
    system(2)->removeStargate(system(2)->findStargateByStarlane(101), match.get());
    // Confirms the removal, because with the gate in place the second jump would be sent and the
    // test would check the ordinary route.
    ASSERT_EQ("none", gate(2, 101));
    const int32_t ship = 40;
    EXPECT_TRUE(AITask::routeThroughStargates(task, ship, 3));
    EXPECT_EQ((std::vector<std::string>{jumpVia(1, 100, false, 40)}), orders.texts);

    orders.texts.clear();
    // Since the partial walk counts as routed, the move is queued (q1) behind the one jump.
    EXPECT_TRUE(AITask::moveUnits(&ship, task, nullptr, at(3, 5.0f), -1));
    EXPECT_EQ((std::vector<std::string>{jumpVia(1, 100, false, 40), "1 q1 u40 t-1 (5,0,0)"}), orders.texts);
}

// A ship that cannot be found yields no route, but moveUnits does not stop there: it sends the
// move, unqueued because no jump went before it, and returns true.
TEST_F(AITaskOrdersTest, NoRouteMeansNoJumpAndAnUnknownUnitStillGetsTheMove)
{
    EXPECT_FALSE(AITask::routeThroughStargates(task, 99, 3)) << "no such ship";
    const int32_t unknown = 99;
    EXPECT_TRUE(AITask::moveUnits(&unknown, task, nullptr, at(3, 5.0f), -1));
    EXPECT_EQ((std::vector<std::string>{"1 q0 u99 t-1 (5,0,0)"}), orders.texts);
}

TEST_F(AITaskOrdersTest, TheBuildCommandIsQueuedForTheShipAlone)
{
    EXPECT_TRUE(AITask::giveUnitCommand(task, 40));
    // Command 12 names no target and a zero position, so the ship builds by what its earlier
    // orders set up; being queued keeps it from cutting those off.
    EXPECT_EQ((std::vector<std::string>{"12 q1 u40 t-1 (0,0,0)"}), orders.texts);
}

TEST_F(AITaskOrdersTest, ConstructionRequestsCarryEveryFieldTheManagerReads)
{
    Planet* planet = addPlanet(1, 60, OWN, {1, 1});
    PlanetComponentDefinition* yard = addPlanetComponent("T/Yard", 2, {}, STRUCTURE_SHIPYARD);
    yard->specialComponentType = STRUCTURE_SHIPYARD;
    build(planet, 1, yard, true);
    // The slot id is read from the planet and not assumed, because the ship request must carry the
    // id of the slot holding the yard, while the other calls pass their slot number themselves.
    const int32_t yardSlot = slotAt(planet, 1);
    const std::string module = "T/Orbital";
    const int32_t ship = 40;
    const float point[3] = {1.0f, 2.0f, 3.0f};

    // The first call gives a module and a ship, the second neither. This decides the construction
    // type, 7 against -1, and whether the ship id and layout name are filled or stay at -1 and
    // empty.
    EXPECT_TRUE(AITask::orderPlanetComponent(task, &module, 60, 1, "T/Colony", &ship));
    EXPECT_TRUE(AITask::orderPlanetComponent(task, nullptr, 60, 2, "T/Mine", nullptr));
    EXPECT_TRUE(AITask::orderOrbitalStructure(point, 60, task, 1, "T/Station", 14));
    EXPECT_TRUE(AITask::orderSpaceship(task, 60, 15));
    ASSERT_EQ(4u, requests.requests.size());
    // These fields are the same for all four kinds of request. The requester is the task's id, by
    // which the answer later finds its way back to the task's blackboard.
    for (const NetworkCommand& sent : requests.requests) {
        EXPECT_EQ(1, sent.channel);
        EXPECT_EQ(CLIENT, sent.firstId);
        EXPECT_EQ(5, sent.secondId) << "a request from a client";
        EXPECT_EQ(task.id, sent.mRequester);
        EXPECT_EQ(60, sent.mPlanetId);
    }
    const NetworkCommand& colony = requests.requests[0];
    EXPECT_EQ(7, colony.mConstructionType);
    EXPECT_EQ(1, colony.mSlotId);
    EXPECT_EQ("T/Colony", colony.mDefinitionName);
    EXPECT_EQ(40, colony.mShipId);
    EXPECT_EQ("T/Orbital", colony.mLayoutName) << "the ship loses the component by that name";
    const NetworkCommand& mine = requests.requests[1];
    EXPECT_EQ(-1, mine.mConstructionType);
    EXPECT_EQ(2, mine.mSlotId);
    EXPECT_EQ(-1, mine.mShipId);
    EXPECT_EQ("", mine.mLayoutName);
    const NetworkCommand& station = requests.requests[2];
    EXPECT_EQ(4, station.mConstructionType);
    EXPECT_EQ(14, station.mLayoutId);
    EXPECT_EQ("T/Station", station.mDefinitionName);
    EXPECT_EQ(2.0f, station.mPosition[1]);
    EXPECT_EQ(3.0f, station.mPosition[2]);
    const NetworkCommand& hull = requests.requests[3];
    EXPECT_EQ(6, hull.mConstructionType);
    EXPECT_EQ(yardSlot, hull.mSlotId) << "the slot that holds the shipyard";
    EXPECT_EQ(15, hull.mLayoutId);
}

// Nothing is sent in any of these cases, but the return values differ: the ship and the orbital
// structure give false, while the planet component without an owner still gives true. A true
// result from it therefore does not prove that a request went out.
TEST_F(AITaskOrdersTest, AShipOrderForAPlanetWithoutShipyardOrAnAgentWithoutOwnerSendsNothing)
{
    addPlanet(1, 60, OWN, {1});
    EXPECT_FALSE(AITask::orderSpaceship(task, 60, 15));
    EXPECT_TRUE(requests.requests.empty());

    // From here on the agent has no owner, and so no client id to put on a request.
    agent->setOwner(nullptr);
    const float point[3] = {0.0f, 0.0f, 0.0f};
    EXPECT_FALSE(AITask::orderOrbitalStructure(point, 60, task, 1, "T/Station", 14));
    EXPECT_TRUE(AITask::orderPlanetComponent(task, nullptr, 60, 1, "T/Mine", nullptr));
    EXPECT_TRUE(requests.requests.empty());
}

} // namespace
