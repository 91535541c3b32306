/*
 * Checks the registry of planet surface tiles and geographies: reading it from XML, drawing a
 * SurfaceSet for a planet, looking up texture rectangles, and passing a set through XML and a bit
 * stream. Most cases use the fixture's registry, and the last reads the shipped data file. A
 * SurfaceSet refers to tiles by pointer, so the tests compare pointers with what getTile returns
 * for a type and id. The selection tests seed the random generator twice, once for the code under
 * test and once to repeat its draws by hand, so the order of draws is part of what they fix.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <tinyxml.h>

#include "core/Utilities.h"
#include "core/xml/TempProfile.h"
#include "gamedata/PlanetAppearance.h"
#include "gamedata/PlanetTypes.h"
#include "gamedata/SurfaceType.h"
#include "planets/PlanetTestWorld.h"
#include "transport/BitStream.h"

namespace {

class PlanetAppearanceTest : public ::testing::Test {
protected:
    // Members are constructed in this order and destroyed in reverse, so the profile is there
    // before the appearance and outlives it.
    TempProfile profile{true};
    ActiveAppearance appearance;
    PlanetAppearance& registry() { return *appearance.get(); }
};

// The sides are checked with non-fatal expectations, so one run reports each side that differs.
void expectRectangle(const Ogre::FloatRect& rect, float x0, float y0, float x1, float y1)
{
    EXPECT_FLOAT_EQ(x0, rect.left);
    EXPECT_FLOAT_EQ(y0, rect.top);
    EXPECT_FLOAT_EQ(x1, rect.right);
    EXPECT_FLOAT_EQ(y1, rect.bottom);
}

} // namespace

TEST_F(PlanetAppearanceTest, ReadsHeaderAndOnlySurfaceTilesWithTheirRectangles)
{
    ASSERT_NE(nullptr, appearance.get());
    EXPECT_EQ("atlas.png", registry().file);
    EXPECT_EQ(512, registry().textureWidth);
    EXPECT_EQ(256, registry().textureHeight);
    // The icon tile and the one of category "Surface" are not surface tiles.
    EXPECT_EQ(1, registry().countTiles(SURFACE_ROCK));
    EXPECT_EQ(2, registry().countTiles(SURFACE_FOREST));
    EXPECT_EQ(1, registry().countTiles(SURFACE_UNKNOWN));

    // Columns scale with the height ratio (32 / 256), rows with the width ratio (64 / 512).
    const SurfaceTile* forest = registry().getTile(SURFACE_FOREST, 0);
    ASSERT_NE(nullptr, forest);
    EXPECT_FLOAT_EQ(2 * 0.125f, forest->x0);
    EXPECT_FLOAT_EQ(1 * 0.125f, forest->y0);
    EXPECT_FLOAT_EQ(3 * 0.125f, forest->x1);
    EXPECT_FLOAT_EQ(2 * 0.125f, forest->y1);
    EXPECT_FLOAT_EQ(0.8f, forest->green);
    EXPECT_FLOAT_EQ(1.0f, forest->alpha);
    // Without "atmosphereColor" the colour is white.
    const SurfaceTile* plain = registry().getTile(SURFACE_FOREST, 1);
    ASSERT_NE(nullptr, plain);
    EXPECT_FLOAT_EQ(1.0f, plain->red);
    EXPECT_FLOAT_EQ(1.0f, plain->blue);
}

TEST_F(PlanetAppearanceTest, FirstGeographyOfAnIdWinsAndConsistencyPicksIt)
{
    ASSERT_EQ(2u, registry().getGeographyCount());
    const PlanetGeography* solid = registry().getGeography(PLANET_SOLID);
    ASSERT_NE(nullptr, solid);
    EXPECT_EQ("solidHeight", solid->heightMap);
    EXPECT_EQ("solidNormal", solid->normalMap);
    const PlanetGeography* gas = registry().getGeography(PLANET_GAS);
    ASSERT_NE(nullptr, gas);
    EXPECT_EQ("gasHeight", gas->heightMap);
    EXPECT_EQ("", gas->cloudMap);
}

TEST_F(PlanetAppearanceTest, MissingFileOrImagesetGivesNoRegistryAndOneLogLine)
{
    const std::string noImageset = profile.writeFile("noImageset.xml", "<geography id=\"0\"/>");
    for (const std::string& path : {profile.path() + "/missing.xml", noImageset}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(nullptr, readPlanetAppearanceFile(path));
    }
    // The count covers the whole log: one line for each of the two failed reads, which also means
    // that setting up the fixture must not log anything.
    EXPECT_EQ(2u, TempProfile::logLines("log.txt").size());
}

TEST_F(PlanetAppearanceTest, TextureSizeZeroGivesEveryTileTheWholeTexture)
{
    // The imageset gives a tile size but no texture size, so there is nothing to divide 64 by. Row
    // 3 and column 4 then have no effect and the rectangle is 0, 0, 1, 1.
    const std::string path = profile.writeFile(
        "zero.xml", "<imageset file=\"a.png\"><tileSize width=\"64\" height=\"64\"/>"
                    "<tile id=\"0\" category=\"surface\" type=\"rock\" row=\"3\" col=\"4\"/></imageset>");
    std::unique_ptr<PlanetAppearance> zero(readPlanetAppearanceFile(path));
    ASSERT_NE(nullptr, zero);
    const SurfaceTile* rock = zero->getTile(SURFACE_ROCK, 0);
    ASSERT_NE(nullptr, rock);
    EXPECT_EQ((std::vector<float>{0, 0, 1, 1}), (std::vector<float>{rock->x0, rock->y0, rock->x1, rock->y1}));
    EXPECT_EQ(1u, TempProfile::logLines("log.txt").size());
}

TEST_F(PlanetAppearanceTest, SolidSelectionTakesSingleTilesWithoutADraw)
{
    // Water has three tiles, every other solid type one or two: the draws are water, desert1/2 (one tile: no
    // draw), forest1, forest2, then the nine offsets.
    seedRandom(42);
    SurfaceSet set;
    registry().pickSurfaces(set, PLANET_SOLID);
    // One more draw after the selection records where the generator stands. The repeated sequence
    // must arrive at the same value, so an extra or missing draw in pickSurfaces is noticed even
    // if the chosen tiles happen to agree.
    const float next = randomFloat(0.0f, 1.0f);

    seedRandom(42);
    const int water = randomInt(0, 2);
    const int forest1 = randomInt(0, 1);
    const int forest2 = randomInt(0, 1);
    float offsets[9];
    for (float& offset : offsets)
        offset = randomFloat(0.0f, 1.0f);
    EXPECT_EQ(next, randomFloat(0.0f, 1.0f));

    EXPECT_EQ(registry().getTile(SURFACE_WATER, water), set.water);
    EXPECT_EQ(registry().getTile(SURFACE_DESERT, 0), set.desert1);
    EXPECT_EQ(registry().getTile(SURFACE_DESERT, 0), set.desert2);
    EXPECT_EQ(registry().getTile(SURFACE_FOREST, forest1), set.forest1);
    EXPECT_EQ(registry().getTile(SURFACE_FOREST, forest2), set.forest2);
    EXPECT_EQ(registry().getTile(SURFACE_ICE, 0), set.ice);
    EXPECT_EQ(registry().getTile(SURFACE_ROCK, 0), set.rock);
    // Checking the first and the last offset pins both ends of the run of nine draws.
    EXPECT_EQ(offsets[0], set.offsetHeight);
    EXPECT_EQ(offsets[8], set.offsetClimaLayer2);
    EXPECT_EQ(nullptr, set.gas1);
}

TEST_F(PlanetAppearanceTest, GasSelectionSkipsOneIdOfTheDrawnColour)
{
    // k 0 blue (four tiles), 1 red (one), 2 white (two), 3 yellow (five).
    const int32_t colours[] = {SURFACE_GAS_BLUE, SURFACE_GAS_RED, SURFACE_GAS_WHITE, SURFACE_GAS_YELLOW};
    const int counts[] = {4, 1, 2, 5};
    bool seen[4] = {false, false, false, false};
    for (uint32_t seed = 1; seed < 200; ++seed) {
        seedRandom(seed);
        const int k = randomInt(0, 3);
        // The skip is drawn for red as well, where the range is just 0 to 0, so that the repeated
        // calls are the same for each colour.
        const int skip = randomInt(0, counts[k] - 1);
        const float control = randomFloat(0.0f, 1.0f);
        seen[k] = true;

        seedRandom(seed);
        SurfaceSet set;
        registry().pickSurfaces(set, PLANET_GAS);
        SCOPED_TRACE(seed);
        EXPECT_EQ(control, randomFloat(0.0f, 1.0f));
        std::vector<int> ids;
        // Collects the first three ids from 0 to 3 that are not the skipped one: skip 1 gives 0,
        // 2, 3. With five yellow tiles a skip of 4 gives 0, 1, 2, and id 4 itself is not chosen.
        // White has two tiles, so ids 2 and 3 find nothing and those entries are null.
        for (int id = 0; id < 4 && ids.size() < 3; ++id)
            if (id != skip)
                ids.push_back(id);
        EXPECT_EQ(registry().getTile(colours[k], ids[0]), set.gas1);
        EXPECT_EQ(registry().getTile(colours[k], ids[1]), set.gas2);
        EXPECT_EQ(registry().getTile(colours[k], ids[2]), set.gas3);
        if (k == 1) {
            // One tile: the skip is 0 and ids 1 to 3 do not exist.
            EXPECT_EQ(nullptr, set.gas1);
            EXPECT_EQ(nullptr, set.gas2);
            EXPECT_EQ(nullptr, set.gas3);
        }
        EXPECT_EQ(nullptr, set.water);
        EXPECT_EQ(0.0f, set.offsetHeight);
    }
    // Guards the loop itself: without it, seeds that missed a colour would leave that colour
    // untested unnoticed.
    EXPECT_TRUE(seen[0] && seen[1] && seen[2] && seen[3]);
}

TEST_F(PlanetAppearanceTest, TileRectangleOfUnsetOrOtherEntriesIsTheWholeTexture)
{
    SurfaceSet set;
    set.gas2 = registry().getTile(SURFACE_GAS_BLUE, 1);
    set.forest1 = registry().getTile(SURFACE_FOREST, 0);
    // The last argument picks among numbered entries such as forest1 and forest2. Water is unset
    // here, lava was not put into the set, and forest2 is empty although forest1 is filled, so all
    // three fall back to the whole texture.
    expectRectangle(PlanetAppearance::getTileRectangle(set, SURFACE_WATER, 1), 0, 0, 1, 1);
    expectRectangle(PlanetAppearance::getTileRectangle(set, SURFACE_LAVA, 1), 0, 0, 1, 1);
    expectRectangle(PlanetAppearance::getTileRectangle(set, SURFACE_FOREST, 2), 0, 0, 1, 1);
    expectRectangle(PlanetAppearance::getTileRectangle(set, SURFACE_FOREST, 1), 0.25f, 0.125f, 0.375f, 0.25f);
    // The general gas type with number 2 reads gas2, whatever colour the tile in it has.
    expectRectangle(PlanetAppearance::getTileRectangle(set, SURFACE_GAS, 2), 0.125f, 0.75f, 0.25f, 0.875f);
}

TEST_F(PlanetAppearanceTest, SurfaceSetFormsRoundTrip)
{
    seedRandom(3);
    SurfaceSet original;
    registry().pickSurfaces(original, PLANET_SOLID);
    // An empty entry has to survive both forms: XML leaves its element out, and the stream must
    // give back null.
    original.desert2 = nullptr;

    TiXmlElement element("surfaceset");
    registry().exchangeSurfaceSet(&element, original, true);
    EXPECT_EQ(nullptr, element.FirstChildElement("surfaceSet")->FirstChildElement("desert2"));
    SurfaceSet fromXml;
    registry().exchangeSurfaceSet(&element, fromXml, false);

    BitStream stream;
    // Set after the XML was written, so only the stream copy is expected to hold it. Yellow id 4
    // is the fifth tile, one that the gas selection does not pick.
    original.gas1 = registry().getTile(SURFACE_GAS_YELLOW, 4);
    // Writing needs no registry because the tiles carry their own ids, while reading needs one to
    // turn the ids back into tile pointers.
    PlanetAppearance::writeSurfaceSet(stream, original);
    SurfaceSet fromStream;
    ASSERT_TRUE(registry().readSurfaceSet(stream, fromStream));
    EXPECT_EQ(0u, stream.getNumberOfUnreadBits());

    for (const SurfaceSet* copy : {&fromXml, &fromStream}) {
        EXPECT_EQ(original.water, copy->water);
        EXPECT_EQ(nullptr, copy->desert2);
        EXPECT_EQ(original.forest2, copy->forest2);
        EXPECT_EQ(original.rock, copy->rock);
        // The XML form keeps six decimals.
        EXPECT_NEAR(original.offsetNormal, copy->offsetNormal, 1e-6);
        EXPECT_NEAR(original.offsetClimaLayer2, copy->offsetClimaLayer2, 1e-6);
    }
    EXPECT_EQ(original.offsetHeightLayer1, fromStream.offsetHeightLayer1);
    // The stream carries a gas entry's type; the XML form has no tiles for gas entries.
    EXPECT_EQ(original.gas1, fromStream.gas1);
}

TEST_F(PlanetAppearanceTest, StreamTileIdsFromElsewhereFindNothingAndCutsChangeNothing)
{
    BitStream stream;
    // Builds the stream by hand in the order readSurfaceSet expects: seven ids whose types follow
    // from their position, three pairs of type and id for the gas entries, then nine offsets.
    for (int i = 0; i < 7; ++i)
        stream.writeInt32(1000 + i);
    for (int i = 0; i < 3; ++i) {
        stream.writeInt32(-77);
        stream.writeInt32(5);
    }
    for (int i = 0; i < 9; ++i)
        stream.writeFloat(0.5f);
    SurfaceSet set;
    // Filled beforehand to show that a successful read overwrites an entry with null when its id
    // is unknown.
    set.rock = registry().getTile(SURFACE_ROCK, 0);
    ASSERT_TRUE(registry().readSurfaceSet(stream, set));
    EXPECT_EQ(nullptr, set.rock);
    EXPECT_EQ(nullptr, set.gas1);
    // Looking up the unknown type during the read must not leave tiles behind under it.
    EXPECT_EQ(0, registry().countTiles(-77));

    BitStream cut(stream.getData(), stream.getNumberOfBytesUsed());
    // Dropping a single bit leaves the last offset incomplete. The read has to fail as a whole, so
    // even the entries that could be decoded before the cut keep their old values.
    cut.setWriteOffset(stream.getNumberOfBitsUsed() - 1);
    SurfaceSet untouched;
    untouched.rock = registry().getTile(SURFACE_ROCK, 0);
    EXPECT_FALSE(registry().readSurfaceSet(cut, untouched));
    EXPECT_EQ(registry().getTile(SURFACE_ROCK, 0), untouched.rock);
    EXPECT_EQ(0.0f, untouched.offsetClimaLayer2);
}

TEST(ShippedPlanetAppearance, SolidTypesNumberedFromZeroAndBothGeographies)
{
    TempProfile profile(false);
    std::unique_ptr<PlanetAppearance> shipped(
        readPlanetAppearanceFile(std::string(VR_CONTENT_DIR) + "/data/planet_appearance.xml"));
    ASSERT_NE(nullptr, shipped);
    // Columns scale with the height ratio and rows with the width ratio, so equal texture sides
    // give both the same divisor.
    EXPECT_EQ(shipped->textureWidth, shipped->textureHeight);
    for (int32_t type : {SURFACE_FOREST, SURFACE_DESERT, SURFACE_ICE, SURFACE_WATER, SURFACE_ROCK, SURFACE_GAS_RED,
                         SURFACE_GAS_BLUE, SURFACE_GAS_YELLOW, SURFACE_GAS_WHITE}) {
        const int32_t count = shipped->countTiles(type);
        SCOPED_TRACE(type);
        EXPECT_GE(count, 1);
        // The selection draws a number from 0 to count - 1 and uses it as the id, so a gap in the
        // numbering would put null into a set.
        for (int32_t id = 0; id < count; ++id)
            EXPECT_NE(nullptr, shipped->getTile(type, id));
    }
    // Four tiles per gas colour fill all three gas entries whatever the skip.
    for (int32_t colour : {SURFACE_GAS_RED, SURFACE_GAS_BLUE, SURFACE_GAS_YELLOW, SURFACE_GAS_WHITE})
        EXPECT_EQ(4, shipped->countTiles(colour));
    for (int32_t consistency : {PLANET_SOLID, PLANET_GAS}) {
        const PlanetGeography* geography = shipped->getGeography(consistency);
        ASSERT_NE(nullptr, geography);
        for (const std::string* map : {&geography->heightMap, &geography->emissiveMap, &geography->climaMap,
                                       &geography->surfaceMap, &geography->cloudMap, &geography->normalMap})
            EXPECT_FALSE(map->empty());
    }
}
