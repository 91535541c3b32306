// The shipped globals hold every number the rules of the round read.
#include <gtest/gtest.h>

#include "RulesWorld.h"
#include "core/Ancestry.h"
#include "core/SkillTypes.h"

// Loads the shipped file and demands a positive figure for each key read here; the three special
// skill costs must also rise strictly from one to the next.
TEST(ShippedRulesGlobals, EveryKeyTheRulesReadIsShipped)
{
    // Made without globals of its own. Its destructor clears the shared Globals, so the shipped
    // numbers do not reach later tests.
    RulesWorld world;
    ASSERT_TRUE(Globals::getSingleton()->load(std::string(VR_CONTENT_DIR) + "/data/VardaneGlobals.xml"));
    EXPECT_GT(getGameParameterFloat("economy", "resourceFactors", "planetBaseCommandPoints"), 0.0f);
    EXPECT_GT(getGameParameterFloat("guilds", "xp", "guildsXpRemoveFactor"), 0.0f);
    EXPECT_GT(getGameParameterFloat("research", "technologies", "maxLevel"), 0.0f);
    for (int skill = 0; skill < SKILL_COUNT; ++skill)
        EXPECT_GT(getGameParameterFloat("ancestryCreation", "skillValues", skillToString(skill)), 0.0f) << skill;
    EXPECT_GT(Ancestry::maximumPoints(), 0);
    float previous = 0.0f;
    for (const char* key : {"skillOne", "skillTwo", "skillThree"}) {
        const float cost = getGameParameterFloat("ancestryCreation", "specialSkillCosts", key);
        EXPECT_GT(cost, previous) << key;
        previous = cost;
    }
}
