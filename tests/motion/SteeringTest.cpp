// The movement step of a self-steering unit with a fixed frame length: where it turns, accelerates, brakes,
// arrives and warps, and its saved and streamed forms.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <tinyxml.h>

#include "core/xml/TempProfile.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/UnitCommandType.h"
#include "motion/MotionGlobals.h"
#include "ships/MovableSpaceUnit.h"
#include "support/BitStreamCuts.h"
#include "transport/BitStream.h"

namespace {

// Step length in seconds. Expected values below build on it: an acceleration of 5 changes the
// speed by 5 x 0.05 = 0.25 per step, so another length means recomputing them.
const float DT = 0.05f;

// A unit at the origin facing (0, 0, -1), with engines.
MovableSpaceUnit unitWithEngines(float impulse = 10.0f, float acceleration = 5.0f)
{
    MovableSpaceUnit unit(7, SPACEUNIT_SPACESHIP, 0, 1, 0, Ogre::Vector3::ZERO);
    unit.impulse = impulse;
    unit.acceleration = acceleration;
    // Sets every command bit, so a command that is refused later is refused because of the unit's
    // state and not because of this mask.
    unit.commandMask = ~0u;
    return unit;
}

// Steps until the unit is idle (or the step budget ends); the steps taken.
int runUntilIdle(MovableSpaceUnit& unit, int budget)
{
    // Updates before it looks at the state, so even a unit that starts idle takes one step. The
    // result equals the budget both when the last step ends idle and when the unit is still
    // flying, so callers check the unit itself afterwards.
    for (int step = 1; step <= budget; ++step) {
        unit.update(nullptr, DT, true);
        if (unit.moveState == MovableSpaceUnit::idle)
            return step;
    }
    return budget;
}

class SteeringTest : public ::testing::Test {
protected:
    // Declared before the globals because they are constructed from it; members are destroyed in
    // reverse order, so the profile also outlives them.
    TempProfile profile{true};
    MotionGlobals globals{profile};
};

} // namespace

TEST_F(SteeringTest, OneStepFromTypicalStartingPoints)
{
    // Each row gives the state and speed after one step. In the "0.4 ahead" row the target lies
    // 0.55 away and the step covers 3 x 0.05 = 0.15, which leaves 0.4. Its idle state is no
    // arrival, since arriving sets the speed to 0 and here it stays 3.
    const struct {
        const char* name;
        Ogre::Vector3 destination;
        float velocity;
        float yawRate;
        int32_t state;
        float velocityAfter;
    } cases[] = {
        // Straight ahead: accelerates by acceleration x dt.
        {"ahead", Ogre::Vector3(0, 0, -100), 0.0f, 0.0f, MovableSpaceUnit::accelerating, 0.25f},
        // Behind: turns first, keeps its speed.
        {"behind, far", Ogre::Vector3(0, 0, 500), 3.0f, 0.0f, MovableSpaceUnit::cruising, 3.0f},
        // Behind, inside the turning circle of a positive yaw rate: brakes.
        {"behind, inside circle", Ogre::Vector3(10, 0, 10), 8.0f, 10.0f, MovableSpaceUnit::braking, 7.75f},
        // The same circle turning the other way brakes too.
        {"behind, inside circle, negative rate", Ogre::Vector3(-10, 0, 10), 8.0f, -10.0f, MovableSpaceUnit::braking,
         7.75f},
        // 0.4 ahead: no speed step, no arrival above speed 2.
        {"0.4 ahead", Ogre::Vector3(0, 0, -0.4f - 3.0f * DT), 3.0f, 0.0f, MovableSpaceUnit::idle, 3.0f},
        // Faster than top speed: brakes.
        {"too fast", Ogre::Vector3(0, 0, -1000), 12.0f, 0.0f, MovableSpaceUnit::braking, 11.75f},
    };
    for (const auto& c : cases) {
        MovableSpaceUnit unit = unitWithEngines();
        unit.setDestination(c.destination);
        // Speed and yaw rate are written straight into the unit, so one update shows the reaction
        // to them without a run-up.
        unit.velocity = c.velocity;
        unit.rotation.y = c.yawRate;
        unit.update(nullptr, DT, true);
        EXPECT_EQ(unit.moveState, c.state) << c.name;
        EXPECT_NEAR(unit.velocity, c.velocityAfter, 1e-4f) << c.name;
    }
}

TEST_F(SteeringTest, ADestinationAtItsOwnPositionArrivesOnceSlowEnough)
{
    // Above the arrival speed of 2. The second update carries the unit 3 x 0.05 = 0.15 past its
    // destination, yet it neither arrives nor changes its speed.
    MovableSpaceUnit fast = unitWithEngines();
    fast.velocity = 3.0f;
    fast.moveState = MovableSpaceUnit::cruising;
    fast.update(nullptr, DT, false); // the client only integrates
    fast.destination = fast.position;
    fast.update(nullptr, DT, true);
    EXPECT_EQ(fast.moveState, MovableSpaceUnit::cruising);
    EXPECT_FLOAT_EQ(fast.velocity, 3.0f);

    // At rest on its destination, pitched a little and turning: arrives at once.
    MovableSpaceUnit slow = unitWithEngines();
    slow.face = Ogre::Vector3(0.0f, 0.1f, -1.0f).normalisedCopy();
    slow.up = slow.face.crossProduct(Ogre::Vector3::UNIT_X).normalisedCopy();
    // Arrival clears the yaw rate of 6 but not the pitch rate of 4, which loses 20 x 0.05 = 1 in
    // this step and ends at 3.
    slow.rotation = Ogre::Vector3(4.0f, 6.0f, 0.0f);
    slow.moveState = MovableSpaceUnit::cruising;
    slow.update(nullptr, DT, true);
    EXPECT_EQ(slow.moveState, MovableSpaceUnit::idle);
    EXPECT_EQ(slow.velocity, 0.0f);
    EXPECT_EQ(slow.rotation.y, 0.0f);
    EXPECT_EQ(slow.roll, 0.0f);
    EXPECT_EQ(slow.destination, slow.position);
    // The pitch rate is left to run down.
    EXPECT_FLOAT_EQ(slow.rotation.x, 3.0f);
}

TEST_F(SteeringTest, ReachesADestinationAheadAndBehindAndStopsThere)
{
    // Acceleration 2.5 brakes in exact steps of 0.125, so the speed passes 2 on the way in.
    for (const Ogre::Vector3 destination : {Ogre::Vector3(0, 0, -60), Ogre::Vector3(30, 0, 40)}) {
        MovableSpaceUnit unit = unitWithEngines(10.0f, 2.5f);
        unit.setDestination(destination);
        unit.update(nullptr, DT, true);
        // At most 4000 x 0.05 = 200 seconds of flight. The returned step count is not needed,
        // because the state checked next tells an arrival from a spent budget.
        runUntilIdle(unit, 4000);
        EXPECT_EQ(unit.moveState, MovableSpaceUnit::idle);
        EXPECT_LT(unit.position.distance(destination), 2.0f);
        EXPECT_EQ(unit.velocity, 0.0f);
        // A NaN in the orientation need not show in the distance or the speed, so it is looked for
        // separately.
        EXPECT_TRUE(std::isfinite(unit.face.x) && std::isfinite(unit.up.y));
    }
}

TEST_F(SteeringTest, AtSpeedANearTargetToEitherSideIsReached)
{
    // At full speed, a target beside the unit lies inside its turning circle: it must brake, whichever way it
    // turns, rather than circle the target.
    const float STEP = 0.1f;
    const int BUDGET = 1200;  // two minutes of flight
    // Both signs are flown because targets to the left and right need yaw rates of opposite sign,
    // and a braking rule that compares a signed rate would work for one side only.
    for (const float side : {-1.0f, 1.0f}) {
        for (const float distance : {8.0f, 11.0f, 15.0f, 40.0f}) {
            // The unit starts out facing -z, so -5 puts the target slightly in front of it and 5
            // slightly behind.
            for (const float ahead : {0.0f, -5.0f, 5.0f}) {
                const Ogre::Vector3 target(side * distance, 0.0f, ahead);
                SCOPED_TRACE("target " + std::to_string(target.x) + ", " + std::to_string(target.z));
                MovableSpaceUnit unit = unitWithEngines(10.0f, 5.0f);
                unit.velocity = 10.0f;
                // The loop below stops on idle, so a unit that began idle could end it without a
                // single step.
                unit.moveState = MovableSpaceUnit::cruising;
                unit.setDestination(target);
                int steps = 0;
                while (steps < BUDGET && unit.moveState != MovableSpaceUnit::idle) {
                    unit.update(nullptr, STEP, true);
                    ++steps;
                }
                EXPECT_EQ(unit.moveState, MovableSpaceUnit::idle) << "still flying after " << steps << " steps";
                // Being idle does not prove an arrival; the unit must also have stopped near the
                // target.
                EXPECT_LT(unit.position.distance(target), 2.0f);
            }
        }
    }
}

TEST_F(SteeringTest, TurnRatesStopAtTheirLimits)
{
    MovableSpaceUnit yawing = unitWithEngines();
    yawing.setDestination(Ogre::Vector3(100, 0, 0));
    // The target is still 90 degrees off to the side, so turning is wanted, but 95 is beyond the
    // limit and must come down. The check asks for a fall and does not fix the limit's value.
    yawing.rotation.y = 95.0f;
    yawing.update(nullptr, DT, true);
    EXPECT_LT(yawing.rotation.y, 95.0f);

    // Pitch speeds up towards a point overhead, by 20 degrees per second squared.
    MovableSpaceUnit pitching = unitWithEngines();
    // The -1 keeps the point a little in front. Exactly overhead, the direction would have no
    // horizontal part and so no heading to compare with.
    pitching.setDestination(Ogre::Vector3(0, 1000, -1));
    pitching.rotation.x = 50.0f;
    pitching.update(nullptr, DT, true);
    // 50 + 20 x 0.05 = 51.
    EXPECT_FLOAT_EQ(pitching.rotation.x, 51.0f);
}

TEST_F(SteeringTest, ADestinationStraightBehindTurnsTheUnitAround)
{
    MovableSpaceUnit unit = unitWithEngines();
    unit.velocity = 2.25f; // too fast to arrive, and no speed step this close
    // The direction to this point is exactly opposite to the facing, so their cross product is
    // zero and names no side to turn to. The yaw rate checked after the first step shows that a
    // side is picked all the same.
    unit.setDestination(Ogre::Vector3(0, 0, 0.3f));
    unit.update(nullptr, DT, true);
    EXPECT_NE(unit.rotation.y, 0.0f);
    runUntilIdle(unit, 4000);
    EXPECT_LT(unit.position.distance(Ogre::Vector3(0, 0, 0.3f)), 2.0f);
}

TEST_F(SteeringTest, ASecondStopKeepsThePlannedPoint)
{
    MovableSpaceUnit unit = unitWithEngines();
    unit.velocity = 10.0f;
    unit.stop();
    EXPECT_EQ(unit.destination, Ogre::Vector3(0, 0, -10)); // 10 x 0.5 x 10 / 5 ahead
    unit.position = Ogre::Vector3(0, 0, -4);
    // Planning again from here would give 4 x 0.5 x 4 / 5 = 1.6 ahead, a point at z = -5.6. The
    // check for -10 therefore shows that the second stop leaves the first plan alone.
    unit.velocity = 4.0f;
    unit.stop();
    EXPECT_EQ(unit.destination, Ogre::Vector3(0, 0, -10));
    unit.setDestination(Ogre::Vector3(1, 2, 3));
    // A new destination also ends the stop; with the flag still set, the unit would count as
    // stopping while it flies to an ordered point.
    EXPECT_FALSE(unit.stopping);
    EXPECT_EQ(unit.destination, Ogre::Vector3(1, 2, 3));
}

TEST_F(SteeringTest, AStationThatCannotAccelerateStopsWhereItIs)
{
    MovableSpaceUnit station = unitWithEngines(0.0f, 0.0f);
    // The distance is speed x 0.5 x speed / acceleration, which is 0 / 0 here and would give NaN;
    // without acceleration the result must be 0.
    EXPECT_EQ(station.brakingDistance(), 0.0f);
    station.velocity = 3.0f;
    station.stop();
    // At speed 3 the same formula would divide 4.5 by 0 and put the stopping point at infinity,
    // from where it would spread into position and facing in the update below.
    EXPECT_EQ(station.destination, station.position);
    station.update(nullptr, DT, true);
    EXPECT_TRUE(std::isfinite(station.position.z));
    EXPECT_TRUE(std::isfinite(station.face.z));
}

TEST_F(SteeringTest, IdleMoveAndJumpMoveTheDestinationEvenWhileWarping)
{
    MovableSpaceUnit unit = unitWithEngines();
    unit.moveState = MovableSpaceUnit::warping;
    unit.setCommand(UNITCOMMAND_MOVE, -1, Ogre::Vector3(5, 0, 0), 0);
    // While warping, the move command is not stored, but its point still becomes the destination.
    EXPECT_TRUE(unit.getCommands().empty());
    EXPECT_EQ(unit.destination, Ogre::Vector3(5, 0, 0));
    unit.setCommand(UNITCOMMAND_IDLE, -1, Ogre::Vector3(9, 9, 9), 0);
    // Idle ignores the point passed with it and uses the unit's own position.
    EXPECT_EQ(unit.destination, unit.position);
    unit.setCommand(UNITCOMMAND_ATTACK, 3, Ogre::Vector3(9, 9, 9), 0);
    // An attack leaves the destination where the idle command put it, again ignoring the point.
    EXPECT_EQ(unit.destination, unit.position);

    // Out of the warp the jump command is stored, so list and destination both change.
    unit.moveState = MovableSpaceUnit::idle;
    unit.setCommand(UNITCOMMAND_JUMP, -1, Ogre::Vector3(0, 0, 7), 0);
    ASSERT_EQ(unit.getCommands().size(), 1u);
    EXPECT_EQ(unit.destination, Ogre::Vector3(0, 0, 7));
}

TEST_F(SteeringTest, AWarpBrakesJumpsAndEndsByRemovingTheWarpCommand)
{
    MovableSpaceUnit unit = unitWithEngines();
    unit.velocity = 1.0f;
    const Ogre::Vector3 target(0, 0, -3000);
    // The warp command has to be first in the list before the preparation is updated; otherwise
    // the preparation ends, as the next test shows.
    unit.setCommand(UNITCOMMAND_WARP, -1, target, 0);
    unit.prepareWarp(target);
    EXPECT_EQ(unit.moveState, MovableSpaceUnit::warpPreparing);
    unit.prepareWarp(Ogre::Vector3(1, 1, 1)); // already preparing: nothing
    EXPECT_EQ(unit.warpDestination, target);

    unit.update(nullptr, DT, true);
    ASSERT_EQ(unit.moveState, MovableSpaceUnit::warping);
    EXPECT_EQ(unit.destination, target);
    // The mask allows every command, so this refusal comes from the warping state.
    EXPECT_FALSE(unit.isCommandAllowed(UNITCOMMAND_MOVE));

    float fastest = 0.0f;
    // The bound is a check too: 4000 steps of 0.05 at the top speed of 10 cover 2000, so the 3000
    // to the target cannot be flown in time without the warp factor.
    for (int step = 0; step < 4000 && unit.moveState == MovableSpaceUnit::warping; ++step) {
        unit.update(nullptr, DT, true);
        // The peak is recorded on the way because the unit is idle by the end of the loop.
        fastest = std::max(fastest, unit.velocity);
    }
    EXPECT_EQ(unit.moveState, MovableSpaceUnit::idle);
    EXPECT_GT(fastest, 10.0f); // beyond the top speed: the warp factor applies
    EXPECT_LT(unit.position.distance(target), 20.0f);
    EXPECT_TRUE(unit.getCommands().empty());
}

TEST_F(SteeringTest, PreparingEndsWhenTheWarpCommandIsNoLongerFirst)
{
    MovableSpaceUnit unit = unitWithEngines();
    unit.velocity = 8.0f;
    // No warp command was given, so the list is empty and the first update must drop the
    // preparation. The check leaves open which state follows.
    unit.prepareWarp(Ogre::Vector3(0, 0, -500));
    unit.update(nullptr, DT, true);
    EXPECT_NE(unit.moveState, MovableSpaceUnit::warpPreparing);
}

TEST(SteeringWithoutWarpFactorTest, AWarpWithoutFactorWaitsForTheRoundEnd)
{
    TempProfile profile(true);
    // Built here and not taken from the fixture, whose globals are created without this second
    // argument.
    MotionGlobals globals(profile, false);
    MovableSpaceUnit unit = unitWithEngines();
    unit.setCommand(UNITCOMMAND_WARP, -1, Ogre::Vector3(0, 0, -300), 0);
    unit.prepareWarp(Ogre::Vector3(0, 0, -300));
    unit.update(nullptr, DT, true);
    ASSERT_EQ(unit.moveState, MovableSpaceUnit::warping);
    // Ten seconds of steps in which the unit neither moves off nor leaves the warp.
    for (int step = 0; step < 200; ++step)
        unit.update(nullptr, DT, true);
    EXPECT_EQ(unit.moveState, MovableSpaceUnit::warping);
    EXPECT_EQ(unit.velocity, 0.0f);
    // Here activate() ends the warp, not an update. The destination is reset to the position as
    // well, or the idle unit would keep a target 300 away.
    unit.activate();
    EXPECT_EQ(unit.moveState, MovableSpaceUnit::idle);
    EXPECT_EQ(unit.destination, unit.position);
}

// ---- forms ------------------------------------------------------------------------------------------

TEST_F(SteeringTest, XmlRoundTripAndAHandWrittenFileWithoutDestinationSystem)
{
    MovableSpaceUnit unit = unitWithEngines(12.0f, 3.0f);
    unit.destinationStarsystem = 44;
    unit.destination = Ogre::Vector3(1, 2, 3);
    unit.originalAngleToDestination = 30.0f;
    unit.stopping = true;
    TiXmlElement element("unit");
    // The last argument picks the direction: true writes the unit into the element, false reads it
    // back.
    unit.exchange(nullptr, &element, true);

    MovableSpaceUnit read(SPACEUNIT_SPACESHIP);
    read.exchange(nullptr, &element, false);
    EXPECT_EQ(read.destinationStarsystem, 44);
    EXPECT_EQ(read.destination, Ogre::Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(read.impulse, 12.0f);
    EXPECT_FLOAT_EQ(read.acceleration, 3.0f);
    EXPECT_FLOAT_EQ(read.originalAngleToDestination, 30.0f);
    EXPECT_TRUE(read.stopping);

    // An element without any values: the star system falls back to -1 and the destination to the
    // unit's own position.
    TiXmlElement handWritten("unit");
    MovableSpaceUnit fromHand(SPACEUNIT_SPACESHIP);
    fromHand.exchange(nullptr, &handWritten, false);
    EXPECT_EQ(fromHand.destinationStarsystem, -1);
    EXPECT_EQ(fromHand.destination, fromHand.position);
}

TEST_F(SteeringTest, StreamRoundTripAndAStreamEndingBeforeTheStoppingBit)
{
    MovableSpaceUnit unit = unitWithEngines(12.0f, 3.0f);
    unit.destinationStarsystem = 4;
    unit.destination = Ogre::Vector3(7, 8, 9);
    unit.velocity = 2.5f;
    unit.mass = 40.0f;
    unit.moveState = MovableSpaceUnit::braking;
    unit.stopping = true;
    BitStream whole;
    unit.writeToBitStream(whole);

    MovableSpaceUnit read(SPACEUNIT_SPACESHIP);
    ASSERT_TRUE(read.readFromBitStream(nullptr, whole));
    EXPECT_EQ(read.destinationStarsystem, 4);
    EXPECT_EQ(read.destination, Ogre::Vector3(7, 8, 9));
    EXPECT_FLOAT_EQ(read.velocity, 2.5f);
    EXPECT_FLOAT_EQ(read.mass, 40.0f);
    EXPECT_EQ(read.moveState, MovableSpaceUnit::braking);
    EXPECT_TRUE(read.stopping);

    // The stopping flag is the last bit written, so leaving out one bit removes exactly that flag.
    BitStream withoutFlag = firstBitsOf(whole, whole.getNumberOfBitsUsed() - 1);
    MovableSpaceUnit older(SPACEUNIT_SPACESHIP);
    // Set beforehand so that the check can tell a field left alone from one reset to false.
    older.stopping = true;
    EXPECT_TRUE(older.readFromBitStream(nullptr, withoutFlag));
    EXPECT_TRUE(older.stopping);

    // 33 bits are the flag and the 32 before it. Only the flag may be absent; a stream that ends
    // earlier is refused.
    BitStream shorter = firstBitsOf(whole, whole.getNumberOfBitsUsed() - 33);
    MovableSpaceUnit cut(SPACEUNIT_SPACESHIP);
    EXPECT_FALSE(cut.readFromBitStream(nullptr, shorter));
}

TEST_F(SteeringTest, HostileStreamValuesAreRefusedAndTheOldOnesKept)
{
    MovableSpaceUnit unit = unitWithEngines();
    // One NaN component is enough to reject the whole vector: the reader keeps (1, 1, 1) and does
    // not take the two valid zeros.
    unit.destination = Ogre::Vector3(std::numeric_limits<float>::quiet_NaN(), 0, 0);
    unit.impulse = std::numeric_limits<float>::infinity();
    unit.moveState = 9;
    BitStream stream;
    unit.writeToBitStream(stream);

    MovableSpaceUnit read(SPACEUNIT_SPACESHIP);
    read.destination = Ogre::Vector3(1, 1, 1);
    read.impulse = 6.0f;
    // Reading still succeeds, because bad values are dropped one by one and the stream as a whole
    // is accepted.
    ASSERT_TRUE(read.readFromBitStream(nullptr, stream));
    EXPECT_EQ(read.destination, Ogre::Vector3(1, 1, 1));
    EXPECT_FLOAT_EQ(read.impulse, 6.0f);
    // 9 is no valid state and becomes idle, unlike the destination and impulse, which keep their
    // earlier values.
    EXPECT_EQ(read.moveState, MovableSpaceUnit::idle);
    EXPECT_FALSE(TempProfile::logLines("log.txt").empty());
}
