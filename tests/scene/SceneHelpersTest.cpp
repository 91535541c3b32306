// The drawing helpers of the 3-D views on a headless root: the named circle node, the circle list, the
// tear-down of a node tree, and the listener that answers the glow scheme.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <OgreBillboardSet.h>
#include <OgreEntity.h>
#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>

#include "SceneWorld.h"
#include "scene/Circle3DList.h"
#include "scene/GlowSchemeListener.h"
#include "scene/NamedNode.h"
#include "scene/SceneNodeTree.h"

namespace {

// Builds each helper's output in the scene inherited from the base fixture and reads it back
// through Ogre itself: nodes and objects are looked up by name, parents are compared, and vertex
// and index counts come from a manual object's first section. Lifetime is tested as well as shape,
// by ending a helper's life or calling its destroy function and then asking the scene or a
// reference count what is left. Materials are created before the helper that refers to them by
// name. The tear-down test observes order through Ogre's own destruction callbacks.
class SceneHelpersTest : public SceneWorld {
protected:
    // Needs at least one finished section. The pointer belongs to that section, so it must not be
    // used after the object is destroyed.
    static const Ogre::RenderOperation* operationOf(Ogre::ManualObject* object)
    {
        return object->getSection(0)->getRenderOperation();
    }
};

TEST_F(SceneHelpersTest, ANamedNodeOutlineHasAVertexPerStepWithinTwoPiAndIsClosed)
{
    // The counts fit a step of pi / divisor: a full turn takes 2 pi / (pi / 100) = 200 steps, or
    // 100 at divisor 50. Radius 0 puts all the points in one place but must not change their
    // number.
    struct Case {
        float radius;
        float divisor;
        size_t vertices;
    };
    // The angle sums in single precision: at divisor 100 it passes 2 pi after 200 vertices.
    const Case cases[] = {{5.0f, 100.0f, 200}, {0.0f, 100.0f, 200}, {1.0f, 50.0f, 100}};
    // Gives each case its own name: the materials stay registered after their ring is gone, and
    // creating a second one under the same name would throw.
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "ring" + std::to_string(n++);
        // A material the resources lack is replaced by the engine's default: this one exists.
        Ogre::MaterialManager::getSingleton().create("scene/Circle3D/" + name, "General");
        NamedNode ring(name, c.radius, c.divisor, scene, Ogre::Vector3(1.0f, 2.0f, 3.0f));
        ASSERT_TRUE(scene->hasSceneNode("nodes/" + name));
        EXPECT_EQ(ring.getNode(), scene->getSceneNode("nodes/" + name));
        EXPECT_EQ(Ogre::Vector3(1.0f, 2.0f, 3.0f), ring.getNode()->getPosition());
        EXPECT_EQ(scene->getRootSceneNode(), ring.getNode()->getParentSceneNode());
        Ogre::ManualObject* outline = ring.getManualObject();
        EXPECT_EQ(name, outline->getName());
        EXPECT_EQ(ring.getNode(), outline->getParentSceneNode());
        EXPECT_EQ("scene/Circle3D/" + name, outline->getSection(0)->getMaterialName());
        const Ogre::RenderOperation* op = operationOf(outline);
        EXPECT_EQ(Ogre::RenderOperation::OT_LINE_STRIP, op->operationType);
        EXPECT_EQ(c.vertices, op->vertexData->vertexCount) << "divisor " << c.divisor;
        // Stops the test here when there are no indices, since the next check dereferences them.
        ASSERT_TRUE(op->indexData);
        // The closing point is an extra index back to an existing vertex, not an extra vertex: 200
        // vertices, 201 indices.
        EXPECT_EQ(c.vertices + 1, op->indexData->indexCount);
        // The box is in the object's local space, so the node's position does not shift it: radius
        // 5 gives a maximum x of 5, although the node stands at x = 1. A maximum y of 0 shows that
        // the ring lies flat in the xz plane.
        const Ogre::AxisAlignedBox box = outline->getBoundingBox();
        EXPECT_NEAR(c.radius, box.getMaximum().x, 1e-4f);
        EXPECT_NEAR(0.0f, box.getMaximum().y, 1e-6f);
        EXPECT_NEAR(-c.radius, box.getMinimum().z, 1e-3f);
    }
}

TEST_F(SceneHelpersTest, ANamedNodeUnderAParentSitsAtItsOriginAndLeavesNothingBehind)
{
    Ogre::SceneNode* parent = scene->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(50.0f, 0.0f, 0.0f));
    {
        // The inner block ends the ring's life before the checks below, so they test what its
        // destructor removes.
        NamedNode ring(parent, "unit7", 2.0f, scene);
        EXPECT_EQ(parent, ring.getNode()->getParentSceneNode());
        EXPECT_EQ(Ogre::Vector3::ZERO, ring.getNode()->getPosition());
        // No divisor is given here; the outline gets as many vertices as with 100.
        EXPECT_EQ(200u, operationOf(ring.getManualObject())->vertexData->vertexCount);
    }
    EXPECT_FALSE(scene->hasSceneNode("nodes/unit7"));
    EXPECT_FALSE(scene->hasManualObject("unit7"));
    EXPECT_EQ(0u, parent->numChildren());
}

TEST_F(SceneHelpersTest, ACircleListStartsWithAPlaceholderAndTakesFortySegmentsACircle)
{
    Ogre::MaterialManager::getSingleton().create("scene/moves", "General");
    Circle3DList list;
    createCircle3D(scene, "moves", list);
    ASSERT_TRUE(scene->hasSceneNode("circle3Dlist/moves"));
    EXPECT_EQ(list.node, scene->getSceneNode("circle3Dlist/moves"));
    EXPECT_EQ(scene->getRootSceneNode(), list.node->getParentSceneNode());
    EXPECT_EQ("moves", list.manualObject->getName());
    // With no query flag set, no scene query mask can match the circles.
    EXPECT_EQ(0u, list.manualObject->getQueryFlags());
    EXPECT_EQ(list.node, list.manualObject->getParentSceneNode());
    EXPECT_EQ("scene/moves", list.manualObject->getSection(0)->getMaterialName());
    // No circle yet: the zero-length placeholder segment at the origin.
    const Ogre::RenderOperation* op = operationOf(list.manualObject);
    EXPECT_EQ(Ogre::RenderOperation::OT_LINE_LIST, op->operationType);
    EXPECT_EQ(2u, op->vertexData->vertexCount);
    EXPECT_EQ(Ogre::Vector3::ZERO, list.manualObject->getBoundingBox().getMaximum());

    // Comes before the refill, so that the vertex buffer is made for repeated rewriting.
    setCircleListDynamic(list);
    EXPECT_TRUE(list.manualObject->getDynamic());
    // Reopens section 0 and replaces its content: the two placeholder vertices do not count
    // towards the total below.
    list.manualObject->beginUpdate(0);
    addCircleToList(list, 1.0f, 2.0f, 3.0f, 10.0f);
    list.manualObject->end();
    op = operationOf(list.manualObject);
    // A line list shares no vertices between segments: 40 segments x 2 ends = 80.
    EXPECT_EQ(80u, op->vertexData->vertexCount);
    EXPECT_FALSE(op->useIndexes);
    const Ogre::AxisAlignedBox box = list.manualObject->getBoundingBox();
    // Centre plus or minus radius: x runs from 1 - 10 = -9 to 1 + 10 = 11, z reaches 3 + 10 = 13,
    // and y stays at the centre's 2.
    EXPECT_NEAR(11.0f, box.getMaximum().x, 1e-3f);
    EXPECT_NEAR(-9.0f, box.getMinimum().x, 1e-3f);
    EXPECT_NEAR(2.0f, box.getMaximum().y, 1e-6f);
    EXPECT_NEAR(13.0f, box.getMaximum().z, 1e-3f);

    // Opened for fewer circles than follow: all of them are kept.
    beginCircleListUpdate(list, 1);
    for (int i = 0; i < 3; ++i)
        addCircleToList(list, float(i) * 100.0f, 0.0f, 0.0f, 5.0f);
    // The helper only opens the update; the caller must close it before the geometry can be read.
    list.manualObject->end();
    // 3 circles x 80 vertices. The last one is centred on x = 200, so its edge is at 205.
    EXPECT_EQ(240u, operationOf(list.manualObject)->vertexData->vertexCount);
    EXPECT_NEAR(205.0f, list.manualObject->getBoundingBox().getMaximum().x, 1e-3f);

    destroyEntityAndNode(list);
    EXPECT_FALSE(scene->hasSceneNode("circle3Dlist/moves"));
    EXPECT_FALSE(scene->hasManualObject("moves"));
    // The list itself outlives its node, so the pointer must be cleared rather than left dangling.
    EXPECT_EQ(nullptr, list.node);
}

// Records what goes, in order.
class TearDownLog : public Ogre::Node::Listener, public Ogre::MovableObject::Listener {
public:
    // Copies the name during the callback, because the node no longer exists when the log is read.
    void nodeDestroyed(const Ogre::Node* node) override { events.push_back("node " + node->getName()); }
    void objectDestroyed(Ogre::MovableObject* object) override { events.push_back("object " + object->getName()); }
    std::vector<std::string> events;
};

TEST_F(SceneHelpersTest, ANodeTreeGoesObjectsFirstThenChildrenThenTheNode)
{
    // Declared before the nodes and objects that point to it, and still alive when they are
    // destroyed.
    TearDownLog log;
    Ogre::SceneNode* a = scene->getRootSceneNode()->createChildSceneNode("a");
    Ogre::SceneNode* b = a->createChildSceneNode("b");
    Ogre::SceneNode* c = b->createChildSceneNode("c");
    Ogre::SceneNode* d = a->createChildSceneNode("d");
    // Ogre listeners are set per node and are not inherited by children, so every node needs its
    // own call.
    for (Ogre::SceneNode* node : {a, b, c, d})
        node->setListener(&log);
    Ogre::Entity* hull = scene->createEntity("hull", Ogre::SceneManager::PT_CUBE);
    Ogre::Entity* gun = scene->createEntity("gun", Ogre::SceneManager::PT_SPHERE);
    Ogre::BillboardSet* flash = scene->createBillboardSet("flash");
    Ogre::Entity* barrel = scene->createEntity("barrel", Ogre::SceneManager::PT_CUBE);
    a->attachObject(hull);
    a->attachObject(gun);
    b->attachObject(flash);
    c->attachObject(barrel);
    for (Ogre::MovableObject* object : {static_cast<Ogre::MovableObject*>(hull), static_cast<Ogre::MovableObject*>(gun),
                                        static_cast<Ogre::MovableObject*>(flash),
                                        static_cast<Ogre::MovableObject*>(barrel)})
        object->setListener(&log);

    destroySceneNodeTree(a, scene);

    // The order of a depth-first walk: a drops hull and gun, b drops flash, c drops barrel and
    // goes, then b goes, then d, and a last.
    const std::vector<std::string> expected = {"object hull", "object gun", "object flash", "object barrel",
                                               "node c",      "node b",     "node d",       "node a"};
    EXPECT_EQ(expected, log.events);
    for (const char* name : {"a", "b", "c", "d"})
        EXPECT_FALSE(scene->hasSceneNode(name)) << name;
    EXPECT_FALSE(scene->hasEntity("hull"));
    EXPECT_FALSE(scene->hasBillboardSet("flash"));
    EXPECT_EQ(0u, scene->getRootSceneNode()->numChildren());

    // A bare node goes alone; no node at all does nothing.
    Ogre::SceneNode* bare = scene->getRootSceneNode()->createChildSceneNode("bare");
    destroySceneNodeTree(bare, scene);
    EXPECT_FALSE(scene->hasSceneNode("bare"));
    destroySceneNodeTree(nullptr, scene);
}

TEST_F(SceneHelpersTest, TheGlowListenerAnswersTheGlowSchemeOnlyAndReleasesItsMaterial)
{
    Ogre::MaterialPtr glow = Ogre::MaterialManager::getSingleton().create("GlowTestMaterial", "General");
    Ogre::MaterialPtr other = Ogre::MaterialManager::getSingleton().create("GlowTestOther", "General");
    ASSERT_GT(glow->getNumTechniques(), 0u);
    // Taken as a baseline because the material manager holds references too; only the difference
    // matters.
    const long held = glow.use_count();
    {
        GlowSchemeListener listener(glow);
        EXPECT_EQ(held + 1, glow.use_count());
        // The material asked about is the other one, yet the answer is the first technique of the
        // glow material.
        EXPECT_EQ(glow->getTechnique(0), listener.handleSchemeNotFound(0, "Glow", other.get(), 0, nullptr));
        // The shader generator's scheme and every other stay with their own resolvers.
        for (const char* scheme : {"ShaderGeneratorDefaultScheme", "Default", "glow", ""})
            EXPECT_EQ(nullptr, listener.handleSchemeNotFound(0, scheme, other.get(), 0, nullptr)) << scheme;
    }
    // Back at the baseline: the listener's one reference went with it.
    EXPECT_EQ(held, glow.use_count());
    Ogre::MaterialManager::getSingleton().remove(glow);
    Ogre::MaterialManager::getSingleton().remove(other);
}

} // namespace
