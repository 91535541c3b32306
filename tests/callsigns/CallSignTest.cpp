/*
 * Checks how call signs and their speech phrases are built from alphabets, race patterns and a
 * phrase table. A small hand-made set of alphabets gives exact results for index conversion,
 * patterns and phrases, and the last test loads the shipped alphabet file to see that each race
 * has a pattern for each kind. Across the tests an empty string is the answer for input that
 * cannot be turned into words.
 */
#include <gtest/gtest.h>

#include "core/RaceTypes.h"
#include "gamedata/UnitAliasRegistry.h"

namespace {

// The alphabet sizes are chosen for the conversion: three, ten and two words act as number bases,
// while one word cannot serve as a base.
UnitAliasRegistry& tableRegistry(UnitAliasRegistry& registry)
{
    registry.alphabets["x"] = {"x:a", "x:b", "x:c"};
    registry.alphabets["numbers"] = {"numbers:0", "numbers:1", "numbers:2", "numbers:3", "numbers:4",
                                     "numbers:5", "numbers:6", "numbers:7", "numbers:8", "numbers:9"};
    registry.alphabets["bits"] = {"bits:o", "bits:i"};
    registry.alphabets["single"] = {"single:s"};
    return registry;
}

} // namespace

TEST(CallSigns, IndexTable)
{
    UnitAliasRegistry registry;
    tableRegistry(registry);
    struct Case { int index; const char* alphabet; const char* words; };
    // The index is written in the base of the alphabet's size, so 9 in "x" is 100 in base 3: "x:b
    // x:a x:a". "numbers" counts from one, so index 9 gives the words for 10. Negative indices, an
    // unknown alphabet and an alphabet of one word give an empty string.
    const Case cases[] = {
        {4, "x", "x:b x:b"}, {2, "x", "x:c"}, {0, "x", "x:a"}, {9, "x", "x:b x:a x:a"},
        {0, "numbers", "numbers:1"}, {9, "numbers", "numbers:1 numbers:0"}, {-1, "x", ""},
        {-1, "numbers", ""}, {3, "missing", ""}, {-7, "x", ""},
        {0, "bits", "bits:o"}, {1, "bits", "bits:i"}, {2, "bits", "bits:i bits:o"},
        {5, "bits", "bits:i bits:o bits:i"}, {0, "single", ""}, {4, "single", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.words, registry.indexToWords(c.index, c.alphabet)) << c.index << " " << c.alphabet;
}

TEST(CallSigns, PatternAndNoLocalRace)
{
    UnitAliasRegistry registry;
    tableRegistry(registry);
    RaceCallSigns* record = new RaceCallSigns();
    record->race = RACE_HUMANS;
    record->patterns[3] = {"humans:own", "numbers"};
    registry.setRaceCallSigns(record);
    // An alphabet name in the pattern is replaced by the words for the index, here 1 and so
    // "numbers:2"; the other entry is kept as it stands.
    EXPECT_EQ("humans:own numbers:2", registry.makeCallSign(3, 1, RACE_HUMANS));
    EXPECT_EQ("", registry.makeCallSign(3, -1, RACE_HUMANS));
    EXPECT_EQ("", registry.makeCallSign(0, 1, RACE_HUMANS));
    EXPECT_EQ("", registry.makeCallSign(3, 1, -1));
    EXPECT_EQ("", registry.makeCallSign(3, 1, RACE_XOR));
    EXPECT_EQ("", buildLeaderSpeech("c", 0, -1));
}

TEST(CallSigns, SpeechPhrases)
{
    UnitAliasRegistry registry;
    tableRegistry(registry);
    registry.phrases = {{"1", "numbers:1"}, {"2", "numbers:2"}};
    // One part without a phrase empties the whole result, although both digits are known. Once
    // "red" is added, the name matches regardless of case and 12 is spoken digit by digit.
    EXPECT_EQ("", registry.toSpeechPhrases("Red-12"));
    registry.phrases["red"] = "words:red";
    EXPECT_EQ("words:red numbers:1 numbers:2", registry.toSpeechPhrases("Red-12"));
    EXPECT_EQ("humans:fleet numbers:1", buildUnitSpeech("numbers:1", 0, RACE_HUMANS));
    EXPECT_EQ("c xor:group xor:leader", buildLeaderSpeech("c", 1, RACE_XOR));
    EXPECT_EQ(" xor:leader", buildLeaderSpeech("c", 2, RACE_XOR));
}

TEST(CallSigns, ShippedFileGivesEveryKind)
{
    UnitAliasRegistry registry;
    registry.load(std::string(VR_CONTENT_DIR) + "/data/alphabets/Alphabets.xml");
    for (int race : {RACE_HUMANS, RACE_XOR, RACE_ARTHROX})
        for (int kind = 0; kind < RaceCallSigns::PATTERN_COUNT; ++kind)
            EXPECT_NE("", registry.makeCallSign(kind, 0, race)) << race << " " << kind;
}
