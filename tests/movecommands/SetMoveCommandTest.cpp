// Planning move orders: the target point by target kind, one order per waypoint with the group's shape
// kept, the way around planets (entry tangent, arc in steps of 0.1 rad, exit tangent, free final point),
// the flags and closing wait of a front order, the order id, and the refusals.
#include "MoveWorld.h"

#include "core/GeometryHelpers.h"
#include "gamedata/UnitCommandType.h"
#include "ships/SpaceshipControl.h"

namespace {
// Allowance for float rounding in positions, distances and angles alike.
const float kEps = 1e-3f;

// The angle about the centre from a to b, in the horizontal plane.
float flatAngle(const Ogre::Vector3& centre, const Ogre::Vector3& a, const Ogre::Vector3& b)
{
    const float ax = a.x - centre.x, az = a.z - centre.z, bx = b.x - centre.x, bz = b.z - centre.z;
    // The size of the cross product against the dot product gives an unsigned angle from 0 to pi,
    // precise for small steps too, and needs no unit vectors: (10, 0) and (0, 10) give atan2(100,
    // 0), a quarter turn.
    return std::atan2(std::fabs(ax * bz - az * bx), ax * bx + az * bz);
}

// The tangent from `from` touches the circle at `touch`: on the circle, and the radius there is square to
// the line from `from`.
void expectTangent(const Ogre::Vector3& centre, float radius, const Ogre::Vector3& from, const Ogre::Vector3& touch)
{
    EXPECT_NEAR(radius, flatDistance(centre, touch), kEps);
    const float dot = (touch.x - centre.x) * (touch.x - from.x) + (touch.z - centre.z) * (touch.z - from.z);
    // Dividing by both lengths leaves the cosine of the angle, so one tolerance suits near and far
    // starts. The start must differ from the touching point, or the division is by zero.
    EXPECT_NEAR(0.0f, dot / (radius * flatDistance(touch, from)), kEps);
}

// The detour from entry to exit: every point on the circle, each step 0.1 rad, the last no more.
void expectArc(const Ogre::Vector3& centre, float radius, const std::vector<Ogre::Vector3>& detour)
{
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_GE(detour.size(), 2u);
    // Starts at 1 because each step needs a predecessor; the entry point itself is left to
    // expectTangent.
    for (size_t i = 1; i < detour.size(); ++i) {
        EXPECT_NEAR(radius, flatDistance(centre, detour[i]), kEps) << i;
        const float step = flatAngle(centre, detour[i - 1], detour[i]);
        // The last step takes what remains: an arc of 0.25 rad is walked as 0.1, 0.1 and 0.05.
        if (i + 1 < detour.size())
            EXPECT_NEAR(0.1f, step, kEps) << i;
        else
            EXPECT_LE(step, 0.1f + kEps);
    }
}
} // namespace

// Hands orders to the planner with the fixture's sink and match, so a test only names ships,
// target and options and then reads what the sink recorded.
class SetMoveCommandTest : public MoveWorld {
protected:
    void order(const std::vector<Spaceship*>& ships, const Ogre::Vector3& target, bool front = false,
               SpaceUnit* targetUnit = nullptr, int32_t kind = UNITCOMMAND_MOVE)
    {
        // 7 is the issuer, which the first test finds again in each message.
        SpaceshipControl::SetMoveCommand(sink, *data, 7, ships, kind, target, targetUnit, front);
    }
};

TEST_F(SetMoveCommandTest, WithoutPlanetsEachShipGetsOneOrderKeepingTheGroupsShape)
{
    Spaceship* a = addShip(10, Ogre::Vector3(0, 0, 0));
    Spaceship* b = addShip(11, Ogre::Vector3(30, 0, 0));
    Spaceship* c = addShip(12, Ogre::Vector3(0, 5, 60));
    order({a, b, c}, Ogre::Vector3(1000, 0, 500));
    ASSERT_EQ(3u, sink.orders.size());
    // The mean of the three positions. Each ship keeps its offset from it, so ship a at the origin
    // is sent to (990, -5/3, 480).
    const Ogre::Vector3 centre(10, 5.0f / 3.0f, 20);
    const int32_t id = SpaceshipControl::lastOrderId();
    for (size_t i = 0; i < 3; ++i) {
        const MoveUnitsMessage& placed = sink.orders[i];
        // Relies on the orders arriving in the sequence in which the ships were passed.
        const Spaceship* ship = std::vector<Spaceship*>{a, b, c}[i];
        EXPECT_EQ(std::vector<int32_t>{ship->id}, placed.unitIds);
        EXPECT_EQ(7, placed.issuerId());
        EXPECT_EQ(UNITCOMMAND_MOVE, placed.commandKind);
        EXPECT_EQ(-1, placed.targetId);
        // All the orders of one call share the same id.
        EXPECT_EQ(id, placed.extra);
        EXPECT_FALSE(placed.queued);
        EXPECT_FALSE(placed.flag2);
        EXPECT_TRUE(placed.targetPosition.positionEquals(Ogre::Vector3(1000, 0, 500) + ship->position - centre, kEps))
            << i;
    }
}

TEST_F(SetMoveCommandTest, OnePlanetInTheWayGivesEntryArcExitAndTheFinalPoint)
{
    // The straight path along the x axis passes 3 from this centre, well inside the radius of 10,
    // so a detour is needed. The offset also makes one way round shorter than the other.
    const Ogre::Vector3 centre(0, 0, 3);
    addPlanet(500, centre, 400); // R = 10
    Spaceship* ship = addShip(10, Ogre::Vector3(-100, 0, 0));
    order({ship}, Ogre::Vector3(100, 0, 0));
    const std::vector<Ogre::Vector3> points = sink.pointsOf(10);
    // From these positions the arc is about 0.14 rad, which gives the entry, one point 0.1 further
    // on, the exit and the goal.
    ASSERT_GE(points.size(), 4u);
    // The last point is the goal itself and lies off the circle, so it is kept out of the arc
    // checks.
    const std::vector<Ogre::Vector3> detour(points.begin(), points.end() - 1);
    expectTangent(centre, 10.0f, ship->position, detour.front());
    expectTangent(centre, 10.0f, Ogre::Vector3(100, 0, 0), detour.back());
    expectArc(centre, 10.0f, detour);
    // The short way round, on the side away from the planet's offset.
    for (const Ogre::Vector3& point : detour)
        EXPECT_LT(point.z, centre.z);
    EXPECT_TRUE(points.back().positionEquals(Ogre::Vector3(100, 0, 0), kEps));
}

TEST_F(SetMoveCommandTest, GoalsInsideAPlanetMoveOntoItsSurfaceSphere)
{
    const Ogre::Vector3 centre(0, 0, 3);
    addPlanet(500, centre, 400);
    Spaceship* a = addShip(10, Ogre::Vector3(-100, 0, -1));
    Spaceship* b = addShip(11, Ogre::Vector3(-100, 0, 1));
    // The two ships average (-100, 0, 0), so their goals are (0.5, 0, 2) and (0.5, 0, 4), both
    // about 1.1 from the planet's centre.
    order({a, b}, Ogre::Vector3(0.5f, 0, 3));
    for (const Spaceship* ship : {a, b}) {
        const std::vector<Ogre::Vector3> points = sink.pointsOf(ship->id);
        ASSERT_FALSE(points.empty());
        const Ogre::Vector3 goal = Ogre::Vector3(0.5f, 0, 3) + ship->position - Ogre::Vector3(-100, 0, 0);
        // The goal is pushed straight out from the centre to R + 0.2. For the first ship that is
        // about (4.56, 0, -6.12).
        const Ogre::Vector3 expected = centre + (goal - centre).normalisedCopy() * 10.2f;
        EXPECT_TRUE(points.back().positionEquals(expected, kEps)) << ship->id;
        // Stopping at the surface is not enough: no waypoint on the way may cut into the circle
        // either.
        for (const Ogre::Vector3& point : points)
            EXPECT_GE(flatDistance(centre, point), 10.0f - kEps) << ship->id;
    }
}

TEST_F(SetMoveCommandTest, FrontOrdersCarryBothFlagsAndEndWithAWait)
{
    addPlanet(500, Ogre::Vector3(0, 0, 3), 400);
    Spaceship* ship = addShip(10, Ogre::Vector3(-100, 0, 0));
    // An ordinary order leaves its first waypoint unqueued and queues the later ones behind it; a
    // front order queues all of them.
    const struct {
        bool front;
        bool firstQueued;
        bool laterQueued;
    } cases[] = {{false, false, true}, {true, true, true}};
    for (const auto& c : cases) {
        sink.orders.clear();
        // Jump instead of the default move shows that the caller's kind reaches every waypoint,
        // while the closing wait keeps its own.
        order({ship}, Ogre::Vector3(100, 0, 0), c.front, nullptr, UNITCOMMAND_JUMP);
        const int32_t id = SpaceshipControl::lastOrderId();
        std::vector<MoveUnitsMessage> placed = sink.of(10);
        ASSERT_GE(placed.size(), 4u);
        if (c.front) {
            // Copied, not referenced, because pop_back destroys the element. Once it is removed,
            // the loop below sees only waypoints in both cases.
            const MoveUnitsMessage wait = placed.back();
            placed.pop_back();
            EXPECT_EQ(UNITCOMMAND_WAIT, wait.commandKind);
            EXPECT_EQ(Ogre::Vector3::ZERO, wait.targetPosition);
            EXPECT_EQ(-1, wait.targetId);
            EXPECT_EQ(id, wait.extra);
            EXPECT_TRUE(wait.queued && wait.flag2);
        }
        for (size_t i = 0; i < placed.size(); ++i) {
            EXPECT_EQ(UNITCOMMAND_JUMP, placed[i].commandKind) << c.front << " " << i;
            EXPECT_EQ(i == 0 ? c.firstQueued : c.laterQueued, placed[i].queued) << c.front << " " << i;
            EXPECT_EQ(c.front, placed[i].flag2) << c.front << " " << i;
            EXPECT_EQ(id, placed[i].extra);
        }
    }
}

TEST_F(SetMoveCommandTest, AShipInsideAPlanetsCircleGetsFiniteWaypointsFromTrueTangents)
{
    const Ogre::Vector3 centre(0, 0, 0);
    // A point inside the circle has no tangent to it. The third start lies about 10.01 from the
    // centre, just outside, and the fourth is outside the sphere yet within the circle when seen
    // from above.
    const struct {
        const char* name;
        Ogre::Vector3 start;
    } cases[] = {
        {"at the centre", Ogre::Vector3(0, 0, 0)},
        {"inside the sphere", Ogre::Vector3(-3, 0, 4)},
        {"on the circle's edge", Ogre::Vector3(-10, 0, 0.5f)},
        {"inside the circle below the sphere", Ogre::Vector3(-4, -9.5f, 1)},
    };
    for (const auto& c : cases) {
        // A new match for each start lets the same ids be used again and leaves no ship of an
        // earlier case in the way.
        newMatch();
        addPlanet(500, centre, 400);
        Spaceship* ship = addShip(10, c.start);
        sink.orders.clear();
        // The goal shares the height of the start, so the whole route can be expected to stay
        // level.
        order({ship}, Ogre::Vector3(100, c.start.y, 20));
        const std::vector<Ogre::Vector3> points = sink.pointsOf(10);
        ASSERT_GE(points.size(), 2u) << c.name;
        for (const Ogre::Vector3& point : points)
            EXPECT_TRUE(finitePoint(point)) << c.name;
        // The tangent is taken from the start pushed out to R + 0.2 (along +x from the centre itself).
        Ogre::Vector3 pushed = c.start;
        // Measured in the horizontal plane, as the circle is: (-4, -9.5, 1) counts as about 4.1
        // from the centre, not 10.4.
        const float d = flatDistance(centre, c.start);
        // At the centre itself there is no direction to push along, and dividing by d would fail.
        // Otherwise (-3, 0, 4) with d = 5 is scaled by 2.04 to (-6.12, 0, 8.16).
        if (d < 1e-6f)
            pushed = Ogre::Vector3(10.2f, c.start.y, 0);
        else if (d <= 10.0f)
            pushed = Ogre::Vector3(c.start.x * 10.2f / d, c.start.y, c.start.z * 10.2f / d);
        expectTangent(centre, 10.0f, pushed, points.front());
        EXPECT_FLOAT_EQ(c.start.y, points.front().y) << c.name;
    }
}

TEST_F(SetMoveCommandTest, AGoalInsideASecondPlanetStillGivesFiniteWaypoints)
{
    // Size 0: R = 6. The first ship's goal (5, 0, 0) is pushed out of the first planet to (6.2, 0, 0), which
    // leaves it inside the overlapping second planet's circle (yet clear of its bounding sphere).
    addPlanet(500, Ogre::Vector3(0, 0, 0), 0);
    // The centres are 11.5 apart and the radii add up to 12, so the circles overlap. The
    // pushed-out goal is 5.3 from this centre.
    addPlanet(501, Ogre::Vector3(11.5f, 0, 0), 0);
    Spaceship* a = addShip(10, Ogre::Vector3(-100, 0, -40));
    Spaceship* b = addShip(11, Ogre::Vector3(-100, 0, -36));
    // The group's centre is (-100, 0, -38), so the goals become (5, 0, 0) for the first ship and
    // (5, 0, 4) for the second, which is already clear of both circles.
    order({a, b}, Ogre::Vector3(5, 0, 2));
    for (const Spaceship* ship : {a, b}) {
        const std::vector<Ogre::Vector3> points = sink.pointsOf(ship->id);
        ASSERT_GE(points.size(), 2u) << ship->id;
        for (const Ogre::Vector3& point : points)
            EXPECT_TRUE(finitePoint(point)) << ship->id;
    }
    const std::vector<Ogre::Vector3> points = sink.pointsOf(a->id);
    // The second planet does not shift the goal again; it ends where the first one pushed it.
    EXPECT_TRUE(points.back().positionEquals(Ogre::Vector3(6.2f, 0, 0), kEps)) << points.back();
}

TEST_F(SetMoveCommandTest, TheTargetPointFollowsTheTargetUnitsKind)
{
    addPlanet(500, Ogre::Vector3(0, 0, 0), 400);
    // These three units are never added to the match; the planner gets them by pointer and needs
    // only their kind, position and id.
    SpaceUnit gate(600, SPACEUNIT_STARGATE, -1, SYSTEM, LOCATION_STARSYSTEM, Ogre::Vector3(300, 0, 200));
    SpaceUnit rock(601, SPACEUNIT_ASTEROID, -1, SYSTEM, LOCATION_STARSYSTEM, Ogre::Vector3(300, 0, -200));
    SpaceUnit other(602, SPACEUNIT_SPACESHIP, 1, SYSTEM, LOCATION_STARSYSTEM, Ogre::Vector3(300, 0, 0));
    const struct {
        SpaceUnit* target;
        // A gate is flown to exactly, an asteroid at 100 along +x from its position, and for
        // another ship the point given by the caller stands.
        Ogre::Vector3 expected;
    } cases[] = {
        // Short of the planet: its sphere of radius R + 0.2 on the side facing the ship.
        {data->getSpaceUnit(500), Ogre::Vector3(-10.2f, 0, 0)},
        {&gate, Ogre::Vector3(300, 0, 200)},
        {&rock, Ogre::Vector3(400, 0, -200)},
        {&other, Ogre::Vector3(250, 0, 250)},
    };
    Spaceship* ship = addShip(10, Ogre::Vector3(-100, 0, 0));
    for (const auto& c : cases) {
        sink.orders.clear();
        order({ship}, Ogre::Vector3(250, 0, 250), false, c.target, UNITCOMMAND_ATTACK);
        // Each of these paths stays clear of the planet or stops short of it, so a single order
        // does.
        ASSERT_EQ(1u, sink.orders.size()) << c.target->id;
        EXPECT_TRUE(sink.orders[0].targetPosition.positionEquals(c.expected, kEps))
            << c.target->id << ": " << sink.orders[0].targetPosition;
        // The target's id is recorded even where its position is not used.
        EXPECT_EQ(c.target->id, sink.orders[0].targetId);
    }
}

TEST_F(SetMoveCommandTest, ASingleShipGoesToAFreePlaceForASphereOfRadiusFive)
{
    // A ship parked at the target: its sphere (5) and the new ship's (5) must not overlap.
    Spaceship* parked = addShip(20, Ogre::Vector3(200, 0, 0));
    Spaceship* ship = addShip(10, Ogre::Vector3(-100, 0, 0));
    order({ship}, Ogre::Vector3(200, 0, 0));
    ASSERT_EQ(1u, sink.orders.size());
    // Both spheres have radius 5, so the centres must be more than 10 apart; the upper limit below
    // makes sure the place is still close to the one asked for.
    EXPECT_GT(sink.orders[0].targetPosition.distance(parked->position), 10.0f);
    EXPECT_LT(sink.orders[0].targetPosition.distance(parked->position), 14.0f);
    // The free place is found sideways, without leaving the height of the target.
    EXPECT_FLOAT_EQ(0.0f, sink.orders[0].targetPosition.y);
}

TEST_F(SetMoveCommandTest, ShipsOfAnotherFactionAreWarnedOfOncePerShipAndStillOrdered)
{
    // The first ship is of faction 0, so ships 11 and 13 each cause one warning.
    std::vector<Spaceship*> ships = {addShip(10, Ogre::Vector3(0, 0, 0), 0), addShip(11, Ogre::Vector3(20, 0, 0), 1),
                                     addShip(12, Ogre::Vector3(40, 0, 0), 0), addShip(13, Ogre::Vector3(60, 0, 0), 2)};
    order(ships, Ogre::Vector3(500, 0, 0));
    EXPECT_EQ(2u, logCount("WARNING: SpaceshipControl::SetMoveCommand() used for Spaceships from different factions."));
    // The mix is only reported: no ship is left out and none is ordered twice.
    for (const Spaceship* ship : ships)
        EXPECT_EQ(1u, sink.of(ship->id).size()) << ship->id;
}

TEST_F(SetMoveCommandTest, TheOrderIdRisesOncePerCallRefusedCallsIncluded)
{
    Spaceship* ship = addShip(10, Ogre::Vector3(0, 0, 0));
    order({ship}, Ogre::Vector3(100, 0, 0));
    const int32_t first = sink.orders.back().extra;
    EXPECT_EQ(first, SpaceshipControl::lastOrderId());
    // Refused because there are no ships, but it still uses up an id, so the next good order
    // carries first + 2.
    order({}, Ogre::Vector3(100, 0, 0));
    order({ship}, Ogre::Vector3(-100, 0, 0));
    EXPECT_EQ(first + 2, sink.orders.back().extra);
}

TEST_F(SetMoveCommandTest, BadRequestsPostNothingAndAreLogged)
{
    Spaceship* ship = addShip(10, Ogre::Vector3(0, 0, 0));
    Spaceship* onLane = addShip(11, Ogre::Vector3(0, 0, 0));
    // Both this ship and ship 10 go into one request below with this one in front, as the first
    // ship decides where the order takes place.
    onLane->locationType = LOCATION_STARLANE;
    Spaceship* nowhere = addShip(12, Ogre::Vector3(0, 0, 0));
    // The match holds only system 1. The location type stays a star system, so nothing but the
    // lookup of the system can fail.
    nowhere->locationID = 99;
    const float nan = std::nanf("");
    const struct {
        const char* name;
        // The null entry comes second in its row, so checking only the first ship would miss it.
        std::vector<Spaceship*> ships;
        Ogre::Vector3 target;
    } cases[] = {
        {"a missing ship", {ship, nullptr}, Ogre::Vector3(100, 0, 0)},
        {"a target that is not finite", {ship}, Ogre::Vector3(nan, 0, 0)},
        {"a first ship on a lane", {onLane, ship}, Ogre::Vector3(100, 0, 0)},
        {"a first ship in an unknown system", {nowhere}, Ogre::Vector3(100, 0, 0)},
    };
    // The log keeps growing through the loop, so the expected count rises by one for each case.
    size_t logged = 0;
    for (const auto& c : cases) {
        order(c.ships, c.target);
        // The sink is never cleared here, so it must stay empty over all the cases together.
        EXPECT_TRUE(sink.orders.empty()) << c.name;
        // The colon in the searched text leaves out the faction warning, which is worded
        // differently after the function's name.
        EXPECT_EQ(++logged, logCount("SpaceshipControl::SetMoveCommand: ")) << c.name;
    }
}
