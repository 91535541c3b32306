// Pose smoothing: 25 interpolation steps per second, running on along the last line to one step past the target
// while no new target comes; a new target starts from the pose shown, not from the old target.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "scene/PoseInterpolator.h"

namespace {

UnitPose poseAt(const Ogre::Vector3& position, const Ogre::Vector3& face = Ogre::Vector3::UNIT_Z,
                const Ogre::Vector3& up = Ogre::Vector3::UNIT_Y)
{
    UnitPose pose;
    pose.position = position;
    pose.face = face;
    pose.up = up;
    return pose;
}

void expectNear(const Ogre::Vector3& actual, const Ogre::Vector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(InterpolatePoseTest, PositionsAlongTheLineBeyondTheTargetToo)
{
    const UnitPose start = poseAt({0, 0, 0});
    const UnitPose target = poseAt({10, -4, 2});
    struct Case {
        float t;
        Ogre::Vector3 position;
    };
    for (const Case& c : {Case{0.0f, {0, 0, 0}}, Case{0.5f, {5, -2, 1}}, Case{1.0f, {10, -4, 2}},
                          Case{2.0f, {20, -8, 4}}}) {
        SCOPED_TRACE(c.t);
        expectNear(interpolatePose(start, target, c.t).position, c.position);
    }
}

TEST(InterpolatePoseTest, AxesTurnByTheSquareOfTAndAreUnitLength)
{
    const UnitPose start = poseAt({0, 0, 0}, Ogre::Vector3::UNIT_Z, Ogre::Vector3::UNIT_Y);
    const UnitPose target = poseAt({0, 0, 0}, Ogre::Vector3::UNIT_X, Ogre::Vector3::UNIT_Y);
    for (float t : {0.0f, 0.3f, 0.5f, 1.0f}) {
        SCOPED_TRACE(t);
        const UnitPose pose = interpolatePose(start, target, t);
        const Ogre::Vector3 expected =
            ((1 - t * t) * start.face + t * t * target.face).normalisedCopy();
        expectNear(pose.face, expected);
        EXPECT_NEAR(pose.face.length(), 1.0f, 1e-5f);
        expectNear(pose.up, Ogre::Vector3::UNIT_Y);
    }
}

TEST(InterpolatePoseTest, TheTwoFloatsComeFromTheTarget)
{
    UnitPose start = poseAt({0, 0, 0});
    start.velocity = 1.0f;
    UnitPose target = poseAt({1, 0, 0});
    target.velocity = 7.0f;
    target.time = 3.0f;
    const UnitPose pose = interpolatePose(start, target, 0.25f);
    EXPECT_EQ(pose.velocity, 7.0f);
    EXPECT_EQ(pose.time, 3.0f);
}

TEST(PoseInterpolatorTest, EightyMillisecondsWithoutANewTargetOvershootByOneStep)
{
    PoseInterpolator interpolator(poseAt({0, 0, 0}));
    interpolator.setTarget(poseAt({4, 0, 0}), false);
    interpolator.update(0.04f, nullptr); // t = 1: at the target
    expectNear(interpolator.getCurrentPose().position, {4, 0, 0});
    interpolator.update(0.04f, nullptr); // t = 2: as far beyond the target as the target is beyond the start
    expectNear(interpolator.getCurrentPose().position, {8, 0, 0});
}

// Past the one step beyond the target the pose waits for the next target. Targets of a ship at constant speed
// that come every 0.1 s (the battle's unit sync, two and a half steps) then keep the shown pose near the ship:
// running on without bound, each target started further off than the last, until the ship left the float range.
TEST(PoseInterpolatorTest, TargetsFurtherApartThanTwoStepsKeepThePoseNearTheShip)
{
    PoseInterpolator interpolator(poseAt({0, 0, 0}));
    interpolator.setTarget(poseAt({4, 0, 0}), false);
    interpolator.update(0.2f, nullptr);
    expectNear(interpolator.getCurrentPose().position, {8, 0, 0});

    PoseInterpolator synced(poseAt({0, 0, 0}));
    float worst = 0.0f;
    for (int sync = 1; sync <= 200; ++sync) {
        const float shipX = 10.0f * sync;
        synced.setTarget(poseAt({shipX, 0, 0}), false);
        for (int frame = 0; frame < 6; ++frame) {
            synced.update(1.0f / 60.0f, nullptr);
            worst = std::max(worst, std::abs(synced.getCurrentPose().position.x - shipX));
        }
    }
    EXPECT_LE(worst, 20.0f);
}

TEST(PoseInterpolatorTest, ANewTargetStartsFromThePoseShownNotFromTheOldTarget)
{
    PoseInterpolator interpolator(poseAt({0, 0, 0}));
    interpolator.setTarget(poseAt({4, 0, 0}), false);
    interpolator.update(0.06f, nullptr); // t = 1.5: extrapolated to x = 6
    interpolator.setTarget(poseAt({10, 0, 0}), false);
    expectNear(interpolator.getStartPose().position, {6, 0, 0});
    EXPECT_EQ(interpolator.getElapsed(), 0.0f);
    interpolator.update(0.02f, nullptr); // t = 0.5 of 6 -> 10
    expectNear(interpolator.getCurrentPose().position, {8, 0, 0});
}

TEST(PoseInterpolatorTest, AJumpStartsAtTheNewPose)
{
    PoseInterpolator interpolator(poseAt({0, 0, 0}));
    interpolator.setTarget(poseAt({4, 0, 0}), true);
    expectNear(interpolator.getStartPose().position, {4, 0, 0});
    expectNear(interpolator.getCurrentPose().position, {4, 0, 0});
}

TEST(PoseInterpolatorTest, ADeadInterpolatorStandsStill)
{
    PoseInterpolator interpolator(poseAt({0, 0, 0}));
    interpolator.setTarget(poseAt({4, 0, 0}), false);
    interpolator.setDead(true);
    EXPECT_FALSE(interpolator.update(0.04f, nullptr));
    expectNear(interpolator.getCurrentPose().position, {0, 0, 0});
}

} // namespace
