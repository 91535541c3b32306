// The ship display schemes read from an overview and the scheme files it lists: the fields and mounts of a
// scheme, a mount without "mountNr", numbers that do not parse, a listed file that is missing and paths
// that leave the game folder (each with its log line), the caps on schemes and mounts, and the shipped set.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "core/ResourceMananger.h"
#include "core/xml/TempProfile.h"
#include "ships/HullTables.h"
#include "starsystem/MfdScheme.h"

namespace {

// Works inside the temporary profile folder, so the bare file names in the tests resolve there.
// Loaded schemes land in the resource manager singleton, which outlives a test, so the destructor
// has to empty the category and restore the working folder.
class MfdSchemeTest : public ::testing::Test {
protected:
    MfdSchemeTest() : previous(std::filesystem::current_path()) { std::filesystem::current_path(profile.path()); }
    ~MfdSchemeTest() override
    {
        // Without this release the schemes of one test could still be found by id in the next.
        ResourceMananger::getSingleton()->releaseCategory(MfdScheme::CATEGORY, true);
        // Members are destroyed after this body, so the process leaves the profile's folder while
        // the profile still exists.
        std::filesystem::current_path(previous);
    }
    // Gives null for an id that was not loaded, which the tests use to tell a dropped scheme from
    // a kept one.
    static MfdScheme* scheme(const std::string& id)
    {
        return ResourceMananger::getSingleton()->getResource<MfdScheme>(MfdScheme::CATEGORY, id);
    }
    static bool logged(const std::string& line)
    {
        // Compares whole lines, so the expected text must match the log message exactly, including
        // the path as it was written in the overview.
        for (const std::string& entry : TempProfile::logLines("log.txt"))
            if (entry == line)
                return true;
        return false;
    }

    TempProfile profile{true};
    std::filesystem::path previous;
};

// The second mount lacks its number and has one bad coordinate beside a good one, and the second
// scheme has nothing but an id, so the defaults can be checked next to values that were read.
const char* const kGood = R"(<schemes>
  <scheme>
    <id>Humans/ShipHull/Frigate</id>
    <texture>SpaceshipScheme/Humans/ShipHull/Frigate</texture>
    <offset x="12" y="-4"/>
    <mounts>
      <mount><size>medium</size><mountNr>2</mountNr><offset x="40" y="60"/></mount>
      <mount><size>tail</size><offset x="oops" y="7"/></mount>
    </mounts>
  </scheme>
  <scheme><id>Bare</id></scheme>
</schemes>)";

TEST_F(MfdSchemeTest, TheOverviewReadsEveryListedFileAndLogsTheOnesItCannot)
{
    profile.writeFile("good.xml", kGood);
    profile.writeFile("noschemes.xml", "<other/>");
    // The readable file comes last on purpose: its schemes can only be found if the four failures
    // before it did not stop the loop.
    profile.writeFile("overview.xml", "<schemes><scheme>missing.xml</scheme><scheme>..\\escape.xml</scheme>"
                                      "<scheme>/etc/hosts</scheme><scheme>noschemes.xml</scheme>"
                                      "<scheme>good.xml</scheme></schemes>");
    // The result speaks for the overview itself, so it is true although four of the five listed
    // files fail.
    EXPECT_TRUE(loadMfdSchemeOverview("overview.xml"));
    for (const char* refused : {"missing.xml", "..\\escape.xml", "/etc/hosts", "noschemes.xml"})
        EXPECT_TRUE(logged(std::string("Could not load schemas in file : ") + refused)) << refused;

    MfdScheme* frigate = scheme("Humans/ShipHull/Frigate");
    ASSERT_NE(frigate, nullptr) << "the files after the failed ones are still read";
    EXPECT_EQ(frigate->texture, "SpaceshipScheme/Humans/ShipHull/Frigate");
    EXPECT_EQ(frigate->offsetX, 12);
    EXPECT_EQ(frigate->offsetY, -4);
    ASSERT_EQ(frigate->mounts.size(), 2u);
    EXPECT_EQ(frigate->mounts[0].size, hullSizeFromName("medium"));
    EXPECT_EQ(frigate->mounts[0].mountNr, 2);
    EXPECT_EQ(frigate->mounts[0].x, 40);
    EXPECT_EQ(frigate->mounts[0].y, 60);
    EXPECT_EQ(frigate->mounts[1].size, hullSizeFromName("tail"));
    EXPECT_EQ(frigate->mounts[1].mountNr, 0) << "no mountNr";
    // Each attribute is parsed by itself: "oops" leaves x at 0 while the 7 beside it is kept.
    EXPECT_EQ(frigate->mounts[1].x, 0) << "a number that does not parse";
    EXPECT_EQ(frigate->mounts[1].y, 7);
    MfdScheme* bare = scheme("Bare");
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(bare->mounts.empty());
    EXPECT_EQ(bare->offsetX, 0);
}

// A file that does not exist and one that holds no schemes element both return false and log the
// same message.
TEST_F(MfdSchemeTest, AnOverviewThatCannotBeReadIsLogged)
{
    EXPECT_FALSE(loadMfdSchemeOverview("absent.xml"));
    EXPECT_TRUE(logged("Could not load schema overview: absent.xml"));
    profile.writeFile("wrong.xml", "<nothing/>");
    EXPECT_FALSE(loadMfdSchemeOverview("wrong.xml"));
    EXPECT_TRUE(logged("Could not load schema overview: wrong.xml"));
}

TEST_F(MfdSchemeTest, SchemesAndMountsBeyondTheirCapsAreLeftOutWithALine)
{
    std::ostringstream file;
    file << "<schemes>";
    // With the cap of 256 named in the log line this writes 259 schemes, s0 to s258. Only s0 goes
    // over the mount cap, with 64 + 5 = 69 mounts, and the others have one each.
    for (size_t i = 0; i < MfdScheme::MAX_SCHEMES_PER_FILE + 3; ++i) {
        file << "<scheme><id>s" << i << "</id><mounts>";
        for (size_t m = 0; m < (i == 0 ? MfdScheme::MAX_MOUNTS_PER_SCHEME + 5 : 1); ++m)
            file << "<mount><size>light</size></mount>";
        file << "</mounts></scheme>";
    }
    file << "</schemes>";
    profile.writeFile("many.xml", file.str());
    // Going over a cap still counts as a successful load; only the surplus is dropped.
    EXPECT_TRUE(loadMfdSchemeFile("many.xml"));
    ASSERT_NE(scheme("s0"), nullptr);
    EXPECT_EQ(scheme("s0")->mounts.size(), MfdScheme::MAX_MOUNTS_PER_SCHEME);
    // Ids count from zero, so s255 is the 256th and last scheme kept and s256 the first left out.
    EXPECT_NE(scheme("s255"), nullptr);
    EXPECT_EQ(scheme("s256"), nullptr);
    EXPECT_TRUE(logged("More than 256 schemes in many.xml: the rest is left out"));
    EXPECT_TRUE(logged("Scheme s0 in many.xml has more than 64 mounts: the rest is left out"));
}

TEST_F(MfdSchemeTest, TheShippedSchemesCoverEveryRace)
{
    // The overview path is relative to the content folder, so the test moves there first. The
    // fixture's destructor still returns to the folder saved at the start.
    std::filesystem::current_path(VR_CONTENT_DIR);
    EXPECT_TRUE(loadMfdSchemeOverview("data\\schema_overview.xml"));
    for (const char* id : {"Humans/ShipHull/Corvette", "Xor/ShipHull/Hull", "Arthrox/ShipHull/Light_Head_1"}) {
        MfdScheme* shipped = scheme(id);
        ASSERT_NE(shipped, nullptr) << id;
        EXPECT_EQ(shipped->texture, std::string("SpaceshipScheme/") + id);
        // A mount whose size came out as HULL_SIZE_NONE fails here, under the id of its scheme.
        for (const MfdMount& mount : shipped->mounts)
            EXPECT_NE(mount.size, HULL_SIZE_NONE) << id;
    }
    // A listed file that fails to load and a cap that is passed each write a line, so an empty log
    // covers the shipped files beyond the three ids checked above.
    EXPECT_TRUE(TempProfile::logLines("log.txt").empty());
}

} // namespace
