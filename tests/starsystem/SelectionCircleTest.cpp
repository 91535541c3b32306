// Selection circles: where each shape puts its billboards, the two cue animations frame by frame, when a
// circle ends, and the names it gives its node and billboard set.
#include "SceneBlocksWorld.h"

#include <cmath>
#include <cstdlib>

#include <OgreBillboard.h>
#include <OgreBillboardSet.h>
#include <OgreSceneNode.h>

#include "gamedata/SpaceUnitIDManager.h"
#include "scene/SpaceUnitVisual.h"
#include "starsystem/SelectionCircle.h"

namespace {

const Ogre::ColourValue circleGreen(0.0f, 1.0f, 0.0f, 1.0f);

class SelectionCircleTest : public SceneBlocksWorld {
protected:
    // The defaults give a circle of radius 6 under the root node, with a cue that neither
    // animation answers to, so each test names just what it is about.
    std::unique_ptr<SelectionCircle> circle(int count, int shape, const std::string& cue = "marker",
                                            float scale = 1.0f, bool removeWhenFinished = false,
                                            SpaceUnitVisual* visual = nullptr, float radius = 6.0f)
    {
        return std::make_unique<SelectionCircle>(circleGreen, visual, scene, radius, count, "WhiteSelectionCircle",
                                                 Ogre::Vector2(0.4f, 0.5f), cue, removeWhenFinished, scale, shape);
    }
    // Positions are those stored in the set, so scaling or turning the node does not change them.
    static std::vector<Ogre::Vector3> positions(const SelectionCircle& made)
    {
        std::vector<Ogre::Vector3> out;
        Ogre::BillboardSet* set = made.getBillboards();
        for (int i = 0; i < set->getNumBillboards(); ++i)
            out.push_back(set->getBillboard(i)->getPosition());
        return out;
    }
    // A point on the XZ plane at the angle OGRE's positive turn about +Y carries +X to.
    static Ogre::Vector3 onCircle(float radius, float degrees)
    {
        // The minus on z gives that sense of turning: at 90 degrees the point is (0, 0, -radius),
        // not (0, 0, +radius).
        const float a = degrees * static_cast<float>(M_PI) / 180.0f;
        return Ogre::Vector3(radius * std::cos(a), 0.0f, -radius * std::sin(a));
    }
    static void expectPositions(const std::vector<Ogre::Vector3>& expected, const SelectionCircle& made)
    {
        const std::vector<Ogre::Vector3> actual = positions(made);
        // The sizes must agree before the loop indexes both lists; a failed ASSERT leaves this
        // helper but not the calling test.
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_TRUE(actual[i].positionEquals(expected[i], 1e-4f))
                << "billboard " << i << " at " << actual[i] << ", expected " << expected[i];
    }
};

TEST_F(SelectionCircleTest, RingPutsABillboardEveryStepOfTheFullTurn)
{
    auto made = circle(100, SelectionCircle::RING);
    std::vector<Ogre::Vector3> expected;
    // 360 / 100 = 3.6 degrees apart; the last one stands at 356.4, so none doubles the first at
    // the full turn.
    for (int i = 0; i < 100; ++i)
        expected.push_back(onCircle(6.0f, i * 3.6f));
    expectPositions(expected, *made);
    EXPECT_EQ(made->getBillboards()->getPoolSize(), 100u);
}

TEST_F(SelectionCircleTest, TriangleSpendsCountOverThreePerSideAndLeavesTheRestOfThePoolEmpty)
{
    auto made = circle(10, SelectionCircle::TRIANGLE);
    // The fourth corner repeats the first, so the third side closes the triangle through the same
    // formula as the others.
    const Ogre::Vector3 corners[4] = {onCircle(6, 0), onCircle(6, 120), onCircle(6, 240), onCircle(6, 0)};
    std::vector<Ogre::Vector3> expected;
    // 10 / 3 gives three per side, at 0, 1/3 and 2/3 of its length. The end corner is left to the
    // next side, so no corner is filled twice; nine of ten pool entries are used.
    for (int side = 0; side < 3; ++side)
        for (int k = 0; k < 3; ++k)
            expected.push_back(corners[side] + (corners[side + 1] - corners[side]) * (k / 3.0f));
    expectPositions(expected, *made);
    EXPECT_EQ(made->getBillboards()->getPoolSize(), 10u);
}

TEST_F(SelectionCircleTest, CrossLaysTwoBarsFromPlusRadiusTowardsMinusRadius)
{
    auto made = circle(7, SelectionCircle::CROSS); // three per bar, one pool entry unused
    // Three over a length of 12 means steps of 4: 6, 2, -2. The far end at -6 stays empty, and the
    // entries alternate between the x bar and the z bar.
    expectPositions({{6, 0, 0}, {0, 0, 6}, {2, 0, 0}, {0, 0, 2}, {-2, 0, 0}, {0, 0, -2}}, *made);
}

TEST_F(SelectionCircleTest, TooFewForTheShapeGivesAnEmptySet)
{
    // Integer division decides: 2 / 3 for a triangle and 1 / 2 for a cross leave 0 per side or
    // bar. A negative count and the unknown shape 7 end in an empty set too.
    const struct {
        int count;
        int shape;
    } cases[] = {{0, SelectionCircle::RING}, {0, SelectionCircle::TRIANGLE}, {2, SelectionCircle::TRIANGLE},
                 {0, SelectionCircle::CROSS}, {1, SelectionCircle::CROSS}, {-5, SelectionCircle::RING},
                 {8, 7}};
    for (const auto& c : cases) {
        auto made = circle(c.count, c.shape);
        EXPECT_EQ(made->getBillboards()->getNumBillboards(), 0) << c.count << " of shape " << c.shape;
    }
}

TEST_F(SelectionCircleTest, EveryBillboardTakesTheColourAndTheSetTheSizeAndMaterial)
{
    auto made = circle(12, SelectionCircle::RING);
    Ogre::BillboardSet* set = made->getBillboards();
    EXPECT_EQ(set->getDefaultWidth(), 0.4f);
    EXPECT_EQ(set->getDefaultHeight(), 0.5f);
    EXPECT_EQ(set->getMaterialName(), "WhiteSelectionCircle");
    for (int i = 0; i < set->getNumBillboards(); ++i)
        EXPECT_EQ(set->getBillboard(i)->getColour(), circleGreen);
    const Ogre::ColourValue red(1, 0, 0, 0.5f);
    // The new colour reaches the billboards already in the set.
    made->setColour(red);
    for (int i = 0; i < set->getNumBillboards(); ++i)
        EXPECT_EQ(set->getBillboard(i)->getColour(), red);
}

TEST_F(SelectionCircleTest, AMissingMaterialIsLoggedAndTheCircleStillWorks)
{
    auto made = std::make_unique<SelectionCircle>(circleGreen, nullptr, scene, 2.0f, 4, "NoSuchMaterial",
                                                  Ogre::Vector2(1, 1), "level_up", true, 1.0f, 0);
    EXPECT_EQ(made->getBillboards()->getNumBillboards(), 4);
    EXPECT_EQ(countLogged("SelectionCircle: material 'NoSuchMaterial' not found"), 1u);
    // A "level_up" circle grows by the frame time, 1.0 + 0.5 = 1.5, so the animation runs without
    // the material.
    made->update(0.5f);
    EXPECT_EQ(made->getScale(), 1.5f);
}

TEST_F(SelectionCircleTest, HangsUnderTheVisualsNodeOrUnderTheRootWithAFreshUnitId)
{
    // Starts the program-wide id counter over, so the first fresh id is 10000; the reset at the
    // end keeps this test's ids from affecting the next.
    SpaceUnitIDManager::reset();
    auto alone = circle(4, SelectionCircle::RING);
    EXPECT_EQ(alone->getUnitId(), 10000);
    EXPECT_EQ(alone->getParentNode(), scene->getRootSceneNode());
    EXPECT_EQ(alone->getNode()->getParent(), scene->getRootSceneNode());

    Ogre::SceneNode* unitNode = scene->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(50, 0, 0));
    SpaceUnitVisual visual(nullptr, nullptr, unitNode, nullptr);
    auto ring = circle(4, SelectionCircle::RING, "unit_selected", 2.0f, false, &visual);
    EXPECT_EQ(ring->getUnitId(), visual.getUnitId());
    EXPECT_EQ(ring->getNode()->getParent(), unitNode);
    // The position is relative to the parent, so (0, 3, 0) under a node at x = 50 lands at (50, 3,
    // 0).
    ring->setPosition(0, 3, 0);
    EXPECT_EQ(ring->getNode()->_getDerivedPosition(), Ogre::Vector3(50, 3, 0));
    EXPECT_EQ(SpaceUnitIDManager::getLastUsedID(), 10000) << "a visual's circle takes no fresh id";
    SpaceUnitIDManager::reset();
}

TEST_F(SelectionCircleTest, NamesCarryCueUnitAndTheProgramWideSerial)
{
    SpaceUnitIDManager::reset();
    auto first = circle(3, SelectionCircle::RING, "level_up");
    auto second = circle(3, SelectionCircle::RING, "unit_selected");
    // Read after both circles are made, so it is the second one's serial. Earlier tests in the
    // same process may have raised it, which is why no fixed number is expected.
    const int serial = SelectionCircle::getLastSerial();
    EXPECT_EQ(first->getName(), "level_up/10000/" + std::to_string(serial - 1));
    EXPECT_EQ(second->getName(), "unit_selected/10001/" + std::to_string(serial));
    EXPECT_EQ(second->getBillboards()->getName(), second->getName());
    // rfind() with position 0 finds the text at the very start or not at all.
    EXPECT_EQ(first->getNode()->getName().rfind("BBCircleee", 0), 0u);
    EXPECT_NE(first->getNode()->getName(), second->getNode()->getName());
    SpaceUnitIDManager::reset();
}

TEST_F(SelectionCircleTest, TheFirstCircleOfAFreshProcessHasSerialZero)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // the child runs the test binary anew: fresh counters
    // The block runs in a child process, which has to end itself: its exit code carries the result
    // of the name comparison back, and the parent's counters stay as they are.
    EXPECT_EXIT(
        {
            auto made = circle(3, SelectionCircle::RING, "waypoint");
            std::exit(made->getName() == "waypoint/10000/0" ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(SelectionCircleTest, UnitSelectedShrinksToOneTurningOneDegreePerCall)
{
    auto made = circle(8, SelectionCircle::RING, "unit_selected", 2.0f, true);
    // Per call: the node takes the scale before the step, turns one degree, then the scale drops by dt.
    const struct {
        float nodeScale;
        float degrees;
        bool finished;
    } frames[] = {{2.0f, 1, false}, {1.75f, 2, false}, {1.5f, 3, false}, {1.25f, 4, true}};
    // Four steps of 0.25 take the scale from 2.0 to 1.0. The node is one step behind, so on the
    // finishing call it still shows 1.25.
    for (const auto& frame : frames) {
        EXPECT_TRUE(made->update(0.25f));
        EXPECT_TRUE(made->getNode()->getScale().positionEquals(Ogre::Vector3(frame.nodeScale), 1e-5f));
        EXPECT_NEAR(made->getNode()->getOrientation().getYaw().valueDegrees(), frame.degrees, 1e-3);
        EXPECT_EQ(made->isFinished(), frame.finished);
        EXPECT_FALSE(made->isDead()) << "never on the call that finishes";
    }
    EXPECT_EQ(made->getScale(), 1.0f);
    EXPECT_FALSE(made->update(0.25f)) << "the next call ends a circle that goes when done";
    EXPECT_TRUE(made->isDead());
    EXPECT_NEAR(made->getNode()->getOrientation().getYaw().valueDegrees(), 4, 1e-3) << "no turn once finished";
}

TEST_F(SelectionCircleTest, LevelUpGrowsToThreeWhileFadingOut)
{
    const Ogre::ColourValue tint(0.2f, 0.4f, 1.0f, 1.0f);
    auto made = circle(6, SelectionCircle::RING, "level_up", 1.0f, true);
    made->setColour(tint);
    const struct {
        float scale;
        float alpha;
        bool finished;
    } frames[] = {{1.5f, 0.75f, false}, {2.0f, 0.5f, false}, {2.5f, 0.25f, false}, {3.0f, 0.0f, true}};
    // The scale rises by 0.5 per call and alpha equals (3 - scale) / 2: 0.75 at 1.5, and 0 at 3.0.
    // Unlike with the shrinking cue, the node shows the new scale on the same call.
    for (const auto& frame : frames) {
        made->update(0.5f);
        EXPECT_TRUE(made->getNode()->getScale().positionEquals(Ogre::Vector3(frame.scale), 1e-5f));
        for (int i = 0; i < made->getBillboards()->getNumBillboards(); ++i) {
            const Ogre::ColourValue c = made->getBillboards()->getBillboard(i)->getColour();
            EXPECT_NEAR(c.a, frame.alpha, 1e-5f);
            EXPECT_EQ(c.b, 1.0f) << "the colour stays, only alpha fades";
        }
        EXPECT_EQ(made->isFinished(), frame.finished);
        EXPECT_FALSE(made->isDead());
    }
    // As with the other cue, finishing and dying take two calls: the fifth one ends the circle.
    made->update(0.5f);
    EXPECT_TRUE(made->isDead());
}

TEST_F(SelectionCircleTest, AFinishedCircleKeptByItsOwnerNeverDies)
{
    // 1.1 - 0.2 falls below 1, so the first call already finishes it; the other 49 show that
    // update() keeps returning true when the circle is not to be removed.
    auto made = circle(6, SelectionCircle::RING, "unit_selected", 1.1f, false);
    for (int i = 0; i < 50; ++i)
        EXPECT_TRUE(made->update(0.2f));
    EXPECT_TRUE(made->isFinished());
    EXPECT_FALSE(made->isDead());
}

TEST_F(SelectionCircleTest, AnyOtherCueLeavesTheCircleAsItIs)
{
    auto made = circle(6, SelectionCircle::RING, "waypoint", 2.0f, true);
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE(made->update(0.1f));
    // The scale given at construction stays in the circle; without an animation the node does not
    // take it over and remains at 1.
    EXPECT_EQ(made->getNode()->getScale(), Ogre::Vector3::UNIT_SCALE);
    EXPECT_EQ(made->getNode()->getOrientation(), Ogre::Quaternion::IDENTITY);
    EXPECT_EQ(made->getScale(), 2.0f);
    EXPECT_EQ(made->getBillboards()->getBillboard(0)->getColour(), circleGreen);
    EXPECT_FALSE(made->isFinished());
    EXPECT_FALSE(made->isDead());
}

TEST_F(SelectionCircleTest, DestructionTakesSetAndNodeAway)
{
    Ogre::SceneNode* unitNode = scene->getRootSceneNode()->createChildSceneNode();
    SpaceUnitVisual visual(nullptr, nullptr, unitNode, nullptr);
    auto made = circle(5, SelectionCircle::CROSS, "unit_selected", 2.0f, false, &visual);
    // Copied before the reset, since the circle can no longer be asked afterwards.
    const std::string name = made->getName();
    const std::string nodeName = made->getNode()->getName();
    made.reset();
    EXPECT_FALSE(scene->hasBillboardSet(name));
    EXPECT_FALSE(scene->hasSceneNode(nodeName));
    // The visual's node is not the circle's to destroy: it stays, with no child left.
    EXPECT_EQ(unitNode->numChildren(), 0u);
}

} // namespace
