// The game data's name tables both ways, the guild log lines, the toggle states and the race files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "core/RaceTypes.h"
#include "core/SkillTypes.h"
#include "core/xml/TempProfile.h"
#include "gamedata/ElementWideText.h"
#include "gamedata/GuildTypes.h"
#include "gamedata/HullCategory.h"
#include "gamedata/RaceData.h"
#include "gamedata/ShipClass.h"
#include "gamedata/ToggleState.h"

namespace {

// A line counts only if it matches as a whole; a log line with extra text before or after the
// wanted one is not found.
bool contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Runs the test from another folder, so the game's relative data paths resolve there.
class CurrentDirectory {
public:
    // The initialiser list reads the current folder before the body changes it, so the path to go
    // back to is the one the test started from. If the folder does not exist, current_path throws
    // and the test fails without having moved.
    explicit CurrentDirectory(const std::string& path) : old(std::filesystem::current_path())
    {
        std::filesystem::current_path(path);
    }
    // The working directory belongs to the whole process, so leaving it changed would shift the
    // relative paths of the tests that run afterwards.
    ~CurrentDirectory() { std::filesystem::current_path(old); }

private:
    std::filesystem::path old;
};

TEST(RaceType, OldNamesReadAndTheNewOneIsWritten)
{
    // "robots" is read as race 1 but race 1 is written as "xor", so text that goes in and out
    // again comes back under the new name.
    EXPECT_EQ(1, raceTypeFromString("robots"));
    EXPECT_EQ("xor", raceTypeToString(raceTypeFromString("robots")));
    // With true the race is written into the element, with false it is read back. The variable is
    // set to 0 in between, so the 2 at the end can only have come from the element.
    TiXmlElement element("faction");
    int race = 2;
    exchangeRaceType(&element, race, true);
    race = 0;
    exchangeRaceType(&element, race, false);
    EXPECT_EQ(2, race);
    // An element without a race does not leave the variable alone: the 2 from before is replaced
    // by 99.
    TiXmlElement empty("faction");
    exchangeRaceType(&empty, race, false);
    EXPECT_EQ(99, race);
}

TEST(GuildTypes, NamesDifferFromTheGuildRaces)
{
    // The capitalised names are the written form, and each must read back to its own number.
    const std::map<int, std::string> written = {
        {0, "none"}, {1, "Mekmeran"}, {2, "Krogul"}, {3, "Llell"}, {4, "Xelshok"}};
    for (const auto& entry : written) {
        EXPECT_EQ(entry.second, guildTypeToString(entry.first));
        EXPECT_EQ(entry.first, guildTypeFromString(entry.second));
    }
    // Lower case is read too. Subtracting 32 turns an ASCII lower-case letter into its capital:
    // 'm' is 109, 109 - 32 = 77 is 'M', so "mekmeran" gives 1 and is compared with "Mekmeran". A
    // miss would give -1, for which at() throws.
    for (const char* lower : {"mekmeran", "krogul", "llell", "xelshok"})
        EXPECT_EQ(written.at(guildTypeFromString(lower)), std::string(1, char(lower[0] - 32)) + (lower + 1));
    // The same word has two number ranges: "llell" is 3 as a guild type, while the race constant
    // has another value. The two numbers must not be exchanged for each other.
    EXPECT_EQ(RACE_GUILD_LLELL, raceTypeFromString("guild_llell"));
    EXPECT_NE(RACE_GUILD_LLELL, guildTypeFromString("llell"));
}

TEST(GuildTypes, MissesLogToTheirFiles)
{
    TempProfile profile(true);
    // The silent miss has to be checked first, because the next one writes to the same log file
    // and the emptiness check would then fail.
    EXPECT_EQ(-1, guildTypeFromString("unknown"));
    EXPECT_TRUE(TempProfile::logLines("logTechnology.txt").empty()) << "\"unknown\" is silent";
    EXPECT_EQ(-1, guildTypeFromString("LLELL"));
    EXPECT_TRUE(contains(TempProfile::logLines("logTechnology.txt"),
                         "## ERROR - GuildTypes.hpp ## guild 'LLELL' not found."));
    // Misses from number to name go to log.txt, those from name to number to logTechnology.txt.
    EXPECT_EQ("unknown", guildTypeToString(7));
    EXPECT_TRUE(contains(TempProfile::logLines("log.txt"), "## ERROR - GuildTypes.hpp ## guild '7' not found."));
}

TEST(SkillType, CaseSensitive)
{
    // The capital makes the name a miss, which gives 9, while "mining" is skill 0, the index under
    // which RaceData keeps the mining bonus.
    EXPECT_EQ(9, skillFromString("Mining"));
    EXPECT_EQ(0, skillFromString("mining"));
}

TEST(ShipClass, TableWithGaps)
{
    // The rows include the neighbours of the gaps: 34 and 37 enclose 35 and 36, 57 and 60 enclose
    // 58 and 59, and 104 is the last number before 105. An entry shifted by one would show up
    // here.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "none"},
        {2, "human_corvette"},
        {11, "xor_battleship"},
        {15, "arthrox_giant"},
        {28, "guild_fighter"},
        {34, "xor_freighter_heavy"},
        {37, "xor_structure"},
        {38, "human_structure"},
        {40, "xor_shipyard_light"},
        {43, "human_shipyard_light"},
        {48, "arthrox_shipyard_heavy"},
        {49, "human_repair_dock_light"},
        {52, "xor_repair_dock_light"},
        {57, "arthrox_repair_dock_heavy"},
        {60, "human_station_light"},
        {63, "human_mining_station_light"},
        {74, "human_weapon_platform_heavy"},
        {75, "xor_station_light"},
        {89, "xor_weapon_platform_heavy"},
        {104, "arthrox_weapon_platform_heavy"},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(entry.second, shipClassToString(entry.first)) << entry.first;
        EXPECT_EQ(entry.first, shipClassFromString(entry.second)) << entry.second;
    }
    // Numbers inside a gap and beyond both ends give a text instead of reading outside the table.
    for (int gap : {-1, 1, 35, 36, 58, 59, 105})
        EXPECT_EQ("unknown", shipClassToString(gap)) << gap;
    // "none" is also read in capitals, but the other names need their exact case. The "unknown"
    // written for a gap does not read back to a number; it gives -1.
    EXPECT_EQ(0, shipClassFromString("NONE"));
    EXPECT_EQ(-1, shipClassFromString("Human_corvette"));
    EXPECT_EQ(-1, shipClassFromString("unknown"));
}

TEST(HullVocabularies, CategoriesExplosionsAndModules)
{
    // The plural "humans_hull" is the name of category 0. The singular matches nothing and falls
    // to 10, the value for unmatched text.
    EXPECT_EQ(0, hullCategoryFromString("humans_hull"));
    EXPECT_EQ(9, hullCategoryFromString("freighter"));
    EXPECT_EQ(10, hullCategoryFromString("human_hull"));
    EXPECT_EQ(10, hullCategoryFromString(""));
    // Of the categories 0 to 10, exactly 2, 5 and 8 count as structures; the catch-all 10 does
    // not.
    for (int category = 0; category <= 10; ++category)
        EXPECT_EQ(category == 2 || category == 5 || category == 8, isStructureHullCategory(category));
    EXPECT_EQ("destruction", explosionTypeToString(7));
    EXPECT_EQ("warp", explosionTypeToString(13));
    // 7 stands alone between the gaps 4 to 6 and 8 to 9, and 14 lies just behind the last name
    // checked, 13.
    for (int gap : {4, 5, 6, 8, 9, 14, -1})
        EXPECT_EQ("unknown", explosionTypeToString(gap)) << gap;
    EXPECT_EQ("b", xorModuleTypeToString(1));
    EXPECT_EQ("unknown", xorModuleTypeToString(2));
}

TEST(ToggleState, NextAndFirst)
{
    // The states run in a circle, 0, 1, 2 and back to 0. A number outside the circle, such as -4,
    // also leads to 0.
    EXPECT_EQ(1, nextToggleState(0));
    EXPECT_EQ(2, nextToggleState(1));
    EXPECT_EQ(0, nextToggleState(2));
    EXPECT_EQ(0, nextToggleState(-4));
    EXPECT_EQ(0, firstToggleState({}));
    // The result is the state that follows the second number of the first pair: {5, 1} gives
    // next(1) = 2, and {5, 7} gives 0 because 7 is no state. The order given counts, not the size
    // of the first number: {9, 0} stands before {5, 7}, so next(0) = 1.
    EXPECT_EQ(2, firstToggleState({{5, 1}}));
    EXPECT_EQ(0, firstToggleState({{5, 7}, {9, 2}}));
    EXPECT_EQ(1, firstToggleState({{9, 0}, {5, 7}}));
}

TEST(ElementWideText, Utf8AndMissingParts)
{
    TiXmlElement element("name");
    // The bytes C3 B6 are the UTF-8 form of U+00F6, so two bytes must become one wide character.
    // The element takes ownership of the linked text node.
    element.LinkEndChild(new TiXmlText("K\xC3\xB6nig"));
    EXPECT_EQ(L"K\u00F6nig", getElementWideText(&element));
    TiXmlElement empty("name");
    EXPECT_EQ(L"", getElementWideText(&empty));
    EXPECT_EQ(L"", getElementWideText(nullptr));
}

TEST(RaceData, ShippedFilesHoldAllNineSkills)
{
    // RaceData opens its files by relative path, so the folder has to change before the first one
    // is made.
    CurrentDirectory inContent(VR_CONTENT_DIR);
    for (int race : {99, 0, 2, 1}) {
        RaceData data(race);
        EXPECT_EQ(race, data.getRace());
        EXPECT_EQ(9u, data.skillBonus.size()) << RaceData::fileNameFor(race);
    }
    // The name keeps its backslashes, yet the files in the next test are written with forward
    // slashes and are found all the same.
    EXPECT_EQ("data\\races\\unknown.xml", RaceData::fileNameFor(99));
}

TEST(RaceData, MissingSkillsBrokenValuesAndMissingFiles)
{
    TempProfile profile(false);
    std::filesystem::create_directories(profile.path() + "/data/races");
    // The file has two skillBonus blocks side by side at the top level: one with a good and a
    // broken number, and a second whose research value must not be picked up.
    profile.writeFile("data/races/humans.xml",
                      "<skillBonus><mining>1.5</mining><trade>abc</trade></skillBonus>"
                      "<skillBonus><research>9</research></skillBonus>");
    profile.writeFile("data/races/xor.xml", "<race><mining>2</mining></race>");
    // Declared after the profile and therefore destroyed before it, so the process has left the
    // temporary folder by the time the profile goes.
    CurrentDirectory inProfile(profile.path());

    RaceData humans(0);
    // The first block names two skills, but all nine get an entry; those without a usable number
    // hold 0.
    EXPECT_EQ(9u, humans.skillBonus.size());
    EXPECT_FLOAT_EQ(1.5f, humans.getSkillBonus(0));
    EXPECT_FLOAT_EQ(0.0f, humans.getSkillBonus(3)) << "not a number";
    EXPECT_FLOAT_EQ(0.0f, humans.getSkillBonus(2)) << "only the first skillBonus counts";

    EXPECT_TRUE(RaceData(1).skillBonus.empty()) << "no skillBonus element";

    // The capture encloses just this one constructor, so the comparison sees its message alone. No
    // arthrox.xml was written above, and a missing file leaves the bonuses empty instead of
    // throwing.
    testing::internal::CaptureStdout();
    RaceData arthrox(2);
    EXPECT_EQ("RaceData: + + + can't load XML-File <data\\races\\arthrox.xml>\n",
              testing::internal::GetCapturedStdout());
    EXPECT_TRUE(arthrox.skillBonus.empty());
}

}  // namespace
