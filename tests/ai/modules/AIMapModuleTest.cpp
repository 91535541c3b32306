// The map module's queries on the three-system row: ships and planets, routes and their costs, the guard
// point, deep-space structures and the ring of ship groups.
#include <cmath>
#include <limits>

#include "ModuleWorld.h"
#include "ai/modules/AIMapModule.h"
#include "gamedata/DeepSpaceStructure.h"
#include "gamedata/Stargate.h"
#include "ships/DeepSpaceStructureComponent.h"

// Puts ships, planets and structures into the match and checks what the map module reports about
// them, with no agent attached. The systems lie in a row with hops of 10 and 20, which gives the
// costs 100 and 400 used throughout. Most queries read the match directly, so a test can move a
// ship by changing its fields and ask again; the search for a colony ship also needs facts.
// Missing ships, systems and routes are reported through the return value.
class AIMapModuleTest : public ModuleWorld {
protected:
    AIMapModule map{nullptr, &facts, OWN, match.get()};
};

TEST_F(AIMapModuleTest, RouteCostIsTheSumOfSquaredHopLengthsWithTheJumpCount)
{
    addSystem(4, 50.0f); // no lane reaches it
    struct Case {
        int32_t from, to;
        float cost;
        int32_t jumps;
    };
    // Each hop is squared before adding: 1 to 3 costs 10 * 10 + 20 * 20 = 500, not 30 * 30 = 900.
    // A missing route and an unknown system both give -1, which must not be taken for a very cheap
    // route.
    const Case cases[] = {
        {2, 2, 0.0f, 0}, {1, 2, 100.0f, 1}, {1, 3, 100.0f + 400.0f, 2}, {3, 1, 500.0f, 2},
        {1, 4, -1.0f, 0}, {1, 99, -1.0f, 0},
    };
    for (const Case& c : cases) {
        int32_t jumps = 0;
        EXPECT_FLOAT_EQ(c.cost, map.routeCost(c.from, c.to, &jumps)) << c.from << "->" << c.to;
        EXPECT_EQ(c.jumps, jumps) << c.from << "->" << c.to;
    }
    EXPECT_FLOAT_EQ(500.0f, map.homeRouteCost(3));
}

TEST_F(AIMapModuleTest, DistanceIsStraightWithinASystemAndTheRouteCostBetweenSystems)
{
    // Offsets of 3 and 4 give a straight distance of 5. On the next line the same offsets add
    // nothing, because between systems only the route cost counts.
    EXPECT_FLOAT_EQ(5.0f, map.distanceBetween(at(2, 0, 0), at(2, 3, 4)));
    EXPECT_FLOAT_EQ(100.0f, map.distanceBetween(at(1, 0, 0), at(2, 3, 4)));
    EXPECT_FLOAT_EQ(-1.0f, map.distanceBetween(at(1, 0, 0), at(77, 0, 0)));
}

TEST_F(AIMapModuleTest, FarSystemsCostInfinityWhichComparesAsTheLargest)
{
    // The square of a hop this long is about 1e60, far above the float limit of roughly 3.4e38, so
    // the sum becomes infinite.
    addSystem(5, 1e30f);
    galaxy()->addStarlane(new Starlane(102, 3, 5));
    galaxy()->registerStarlanes();
    faction->exploredStarsystems.insert(5);
    const float cost = map.routeCost(1, 5);
    EXPECT_TRUE(std::isinf(cost)) << cost;
    EXPECT_FALSE(std::isnan(cost));
    // A search for the cheapest target that starts from the largest float and tests with less-than
    // will therefore never pick such a system.
    EXPECT_FALSE(cost < std::numeric_limits<float>::max());
}

TEST_F(AIMapModuleTest, ShipLocationsAndTheSystemOfAShipOnALane)
{
    Spaceship* ship = addShip(40, 2, Ogre::Vector3(1, 2, 3), {});
    AIFactLocation location;
    ASSERT_TRUE(map.getShipLocation(40, location));
    EXPECT_EQ(at(2, 1, 2, 3), location);
    EXPECT_EQ(2, map.getShipSystem(40));
    // With location type 1 the location id names a lane, not a system. The answer is then 0, the
    // same as for a ship that does not exist, and no route can be planned from there.
    ship->locationType = 1;
    ship->locationID = 100;
    EXPECT_EQ(0, map.getShipSystem(40));
    EXPECT_EQ(0, map.getShipSystem(41));
    EXPECT_FALSE(map.getShipLocation(41, location));
    RouteFinder::SystemList planned;
    EXPECT_FALSE(map.planRoute(40, 3, planned));
}

TEST_F(AIMapModuleTest, PlanRouteGivesTheSystemsStartFirstAndLeavesTheSharedRouteAlone)
{
    addShip(40, 1, Ogre::Vector3::ZERO, {});
    // The shared route is filled beforehand, so the test would notice if planning cleared it or
    // added to it. The result goes only into the caller's list.
    RouteFinder::getSingleton()->route.push_back(system(3));
    RouteFinder::SystemList planned;
    ASSERT_TRUE(map.planRoute(40, 3, planned));
    ASSERT_EQ(3u, planned.size());
    EXPECT_EQ(1, planned.front()->id);
    EXPECT_EQ(3, planned.back()->id);
    EXPECT_EQ(1u, RouteFinder::getSingleton()->route.size());
}

TEST_F(AIMapModuleTest, AShipIsNearAPlanetWithinItsSizeValueInTheSameSystem)
{
    addPlanet(2, 60, OWN, {16}, Ogre::Vector3(10, 0, 0));
    Spaceship* ship = addShip(40, 2, Ogre::Vector3(10, 0, 4), {});
    // A distance of exactly 4 still counts as near, and 4.5 does not.
    EXPECT_TRUE(map.isShipNearPlanet(40, 60));
    ship->position = Ogre::Vector3(10, 0, 4.5f);
    EXPECT_FALSE(map.isShipNearPlanet(40, 60));
    ship->position = Ogre::Vector3(10, 0, 1);
    // The ship is now only 1 away by coordinates but in another system. Positions are local to a
    // system, so the systems have to be compared as well.
    ship->locationID = 3;
    EXPECT_FALSE(map.isShipNearPlanet(40, 60));
}

TEST_F(AIMapModuleTest, AShipIsInAnAsteroidFieldInsideItsSphere)
{
    auto* field = new AsteroidField();
    field->center = Ogre::Vector3(50, 0, 0);
    field->radius = 10.0f;
    field->starsystemID = 2;
    system(2)->addAsteroidField(field);
    Spaceship* ship = addShip(40, 2, Ogre::Vector3(45, 0, 0), {});
    // The ship is 5 from the centre, within the radius of 10; at x = 61 it is 11 away and outside.
    // The second argument is the field's index in the ship's system, and an index out of range
    // gives false.
    EXPECT_TRUE(map.isShipInAsteroidField(40, 0));
    EXPECT_FALSE(map.isShipInAsteroidField(40, 1));
    EXPECT_FALSE(map.isShipInAsteroidField(40, -1));
    ship->position = Ogre::Vector3(61, 0, 0);
    EXPECT_FALSE(map.isShipInAsteroidField(40, 0));
}

TEST_F(AIMapModuleTest, ComponentsAndCommandsOfAShip)
{
    ShipComponent* miner = addShipComponent(new ShipComponent("T/Miner", SHIP_COMPONENT_MINER), {5});
    ShipComponent* colony = addShipComponent(new ShipComponent("T/Colony", SHIP_COMPONENT_ORBITAL), {16});
    addShip(40, 1, Ogre::Vector3::ZERO, {miner, miner});
    addShip(41, 2, Ogre::Vector3::ZERO, {colony});
    EXPECT_EQ(2, map.countComponents(40, SHIP_COMPONENT_MINER));
    EXPECT_EQ(0, map.countComponents(40, SHIP_COMPONENT_ORBITAL));
    // An unknown ship gives -1, which keeps it apart from a known ship that has no such component.
    EXPECT_EQ(-1, map.countComponents(99, SHIP_COMPONENT_MINER));
    EXPECT_TRUE(map.hasUnitCommand(40, 5));
    EXPECT_FALSE(map.hasUnitCommand(40, 16));
    EXPECT_TRUE(map.hasUnitCommand(41, 16));

    shipFact(40, 1);
    // Ship 41 is already in the match with its colony component, but it has no fact yet. The
    // search goes through the facts, so it is found only after the next line and is lost again
    // once marked as used.
    EXPECT_EQ(-1, map.findColonyShip());
    AIFact* colonyFact = shipFact(41, 2);
    EXPECT_EQ(41, map.findColonyShip());
    colonyFact->used = 1;
    EXPECT_EQ(-1, map.findColonyShip());
}

TEST_F(AIMapModuleTest, TheGuardPointLiesBeyondTheGateOfTheBestScoringLane)
{
    // A first foreign planet of faction 0 makes lane 100 (toward system 1) score 1.0; lane 101 scores 2.0.
    addPlanet(1, 61, 0, {16});
    addShip(40, 2, Ogre::Vector3::ZERO, {});
    const Stargate* gate = system(2)->findStargateByStarlane(101);
    ASSERT_NE(nullptr, gate);
    // The location is both input and output: it brings the system and the position to guard, and
    // the guard point overwrites the position.
    AIFactLocation location = at(2, 0, 0, 10);
    ASSERT_TRUE(map.guardPoint(40, location));
    const Ogre::Vector3 old(0, 0, 10);
    // The point lies on the line from the old position through the gate, half that distance
    // further on. With a gate 40 away it would be 60 from the old position.
    const Ogre::Vector3 expected =
        gate->position + (gate->position - old).normalisedCopy() * (0.5f * gate->position.distance(old));
    EXPECT_NEAR(expected.x, location.x, 1e-3f);
    EXPECT_NEAR(expected.z, location.z, 1e-3f);
    EXPECT_EQ(2, location.id);
    EXPECT_EQ(0, location.type);
}

TEST_F(AIMapModuleTest, TheGuardPointLeavesTheLocationAsItWasWhenItCannotBeFound)
{
    addSystem(4, 60.0f);
    addShip(40, 2, Ogre::Vector3::ZERO, {});
    struct Case {
        int32_t ship;
        AIFactLocation location;
    };
    AIFactLocation onLane = at(2, 1, 2, 3);
    onLane.type = 1;
    // The five cases are a location on a lane, no system, an unknown ship, a system without lanes
    // and an unknown system. A failure must not leave a half-written location behind.
    const Case cases[] = {{40, onLane}, {40, at(-1, 1, 2, 3)}, {99, at(2, 1, 2, 3)}, {40, at(4, 1, 2, 3)},
                          {40, at(77, 1, 2, 3)}};
    for (const Case& c : cases) {
        AIFactLocation location = c.location;
        EXPECT_FALSE(map.guardPoint(c.ship, location)) << c.ship << " " << c.location.describe();
        EXPECT_EQ(c.location, location);
        EXPECT_EQ(c.location.type, location.type);
    }
}

TEST_F(AIMapModuleTest, ReadinessOfUnitsAndTheStateOfDeepSpaceStructures)
{
    SpaceshipLayout layout(L"Station", nextSpaceshipLayoutId(), hull);
    auto* finished = new DeepSpaceStructure(70, OWN, 2, Ogre::Vector3(5, 0, 0), &layout, 1.0f);
    auto* building = new DeepSpaceStructure(71, OWN, 2, Ogre::Vector3(8, 0, 0), &layout, 0.5f);
    for (SpaceUnit* unit : {static_cast<SpaceUnit*>(finished), static_cast<SpaceUnit*>(building)}) {
        match->addSpaceUnit(unit, false);
        faction->registerSpaceUnit(unit);
    }
    Spaceship* structure = addShip(72, 2, Ogre::Vector3::ZERO, {});
    addShip(73, 2, Ogre::Vector3::ZERO, {});
    // The type is changed on an ordinary ship, so 72 claims to be a structure without being a
    // DeepSpaceStructure. It must be reported as not ready, whereas the plain ship 73 is ready.
    structure->unitType = SPACEUNIT_STRUCTURE;

    EXPECT_TRUE(map.isUnitReady(70));
    EXPECT_FALSE(map.isUnitReady(71));
    EXPECT_FALSE(map.isUnitReady(72));
    EXPECT_TRUE(map.isUnitReady(73));
    EXPECT_FALSE(map.isUnitReady(99));
    // The state is 1 for finished, -1 for under construction and 0 for none. The match depends on
    // x: here y and z are each off by 7 and the structure is still found, while x = 6 finds
    // nothing.
    EXPECT_EQ(1, map.deepSpaceStructureState(at(2, 5, 7, 7)));
    EXPECT_EQ(-1, map.deepSpaceStructureState(at(2, 8)));
    EXPECT_EQ(0, map.deepSpaceStructureState(at(2, 6)));
    EXPECT_EQ(0, map.deepSpaceStructureState(at(3, 5)));
}

TEST_F(AIMapModuleTest, TheFiftySecondGroupReusesGroupZeroAndEmptiesIt)
{
    AIShipGroup& first = map.nextShipGroup();
    EXPECT_EQ(0, first.number);
    first.ships = {40, 41};
    // Groups 0 to 50 make 51 in all, so the first call and these fifty use up the ring, and the
    // next call returns to 0.
    for (int i = 1; i <= 50; ++i)
        EXPECT_EQ(i, map.nextShipGroup().number);
    EXPECT_EQ((std::vector<int32_t>{40, 41}), map.getShipGroup(0)->ships);
    AIShipGroup& reused = map.nextShipGroup();
    EXPECT_EQ(0, reused.number);
    // The groups stay at their addresses, so a reference from an earlier call remains usable, but
    // after a full round it refers to a new, emptied group.
    EXPECT_EQ(&first, &reused);
    EXPECT_TRUE(reused.ships.empty());
    EXPECT_EQ(nullptr, map.getShipGroup(51));
}

TEST_F(AIMapModuleTest, TheLayoutOfADeepSpaceStructureComponentCountsWithTheShip)
{
    ShipComponent* miner = addShipComponent(new ShipComponent("T/Miner", SHIP_COMPONENT_MINER));
    ShipComponent* drill = addShipComponent(new ShipComponent("T/Drill", SHIP_COMPONENT_SCANNER), {21});
    SpaceshipLayout station(L"Outpost", nextSpaceshipLayoutId(), hull);
    station.addComponent(0, 0, miner, ORIENTATION_HORIZONTAL);
    station.addComponent(1, 0, drill, ORIENTATION_HORIZONTAL);
    auto* carried = new DeepSpaceStructureComponent(station, "T/Outpost");
    addShipComponent(carried);
    // One miner sits in the ship itself and one in the layout of the carried structure, which
    // gives 2. Command 21 comes only from the drill inside that layout.
    addShip(40, 1, Ogre::Vector3::ZERO, {miner, carried});
    EXPECT_EQ(2, map.countComponents(40, SHIP_COMPONENT_MINER));
    EXPECT_EQ(1, map.countComponents(40, SHIP_COMPONENT_DEEPSPACESTRUCTURE));
    EXPECT_TRUE(map.hasUnitCommand(40, 21));
    EXPECT_FALSE(map.hasUnitCommand(40, 22));
}
