// Technology core names: the table both ways it is used, and the one log line of a miss.
#include "TechnologyTestSupport.h"

#include "gamedata/TechCores.h"

// The table's numbers jump from 2 to 4 and from 11 to 13, because 3 and 12 belong to no core. A
// hit must return its number without logging, so the log is still empty after all twelve lookups.
TEST_F(TechnologyTest, CoreNamesMatchExactly)
{
    const std::vector<std::pair<std::string, int32_t>> cases = {
        {"Xor", 0},       {"Arthrox", 1},  {"Humans", 2},      {"Laser", 4},      {"Ion", 5},
        {"Antimatter", 6}, {"Plasma", 7},  {"Engineering", 8}, {"Nanotech", 9},   {"Cybernetics", 10},
        {"Expansion", 11}, {"Core", 13},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.second, TechCores::fromName(c.first)) << c.first;
    EXPECT_TRUE(logLines().empty());

    // Matching ignores neither case nor a trailing space, and the empty text is a miss like the
    // others. Clearing the log each round lets the whole log be compared with one line.
    for (const std::string miss : {"laser", "", "Humans "}) {
        clearLogs();
        EXPECT_EQ(-1, TechCores::fromName(miss));
        EXPECT_EQ(std::vector<std::string>{"## ERROR - TechCores ## techcore '" + miss + "' not found."}, logLines());
    }
}

TEST_F(TechnologyTest, EveryNamedCoreReadsBackAndTheGapsAreUnknown)
{
    // The range steps outside 0 to 13 on both sides.
    for (int32_t core = -2; core <= 14; ++core) {
        const std::string name = techCoreToString(core);
        const bool named = core >= 0 && core <= 13 && core != 3 && core != 12;
        if (named)
            EXPECT_EQ(core, TechCores::fromName(name)) << core;
        else
            EXPECT_EQ("unknown", name) << core;
    }
    EXPECT_EQ("Xor", techCoreToString(0));
    EXPECT_EQ("Core", techCoreToString(13));
    EXPECT_EQ("unknown", techCoreToString(1 << 20));
}
