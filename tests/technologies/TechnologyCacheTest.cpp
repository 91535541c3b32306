// The technology cache: its byte layout, the round trip, unresolved unlocks, and files that are cut short
// or malformed, which change nothing and send the load back to the XML.
#include "TechnologyTestSupport.h"

#include <fstream>

#include "ships/TechnologyCache.h"
#include "ships/TechnologyLoading.h"
#include "support/TestFiles.h"

namespace {
// A stored file with the exact bytes expected for the registry of buildTwoTechnologies(). The
// tests use it both to compare what is written and as input to read, cut or patch.
const std::string GOLDEN = std::string(VR_FIXTURES_DIR) + "/technologies/TwoTechnologies.bin";

// The cache stores unlocks by id, so the gun, hull and bonus have to exist before a file is read.
// The fixture keeps pointers to them, and the tests check through these whether a read linked them
// to a technology or left them alone.
class TechnologyCacheTest : public TechnologyTest {
protected:
    // The registry the golden file holds.
    void buildTwoTechnologies()
    {
        Technology* laser = addTechnology("Laser", 1);
        laser->researchPoints = 0;
        laser->techCore = 4;
        laser->coreType = "free";
        laser->level = 0;
        laser->name = "[tech_laser_name]";
        laser->iconTextureId = "Icon/Laser";
        laser->description = "[tech_laser_desc]";
        laser->techClass = "core";
        // Each unlock is linked in two steps: the technology's list here, and the pointer back
        // from the unlock further down. The add calls are paired with explicit back pointers so
        // that both directions are set.
        laser->addComponent(gun);
        laser->addHull(frigate);
        laser->addPassiveBonus(armor);
        gun->setTechnology(laser);
        frigate->setTechnology(laser);
        armor->technology = laser;
        Technology* junction = addTechnology("Laser/DiamondTech_2", 2);
        // The junction's research points are left as they are after creation; the round trip below
        // expects -1 for them.
        junction->diamond = 1;
        junction->techCore = 4;
        junction->level = 1;
        junction->coreType.clear();
        // The first argument requires the second, so Laser also gains the junction as a follower.
        Technology::linkRequirement(junction, laser);
    }
    std::string cachePath() const { return profile.path() + "/Techs.bin"; }
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the next call opens it. Binary mode keeps newline bytes from being translated on Windows.
    void writeBytes(const std::string& bytes) const { std::ofstream(cachePath(), std::ios::binary) << bytes; }

    // Member initializers run after the base class is constructed and before a test body starts,
    // so these three are registered in each test.
    ShipComponent* gun = addShipComponent("Gun");
    ShipHull* frigate = addHull("Frigate");
    PassiveBonus* armor = addBonus("Armor");
};
} // namespace

TEST_F(TechnologyCacheTest, TheFileLayoutIsPinnedByteForByte)
{
    writeBytes("");
    ASSERT_TRUE(writeTechnologyCache(cachePath()));
    // An empty registry is just a technology count of zero in four bytes. The explicit length is
    // needed because a string built from the bare literal would end at its first zero byte. The
    // four bytes also replace the empty file written before.
    EXPECT_EQ(std::string("\0\0\0\0", 4), readTextFile(cachePath()));

    buildTwoTechnologies();
    ASSERT_TRUE(writeTechnologyCache(cachePath()));
    EXPECT_EQ(readTextFile(GOLDEN), readTextFile(cachePath()));
    EXPECT_EQ((std::vector<std::string>{"Writing 'Techs.bin'...", "Writing 'Techs.bin' done.", "Writing 'Techs.bin'...",
                                        "Writing 'Techs.bin' done."}),
              logLines());
}

TEST_F(TechnologyCacheTest, ReadingBackRestoresEveryFieldAndBothLinkDirections)
{
    buildTwoTechnologies();
    // Followers listed against the number order, to show that reading rebuilds them in link-record order.
    Technology* late = addTechnology("Late", 9);
    // Late has number 9 and is linked to Laser before Early with number 5, so Laser's followers
    // first read junction, Late, Early. After reading they follow the numbers 2, 5, 9, which puts
    // Early before Late.
    Technology* early = addTechnology("Early", 5);
    Technology::linkRequirement(late, technology("Laser"));
    Technology::linkRequirement(early, technology("Laser"));
    Technology::linkRequirement(early, late);
    const auto before = technologySnapshot();
    ASSERT_TRUE(writeTechnologyCache(cachePath()));
    // The technologies are released and the back pointers cleared, so whatever is found afterwards
    // can only have come from the file.
    releaseTechnologies();
    gun->setTechnology(nullptr);
    frigate->setTechnology(nullptr);
    armor->technology = nullptr;

    ASSERT_TRUE(readTechnologyCache(cachePath()));
    auto after = technologySnapshot();
    EXPECT_EQ(technology("Laser"), gun->getTechnology());
    EXPECT_EQ((std::vector<Technology*>{technology("Laser/DiamondTech_2"), technology("Early"), technology("Late")}),
              technology("Laser")->followTechnologies);
    EXPECT_EQ(-1, technology("Laser/DiamondTech_2")->researchPoints);
    EXPECT_EQ(1, technology("Laser/DiamondTech_2")->diamond);
    // Apart from that one follower order, nothing differs.
    ASSERT_EQ(before.size(), after.size());
    const std::string reordered = "follows:Laser/DiamondTech_2,Early,Late,";
    // Puts the old follower order back into the text, so that the two snapshots can be compared as
    // a whole. find() must succeed here, because replace() throws when given npos; the follower
    // check above has already confirmed the order searched for.
    after["Laser"].replace(after["Laser"].find(reordered), reordered.size(), "follows:Laser/DiamondTech_2,Late,Early,");
    EXPECT_EQ(before, after);
}

TEST_F(TechnologyCacheTest, UnresolvedUnlocksAreLoggedAndTheTechnologyStays)
{
    // The golden file names the component 'Gun'. With the category released and just 'GunMk2'
    // registered, that id leads nowhere, while the hull and the bonus still resolve.
    ResourceMananger::getSingleton()->releaseCategory("ShipComponents", true);
    ShipComponent* renamed = addShipComponent("GunMk2");
    ASSERT_TRUE(readTechnologyCache(GOLDEN));
    ASSERT_NE(nullptr, technology("Laser"));
    EXPECT_EQ(byNumber(1), technology("Laser"));
    EXPECT_TRUE(technology("Laser")->components.empty());
    // The component with the new name must not be linked in place of the missing one.
    EXPECT_EQ(nullptr, renamed->getTechnology());
    EXPECT_EQ(technology("Laser"), frigate->getTechnology());
    EXPECT_EQ(technology("Laser"), armor->technology);
    EXPECT_EQ(1u, countLines("missing ShipComponent resource with id: 'Gun'.", "logResources.txt"));
    EXPECT_EQ(0u, countLines("missing PassiveBonus", "logResources.txt"));
}

TEST_F(TechnologyCacheTest, AMissingFileIsLoggedAndLeavesTheRegistryEmpty)
{
    // The path is free, as nothing has been written there. The call reports failure and adds no
    // technology, and its log names the file without its folder.
    EXPECT_FALSE(readTechnologyCache(cachePath()));
    EXPECT_EQ(0u, technologyCount());
    EXPECT_EQ((std::vector<std::string>{"Loading 'Techs.bin'...", "## ERROR - InitThread ## Could not load 'Techs.bin'"}),
              logLines());
}

TEST_F(TechnologyCacheTest, ACutOrMalformedFileChangesNothing)
{
    const std::string golden = readTextFile(GOLDEN);
    // The offsets patched below hold for exactly these bytes. If the golden file changes, this
    // assertion stops the test before it patches the wrong fields.
    ASSERT_EQ(242u, golden.size());
    std::vector<std::string> broken;
    // Cuts the file at each length from 0 to 241, which gives 242 broken files, among them the
    // empty one and cuts in the middle of a number or a text.
    for (size_t length = 0; length < golden.size(); ++length)
        broken.push_back(golden.substr(0, length));
    // Overwrites four bytes with the value, lowest byte first: 2048 becomes 00 08 00 00. The cast
    // to unsigned gives the shift a defined result for negative values, so -1 becomes four FF
    // bytes.
    auto patched = [&](size_t offset, int32_t value) {
        std::string bytes = golden;
        for (int i = 0; i < 4; ++i)
            bytes[offset + i] = static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
        return bytes;
    };
    broken.push_back(patched(0, -1));         // technology count
    broken.push_back(patched(0, 3));          // more records than the file holds
    // One more than the longest text accepted, 2047 bytes.
    broken.push_back(patched(4, 2048));       // the first id's length
    broken.push_back(patched(4, -1));
    broken.push_back(patched(0x66, -1));      // the component count
    broken.push_back(patched(0x66, 0x7FFFFFFF));
    // The count takes bytes 0 to 3, the first id's length 4 to 7 and the five letters of "Laser" 8
    // to 12, so the number id starts at 13.
    broken.push_back(patched(13, -5));        // a negative number id
    // One byte too many is refused as well: the records must end exactly where the file ends.
    broken.push_back(golden + std::string(1, '\0'));
    // A technology that is already registered shows whether a failed read touches the registry. It
    // must still be there, alone, after all the broken files, including those cut off just before
    // the end.
    Technology* old = addTechnology("Old", 77);
    for (const std::string& bytes : broken) {
        writeBytes(bytes);
        EXPECT_FALSE(readTechnologyCache(cachePath())) << bytes.size();
    }
    EXPECT_EQ(1u, technologyCount());
    EXPECT_EQ(old, byNumber(77));
    EXPECT_EQ(nullptr, gun->getTechnology());
    EXPECT_EQ(nullptr, frigate->getTechnology());
    EXPECT_EQ(nullptr, armor->technology);
    // No missing resource is reported, and the unlocks above have no technology: a refused file
    // does not get as far as linking.
    EXPECT_TRUE(logLines("logResources.txt").empty());
    // One line for each of the 250 files: 242 cut ones, seven patched ones and the one with an
    // extra byte.
    EXPECT_EQ(broken.size(), countLines("## ERROR - InitThread ## 'Techs.bin' is cut short or malformed"));
}

TEST_F(TechnologyCacheTest, AnUnreadableCacheFallsBackToTheXmlAndIsWrittenAgain)
{
    profile.writeFile("techs.xml", technologiesXml({{"Laser", "1", "free"}, {"L1", "2"}}));
    profile.writeFile("tree.graphml", graphml({{"m", "techlevel 1", 100}, {"a", "technology Laser", 40},
                                              {"b", "technology L1", 50}},
                                             {{"a", "b"}}));
    const std::string index = profile.writeFile(
        "TechIndex.xml", "<?xml version=\"1.0\"?>\n<techIndex><techFile>" + profile.path() +
                             "/techs.xml</techFile><treeFile>" + profile.path() + "/tree.graphml</treeFile></techIndex>");
    // The first 100 bytes of a good cache, which the reader refuses. The load then takes the XML
    // path and afterwards writes a full cache over this piece.
    writeBytes(readTextFile(GOLDEN).substr(0, 100));
    loadTechnologies(false, index, cachePath());
    EXPECT_EQ(2u, technologyCount());
    // Laser has the type "free" and takes its core from its own id, which is 4 in the table.
    EXPECT_EQ(4, technology("Laser")->techCore);
    EXPECT_EQ(std::vector<Technology*>{technology("Laser")}, technology("L1")->requiredTechnologies);
    EXPECT_EQ(1u, countLines("'Techs.bin' could not be used; the technologies are loaded from XML"));
    EXPECT_EQ(1u, countLines("Writing 'Techs.bin' done."));
    const auto fromXml = technologySnapshot();

    // The rewritten cache now serves the next start on its own.
    releaseTechnologies();
    clearLogs();
    // Same arguments as before, but the file is now complete. The equal snapshot shows that the
    // cache carries the result of the XML and tree load, and the log shows that neither the XML
    // was read nor the cache written again.
    loadTechnologies(false, index, cachePath());
    EXPECT_EQ(fromXml, technologySnapshot());
    EXPECT_EQ(0u, countLines("Loading Technology XML File"));
    EXPECT_EQ(0u, countLines("Writing 'Techs.bin'"));

    // Stale: the XML again, whatever the cache holds.
    releaseTechnologies();
    clearLogs();
    // With true as the first argument the cache is not even opened, although it is readable, and
    // it is written anew after the XML load.
    loadTechnologies(true, index, cachePath());
    EXPECT_EQ(1u, countLines("Loading Technology XML File"));
    EXPECT_EQ(0u, countLines("Loading 'Techs.bin'"));
    EXPECT_EQ(1u, countLines("Writing 'Techs.bin' done."));
}

TEST_F(TechnologyCacheTest, ATextTooLongForTheReaderKeepsTheOldFile)
{
    // The three bytes are no valid cache; they just make it visible whether the file was touched.
    // A refused write must leave them in place, so the length has to be found out before the old
    // content is lost.
    writeBytes("old");
    addTechnology("Long", 1)->description = std::string(2048, 'x');
    EXPECT_FALSE(writeTechnologyCache(cachePath()));
    EXPECT_EQ("old", readTextFile(cachePath()));
    EXPECT_EQ(1u, countLines("longer than 2047 bytes; 'Techs.bin' not written"));
    // Shortens the text from 2048 to 2047 bytes, the longest that is accepted, and the same call
    // succeeds. The file is then larger than the text alone because lengths and other fields are
    // stored with it.
    technology("Long")->description.pop_back();
    EXPECT_TRUE(writeTechnologyCache(cachePath()));
    EXPECT_TRUE(readTextFile(cachePath()).size() > 2047);
}
