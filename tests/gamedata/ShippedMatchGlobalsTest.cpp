// The shipped globals hold every guild and economy entry the faction and its economy read: a missing key
// would silently read 0 (no guild borders, no budget, no starting stock).
#include <gtest/gtest.h>

#include <string>

#include "core/Globals.h"
#include "core/xml/TempProfile.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/GuildTypes.h"

namespace {
// Loads the shipped globals afresh for each test. The members are initialised before the
// constructor body runs, so the profile exists during loading and outlasts the destructor body.
class ShippedMatchGlobals : public ::testing::Test {
protected:
    ShippedMatchGlobals()
    {
        // Dropping any earlier instance keeps values left by other tests from hiding a missing
        // key.
        Globals::destroySingleton();
        // Fatal assertions cannot be used in a constructor, so the result is stored and each test
        // asserts it first.
        loaded = Globals::getSingleton()->load(std::string(VR_CONTENT_DIR) + "/data/VardaneGlobals.xml");
    }
    ~ShippedMatchGlobals() override { Globals::destroySingleton(); }

    TempProfile profile{false};
    bool loaded = false;
};
} // namespace

TEST_F(ShippedMatchGlobals, GuildBordersAndEveryBonusTimer)
{
    ASSERT_TRUE(loaded);
    GameData data;
    // The faction has its borders as soon as it is built, so the globals must already be loaded.
    Faction faction(&data);
    // Borders double with each level: 100, 200, 400 and so on.
    for (int level = 0; level < Faction::GUILD_LEVELS; ++level)
        EXPECT_EQ(100 << level, faction.guildXPBorders[level]) << level;
    EXPECT_GT(getGameParameterFloat("guilds", "xp", "guildsXpRemoveFactor"), 0.0f);
    for (int guild = GUILD_MEKMERAN; guild <= GUILD_XELSHOK; ++guild)
        for (int level = 1; level <= Faction::GUILD_LEVELS; ++level) {
            // Keys join the guild name and a level counted from 1, whereas the border array above
            // counts from 0.
            const std::string key = guildTypeToString(guild) + std::to_string(level);
            EXPECT_GT(getGameParameterFloat("guilds", "bonusTimer", key), 0.0f) << key;
        }
}

TEST_F(ShippedMatchGlobals, EconomyFactorsAndRisingStartValues)
{
    ASSERT_TRUE(loaded);
    for (const char* key : {"defaultMilitaryBudget", "defaultResearchBudget", "defaultIndustryBudget",
                            "defaultCultureBudget", "defaultGlobalTaxRate", "defaultGlobalTradeDuty"})
        EXPECT_GT(getGameParameterFloat("economy", "resourceFactors", key), 0.0f) << key;
    for (const char* key : {"ore", "boronium", "choxid", "race1", "race2"}) {
        // Poor must exceed 0 and each step must rise strictly, so a missing key in any of the
        // three tables fails a comparison.
        const float poor = getGameParameterFloat("economy", "resourceStartValuesPoor", key);
        const float normal = getGameParameterFloat("economy", "resourceStartValuesNormal", key);
        const float wealthy = getGameParameterFloat("economy", "resourceStartValuesWealthy", key);
        EXPECT_GT(poor, 0.0f) << key;
        EXPECT_LT(poor, normal) << key;
        EXPECT_LT(normal, wealthy) << key;
    }
}
