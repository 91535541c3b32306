// The per-frame command step on the server: a warp waits for "minDistance", a gone attack target leaves
// the ship idle, the light hulls fly attack runs (from rest too), every other hull holds at 75 % of its range less its
// braking distance and moves again only once the target leaves the full range.
#include "MoveWorld.h"

#include "gamedata/UnitCommandType.h"
#include "ships/SpaceshipControl.h"

// Exercises one command step of a ship at a time: a test places units in the match, gives an
// order, presets the movement fields that matter, steps once with a frame time of 0.1 and reads
// back the command list, destination and movement state. The table-driven tests reuse ids 10 and
// 20, so each pass destroys its units before the next one creates them again. The heavy hull test
// instead keeps one pair of ships over several steps, because the outcome depends on a flag left
// by the step before.
class ProcessCommandTest : public MoveWorld {
protected:
    void step(Spaceship& ship) { SpaceshipControl::processCommand(ship, data.get(), 0.1f); }
    static void attack(Spaceship& ship, int32_t targetId)
    {
        // The order names its target by id alone; the zero point shows that the attack needs no
        // position from the caller.
        ship.setCommand(UNITCOMMAND_ATTACK, targetId, Ogre::Vector3::ZERO, -1);
    }
};

TEST_F(ProcessCommandTest, AWarpStartsOnlyAtMinDistanceOrBeyond)
{
    // The fixture's globals set minDistance to 50, so 49 falls just short and 50 itself already
    // counts. The last row has distance enough, but a ship that is already warping must not fall
    // back to preparing.
    const struct {
        float distance;
        bool alreadyWarping;
        bool prepares;
    } cases[] = {{49.0f, false, false}, {50.0f, false, true}, {400.0f, false, true}, {400.0f, true, false}};
    for (const auto& c : cases) {
        Spaceship* ship = addShip(10, Ogre::Vector3(0, 0, 0));
        const Ogre::Vector3 point(0, 0, c.distance);
        ship->setCommand(UNITCOMMAND_WARP, -1, point, -1);
        if (c.alreadyWarping)
            ship->moveState = MovableSpaceUnit::warping;
        step(*ship);
        EXPECT_EQ(c.prepares, ship->moveState == MovableSpaceUnit::warpPreparing) << c.distance;
        // Where no preparation starts, warpDestination must stay at zero, also for the ship
        // already warping.
        EXPECT_EQ(c.prepares ? point : Ogre::Vector3::ZERO, ship->warpDestination) << c.distance;
        // The order outlives the step in each case: a ship too close to warp keeps its command
        // instead of losing it.
        ASSERT_EQ(1u, ship->getCommands().size()) << c.distance;
        EXPECT_EQ(UNITCOMMAND_WARP, ship->getCommands().front().type);
        data->removeAndDestroySpaceUnit(10, false);
    }
}

TEST_F(ProcessCommandTest, AnAttackOnAGoneTargetLeavesTheShipIdleWhereItIs)
{
    // Each case spoils the target and names the id the attack is aimed at.
    const struct {
        const char* name;
        // A lambda without captures converts to this plain function pointer. It returns the id to
        // attack, so the last row can aim at 999 while the target itself stays intact.
        int32_t (*spoil)(Spaceship& target);
    } cases[] = {
        {"dead", [](Spaceship& target) { target.dead = true; return target.id; }},
        {"destroyed", [](Spaceship& target) { target.destroyed = true; return target.id; }},
        {"in another star system", [](Spaceship& target) { target.locationID = SYSTEM + 1; return target.id; }},
        {"on a lane", [](Spaceship& target) { target.locationType = LOCATION_STARLANE; return target.id; }},
        {"not in the match", [](Spaceship&) { return 999; }},
    };
    for (const auto& c : cases) {
        Spaceship* ship = addShip(10, Ogre::Vector3(5, 0, 5), 0, nullptr, true);
        Spaceship* target = addShip(20, Ogre::Vector3(100, 0, 0), 1);
        // The argument is evaluated first, so the target is already spoiled when the command is
        // given.
        attack(*ship, c.spoil(*target));
        // A destination away from the ship, so that the check below can only pass if the step
        // resets it to the ship's own position.
        ship->destination = Ogre::Vector3(70, 0, 70);
        step(*ship);
        // One command, and it is idle: the attack is replaced, not followed by a second entry.
        ASSERT_EQ(1u, ship->getCommands().size()) << c.name;
        EXPECT_EQ(UNITCOMMAND_IDLE, ship->getCommands().front().type) << c.name;
        EXPECT_EQ(-1, ship->getCommands().front().targetID) << c.name;
        EXPECT_EQ(ship->position, ship->destination) << c.name;
        data->removeAndDestroySpaceUnit(10, false);
        data->removeAndDestroySpaceUnit(20, false);
    }
}

TEST_F(ProcessCommandTest, LightHullsKeepCourseWhenAlignedOrCloseAndOtherwiseRunThrough)
{
    ShipHull* corvette = hullOf(SpaceshipControl::CORVETTE_HULL);
    ShipHull* frigate = hullOf(SpaceshipControl::FRIGATE_HULL);
    // The ship at the origin flies along +x (or faces along it at rest, with no destination of its own);
    // the target sits at the angle (degrees) and distance given.
    const struct {
        ShipHull* of;
        float degrees;
        // For the corvette, 31 and 32.5 degrees bracket the angle up to which it keeps its course,
        // and 19 and 21 the distance below which no run starts.
        float distance;
        bool resting;
        bool runs;
    } cases[] = {
        {corvette, 0.0f, 100.0f, false, false},  {corvette, 31.0f, 100.0f, false, false},
        {corvette, 32.5f, 100.0f, false, true},  {corvette, 90.0f, 100.0f, false, true},
        {corvette, 180.0f, 19.0f, false, false}, {corvette, 180.0f, 21.0f, false, true},
        {frigate, 90.0f, 100.0f, false, true},   {frigate, 20.0f, 100.0f, false, false},
        // At rest there is no course to keep: the run starts whichever way the ship faces, but not that close.
        {frigate, 20.0f, 100.0f, true, true},    {corvette, 0.0f, 100.0f, true, true},
        {corvette, 0.0f, 19.0f, true, false},
    };
    for (const auto& c : cases) {
        Spaceship* ship = addShip(10, Ogre::Vector3::ZERO, 0, c.of, true);
        // Length 3 rather than 1, so the angle has to come out right for a direction that is not
        // normalised.
        ship->movementDirection = Ogre::Vector3(3, 0, 0);
        const float a = c.degrees * 3.14159265f / 180.0f;
        // 90 degrees at 100 puts the target at about (0, 0, 100), abeam of the ship; 180 degrees
        // at 19 puts it at (-19, 0, 0), right behind.
        const Ogre::Vector3 at = Ogre::Vector3(std::cos(a), 0, std::sin(a)) * c.distance;
        addShip(20, at, 1);
        attack(*ship, 20);
        // Resting means that the destination equals the position. Otherwise (-7, 7, -7) serves as
        // a marker: if it is still there after the step, no run was started.
        const Ogre::Vector3 before = c.resting ? ship->position : Ogre::Vector3(-7, 7, -7);
        ship->destination = before;
        step(*ship);
        if (c.runs) {
            // The ship sits at the origin, so the target's normalised position is the line of
            // attack. A target at (0, 0, 100) gives a run point around (0, 0, 300), and the step
            // may stray from it within the limits below.
            const Ogre::Vector3 beyond = at + at.normalisedCopy() * 200.0f;
            const Ogre::Vector3 jitter = ship->destination - beyond;
            EXPECT_LE(std::fabs(jitter.x), 10.0f) << c.degrees << " " << c.distance << " " << c.resting;
            EXPECT_LE(std::fabs(jitter.y), 3.0f) << c.degrees << " " << c.distance << " " << c.resting;
            EXPECT_LE(std::fabs(jitter.z), 10.0f) << c.degrees << " " << c.distance << " " << c.resting;
        } else {
            EXPECT_EQ(before, ship->destination) << c.degrees << " " << c.distance << " " << c.resting;
        }
        EXPECT_EQ(UNITCOMMAND_ATTACK, ship->getCommands().front().type);
        data->removeAndDestroySpaceUnit(10, false);
        data->removeAndDestroySpaceUnit(20, false);
    }
}

TEST_F(ProcessCommandTest, HeavyHullsHoldInsideThreeQuartersOfTheirRangeLessBrakingUntilTheTargetLeavesIt)
{
    Spaceship* ship = addShip(10, Ogre::Vector3::ZERO, 0, nullptr, true);
    Spaceship* target = addShip(20, Ogre::Vector3(1000, 0, 0), 1);
    const float range = ship->getAttackRange(target);
    ASSERT_GT(range, 100.0f);
    // With a range of 300 this is 225, and the distances walked below are 285, 235, 299, 301 and
    // 299.
    const float keep = 0.75f * range;
    ship->face = Ogre::Vector3::UNIT_X;
    // This flag carries over from row to row, which makes the order of the rows matter: at range -
    // 1 the ship stays put while it is set and keeps closing in once it has been cleared.
    ship->inOptimalAttackRange = false;
    attack(*ship, 20);
    // Braking distance 100: v^2 / (2 a).
    ship->acceleration = 2.0f;
    ship->velocity = 20.0f;
    // The ship's position plus its facing times the braking distance. Both stopping rows expect
    // the same point, as only the target is moved between steps.
    const Ogre::Vector3 brakePoint(100, 0, 0);
    const struct {
        const char* name;
        float distance;
        bool moves;
        bool inRange;
    } walk[] = {
        {"far: closes in", keep + 60.0f, true, false},
        {"past keep but within braking: stops", keep + 10.0f, false, true},
        {"back out to just inside the range: stays", range - 1.0f, false, true},
        {"beyond the range: follows", range + 1.0f, true, false},
        {"between keep and range again: still closing", range - 1.0f, true, false},
    };
    for (const auto& w : walk) {
        target->position = Ogre::Vector3(w.distance, 0, 0);
        step(*ship);
        EXPECT_EQ(w.inRange, ship->inOptimalAttackRange) << w.name;
        if (w.moves) {
            // A closing ship heads for the target's own position, not for a point at the edge of
            // its range.
            EXPECT_EQ(target->position, ship->destination) << w.name;
            EXPECT_FALSE(ship->stopping) << w.name;
        } else {
            EXPECT_TRUE(ship->stopping) << w.name;
            EXPECT_EQ(brakePoint, ship->destination) << w.name;
        }
    }
}

TEST_F(ProcessCommandTest, AShipWithoutARangeForTheTargetStops)
{
    // Built without the laser, so the ship has no weapon to take a range from. It must stop 500
    // away instead of closing in, and still keep its attack order.
    Spaceship* ship = addShip(10, Ogre::Vector3::ZERO);
    addShip(20, Ogre::Vector3(500, 0, 0), 1);
    attack(*ship, 20);
    step(*ship);
    EXPECT_TRUE(ship->stopping);
    EXPECT_EQ(UNITCOMMAND_ATTACK, ship->getCommands().front().type);
}
