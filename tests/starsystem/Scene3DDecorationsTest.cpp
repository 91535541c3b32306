// The star-system scene's order decorations on a headless engine: the move lines' segments and circles
// from the selected ships' queues, their fade and timer, the height indicators' materials and scale, and
// the sight rings.
#include <gtest/gtest.h>

#include <cmath>

#include <OgreBillboard.h>
#include <OgreBillboardSet.h>
#include <OgreHardwareBuffer.h>
#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgreTechnique.h>

#include "core/Globals.h"
#include "gamedata/UnitCommandType.h"
#include "scene/CameraControl.h"
#include "scene/NamedNode.h"
#include "starsystem/StrategyStarsystemController.h"
#include "Scene3DWorld.h"

namespace {

// A unit of a known size and sight range.
class SizedUnit : public SpaceUnit {
public:
    // The base gets a zero position; sized() sets the real one afterwards. All bits of the command
    // mask are set, so that no kind of command is ruled out by it.
    SizedUnit(int32_t id, int32_t faction, float radius, float sight)
        : SpaceUnit(id, SPACEUNIT_SPACESHIP, faction, 1, LOCATION_STARSYSTEM, Ogre::Vector3::ZERO), radius(radius),
          sight(sight)
    {
        commandMask = ~0u;
    }
    Sphere getBoundingSphere() const override { return Sphere(Ogre::Vector3::ZERO, radius); }
    float getSightRadius() const override { return sight; }
    float radius, sight;
};

// Reads the vertex positions back from the object's first section, in drawing order. An object
// without vertices gives an empty list, which the tests use as "nothing drawn".
std::vector<Ogre::Vector3> positionsOf(Ogre::ManualObject* object)
{
    std::vector<Ogre::Vector3> out;
    Ogre::VertexData* data = object->getSection(0)->getRenderOperation()->vertexData;
    // Checked before the buffer is looked up, since a section without vertices need not have one
    // bound.
    if (data->vertexCount == 0)
        return out;
    const Ogre::VertexElement* position = data->vertexDeclaration->findElementBySemantic(Ogre::VES_POSITION);
    Ogre::HardwareVertexBufferSharedPtr buffer = data->vertexBufferBinding->getBuffer(position->getSource());
    const auto* base = static_cast<const unsigned char*>(buffer->lock(Ogre::HardwareBuffer::HBL_READ_ONLY));
    for (size_t i = 0; i < data->vertexCount; ++i) {
        // A vertex may hold more than its position, so the step is the size of the whole vertex,
        // and the position's offset is added within it. vertexStart counts in vertices and has to
        // be multiplied along.
        const auto* p = reinterpret_cast<const float*>(base + (data->vertexStart + i) * buffer->getVertexSize() +
                                                       position->getOffset());
        out.emplace_back(p[0], p[1], p[2]);
    }
    // Ogre does not allow a second lock on a buffer that is still locked, so it must be released
    // before the scene writes to it or a test reads it again.
    buffer->unlock();
    return out;
}

class Scene3DDecorationsTest : public Scene3DWorld {
protected:
    // The materials, the timer of 1 second and the editor switch must be in place before build().
    // The controller gets the finished scene first and is made active after that.
    Scene3DDecorationsTest()
    {
        for (const char* name : {"scene/3DMI/moveLine/move", "scene/3DMI/moveCircle/move", "scene/3DMI/unit/own",
                                 "scene/3DMI/unit/enemy", "scene/3DMI/object"})
            Ogre::MaterialManager::getSingleton().create(name, Ogre::RGN_DEFAULT);
        Globals::getSingleton()->setNumberForTest("sceneVariables", "starsystem", "shipMoveLinesTimer", 1.0f);
        StartupOptions::getSingleton()->editor = false;
        build();
        controller.setScene(scene.get());
        controller.setActive(true);
    }
    // The controller lets go of the scene while the scene still exists, since the base class is
    // destroyed only after this body. The materials are removed because Ogre's manager outlives
    // the fixture and refuses to create a name twice, which would fail the next test's
    // constructor.
    ~Scene3DDecorationsTest() override
    {
        controller.detachScene();
        for (const char* name : {"scene/3DMI/moveLine/move", "scene/3DMI/moveCircle/move", "scene/3DMI/unit/own",
                                 "scene/3DMI/unit/enemy", "scene/3DMI/object"})
            Ogre::MaterialManager::getSingleton().remove(name, Ogre::RGN_DEFAULT);
    }
    // Puts a unit into the game data and its visual into the scene. The node is placed by hand, so
    // the unit and its visual agree on the position without a scene update; the unit is returned
    // to take commands.
    SizedUnit* sized(int32_t id, int32_t faction, const Ogre::Vector3& position, float radius, float sight = 0.0f)
    {
        auto* made = new SizedUnit(id, faction, radius, sight);
        made->position = position;
        data.addSpaceUnit(made, false);
        auto* visual = new ShipVisual(made, scene.get());
        visual->getNode()->setPosition(position);
        scene->addObject(visual);
        return made;
    }
    Ogre::Vector3 cameraPosition() const { return controller.getCameraControl()->getNode()->getPosition(); }
    // The expected radius of a move circle, growing with the root of the camera's distance. At
    // distance 500 and size 20 it is (10 + 1) * 20 * 0.1 = 22.
    float rimRadius(const Ogre::Vector3& target, float size) const
    {
        return std::max(0.0f, std::sqrt(0.2f * cameraPosition().distance(target)) + 1.0f) * size * 0.1f;
    }
    std::vector<Ogre::Vector3> line(const char* key) { return positionsOf(scene->getMoveLine(key)->object); }
    std::vector<Ogre::Vector3> circles(const char* key)
    {
        return positionsOf(scene->getMoveCircles(key)->manualObject);
    }

    // Declared in the derived fixture, so it is destroyed before the members of the base class.
    StrategyStarsystemController controller{nullptr};
};

// The points come in pairs, two for each segment: ship to first target, then first target to the
// rim of the last circle. The waiting command between them adds no pair and does not move the
// start of the second one.
TEST_F(Scene3DDecorationsTest, SegmentsRunTargetToTargetAndTheLastStopsAtItsCircle)
{
    SizedUnit* ship = sized(10, 0, Ogre::Vector3(100, 0, 0), 20.0f);
    const Ogre::Vector3 first(200, 0, 0), last(200, 50, 300);
    ship->addCommand(UNITCOMMAND_MOVE, -1, first, 0, false);
    ship->addCommand(UNITCOMMAND_WAIT, -1, Ogre::Vector3(9, 9, 9), 0, false);  // not drawn
    ship->addCommand(UNITCOMMAND_MOVE, -1, last, 0, false);
    controller.add(scene->findObject(10));
    ASSERT_TRUE(scene->areMoveLinesShowing());
    scene->updateShipMoveLines(true, 0.05f);
    const std::vector<Ogre::Vector3> segments = line("move");
    ASSERT_EQ(4u, segments.size());
    EXPECT_EQ(Ogre::Vector3(100, 0, 0), segments[0]);
    EXPECT_EQ(first, segments[1]);
    EXPECT_EQ(first, segments[2]);
    // The last end lies on the rim, on the way from the first target moved into the last one's plane.
    const float r = rimRadius(last, 20.0f);
    // The first target moved to height 50 is (200, 50, 0), and from there the way to (200, 50,
    // 300) runs along z. The end therefore lies r short of the target in z alone, with no slope.
    EXPECT_TRUE(segments[3].positionEquals(last - Ogre::Vector3(0, 0, r), 0.01f)) << segments[3];
    const std::vector<Ogre::Vector3> rings = circles("move");
    ASSERT_FALSE(rings.empty());
    EXPECT_TRUE(rings[0].positionEquals(last + Ogre::Vector3(r, 0, 0), 0.01f)) << "cos 0 of the flat circle";
    for (const Ogre::Vector3& point : rings)
        EXPECT_FLOAT_EQ(last.y, point.y);
    EXPECT_TRUE(line("attack").empty());
    EXPECT_TRUE(circles("attack").empty());
}

// The ship has size 5 and its target size 30, so a circle made with the ship's own size would be
// six times too small and miss the tolerance by far.
TEST_F(Scene3DDecorationsTest, AMoveAfterAnAttackUsesTheTargetsSizeForItsCircle)
{
    SizedUnit* ship = sized(10, 0, Ogre::Vector3(0, 0, 100), 5.0f);
    sized(20, 1, Ogre::Vector3(0, 0, 400), 30.0f);
    const Ogre::Vector3 last(300, 0, 400);
    ship->addCommand(UNITCOMMAND_ATTACK, 20, Ogre::Vector3::ZERO, 0, false);
    ship->addCommand(UNITCOMMAND_MOVE, -1, last, 0, false);
    controller.add(scene->findObject(10));
    scene->updateShipMoveLines(true, 0.05f);
    const std::vector<Ogre::Vector3> attack = line("attack");
    ASSERT_EQ(2u, attack.size());
    // The command was given the zero vector as its place, so this end can only come from the
    // position of unit 20. It is the centre and not a rim, because only the last segment stops
    // short.
    EXPECT_EQ(Ogre::Vector3(0, 0, 400), attack[1]) << "an earlier segment ends at its target";
    const std::vector<Ogre::Vector3> rings = circles("move");
    ASSERT_FALSE(rings.empty());
    EXPECT_TRUE(rings[0].positionEquals(last + Ogre::Vector3(rimRadius(last, 30.0f), 0, 0), 0.01f)) << rings[0];
}

// The ship stands away from the origin, so a segment from (100, 0, 0) would have a length. It is
// left out because a lone target at exactly zero is not drawn.
TEST_F(Scene3DDecorationsTest, ALoneMoveToTheOriginDrawsNothing)
{
    SizedUnit* ship = sized(10, 0, Ogre::Vector3(100, 0, 0), 20.0f);
    ship->addCommand(UNITCOMMAND_MOVE, -1, Ogre::Vector3::ZERO, 0, false);
    controller.add(scene->findObject(10));
    scene->updateShipMoveLines(true, 0.05f);
    EXPECT_TRUE(line("move").empty());
    EXPECT_TRUE(circles("move").empty());
}

TEST_F(Scene3DDecorationsTest, TheFadeRunsAndOnlyABattleRunsTheTimerDown)
{
    sized(10, 0, Ogre::Vector3(100, 0, 0), 20.0f);
    // Looks the material up at each call, so it gives the alpha of that moment, to be compared
    // with the scene's fade value.
    auto alpha = [] {
        return Ogre::MaterialManager::getSingleton()
            .getByName("scene/3DMI/moveLine/move", Ogre::RGN_DEFAULT)
            ->getTechnique(0)
            ->getPass(0)
            ->getDiffuse()
            .a;
    };
    ASSERT_TRUE(scene->getMoveLinesKeep()) << "outside a battle the lines stay";
    controller.add(scene->findObject(10));
    // Selecting starts the fade at 0.1; one update of 0.1 seconds takes it to 0.7, and the
    // material's alpha goes along.
    EXPECT_FLOAT_EQ(0.1f, scene->getMoveLinesFade());
    EXPECT_FLOAT_EQ(1.0f, scene->getMoveLinesTimeLeft());
    scene->update(0.1f, &data);
    EXPECT_FLOAT_EQ(0.7f, scene->getMoveLinesFade());
    EXPECT_FLOAT_EQ(0.7f, alpha());
    EXPECT_FLOAT_EQ(1.0f, scene->getMoveLinesTimeLeft());
    // Three seconds pass, three times the timer's length, and the lines still show because they
    // are being kept.
    for (int i = 0; i < 30; ++i)
        scene->update(0.1f, &data);
    EXPECT_TRUE(scene->areMoveLinesShowing());
    // In a battle: the timer runs out, the lines hide and fade out by one per second.
    scene->setMoveLinesKeep(false);
    // Ten steps of 0.1 use up the second, yet the lines still show after the tenth. The eleventh
    // hides them and sets the timer back to 1.
    for (int i = 0; i < 10; ++i)
        scene->update(0.1f, &data);
    EXPECT_TRUE(scene->areMoveLinesShowing());
    scene->update(0.1f, &data);
    EXPECT_FALSE(scene->areMoveLinesShowing());
    EXPECT_FLOAT_EQ(1.0f, scene->getMoveLinesTimeLeft()) << "reset for the next showing";
    // Hiding does not clear the fade at once. It falls from here by the time passed, so 0.25
    // seconds take off 0.25.
    const float before = scene->getMoveLinesFade();
    scene->update(0.25f, &data);
    EXPECT_NEAR(before - 0.25f, scene->getMoveLinesFade(), 1e-5f);
    EXPECT_NEAR(scene->getMoveLinesFade(), alpha(), 1e-5f);
}

// An empty selection does not fade out like a timer that has run down: the next update empties the
// lines, sets the fade to 0 and makes the object invisible in one step.
TEST_F(Scene3DDecorationsTest, AnEmptySelectionClearsAndHidesTheLines)
{
    SizedUnit* ship = sized(10, 0, Ogre::Vector3(100, 0, 0), 20.0f);
    ship->addCommand(UNITCOMMAND_MOVE, -1, Ogre::Vector3(200, 0, 0), 0, false);
    controller.add(scene->findObject(10));
    scene->update(0.1f, &data);
    // Proves that there was a line to clear, without which the empty result below would mean
    // nothing.
    ASSERT_FALSE(line("move").empty());
    clearSelection(controller);
    scene->update(0.1f, &data);
    EXPECT_TRUE(line("move").empty());
    EXPECT_FLOAT_EQ(0.0f, scene->getMoveLinesFade());
    EXPECT_FALSE(scene->areMoveLinesShowing());
    EXPECT_FALSE(scene->getMoveLine("move")->object->getVisible());
}

// One unit for each relation: the local faction, another faction and no faction. With nothing
// selected the plane lies at height 0, so each foot is the unit's position with y set to 0,
// whether the unit is above or below.
TEST_F(Scene3DDecorationsTest, HeightCirclesTakeTheirRelationsMaterialAndGrowWithDistance)
{
    sized(10, 0, Ogre::Vector3(0, 100, 0), 4.0f);
    sized(20, 1, Ogre::Vector3(500, -50, 0), 8.0f);
    sized(30, -1, Ogre::Vector3(0, 20, -900), 2.0f);
    scene->setHeightIndicatorsVisible(true);
    const auto& heightCircles = scene->getHeightCircles();
    ASSERT_EQ(3u, heightCircles.size());
    const struct {
        int32_t id;
        const char* material;
    } relations[] = {{10, "scene/3DMI/unit/own"}, {20, "scene/3DMI/unit/enemy"}, {30, "scene/3DMI/object"}};
    for (const auto& relation : relations) {
        NamedNode* circle = heightCircles.at(relation.id).get();
        EXPECT_EQ("nodes/circleHeight/" + std::to_string(relation.id), circle->getNode()->getName());
        EXPECT_EQ(relation.material, circle->getManualObject()->getSection(0)->getMaterialName()) << relation.id;
        EXPECT_EQ(0u, circle->getManualObject()->getQueryFlags());
    }
    scene->updateHeightIndicators();
    const struct {
        int32_t id;
        Ogre::Vector3 foot;
        float radius;
    } feet[] = {{10, {0, 0, 0}, 4.0f}, {20, {500, 0, 0}, 8.0f}, {30, {0, 0, -900}, 2.0f}};
    for (const auto& foot : feet) {
        Ogre::SceneNode* node = heightCircles.at(foot.id)->getNode();
        // The distance is taken to the foot on the plane and not to the unit. At distance 500 and
        // radius 4 the scale is (10 + 10) * 0.05 * 4 = 4.
        const float expected = (std::sqrt(0.2f * cameraPosition().distance(foot.foot)) + 10.0f) * 0.05f * foot.radius;
        EXPECT_TRUE(node->getPosition().positionEquals(foot.foot, 0.01f)) << foot.id;
        EXPECT_NEAR(expected, node->getScale().x, 1e-4f) << foot.id;
    }
    // At the camera itself a circle is half the unit's radius.
    controller.getCameraControl()->getNode()->setPosition(Ogre::Vector3(500, 0, 0));
    scene->updateHeightIndicators();
    // The camera stands on the foot of unit 20, so the root is 0 and 10 * 0.05 * 8 = 4 is left,
    // the smallest this circle gets.
    EXPECT_NEAR(4.0f, heightCircles.at(20)->getNode()->getScale().x, 1e-4f);
    // A selection sets the plane: its centre's height.
    controller.add(scene->findObject(10));
    scene->updateHeightIndicators();
    // Unit 10 is at height 100, and selecting it lifts the circles of the others to that height
    // too, here that of unit 20 at -50.
    EXPECT_FLOAT_EQ(100.0f, heightCircles.at(20)->getNode()->getPosition().y);
    // An object that leaves takes its indicator along.
    scene->removeObject(scene->findObject(30));
    EXPECT_EQ(2u, heightCircles.size());
}

// Of three units only the first gets a ring: the second has a sight range of 0 and the third
// belongs to another faction.
TEST_F(Scene3DDecorationsTest, SightRingsForTheLocalFactionOnceEvenWhenShownTwice)
{
    sized(10, 0, Ogre::Vector3(0, 0, 0), 4.0f, 250.0f);
    sized(11, 0, Ogre::Vector3(100, 0, 0), 4.0f, 0.0f);
    sized(20, 1, Ogre::Vector3(300, 0, 0), 4.0f, 400.0f);
    scene->setSightRadiiVisible(true);
    // Repeated on purpose: showing the rings again must not add a second billboard for the same
    // unit.
    scene->setSightRadiiVisible(true);
    EXPECT_EQ(1u, scene->getSightRings().size());
    EXPECT_EQ(1u, scene->getSightRadii()->getNumBillboards());
    // Ogre draws an object only where its flags meet the viewport's mask. With the sight flag
    // alone, the rings go to the sight camera and stay out of a view that lacks that flag.
    EXPECT_EQ(Scene3D::SIGHT_CAMERA_FLAG, scene->getSightRadii()->getVisibilityFlags());
    // The plane that shows the sight texture stays out of it: the sight camera would read what it draws.
    ASSERT_EQ(1u, scene->getSightPlaneNode()->numAttachedObjects());
    EXPECT_EQ(0u, scene->getSightPlaneNode()->getAttachedObject(0)->getVisibilityFlags() & Scene3D::SIGHT_CAMERA_FLAG);
    EXPECT_NE(0u, scene->getSightPlaneNode()->getAttachedObject(0)->getVisibilityFlags() & 1u) << "the view's mask";
    scene->getObjectsById().at(10)->getNode()->setPosition(Ogre::Vector3(5, 0, 5));
    // Moves the ring that exists to where the node now stands. The node was moved by hand, so this
    // call alone brings the ring along.
    scene->updateSightRadii();
    Ogre::Billboard* ring = scene->getSightRings().at(10);
    EXPECT_EQ(Ogre::Vector3(5, 0, 5), ring->getPosition());
    // The billboard's width is the sight range itself, 250, not twice that.
    EXPECT_FLOAT_EQ(250.0f, ring->getOwnWidth());
    // The refresh may replace the billboards, so the count is read from the set and the ring
    // pointer from before is not used again.
    scene->refreshSightRadii();
    EXPECT_EQ(1u, scene->getSightRadii()->getNumBillboards());
    scene->setSightRadiiVisible(false);
    EXPECT_EQ(0u, scene->getSightRadii()->getNumBillboards());
    // No window here: the sight camera and its texture are not made.
    EXPECT_EQ(nullptr, scene->getSightCamera());
}

} // namespace
