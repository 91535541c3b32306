// The shipped star-system content: the colour pairs and the galaxy keys of the globals.
#include <string>

#include "StarsystemWorld.h"
#include "core/ResourceMananger.h"
#include "gamedata/StarsystemColorPair.h"

namespace {

class StarsystemContentTest : public StarsystemTest {
protected:
    // The colours live in a process-wide singleton, so each test releases the category; otherwise
    // the next one would find this one's entries.
    ~StarsystemContentTest() override { ResourceMananger::getSingleton()->releaseCategory("StarsystemColors", true); }
};

TEST_F(StarsystemContentTest, ColourPairIdsRunFromZeroWithoutGaps)
{
    const int loaded = loadStarsystemColors((std::string(VR_CONTENT_DIR) + "/data/StarsystemColors.xml").c_str());
    auto* table = ResourceMananger::getSingleton()->getTable<StarsystemColorPair>("StarsystemColors");
    ASSERT_NE(nullptr, table);
    ASSERT_GE(loaded, 2);
    // The table has one entry per loaded pair, so no id occurs twice. Together with the loop,
    // which finds each key from 0 to loaded - 1, this rules out gaps.
    EXPECT_EQ(static_cast<uint32_t>(loaded), table->size());
    for (int i = 0; i < loaded; ++i) {
        const StarsystemColorPair* pair = table->get(std::to_string(i));
        ASSERT_NE(nullptr, pair) << i;
        EXPECT_EQ(1.0f, pair->firstColor.a);
        EXPECT_EQ(1.0f, pair->secondColor.a);
    }
}

TEST_F(StarsystemContentTest, LoaderReadsMissingComponentsAsZeroAndSkipsAMissingFile)
{
    const std::string file = profile.writeFile(
        "colors.xml", "<starsystemColor id=\"0\"><firstColor r=\"0.5\"/><secondColor g=\"1\" b=\"0.25\"/>"
                      "</starsystemColor><starsystemColor id=\"0\"/>");
    // The second element repeats id 0 without any colours. The result of 1, and the colours below,
    // show that it is not counted and does not replace the first.
    EXPECT_EQ(1, loadStarsystemColors(file.c_str()));
    const auto* pair = ResourceMananger::getSingleton()->getResource<StarsystemColorPair>("StarsystemColors", "0");
    ASSERT_NE(nullptr, pair);
    EXPECT_EQ(Ogre::ColourValue(0.5f, 0, 0, 1), pair->firstColor);
    EXPECT_EQ(Ogre::ColourValue(0, 1, 0.25f, 1), pair->secondColor);
    EXPECT_EQ(0, loadStarsystemColors((profile.path() + "/missing.xml").c_str()));
}

TEST(StarsystemGlobalsTest, TheShippedGlobalsHoldTheGalaxyKeys)
{
    TempProfile profile(false);
    // The singleton is dropped before loading, so that keys set by other tests cannot hide a
    // missing one, and again at the end, so that the shipped values do not reach later tests.
    Globals::destroySingleton();
    ASSERT_TRUE(Globals::getSingleton()->load(std::string(VR_CONTENT_DIR) + "/data/VardaneGlobals.xml"));
    const Globals& globals = *Globals::getSingleton();
    for (const char* key : {"minBoronium", "maxBoronium", "minChoxid", "maxChoxid", "resourceSizeFactor"})
        EXPECT_GT(globals.getNumberOrZero("galaxyParameters", "asteroid", key), 0.0f) << key;
    for (const char* key : {"maxDist", "minAsteroids", "maxAsteroids"})
        EXPECT_GT(globals.getNumberOrZero("galaxyParameters", "asteroidField", key), 0.0f) << key;
    EXPECT_LE(globals.getNumberOrZero("galaxyParameters", "asteroidField", "maxAsteroids"), 1024.0f);
    for (const char* key : {"orbitDistance", "planetsPositionFactor"})
        EXPECT_GT(globals.getNumberOrZero("galaxyParameters", "system", key), 0.0f) << key;
    EXPECT_GT(globals.getNumberOrZero("economy", "resourceFactors", "miningRange"), 0.0f);
    Globals::destroySingleton();
}

} // namespace
