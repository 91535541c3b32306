/*
 * Checks how spoken phrases are loaded from XML and chosen for a command. Names become numbers
 * through speechCommandFromString, load fills the command, failure and success tables under those
 * numbers, and find picks a phrase by part and outcome. Unknown names go to logAudio.txt and
 * unreadable files to logResources.txt, so tests that read logs set up a TempProfile first. One
 * find rule draws from the shared random generator, which is seeded for repeatable results.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Utilities.h"
#include "core/xml/TempProfile.h"
#include "gamedata/SpeechCommandTable.h"

namespace {

// The expectations rely on this file giving entries for commands 22, 47 and 48 only; 30 serves
// below as a command without one.
const std::string kFile = "gamedata/SpeechCommands.xml";

// Matching is exact, including case: "selected" is 22 but "Selected" is -1, as is an empty name.
TEST(SpeechCommandTest, NamesMapToTheirNumbersAndOthersToMinusOne)
{
    const struct {
        const char* name;
        int id;
    } cases[] = {{"attack_subsystem", 0}, {"selected", 22}, {"report_diplomacy_increased", 47},
                 {"report_diplomacy_decreased", 48}, {"report_research_completed", 55}, {"Selected", -1},
                 {"", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(c.id, speechCommandFromString(c.name)) << c.name;
}

// The names for 47 and 48 differ only near the end, so a lookup comparing just a prefix would mix
// them up. An unmapped name is logged and adds no entry, which keeps the size at 3.
TEST(SpeechCommandTableTest, LoadKeepsNeighboursApartReplacesRepeatsAndLogsUnknownIds)
{
    TempProfile profile(true);
    SpeechCommandTable table;
    table.load(kFile);

    ASSERT_EQ(3u, table.commands.size());
    EXPECT_EQ("req_up", table.commands.at(47)->request);
    EXPECT_EQ("req_down", table.commands.at(48)->request);
    EXPECT_EQ("rep_new", table.commands.at(22)->reply);
    EXPECT_EQ("", table.commands.at(22)->request);
    EXPECT_EQ("fail_warp", table.failPhrases.at(4));
    EXPECT_EQ("success_generic", table.successPhrases.at(0));
    EXPECT_EQ(std::vector<std::string>{"SpeechCommand could not be mapped to enums: warp_speed_now"},
              logFileLines("logAudio.txt"));
}

TEST(SpeechCommandTableTest, MissingFileIsLoggedAndLeavesTheTableEmpty)
{
    TempProfile profile(true);
    SpeechCommandTable table;
    table.load("gamedata//no_such_commands.xml");
    EXPECT_TRUE(table.commands.empty());
    // The message repeats the path as it was passed, double slash included.
    EXPECT_EQ(std::vector<std::string>{"Could not load XML-File gamedata//no_such_commands.xml"},
              logFileLines("logResources.txt"));
}

TEST(SpeechCommandTableTest, FindFollowsPartAndFailureRules)
{
    SpeechCommandTable table;
    table.load(kFile);
    // Parts 0, 1 and 2 select request, reply and info; another part gives an empty string. A
    // failure changes only the reply. For a command without an entry, part 1 gives the generic
    // failure even when nothing failed, and the other parts are silent. An unconfirmed failed
    // reply is random and has its own test.
    const struct {
        int command, part;
        bool confirmed, failed;
        const char* expected;
    } cases[] = {
        {47, 0, false, false, "req_up"},     {47, 1, false, false, "rep_up"},
        {47, 2, false, true, "info_up"},     {47, 1, true, true, "fail_generic"},
        {47, 3, false, false, ""},           {30, 1, false, false, "fail_generic"},
        {30, 0, false, false, ""},           {30, 2, true, true, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, table.find(c.command, c.part, c.confirmed, c.failed))
            << c.command << " part " << c.part;
}

// Here the info text stands in for the absent failure phrase. A command without an entry has no
// info either, so it gives an empty string.
TEST(SpeechCommandTableTest, WithoutFailPhrasesAConfirmedFailureSpeaksTheInfo)
{
    SpeechCommandTable table;
    table.load("gamedata/SpeechCommandsNoFails.xml");
    EXPECT_EQ("info_attack", table.find(1, 1, true, true));
    EXPECT_EQ("", table.find(5, 1, false, false));
}

TEST(SpeechCommandTableTest, UnconfirmedFailureRepliesInAboutSixtyPercent)
{
    SpeechCommandTable table;
    table.load(kFile);
    seedRandom(1234);
    int replies = 0, failures = 0;
    for (int i = 0; i < 10000; ++i) {
        const std::string& phrase = table.find(47, 1, false, true);
        if (phrase == "rep_up")
            ++replies;
        else if (phrase == "fail_generic")
            ++failures;
    }
    // Rules out a third outcome, which the ratio alone would not reveal.
    EXPECT_EQ(10000, replies + failures);
    // The standard deviation for 10000 draws at 60 percent is about 49, so 300 leaves room for
    // another generator or seed while still catching a changed ratio.
    EXPECT_NEAR(6000, replies, 300);
}

TEST(SpeechCommandTableTest, ShippedFileLoadsWithoutMappingErrors)
{
    TempProfile profile(true);
    SpeechCommandTable table;
    table.load(std::string(VR_CONTENT_DIR) + "/media/audio/speech/commands.xml");
    EXPECT_TRUE(logFileLines("logAudio.txt").empty());
    EXPECT_TRUE(logFileLines("logResources.txt").empty());
    // A sample of commands that must each have a request phrase; 99 below has no entry and falls
    // back to the generic failure.
    for (int id : {22, 12, 1, 14, 55}) {
        ASSERT_EQ(1u, table.commands.count(id)) << id;
        EXPECT_FALSE(table.find(id, 0, false, false).empty()) << id;
    }
    EXPECT_EQ("failGeneric", table.find(99, 1, false, false));
    EXPECT_EQ("successGeneric", table.successPhrases.at(0));
}

// Both runs start from the same seed, so the draw after the zero call equals the first draw only
// if zero took nothing from the generator.
TEST(RandomUpToTest, ZeroDrawsNothingAndOtherValuesStayInRange)
{
    seedRandom(7);
    const float first = randomUpTo(1.0f);
    seedRandom(7);
    EXPECT_EQ(0.0f, randomUpTo(0.0f));
    EXPECT_EQ(first, randomUpTo(1.0f)); // the zero case consumed no draw
    for (int i = 0; i < 1000; ++i) {
        const float value = randomUpTo(2.5f);
        EXPECT_GE(value, 0.0f);
        EXPECT_LE(value, 2.5f);
    }
}

} // namespace
