// The lens flare on a headless engine root: its sets read from small files (siblings of any name, broken
// flares skipped, the cap), and the quads placed on the line from the sun through the screen centre.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <OgreManualObject.h>
#include <OgreRenderOperation.h>
#include <OgreVertexIndexData.h>
#include <OgreHardwareVertexBuffer.h>

#include "core/ScreenSize.h"
#include "starsystem/LensFlare.h"
#include "SceneBlocksWorld.h"

namespace {

class LensFlareTest : public SceneBlocksWorld {
protected:
    LensFlareTest() { Ogre::MaterialManager::getSingleton().create("Flares", Ogre::RGN_DEFAULT); }
    ~LensFlareTest() override
    {
        ScreenSize::getSingleton()->width = 0;
        ScreenSize::getSingleton()->height = 0;
    }

    // A data file of one set "S" holding the text after its material.
    std::string file(const std::string& flares, const std::string& material = "<Material name=\"Flares\"/>")
    {
        const std::filesystem::path path = std::filesystem::path(profile.path()) / "LensFlares.xml";
        std::ofstream(path) << "<LensFlares><S>" << material << flares << "</S></LensFlares>";
        return path.string();
    }
    static std::string flare(const char* name, const char* distance, const char* radius = "0.1")
    {
        return std::string("<") + name + "><Position distance=\"" + distance + "\"/><Radius value=\"" + radius +
               "\"/><UVCoords left=\"0\" top=\"0\" right=\"1\" bottom=\"1\"/></" + name + ">";
    }
    // The first vertex position of section i: the quad's (-rx, -ry) corner.
    static Ogre::Vector3 firstCorner(Ogre::ManualObject* object, size_t section)
    {
        Ogre::RenderOperation* operation = object->getSection(section)->getRenderOperation();
        Ogre::HardwareVertexBufferSharedPtr buffer = operation->vertexData->vertexBufferBinding->getBuffer(0);
        std::vector<float> data(buffer->getSizeInBytes() / sizeof(float));
        buffer->readData(0, buffer->getSizeInBytes(), data.data());
        return Ogre::Vector3(data[0], data[1], data[2]);
    }
    static Ogre::Vector3 secondCorner(Ogre::ManualObject* object, size_t section)
    {
        Ogre::RenderOperation* operation = object->getSection(section)->getRenderOperation();
        Ogre::HardwareVertexBufferSharedPtr buffer = operation->vertexData->vertexBufferBinding->getBuffer(0);
        const size_t stride = buffer->getVertexSize() / sizeof(float);
        std::vector<float> data(buffer->getSizeInBytes() / sizeof(float));
        buffer->readData(0, buffer->getSizeInBytes(), data.data());
        return Ogre::Vector3(data[stride], data[stride + 1], data[stride + 2]);
    }
};

TEST_F(LensFlareTest, EverySiblingAfterTheFirstFlareIsAFlareWhateverItsName)
{
    LensFlare lens(scene);
    const size_t shipped = lens.getFlareCount();
    const std::string path = file("<Other/>" + flare("Flare", "0") + flare("Ghost", "0.5") + flare("Flare", "2"));
    EXPECT_EQ(lens.load("S", path), 3u);
    ASSERT_EQ(lens.getFlareCount(), shipped + 3u);
    EXPECT_FLOAT_EQ(lens.getDistance(shipped + 1), 0.5f);
    EXPECT_EQ(lens.getMaterial(), "Flares");
    EXPECT_EQ(lens.getObject()->getNumSections(), shipped + 3u);
    EXPECT_EQ(lens.getObject()->getRenderQueueGroup(), LensFlare::RENDER_QUEUE);
}

TEST_F(LensFlareTest, BrokenFlaresAndFilesAreSkippedWithALine)
{
    LensFlare lens(scene);
    struct Case {
        std::string text;
        std::string material;
        size_t added;
    };
    const Case cases[] = {
        {flare("Flare", "abc") + flare("Flare", "1"), "<Material name=\"Flares\"/>", 1},
        {flare("Flare", "nan") + flare("Flare", "inf"), "<Material name=\"Flares\"/>", 0},
        {"<Flare><Position distance=\"1\"/><Radius value=\"1\"/></Flare>", "<Material name=\"Flares\"/>", 0},
        {flare("Flare", "1"), "", 0},
        {flare("Flare", "1"), "<Material/>", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lens.load("S", file(c.text, c.material)), c.added) << c.text << c.material;
    EXPECT_EQ(lens.load("Missing", file(flare("Flare", "1"))), 0u);
    EXPECT_EQ(lens.load("S", "data\\NoSuchFlares.xml"), 0u);
    EXPECT_GE(countLogged("LensFlare:"), 7u);
}

// The cap counts the flares of every set, the default set's included: the constructor has read it from the
// working folder when there is one (the game's content folder holds six), so the set fills what is left.
TEST_F(LensFlareTest, ASetHoldsAtMostSixtyFourFlares)
{
    LensFlare lens(scene);
    const size_t shipped = lens.getFlareCount();
    ASSERT_LT(shipped, LensFlare::MAX_FLARES);
    std::string many;
    for (int i = 0; i < 70; ++i)
        many += flare("Flare", "1");
    EXPECT_EQ(lens.load("S", file(many)), LensFlare::MAX_FLARES - shipped);
    EXPECT_EQ(lens.getFlareCount(), LensFlare::MAX_FLARES);
    EXPECT_EQ(countLogged("more than 64"), 1u);
    EXPECT_EQ(lens.load("S", file(flare("Flare", "1"))), 0u) << "a full lens takes no flare of a further set";
}

TEST_F(LensFlareTest, FlaresLieOnTheSunToCentreLineAndLookSquareOnAWideScreen)
{
    ScreenSize::getSingleton()->width = 1600;
    ScreenSize::getSingleton()->height = 900;
    LensFlare lens(scene);
    const size_t first = lens.getFlareCount();
    lens.load("S", file(flare("Flare", "0", "0.1") + flare("Flare", "1", "0.1") + flare("Flare", "2", "0.1")));
    // The sun at the top left quarter point: normalised (-0.5, 0.5).
    lens.updatePositions(400.0f, 225.0f);
    const float a = 1600.0f / 900.0f;
    const struct {
        float cx, cy;
    } centres[] = {{-0.5f, 0.5f}, {0.0f, 0.0f}, {0.5f, -0.5f}};
    for (size_t i = 0; i < 3; ++i) {
        const Ogre::Vector3 low = firstCorner(lens.getObject(), first + i);
        const Ogre::Vector3 high = secondCorner(lens.getObject(), first + i);
        EXPECT_NEAR(low.x, centres[i].cx - 0.1f, 1e-5f) << i;
        EXPECT_NEAR(low.y, centres[i].cy - 0.1f * a, 1e-5f) << i;
        EXPECT_NEAR(high.y - low.y, (high.x - low.x) * a, 1e-5f) << "height 16/9 of width";
        EXPECT_FLOAT_EQ(low.z, 0.0f);
    }
    // Distance 1 stays at the centre wherever the sun is.
    lens.updatePositions(1500.0f, 100.0f);
    EXPECT_NEAR(firstCorner(lens.getObject(), first + 1).x, -0.1f, 1e-5f);
    lens.setVisible(false);
    EXPECT_FALSE(lens.isVisible());
    EXPECT_FALSE(lens.getObject()->isVisible());
}

// A flare hidden while the frame draws (the sun's query found no fragment) draws nothing in that frame
// either: it was queued when it was still shown, so its quads shrink to a point. A new lens shows nothing
// before any sun was seen.
TEST_F(LensFlareTest, AHiddenFlareDrawsNothingInTheFrameItWasHiddenAndANewOneStartsHidden)
{
    LensFlare lens(scene);
    lens.load("S", file(flare("Flare", "0", "0.2") + flare("Flare", "1.5", "0.1")));
    EXPECT_FALSE(lens.isVisible()) << "no sun seen yet";
    EXPECT_FALSE(lens.getObject()->isVisible());
    lens.setVisible(true);
    lens.updatePositions(300.0f, 200.0f);
    const size_t count = lens.getFlareCount();
    ASSERT_GE(count, 2u);
    for (size_t i = 0; i < count; ++i)
        EXPECT_NE(firstCorner(lens.getObject(), i), secondCorner(lens.getObject(), i)) << i;
    lens.setVisible(false);
    for (size_t i = 0; i < count; ++i) {
        EXPECT_EQ(firstCorner(lens.getObject(), i), secondCorner(lens.getObject(), i)) << i;
        EXPECT_EQ(firstCorner(lens.getObject(), i), Ogre::Vector3::ZERO) << i;
    }
    // Shown again, the next placement gives the quads back their size.
    lens.setVisible(true);
    lens.updatePositions(300.0f, 200.0f);
    EXPECT_NE(firstCorner(lens.getObject(), count - 1), secondCorner(lens.getObject(), count - 1));
}

} // namespace
