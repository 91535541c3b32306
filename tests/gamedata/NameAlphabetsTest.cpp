/*
 * Checks how a file of alphabets and race call signs is loaded into a UnitAliasRegistry. The
 * loader fills three tables: alphabets lists the entries of each alphabet, phrases leads from a
 * bare character to its full "alphabet:character" name, and races holds the word patterns of each
 * race, one per kind. Small test files cover repeats, unknown names and a missing file, and the
 * last test checks the shipped content for completeness.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/NameAlphabets.h"
#include "gamedata/UnitAliasRegistry.h"

namespace {

using Words = std::vector<std::string>;

class NameAlphabetsTest : public ::testing::Test {
protected:
    // Loads the same file into a fresh registry for each test, so no test sees changes made by
    // another.
    void SetUp() override { loadAlphabetsAndRaceRelations("gamedata//Alphabets.xml", registry); }
    UnitAliasRegistry registry;
};

TEST_F(NameAlphabetsTest, ACharacterInTwoAlphabetsNamesTheSecondWhileEachListKeepsItsOwn)
{
    EXPECT_EQ((Words{"first:a", "first:b"}), registry.alphabets.at("first"));
    EXPECT_EQ((Words{"second:x", "second:a"}), registry.alphabets.at("second"));
    // Both alphabets contain "a", but phrases has room for one entry per character, so the
    // alphabet loaded later wins. "b" occurs only in the first and keeps its name.
    EXPECT_EQ("second:a", registry.phrases.at("a"));
    EXPECT_EQ("first:b", registry.phrases.at("b"));
}

TEST_F(NameAlphabetsTest, ALaterRecordOfTheSameRaceReplacesTheEarlier)
{
    const RaceCallSigns& humans = *registry.races.at(0);
    EXPECT_EQ((Words{"humans:group", "first"}), humans.patterns[1]);
    EXPECT_EQ((Words{"humans:neutral"}), humans.patterns[6]);
    // The patterns for which the later record gives nothing are empty: a record replaces the
    // earlier one as a whole and is not merged with it.
    EXPECT_TRUE(humans.patterns[0].empty());
    EXPECT_TRUE(humans.patterns[3].empty());
}

// Only the first fleet child fills pattern 0; a second one neither replaces it nor adds words to
// it.
TEST(NameAlphabetsReadTest, FirstFleetChildWinsAndOtherNamesAreSkipped)
{
    UnitAliasRegistry registry;
    loadAlphabetsAndRaceRelations("gamedata//AlphabetsOneRace.xml", registry);
    ASSERT_EQ(1u, registry.races.count(0));
    const RaceCallSigns& humans = *registry.races.at(0);
    EXPECT_EQ((Words{"humans:fleet", "first"}), humans.patterns[0]);
    EXPECT_TRUE(humans.patterns[1].empty());
    EXPECT_EQ((Words{"second"}), humans.patterns[2]);
    EXPECT_EQ((Words{"humans:own", "first"}), humans.patterns[3]);
    EXPECT_EQ((Words{"humans:friend"}), humans.patterns[4]);
}

TEST_F(NameAlphabetsTest, UnknownRaceIdIsStoredUnder99)
{
    ASSERT_EQ(2u, registry.races.size());
    // The replacement id 99 is used both as the key of the table and inside the record.
    EXPECT_EQ(99, registry.races.at(99)->race);
    EXPECT_EQ((Words{"alien:foe"}), registry.races.at(99)->patterns[5]);
}

TEST(NameAlphabetsReadTest, MissingFileReportsOnStandardOutputAndLeavesTablesEmpty)
{
    UnitAliasRegistry registry;
    // Capturing has to start before the load, because the message is printed during it.
    testing::internal::CaptureStdout();
    loadAlphabetsAndRaceRelations("gamedata//NoAlphabets.xml", registry);
    EXPECT_EQ("\n\nCould not load XML-File gamedata//NoAlphabets.xml\n", testing::internal::GetCapturedStdout());
    EXPECT_TRUE(registry.alphabets.empty());
    EXPECT_TRUE(registry.races.empty());
}

// A word has to match in full and in case; anything else, the empty word included, gives 7, which
// lies past the pattern indexes 0 to 6.
TEST(UnitAliasRegistryTest, KindWordsMatchExactly)
{
    const struct {
        const char* word;
        int kind;
    } cases[] = {{"fleet", 0}, {"group", 1}, {"unit", 2}, {"friendly", 4}, {"enemy", 5},
                 {"neutral", 6}, {"Fleet", 7}, {"owns", 7}, {"", 7}};
    for (const auto& c : cases)
        EXPECT_EQ(c.kind, UnitAliasRegistry::parseKindWord(c.word)) << c.word;
}

TEST(ContentAlphabetsTest, ShippedFileGivesEveryRaceAllSevenPatterns)
{
    UnitAliasRegistry registry;
    loadAlphabetsAndRaceRelations(std::string(VR_CONTENT_DIR) + "/data/alphabets/Alphabets.xml", registry);
    ASSERT_EQ(10u, registry.alphabets.at("numbers").size());
    EXPECT_EQ("numbers:0", registry.phrases.at("0"));
    for (int race : {0, 1, 2}) {
        ASSERT_EQ(1u, registry.races.count(race)) << race;
        for (int kind = 0; kind < RaceCallSigns::PATTERN_COUNT; ++kind) {
            const Words& pattern = registry.races.at(race)->patterns[kind];
            ASSERT_FALSE(pattern.empty()) << race << " kind " << kind;
            for (const std::string& word : pattern) {
                // A word without a colon stands for a whole alphabet, so that alphabet must exist.
                // A word with a colon names a single phrase and is not looked up here.
                if (word.find(':') == std::string::npos) {
                    EXPECT_EQ(1u, registry.alphabets.count(word)) << word;
                }
            }
        }
    }
}

} // namespace
