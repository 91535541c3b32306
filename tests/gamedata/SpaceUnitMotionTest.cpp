/*
 * Checks the movement state of a space unit: the per-frame update, direct changes of position and
 * orientation, and the XML form. Most tests start from the same unit at the origin looking along
 * negative z, so expected values can be worked out by hand. update() advances the position without
 * touching lastPosition, whereas setPosition() records the previous place there.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <tinyxml.h>

#include "core/xml/TempProfile.h"
#include "gamedata/SpaceUnitMotion.h"

namespace {

// Turning goes through rounded trigonometry, so components are compared with a small tolerance
// instead of exactly.
void expectVector(const Ogre::Vector3& expected, const Ogre::Vector3& actual, const char* what)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-5f) << what;
    EXPECT_NEAR(expected.y, actual.y, 1e-5f) << what;
    EXPECT_NEAR(expected.z, actual.z, 1e-5f) << what;
}

SpaceUnitMotion facingNegativeZ()
{
    return SpaceUnitMotion::SpaceUnitMotionAt(Ogre::Vector3::NEGATIVE_UNIT_Z, Ogre::Vector3::UNIT_Y,
                                              Ogre::Vector3::ZERO);
}

} // namespace

TEST(SpaceUnitMotionUpdate, FrictionAndTurnCases)
{
    // The damping factor is c = 1 - friction * dt. In the first case c = 1 - 0.5 * 0.5 = 0.75, so
    // velocity falls to 7.5 before the move, which covers 7.5 * 0.5 = 3.75. In the second c =
    // -0.5: velocity is held at 0, but rotation is still multiplied, and 4 becomes -2. Rotation is
    // in degrees per second, and a positive y turns negative z towards positive x.
    struct Case {
        const char* what;
        float friction;
        float dt;
        float velocity;
        Ogre::Vector3 rotation;
        float expectedVelocity;
        Ogre::Vector3 expectedPosition;
        Ogre::Vector3 expectedRotation;
        Ogre::Vector3 expectedFace;
    } cases[] = {
        {"friction 0.5 over 0.5 s", 0.5f, 0.5f, 10.0f, Ogre::Vector3::ZERO, 7.5f, Ogre::Vector3(0, 0, -3.75f),
         Ogre::Vector3::ZERO, Ogre::Vector3::NEGATIVE_UNIT_Z},
        {"c below zero stops the unit and flips the turning", 3.0f, 0.5f, 10.0f, Ogre::Vector3(0, 4, 0), 0.0f,
         Ogre::Vector3::ZERO, Ogre::Vector3(0, -2, 0), Ogre::Vector3::ZERO},
        {"a quarter turn about the world up axis", 0.0f, 1.0f, 0.0f, Ogre::Vector3(0, 90, 0), 0.0f,
         Ogre::Vector3::ZERO, Ogre::Vector3(0, 90, 0), Ogre::Vector3::UNIT_X},
    };
    for (const Case& c : cases) {
        SpaceUnitMotion motion = facingNegativeZ();
        motion.friction = c.friction;
        motion.velocity = c.velocity;
        motion.rotation = c.rotation;
        motion.update(c.dt);
        EXPECT_FLOAT_EQ(c.expectedVelocity, motion.velocity) << c.what;
        expectVector(c.expectedPosition, motion.position, c.what);
        expectVector(c.expectedRotation, motion.rotation, c.what);
        // A zero vector in the table means the face is not compared; a real face has length 1, so
        // the marker cannot clash with one.
        if (c.expectedFace != Ogre::Vector3::ZERO)
            expectVector(c.expectedFace, motion.face, c.what);
        expectVector(Ogre::Vector3::UNIT_Y, motion.up, c.what);
        EXPECT_EQ(Ogre::Vector3::ZERO, motion.lastPosition) << "update never moves lastPosition";
    }
}

TEST(SpaceUnitMotionUpdate, AxesStayUnitLengthUnderLongTurning)
{
    SpaceUnitMotion motion = facingNegativeZ();
    // Turning about all three axes at once lets rounding errors build up over 1000 frames, which
    // would show as drifting lengths if the axes were not kept normalised.
    motion.rotation = Ogre::Vector3(37, 113, -71);
    for (int frame = 0; frame < 1000; ++frame) {
        motion.update(1.0f / 60.0f);
        ASSERT_NEAR(1.0f, motion.face.length(), 1e-5f) << frame;
        ASSERT_NEAR(1.0f, motion.up.length(), 1e-5f) << frame;
    }
}

TEST(SpaceUnitMotionState, SetPositionCopyAndOrientation)
{
    SpaceUnitMotion motion = facingNegativeZ();
    // Two calls are needed: the first leaves lastPosition at the origin, and only the second gives
    // it a distinct value.
    motion.setPosition(Ogre::Vector3(1, 0, 0));
    motion.setPosition(Ogre::Vector3(2, 0, 0));
    EXPECT_EQ(Ogre::Vector3(1, 0, 0), motion.lastPosition);
    motion.roll = 3.0f;
    motion.velocity = 4.0f;

    // The copy is deliberately not identical: position and velocity carry over, while lastPosition
    // and roll start again at zero.
    SpaceUnitMotion copy(motion);
    EXPECT_EQ(Ogre::Vector3(2, 0, 0), copy.position);
    EXPECT_EQ(Ogre::Vector3::ZERO, copy.lastPosition);
    EXPECT_EQ(0.0f, copy.roll);
    EXPECT_EQ(4.0f, copy.velocity);

    SpaceUnitMotion turned;
    // The local x axis is the face, and a quarter turn about y takes positive x to negative z.
    turned.setOrientation(Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::UNIT_Y));
    expectVector(Ogre::Vector3(0, 0, -1), turned.face, "setOrientation");
    const Ogre::Quaternion back = turned.getOrientation();
    expectVector(turned.face, back * Ogre::Vector3::UNIT_X, "getOrientation x axis is face");
}

TEST(SpaceUnitMotionXml, RoundTripAndEmptyElementKeepsFields)
{
    TempProfile profile(true);
    SpaceUnitMotion motion = facingNegativeZ();
    // A single move from the origin leaves lastPosition at zero, which is also what the freshly
    // read unit must hold.
    motion.setPosition(Ogre::Vector3(1, 2, 3));
    motion.mass = 5.0f;
    motion.rotation = Ogre::Vector3(0, 10, 0);
    motion.friction = 0.25f;
    motion.roll = 0.5f;
    motion.velocity = 8.0f;
    TiXmlElement element("unit");
    motion.exchange(&element, true);

    SpaceUnitMotion read;
    read.exchange(&element, false);
    EXPECT_EQ(motion.position, read.position);
    EXPECT_EQ(motion.lastPosition, read.lastPosition);
    EXPECT_EQ(motion.face, read.face);
    EXPECT_EQ(motion.mass, read.mass);
    EXPECT_EQ(motion.rotation, read.rotation);
    EXPECT_EQ(motion.roll, read.roll);
    EXPECT_EQ(motion.movementDirection, read.movementDirection);
    EXPECT_EQ(motion.velocity, read.velocity);

    // Without any child elements each compared field keeps its current value, and the absence is
    // not logged.
    TiXmlElement empty("unit");
    read.exchange(&empty, false);
    EXPECT_EQ(motion.position, read.position);
    EXPECT_EQ(motion.face, read.face);
    EXPECT_TRUE(TempProfile::logLines("log.txt").empty());
}

TEST(SpaceUnitMotionXml, UnusableAxesFallBackToDefaults)
{
    TempProfile profile(true);
    TiXmlDocument document;
    // A face of length zero has no direction and cannot be normalised, so it is replaced by
    // positive z, not by the unit's earlier negative z.
    document.Parse("<unit><face x=\"0\" y=\"0\" z=\"0\"/><up x=\"nan\" y=\"1\" z=\"0\"/></unit>");
    SpaceUnitMotion motion = facingNegativeZ();
    motion.up = Ogre::Vector3(1, 0, 0);
    motion.exchange(document.RootElement(), false);
    EXPECT_EQ(Ogre::Vector3::UNIT_Z, motion.face);
    // "nan" reads as the attribute's default (the current x), so up stays usable.
    EXPECT_TRUE(std::isfinite(motion.up.x));
    // The single line belongs to the rejected face; the up axis stays usable and adds no message.
    EXPECT_EQ(1u, TempProfile::logLines("log.txt").size());
}
