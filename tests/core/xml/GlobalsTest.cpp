/*
 * Checks how the globals tables are filled from XML files of groups, sections and keys, and what
 * the lookups return when something is missing. Most tests use a fixture that writes one sample
 * document into a temporary profile, which the test body then loads. A key's value attribute feeds
 * the number lookup and its string attribute the text lookup. Loading adds to the existing groups,
 * while a successful reload starts from empty tables. Tests that fill the process-wide instance
 * destroy it at the end, so later tests do not see their values.
 */
#include <gtest/gtest.h>

#include "core/Globals.h"
#include "core/xml/TempProfile.h"

namespace {

// Several top-level elements side by side, as the game's file has them.
const char* const GLOBALS_FILE = R"(<?xml version="1.0"?>
<network>
  <connection>
    <broadcastport value="60001"/>
    <remotehost string="master.example"/>
    <both value="3.5" string="ignored"/>
    <notANumber value="fast"/>
    <neither other="1"/>
  </connection>
</network>
<initGameCreationParameter>
  <galaxySettings>
    <size value="12"/>
  </galaxySettings>
  <twice><k value="1"/><old value="1"/></twice>
  <twice><k value="2"/></twice>
</initGameCreationParameter>
<factionEmblems>
  <emblemIds><id string="b"/><id string="a"/><other value="3"/><id string="c"/></emblemIds>
</factionEmblems>
<hudColors>
  <partial r="ignored"><r value="1"/><g value="0.5"/></partial>
  <zeroAlpha><r value="0.2"/><g value="0.3"/><b value="0.4"/><a value="0"/></zeroAlpha>
  <halfAlpha><a value="0.5"/></halfAlpha>
</hudColors>
)";

class GlobalsFile : public ::testing::Test {
protected:
    // Must stay declared before the file path, whose initializer already writes through it.
    // Passing true also leaves logging ready, which the failed-reload test relies on. GoogleTest
    // builds a new fixture for each test, so no values carry over.
    TempProfile profile{true};
    std::string file = profile.writeFile("VardaneGlobals.xml", GLOBALS_FILE);
    Globals globals;
};

} // namespace

TEST_F(GlobalsFile, LooksUpGroupSectionAndKey)
{
    ASSERT_TRUE(globals.load(file));
    // The rows fix the less obvious rules. When a key has both attributes the number wins and the
    // string is dropped, so "both" reads 3.5 and no text. A value that is not numeric reads 0. A
    // section that appears twice is replaced as a whole, not merged: "k" is 2 and "old" from the
    // first one is gone. Swapping group and section finds nothing.
    struct Case {
        const char* group;
        const char* section;
        const char* key;
        float number;
        const char* text;
    } cases[] = {
        {"network", "connection", "broadcastport", 60001.0f, ""},
        {"network", "connection", "remotehost", 0.0f, "master.example"},
        {"network", "connection", "both", 3.5f, ""},
        {"network", "connection", "notANumber", 0.0f, ""},
        {"network", "connection", "neither", 0.0f, ""},
        {"initGameCreationParameter", "galaxySettings", "size", 12.0f, ""},
        {"initGameCreationParameter", "twice", "k", 2.0f, ""},
        {"initGameCreationParameter", "twice", "old", 0.0f, ""},
        {"galaxySettings", "initGameCreationParameter", "size", 0.0f, ""},
        {"network", "missing", "broadcastport", 0.0f, ""},
        {"missing", "connection", "broadcastport", 0.0f, ""},
    };
    // Each row goes through both lookups, so a number key must also read as empty text and a text
    // key as 0.
    for (const Case& c : cases) {
        EXPECT_EQ(globals.getNumberOrZero(c.group, c.section, c.key), c.number) << c.group << "/" << c.key;
        EXPECT_EQ(globals.lookupString(c.group, c.section, c.key), c.text) << c.group << "/" << c.key;
    }
    const GlobalsSection* section = globals.getSection("network", "connection");
    ASSERT_NE(section, nullptr);
    // The number lookup gives 0 for a text key because the entry is absent, not because a zero was
    // stored.
    EXPECT_EQ(section->numbers.count("remotehost"), 0u);
    // An unknown section gives null rather than an empty section, so callers have to check the
    // pointer.
    EXPECT_EQ(globals.getSection("network", "nothing"), nullptr);
}

TEST_F(GlobalsFile, ColoursDefaultPerComponentAndToWhite)
{
    ASSERT_TRUE(globals.load(file));
    // Components come from child elements, so the r attribute on "partial" has no effect. Missing
    // red, green or blue count as 0 and missing alpha as 1, which makes "partial" (1, 0.5, 0, 1).
    // An alpha of 0 also reads as 1, so a fully transparent colour cannot be expressed this way.
    // White is returned only when the section or group itself is not found.
    struct Case {
        const char* group;
        const char* section;
        Ogre::ColourValue expected;
    } cases[] = {
        {"hudColors", "partial", Ogre::ColourValue(1.0f, 0.5f, 0.0f, 1.0f)},
        {"hudColors", "zeroAlpha", Ogre::ColourValue(0.2f, 0.3f, 0.4f, 1.0f)},
        {"hudColors", "halfAlpha", Ogre::ColourValue(0.0f, 0.0f, 0.0f, 0.5f)},
        {"hudColors", "missing", Ogre::ColourValue(1.0f, 1.0f, 1.0f, 1.0f)},
        {"missing", "partial", Ogre::ColourValue(1.0f, 1.0f, 1.0f, 1.0f)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(globals.getColourValue(c.group, c.section), c.expected) << c.section;
}

TEST_F(GlobalsFile, LoadAddsGroupsAndReloadReplacesThemAll)
{
    ASSERT_TRUE(globals.load(file));
    // This file repeats the "network" group with a different section and adds a new group. Since
    // load replaces a repeated group as a whole, "connection" disappears instead of being joined
    // by "lan", and groups the file does not name stay.
    const std::string other = profile.writeFile("Other.xml", R"(<network><lan><port value="7"/></lan></network>
<extra><s><k value="1"/></s></extra>)");

    ASSERT_TRUE(globals.load(other));
    EXPECT_EQ(globals.getNumberOrZero("network", "connection", "broadcastport"), 0.0f) << "group replaced";
    EXPECT_EQ(globals.getNumberOrZero("network", "lan", "port"), 7.0f);
    EXPECT_EQ(globals.getNumberOrZero("initGameCreationParameter", "galaxySettings", "size"), 12.0f) << "kept";

    // A successful reload prints its message to standard output, so the capture has to start
    // before the call.
    testing::internal::CaptureStdout();
    EXPECT_TRUE(globals.reload(file));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "+ + + Globals reloaded + + +\n");
    // The "extra" group came only from the second file, so finding it now would mean the old
    // tables had survived.
    EXPECT_EQ(globals.getNumberOrZero("extra", "s", "k"), 0.0f) << "a reload starts from empty tables";
    EXPECT_EQ(globals.getNumberOrZero("network", "connection", "broadcastport"), 60001.0f);
}

TEST_F(GlobalsFile, ABrokenFileOnReloadKeepsTheOldValues)
{
    ASSERT_TRUE(globals.load(file));
    // Three ways to fail: unclosed elements, a file of zero bytes and a path with no file. In each
    // case the earlier values must stay readable, so the old tables may not be given up before the
    // new file has been parsed.
    struct Case {
        const char* name;
        const char* content; // null: the file does not exist
    } cases[] = {{"Broken.xml", "<network><connection>"}, {"Empty.xml", ""}, {"Absent.xml", nullptr}};
    for (const Case& c : cases) {
        // Emptied for every row, so that the last line found below belongs to this row's reload.
        clearLogFile("log.txt");
        const std::string path = c.content ? profile.writeFile(c.name, c.content) : profile.path() + "/" + c.name;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(globals.reload(path)) << c.name;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.name;
        EXPECT_EQ(globals.getNumberOrZero("network", "connection", "broadcastport"), 60001.0f) << c.name;
        const auto lines = TempProfile::logLines("log.txt");
        ASSERT_FALSE(lines.empty()) << c.name;
        // Only the last line is compared, which leaves room for other messages before it. The
        // failure is reported in the log and not on standard output.
        EXPECT_EQ(lines.back(), "Globals reload failed: " + path);
    }
}

TEST(Globals, TheShippedFileHoldsTheConnectionSettings)
{
    Globals globals;
    ASSERT_TRUE(globals.load(std::string(VR_CONTENT_DIR) + "/data/VardaneGlobals.xml"));
    // A missing key reads 0 and would fail here, so this also proves that the key is present and
    // numeric.
    EXPECT_GT(globals.getNumberOrZero("network", "connection", "broadcastport"), 1024.0f);
    EXPECT_GT(globals.getNumberOrZero("network", "connection", "remoteport"), 1024.0f);
    // No master server is configured by default; its password is set beside the host.
    EXPECT_EQ(globals.lookupString("network", "connection", "remotehost"), "");
    EXPECT_EQ(globals.lookupString("network", "connection", "remotepassword").size(), 16u);
}

TEST_F(GlobalsFile, AListSectionKeepsItsTextsInTheFilesOrder)
{
    ASSERT_TRUE(globals.load(file));
    // A repeated key is one map entry (the last) but every text stays in the list; numbers are not texts.
    EXPECT_EQ(globals.getStringList("factionEmblems", "emblemIds"), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(globals.lookupString("factionEmblems", "emblemIds", "id"), "c");
    EXPECT_TRUE(globals.getStringList("factionEmblems", "missing").empty());
    EXPECT_TRUE(globals.getStringList("missing", "emblemIds").empty());
}

TEST(Globals, TheShippedFileListsTheFourEmblems)
{
    Globals globals;
    ASSERT_TRUE(globals.load(std::string(VR_CONTENT_DIR) + "/data/VardaneGlobals.xml"));
    // The comparison covers order as well as content, so adding, removing or moving an emblem in
    // the shipped file means changing this list too.
    EXPECT_EQ(globals.getStringList("factionEmblems", "emblemIds"),
              (std::vector<std::string>{"Icon/FactionEmblem/1", "Icon/FactionEmblem/2", "Icon/FactionEmblem/3",
                                        "Icon/FactionEmblem/4"}));
}

TEST(Globals, SingletonLookupsGoThroughTheOneInstance)
{
    EXPECT_EQ(Globals::getSingleton(), Globals::getSingleton());
    // The free functions give the same defaults for unknown names as the member lookups.
    EXPECT_EQ(getGameParameterFloat("no", "such", "key"), 0.0f);
    EXPECT_EQ(getGlobalString("no", "such", "key"), "");
}

TEST_F(GlobalsFile, ASectionsTextLookupSeesOnlyTexts)
{
    ASSERT_TRUE(globals.load(file));
    const GlobalsSection* section = globals.getSection("network", "connection");
    ASSERT_NE(section, nullptr);
    struct Case {
        const char* key;
        const char* text;
    } cases[] = {{"remotehost", "master.example"}, {"broadcastport", ""}, {"both", ""}, {"absent", ""}};
    // The lookup is static and works on a section the caller already holds, with no group or
    // section name needed. "both" is empty because its string was dropped in favour of the number
    // when the file was loaded.
    for (const Case& c : cases)
        EXPECT_EQ(Globals::lookupSectionString(*section, c.key), c.text) << c.key;
}

TEST_F(GlobalsFile, AnEmptyTextReadsLikeAMissingKey)
{
    const std::string empty = profile.writeFile("Empty.xml", R"(<network><connection><remotehost string=""/></connection></network>)");
    ASSERT_TRUE(globals.load(empty));
    // The two lookups are compared with each other because callers cannot tell an empty text from
    // a missing key.
    EXPECT_EQ(globals.lookupString("network", "connection", "remotehost"),
              globals.lookupString("network", "connection", "nosuchkey"));
}

TEST_F(GlobalsFile, TheGlobalLookupSeesAReload)
{
    Globals* shared = Globals::getSingleton();
    ASSERT_TRUE(shared->reload(file));
    // The free function must look in the shared instance's current tables on every call; a
    // remembered text would fail after the second reload.
    EXPECT_EQ(getGlobalString("network", "connection", "remotehost"), "master.example");
    const std::string other =
        profile.writeFile("Other.xml", R"(<network><connection><remotehost string="other.example"/></connection></network>)");
    ASSERT_TRUE(shared->reload(other));
    EXPECT_EQ(getGlobalString("network", "connection", "remotehost"), "other.example");
    // The shared pointer is dead from here on. The next lookup creates a new instance, which has
    // loaded no file.
    Globals::destroySingleton();
    EXPECT_EQ(getGlobalString("network", "connection", "remotehost"), "") << "a fresh instance starts empty";
}

TEST(Globals, TheWholeNumberReadTruncatesTowardZero)
{
    Globals* shared = Globals::getSingleton();
    // The fraction is dropped, so -2.9 gives -2 and not -3. A number too large for int, such as
    // 1e12, is held at 2147483647.
    const std::pair<float, int> cases[] = {{2.9f, 2}, {-2.9f, -2}, {0.4f, 0}, {7.0f, 7}, {1e12f, 2147483647}};
    for (const auto& c : cases) {
        // Sets the number directly, so the rows need no file and each one overwrites the last.
        shared->setNumberForTest("guilds", "xp", "value", c.first);
        EXPECT_EQ(getGlobalNumber("guilds", "xp", "value"), c.second) << c.first;
    }
    EXPECT_EQ(getGlobalNumber("guilds", "xp", "missing"), 0);
    Globals::destroySingleton();
}
