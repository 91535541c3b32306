// Key names and key-action names: both directions of both tables, and which misses are logged where.
#include <gtest/gtest.h>

#include "core/KeyNames.h"
#include "core/KeyTranslation.h"
#include "core/input/InputTestSupport.h"

namespace {

TEST(KeyNames, EveryNameReadsBackToItsCode)
{
    int names = 0;
    // Covers the whole named range, -3 to 104. Code -2 is exempt from the check below because
    // UNKNOWN is its proper name, yet it must still read back to -2.
    for (int32_t code = -3; code <= 104; ++code, ++names) {
        const std::string name = keyBindingName(code);
        if (code != -2) {
            ASSERT_NE(name, "UNKNOWN") << code;
        }
        EXPECT_EQ(keyCodeFromName(name), code) << name;
    }
    // 104 + 3 + 1 = 108 codes; an ASSERT that fails in the loop returns before this line.
    EXPECT_EQ(names, 108);
}

TEST(KeyNames, FixedPoints)
{
    // Letters run in order from A = 0 to X = 23, but then Z (24) comes before Y (25), so a code
    // cannot be worked out from the alphabet for these two.
    const struct {
        int32_t code;
        const char* name;
    } cases[] = {{-3, "ANY"},     {-1, "NONE"},       {0, "A"},          {23, "X"},       {24, "Z"},
                 {25, "Y"},       {26, "NUMBER_1"},   {35, "NUMBER_0"},  {36, "F1"},      {47, "F12"},
                 {48, "SPACE"},   {49, "ESC"},        {50, "RETURN"},    {79, "DEL"},     {92, "DECIMAL"},
                 {93, "NUMPAD_1"}, {102, "NUMPAD_0"}, {104, "WINDOWS_RIGHT"}};
    for (const auto& c : cases) {
        EXPECT_EQ(keyBindingName(c.code), c.name);
        EXPECT_EQ(keyCodeFromName(c.name), c.code);
    }
    for (int32_t code : {105, -4, 1000})
        EXPECT_EQ(keyBindingName(code), "UNKNOWN") << code;
    // Names must match exactly: lower case or a trailing space is a miss, which gives -2 just as
    // the name UNKNOWN does.
    for (const char* name : {"y", "", "SPACE ", "Unknown"})
        EXPECT_EQ(keyCodeFromName(name), -2) << name;
}

TEST(KeyActionNames, BothWaysAndLoggedMisses)
{
    // Makes a temporary folder the working folder, so the log lines checked below come from this
    // test.
    ProfileFolder folder;
    for (int32_t action = 0; action < KEY_ACTION_COUNT; ++action)
        EXPECT_EQ(keyActionFromName(keyActionName(action)), action);
    EXPECT_EQ(keyActionName(10), "keyaction_next_turn");
    EXPECT_EQ(keyActionName(18), "keyaction_ships_destroy_own_ships");
    EXPECT_TRUE(TempProfile::logLines("log.txt").empty());

    // The name unknown is a known spelling of -1 and is not logged; any other miss also gives -1
    // but leaves a line in logTechnology.txt.
    EXPECT_EQ(keyActionFromName("unknown"), -1);
    EXPECT_TRUE(TempProfile::logLines("logTechnology.txt").empty());
    EXPECT_EQ(keyActionFromName("keyaction_fly"), -1);
    EXPECT_EQ(TempProfile::logLines("logTechnology.txt"),
              std::vector<std::string>{"## ERROR - KeyActions ## KeyAction 'keyaction_fly' not found."});

    // The other direction logs to log.txt instead, and there -1 counts as a miss too. 19 is the
    // first number past the last action, 18.
    EXPECT_EQ(keyActionName(-1), "unknown");
    EXPECT_EQ(keyActionName(19), "unknown");
    EXPECT_EQ(TempProfile::logLines("log.txt"),
              (std::vector<std::string>{"## ERROR - KeyActions ## KeyAction '-1' not found.",
                                        "## ERROR - KeyActions ## KeyAction '19' not found."}));
}

TEST(KeyTranslation, InputLibraryCodesToProgramCodes)
{
    // Y and Z cross over here, and the key maps allow for it: the en_US map types y for code 24.
    // Codes without an entry, or outside the table such as -1, give -2.
    const struct {
        int32_t ois;
        int32_t program;
    } cases[] = {{0x15, 24} /* OIS Y -> "Z" */, {0x2C, 25} /* OIS Z -> "Y" */, {0x1E, 0}, {0x2D, 23},
                 {0x02, 26},  {0x0B, 35},  {0x3B, 36},  {0x58, 47},  {0x01, 49},  {0x39, 48},
                 {0x2A, 52},  {0x36, 53},  {0x1D, 54},  {0x9D, 55},  {0x38, 56},  {0xB8, 57},
                 {0x46, 74},  {0xD3, 79},  {0x9C, 91},  {0x52, 102}, {0xDB, 103}, {0xDD, 59},
                 {0x64, -2} /* F13 */, {0x8D, -2} /* NUMPADEQUALS */, {0, -2}, {222, -2}, {-1, -2}};
    for (const auto& c : cases)
        EXPECT_EQ(translateKeyCode(c.ois), c.program) << c.ois;
}

}  // namespace
