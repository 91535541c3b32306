// Line lists: a fresh line holds one segment folded into the origin, an update replaces the section with the
// segments laid between begin and end, and a clear leaves it empty until the next update.
#include "SceneBlocksWorld.h"

#include <OgreHardwareBuffer.h>
#include <OgreManualObject.h>
#include <OgreSceneNode.h>

#include "starsystem/Line3D.h"

namespace {

// Holds copies of the values, so a vector of these stays usable after the buffer is unlocked and
// after the line is updated or destroyed.
struct LineVertex {
    Ogre::Vector3 position;
    Ogre::Vector2 uv;
};

// What section 0 holds, read back from its vertex buffer.
std::vector<LineVertex> verticesOf(const Line3D& line)
{
    std::vector<LineVertex> out;
    Ogre::RenderOperation* op = line.object->getSection(0)->getRenderOperation();
    Ogre::VertexData* data = op->vertexData;
    // A cleared line keeps its section with a vertex count of zero. Returning here means no
    // element lookup or buffer lock is tried for it.
    if (data->vertexCount == 0)
        return out;
    const Ogre::VertexElement* position = data->vertexDeclaration->findElementBySemantic(Ogre::VES_POSITION);
    const Ogre::VertexElement* uv = data->vertexDeclaration->findElementBySemantic(Ogre::VES_TEXTURE_COORDINATES);
    // The buffer is found through the position element alone, and the uv is read from the same
    // one, so both elements must share a source.
    Ogre::HardwareVertexBufferSharedPtr buffer = data->vertexBufferBinding->getBuffer(position->getSource());
    const auto* base = static_cast<const unsigned char*>(buffer->lock(Ogre::HardwareBuffer::HBL_READ_ONLY));
    for (size_t i = 0; i < data->vertexCount; ++i) {
        // The start offset and the stride come from Ogre rather than from the size of LineVertex.
        // With three position floats and two uv floats packed together the stride is 20 bytes, so
        // vertex 1 begins at byte 20 and its uv at byte 32.
        const unsigned char* vertex = base + (data->vertexStart + i) * buffer->getVertexSize();
        const auto* p = reinterpret_cast<const float*>(vertex + position->getOffset());
        const auto* t = reinterpret_cast<const float*>(vertex + uv->getOffset());
        out.push_back({Ogre::Vector3(p[0], p[1], p[2]), Ogre::Vector2(t[0], t[1])});
    }
    buffer->unlock();
    return out;
}

using Line3DTest = SceneBlocksWorld;

// The name passed in is the key to everything made here: "move" gives the object "move", the node
// "line3D/move" and the material "scene/move". Destroying the line has to free both scene names
// again.
TEST_F(Line3DTest, AFreshLineIsOneSegmentAtTheOriginOnItsOwnNode)
{
    Line3D line;
    createLine3D(scene, "move", line);
    ASSERT_NE(line.object, nullptr);
    EXPECT_EQ(line.sceneManager, scene);
    EXPECT_EQ(line.node->getName(), "line3D/move");
    EXPECT_EQ(line.node->getParent(), scene->getRootSceneNode());
    EXPECT_EQ(line.object->getName(), "move");
    EXPECT_EQ(line.object->getParentSceneNode(), line.node);
    // Ogre matches query flags against a query's mask bit by bit, so zero flags keep the line out
    // of scene queries.
    EXPECT_EQ(line.object->getQueryFlags(), 0u);
    ASSERT_EQ(line.object->getNumSections(), 1u);
    EXPECT_EQ(line.object->getSection(0)->getMaterialName(), "scene/move");
    EXPECT_EQ(line.object->getSection(0)->getRenderOperation()->operationType, Ogre::RenderOperation::OT_LINE_LIST);
    const std::vector<LineVertex> vertices = verticesOf(line);
    ASSERT_EQ(vertices.size(), 2u);
    EXPECT_EQ(vertices[0].position, Ogre::Vector3::ZERO);
    EXPECT_EQ(vertices[1].position, Ogre::Vector3::ZERO);
    EXPECT_EQ(vertices[0].uv, Ogre::Vector2(0, 0));
    EXPECT_EQ(vertices[1].uv, Ogre::Vector2(1, 1));
    destroyLine3D(line);
    EXPECT_FALSE(scene->hasManualObject("move"));
    EXPECT_FALSE(scene->hasSceneNode("line3D/move"));
}

TEST_F(Line3DTest, UpdatesReplaceTheSegmentsAndAClearLeavesNone)
{
    Line3D line;
    createLine3D(scene, "height", line);
    beginLine3DUpdate(line);
    // Each call between begin and end appends one segment of two vertices, so segment n sits at
    // indices 2n and 2n + 1.
    setLine3DPoints(line, {1, 2, 3}, {4, 5, 6}, 0.5f);
    setLine3DPoints(line, {-1, 0, 0}, {0, 0, -7}, 2.0f);
    endLine3DUpdate(line);
    std::vector<LineVertex> vertices = verticesOf(line);
    // Two segments give four vertices. Six would mean that the segment from creation had survived
    // the update.
    ASSERT_EQ(vertices.size(), 4u);
    EXPECT_EQ(vertices[0].position, Ogre::Vector3(1, 2, 3));
    EXPECT_EQ(vertices[1].position, Ogre::Vector3(4, 5, 6));
    // The end uv is the last argument on both axes, not the length: this segment is about 5.2
    // units long but ends at 0.5. The start uv stays at zero.
    EXPECT_EQ(vertices[1].uv, Ogre::Vector2(0.5f, 0.5f));
    EXPECT_EQ(vertices[2].uv, Ogre::Vector2(0, 0));
    EXPECT_EQ(vertices[3].uv, Ogre::Vector2(2, 2));

    clearLine3D(line);
    EXPECT_TRUE(verticesOf(line).empty());
    ASSERT_EQ(line.object->getNumSections(), 1u) << "the section stays for the next update";

    beginLine3DUpdate(line);
    setLine3DPoints(line, {0, 1, 0}, {0, 9, 0}, 1.0f);
    endLine3DUpdate(line);
    vertices = verticesOf(line);
    ASSERT_EQ(vertices.size(), 2u);
    EXPECT_EQ(vertices[1].position, Ogre::Vector3(0, 9, 0));
    destroyLine3D(line);
}

TEST_F(Line3DTest, ASegmentEstimateDoesNotChangeWhatTheUpdateHolds)
{
    Line3D line;
    createLine3D(scene, "estimated", line);
    // None, too few, exact, far too many: the three segments given, nothing more.
    for (size_t estimate : {size_t(0), size_t(1), size_t(3), size_t(5000)}) {
        // The same line is reused for each estimate, so a count of 6 also shows that nothing is
        // left from the pass before, whether the estimate was below or above the three segments
        // laid.
        beginLine3DUpdate(line, estimate);
        for (int i = 0; i < 3; ++i)
            setLine3DPoints(line, Ogre::Vector3(float(i), 0, 0), Ogre::Vector3(float(i), 1, 0), 1.0f);
        endLine3DUpdate(line);
        const std::vector<LineVertex> vertices = verticesOf(line);
        ASSERT_EQ(vertices.size(), 6u) << "estimate " << estimate;
        EXPECT_EQ(vertices[4].position, Ogre::Vector3(2, 0, 0)) << "estimate " << estimate;
        EXPECT_EQ(vertices[5].position, Ogre::Vector3(2, 1, 0)) << "estimate " << estimate;
    }
    destroyLine3D(line);
}

} // namespace
