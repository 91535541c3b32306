// The engine glow and the health bars of a ship on a headless root: glow sizes from the speed ratio and the
// exhaust size classes, bar cells from the hull and shield ratios, the bars' place and turn under the ship,
// hiding and showing, and what arrives broken from the server.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include <OgreBillboard.h>
#include <OgreBillboardSet.h>
#include <OgreMaterialManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include "SceneWorld.h"
#include "scene/EngineGlow.h"
#include "scene/HealthIndicator.h"
#include "ships/ShipShield.h"
#include "ships/Spaceship.h"

namespace {

// The tests set speed, hull and shield values on one ship, let EngineGlow or HealthIndicator turn
// them into billboards, and read size, texture rectangle, position and rotation back from Ogre.
// The glow creates and removes a billboard set of its own, named after the ship's node, while the
// bars go into a set that has to exist in the scene beforehand. Both take their numbers when they
// are built and again on update(), so a test changes the ship first and then builds or updates.
// Ratios that make no sense must end as a glow of size zero or an empty bar.
const float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();

// Holds one ship with a shield and one visual that is not added to the scene, so the fixture owns
// that visual itself. The glow is left empty for the tests that want one.
class ShipIndicatorTest : public SceneWorld {
protected:
    ShipIndicatorTest() : view(root.get()), exhausts("humans/EngineGlow", true)
    {
        ship.shield = new ShipShield(&ship);
        // The node's name matters: the glow's billboard set is called after it, "ship/EngineGlow".
        visual = std::make_unique<SpaceUnitVisual>(
            &ship, &view, view.getSceneManager()->getRootSceneNode()->createChildSceneNode("ship"), nullptr);
    }
    ~ShipIndicatorTest() override
    {
        // The glow was built on the visual and its node, so it has to go first, while both still
        // exist.
        glow.reset();
        visual.reset();
    }
    // Only x and the size class are set; y and z keep their defaults, which the position check
    // expects to be 0.
    void addExhaust(int number, float x, int size)
    {
        auto* point = new ExhaustPoint();
        point->x = x;
        point->size = size;
        exhausts.setItem(number, point);
    }
    // HealthIndicator finds the set by this name and makes no set of its own, so a test that wants
    // bars calls this before create().
    Ogre::BillboardSet* makeHealthSet() { return view.getSceneManager()->createBillboardSet("HealthIndicators"); }
    static void expectRect(const Ogre::FloatRect& expected, const Ogre::FloatRect& actual, const char* what)
    {
        EXPECT_FLOAT_EQ(expected.left, actual.left) << what;
        EXPECT_FLOAT_EQ(expected.top, actual.top) << what;
        EXPECT_FLOAT_EQ(expected.right, actual.right) << what;
        EXPECT_FLOAT_EQ(expected.bottom, actual.bottom) << what;
    }

    // Declared first and so destroyed last: the node, the billboard sets and the visual all belong
    // to or refer to this scene. The ship likewise outlives the visual that shows it.
    TestScene view;
    Spaceship ship;
    DefinitionGroup<ExhaustPoint> exhausts;
    std::unique_ptr<SpaceUnitVisual> visual;
    std::unique_ptr<EngineGlow> glow;
};

TEST_F(ShipIndicatorTest, TheGlowSetHangsOnTheShipNodeWithABillboardPerExhaust)
{
    // Has to exist before the glow is built, since the set takes its material in the constructor.
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().create("humans/EngineGlow", "General");
    addExhaust(0, -2.0f, 1);
    addExhaust(1, -3.0f, 4);
    glow = std::make_unique<EngineGlow>(&exhausts, visual.get(), visual->getNode(), view.getSceneManager());
    Ogre::BillboardSet* set = glow->getBillboardSet();
    ASSERT_TRUE(view.getSceneManager()->hasBillboardSet("ship/EngineGlow"));
    EXPECT_EQ(set, view.getSceneManager()->getBillboardSet("ship/EngineGlow"));
    EXPECT_EQ(visual->getNode(), set->getParentSceneNode());
    EXPECT_EQ("humans/EngineGlow", set->getMaterialName());
    // With this type Ogre lays a billboard's height along the common direction. With that
    // direction set to x, the height is the length of the flame behind the ship and the width its
    // thickness.
    EXPECT_EQ(Ogre::BBT_ORIENTED_COMMON, set->getBillboardType());
    EXPECT_EQ(Ogre::Vector3::UNIT_X, set->getCommonDirection());
    EXPECT_EQ(Ogre::Vector3::UNIT_Z, set->getCommonUpVector());
    // This is the pool's capacity, Ogre's default, and not the number of billboards in use.
    EXPECT_EQ(20u, set->getPoolSize());
    ASSERT_EQ(2, set->getNumBillboards());
    EXPECT_EQ(Ogre::Vector3(-3.0f, 0.0f, 0.0f), set->getBillboard(1)->getPosition());
    EXPECT_EQ(Ogre::ColourValue::White, set->getBillboard(0)->getColour());

    glow.reset();
    EXPECT_FALSE(view.getSceneManager()->hasBillboardSet("ship/EngineGlow"));
    EXPECT_EQ(0u, visual->getNode()->numAttachedObjects());
    // Takes the name away again, because the test of the missing material relies on it not being
    // defined.
    Ogre::MaterialManager::getSingleton().remove(material);
}

// The ratio is speed / maximum, held to at most 1. Half speed in class 2 gives width 0.5 and
// height 0.6 * 0.5 * 10 = 3; speed 150 of 100 in class 4 gives ratio 1 and height 2.5 * 1 * 10 =
// 25. A size outside the classes counts with factor 1, so 5 and -1 both give 0.5 * 10 = 5.
// Infinite speed must give 0, not the full glow a plain clamp would produce.
TEST_F(ShipIndicatorTest, GlowWidthIsTheSpeedRatioAndHeightTheSizeFactorTimesRatioTimesTen)
{
    struct Case {
        const char* what;
        float speed;
        float maximum;
        int size;
        float width;
        float height;
    };
    const Case cases[] = {
        {"half speed, class 2", 50.0f, 100.0f, 2, 0.5f, 3.0f},
        {"maximum 0", 10.0f, 0.0f, 2, 0.0f, 0.0f},
        {"above the maximum", 150.0f, 100.0f, 4, 1.0f, 25.0f},
        {"class 0", 100.0f, 100.0f, 0, 1.0f, 1.5f},
        {"class 3", 25.0f, 100.0f, 3, 0.25f, 3.0f},
        {"no exhaust size (5)", 50.0f, 100.0f, 5, 0.5f, 5.0f},
        {"size out of range", 50.0f, 100.0f, -1, 0.5f, 5.0f},
        {"speed not a number", NOT_A_NUMBER, 100.0f, 2, 0.0f, 0.0f},
        {"infinite speed", std::numeric_limits<float>::infinity(), 100.0f, 2, 0.0f, 0.0f},
        {"maximum not a number", 50.0f, NOT_A_NUMBER, 2, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        exhausts.clear();
        addExhaust(0, 0.0f, c.size);
        // Set before the glow is built, so the sizes checked here come from the constructor
        // without any update().
        ship.velocity = c.speed;
        ship.topSpeed = c.maximum;
        glow = std::make_unique<EngineGlow>(&exhausts, visual.get(), visual->getNode(), view.getSceneManager());
        const Ogre::Billboard* billboard = glow->getBillboards().at(0).first;
        // A NaN equals nothing, not even itself, so a NaN that slipped through to the billboard
        // would fail here too.
        EXPECT_FLOAT_EQ(c.width, billboard->getOwnWidth()) << c.what;
        EXPECT_FLOAT_EQ(c.height, billboard->getOwnHeight()) << c.what;
        // Must happen before the next pass: make_unique builds the new glow before the assignment
        // frees the old one, and Ogre throws when a second set of the same name is created.
        glow.reset();
    }
}

TEST_F(ShipIndicatorTest, TheGlowFollowsTheSpeedOnUpdateAndSurvivesAMissingMaterial)
{
    exhausts.setItem(0, new ExhaustPoint());
    exhausts.getItem(0)->size = 2;
    // No material of that name is loaded: the set keeps its default one.
    glow = std::make_unique<EngineGlow>(&exhausts, visual.get(), visual->getNode(), view.getSceneManager());
    ship.topSpeed = 200.0f;
    ship.velocity = 100.0f;
    // 100 / 200 is a ratio of 0.5, so class 2 again gives 0.6 * 0.5 * 10 = 3, this time on a
    // billboard that already exists.
    EXPECT_TRUE(glow->update());
    EXPECT_FLOAT_EQ(0.5f, glow->getBillboards().at(0).first->getOwnWidth());
    EXPECT_FLOAT_EQ(3.0f, glow->getBillboards().at(0).first->getOwnHeight());
    glow.reset();
    // No exhaust set at all: an empty glow.
    glow = std::make_unique<EngineGlow>(nullptr, visual.get(), visual->getNode(), view.getSceneManager());
    EXPECT_EQ(0, glow->getBillboardSet()->getNumBillboards());
}

TEST_F(ShipIndicatorTest, TheBarCellsFollowTheExclusiveThresholds)
{
    struct Case {
        float ratio;
        int hull;  // -1: the empty rectangle
    };
    // A cell needs a ratio strictly above its threshold: 0.95 is still cell 0, but exactly 0.9
    // drops to cell 1 and exactly 0.5 to cell 6. Any small positive rest such as 0.01 keeps the
    // last cell, 11; zero, negative and NaN ratios have none.
    const Case cases[] = {{1.0f, 0},  {0.95f, 0},  {0.9f, 1},           {0.5f, 6},
                          {0.01f, 11}, {0.0f, -1}, {-0.3f, -1},          {NOT_A_NUMBER, -1}};
    for (const Case& c : cases) {
        const std::string what = "ratio " + std::to_string(c.ratio);
        if (c.hull < 0) {
            // Written out as numbers to pin the empty rectangle itself, which later tests take
            // from emptyHealthRect().
            expectRect(Ogre::FloatRect(0.75f, 0.8125f, 1.0f, 1.0f), hullBarCell(c.ratio), what.c_str());
            expectRect(Ogre::FloatRect(0.75f, 0.8125f, 1.0f, 1.0f), shieldBarCell(c.ratio), what.c_str());
            continue;
        }
        expectRect(healthCell(c.hull), hullBarCell(c.ratio), what.c_str());
        // The shield uses the same thresholds as the hull, twelve cells further on.
        expectRect(healthCell(12 + c.hull), shieldBarCell(c.ratio), what.c_str());
    }
    // The loop compares against healthCell(), so these two pin its layout: five cells to a row,
    // each 3/16 wide and high, rows starting 1/16 down. Cell 6 is row 1, column 1: left 0.1875,
    // top 0.0625 + 0.1875 = 0.25. Cell 23 is row 4, column 3.
    expectRect(Ogre::FloatRect(0.1875f, 0.25f, 0.375f, 0.4375f), healthCell(6), "cell 6");
    expectRect(Ogre::FloatRect(0.5625f, 0.8125f, 0.75f, 1.0f), healthCell(23), "cell 23");
}

TEST_F(ShipIndicatorTest, TheBarsShowHullAndShieldOfTheShipUnderItsNode)
{
    Ogre::BillboardSet* set = makeHealthSet();
    ship.hitpointsmax = 200;
    // Both hull values are whole numbers, so the ratio must be taken in floating point; integer
    // division would give 0 and an empty bar.
    ship.hitpoints = 100;  // 0.5: cell 6
    ship.shield->capacity = 100;
    ship.shield->energy = 1.0f;  // 0.01: cell 23
    visual->getNode()->setPosition(10.0f, 5.0f, -3.0f);
    HealthIndicator health(visual.get(), view.getSceneManager());
    health.create();
    ASSERT_EQ(2, set->getNumBillboards());
    ASSERT_TRUE(health.getHullBar() && health.getShieldBar());
    EXPECT_FLOAT_EQ(4.0f, health.getHullBar()->getOwnWidth());
    EXPECT_FLOAT_EQ(4.0f, health.getShieldBar()->getOwnHeight());
    expectRect(healthCell(6), health.getHullBar()->getTexcoordRect(), "hull");
    expectRect(healthCell(23), health.getShieldBar()->getTexcoordRect(), "shield");
    // The bars sit 0.15 below the node, 5 - 0.15 = 4.85, hence a tolerance. They share one spot
    // and differ only in the picture.
    EXPECT_TRUE(health.getHullBar()->getPosition().positionEquals(Ogre::Vector3(10.0f, 4.85f, -3.0f), 1e-5f));
    EXPECT_TRUE(health.getShieldBar()->getPosition().positionEquals(Ogre::Vector3(10.0f, 4.85f, -3.0f), 1e-5f));

    // Broken values from the server show the empty rectangle.
    struct Case {
        const char* what;
        int hull;
        int hullMax;
        float energy;
        int capacity;
    };
    // Each row must empty both bars. 5 / 0 would be infinite and look like a full bar unless
    // caught, and 5 / -10 is -0.5, below every threshold. The NaN row sets the hull to 0 because a
    // hull in whole numbers cannot be NaN.
    const Case broken[] = {{"maximum 0", 5, 0, 5.0f, 0},
                           {"negative maximum", 5, -10, 5.0f, -10},
                           {"nothing left", 0, 100, 0.0f, 100},
                           {"energy not a number", 0, 100, NOT_A_NUMBER, 100}};
    for (const Case& c : broken) {
        ship.hitpoints = c.hull;
        ship.hitpointsmax = c.hullMax;
        ship.shield->energy = c.energy;
        ship.shield->capacity = c.capacity;
        health.update();
        expectRect(emptyHealthRect(), health.getHullBar()->getTexcoordRect(), c.what);
        expectRect(emptyHealthRect(), health.getShieldBar()->getTexcoordRect(), c.what);
    }
    health.destroy();
    // Only the two billboards go; the set belongs to the scene and stays usable.
    EXPECT_EQ(0, set->getNumBillboards());
}

TEST_F(ShipIndicatorTest, TheBarsTurnWithTheShipsHeadingSigned)
{
    makeHealthSet();
    ship.hitpoints = ship.hitpointsmax = 10;
    HealthIndicator health(visual.get(), view.getSceneManager());
    health.create();
    struct Case {
        float yawDegrees;
        float rotationDegrees;
    };
    // Turning left (x towards -z) turns the bars the other way round the screen.
    const Case cases[] = {{0.0f, 0.0f}, {30.0f, -30.0f}, {-30.0f, 30.0f}, {-120.0f, 120.0f}};
    for (const Case& c : cases) {
        // Sets the orientation outright, so the cases do not add up.
        visual->getNode()->setOrientation(Ogre::Quaternion(Ogre::Degree(c.yawDegrees), Ogre::Vector3::UNIT_Y));
        health.update();
        EXPECT_NEAR(c.rotationDegrees, health.getHullBar()->getRotation().valueDegrees(), 1e-3f) << c.yawDegrees;
        EXPECT_NEAR(c.rotationDegrees, health.getShieldBar()->getRotation().valueDegrees(), 1e-3f) << c.yawDegrees;
    }
}

TEST_F(ShipIndicatorTest, HidingAndShowingMakesFreshBarsAndAHiddenUpdateDoesNothing)
{
    Ogre::BillboardSet* set = makeHealthSet();
    ship.hitpoints = ship.hitpointsmax = 10;
    HealthIndicator health(visual.get(), view.getSceneManager());
    health.setShown(true);
    EXPECT_EQ(2, set->getNumBillboards());
    health.setShown(false);
    EXPECT_EQ(0, set->getNumBillboards());
    EXPECT_EQ(nullptr, health.getHullBar());
    EXPECT_EQ(nullptr, health.getShieldBar());
    // No bars exist at this point; the update must neither touch the removed ones nor bring them
    // back.
    health.update();
    EXPECT_EQ(0, set->getNumBillboards());
    health.setShown(true);
    ASSERT_EQ(2, set->getNumBillboards());
    // 10 of 10 is ratio 1 and cell 0, already right after showing, without an update().
    expectRect(healthCell(0), health.getHullBar()->getTexcoordRect(), "fresh hull bar");
    // Shown twice: still two bars, none left behind.
    health.setShown(true);
    EXPECT_EQ(2, set->getNumBillboards());
}

TEST_F(ShipIndicatorTest, WithoutTheScenesSetThereAreNoBars)
{
    // makeHealthSet() is left out on purpose and the scene is new for each test, so create() finds
    // no set. The update and destroy that follow must then get by without bars.
    HealthIndicator health(visual.get(), view.getSceneManager());
    health.create();
    EXPECT_EQ(nullptr, health.getHullBar());
    health.update();
    health.destroy();
}

} // namespace
