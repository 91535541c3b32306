// The sections of an agent definition the world modules read: the goal settings, the module settings and
// the research weights and focus.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include <tinyxml.h>

#include "ai/modules/AIEconomyModule.h"
#include "ai/modules/AIGoalSettings.h"
#include "ai/modules/AIMapModule.h"
#include "ai/modules/AIResearchModule.h"
#include "core/Utilities.h"

namespace {
// Feeds small pieces of XML straight to the goal settings reader and the world modules, without
// files or an agent. The helper class keeps the parsed document and hands out its root; the
// elements belong to that document, so the helper has to live as long as they are read. Goal
// settings are read from the agent's root element, while the modules are given the worldValues
// element itself. The modules' other pointers are null here, apart from the map module the economy
// module is given, because reading the settings does not need them.
class Xml {
public:
    explicit Xml(const std::string& text)
    {
        document.Parse(text.c_str());
        EXPECT_FALSE(document.Error()) << text;
    }
    const TiXmlElement* root() const { return document.RootElement(); }

private:
    TiXmlDocument document;
};
} // namespace

TEST(AIGoalSettingsTest, EachGoalReadsItsWeightAndReferenceLimitWithDefaultsForWhatDoesNotParse)
{
    struct Case {
        const char* goalBody;
        float weight;
        int32_t maxReferences;
    };
    // The defaults are a weight of 1.0 and a reference limit of -1. The C number functions accept
    // nan as a number, yet it must count as unreadable here, since a NaN weight would make
    // comparisons between goals meaningless.
    const Case cases[] = {
        {"<weight>2.5</weight><maxReferences>3</maxReferences>", 2.5f, 3},
        {"<maxReferences>abc</maxReferences>", 1.0f, -1},
        {"<weight>heavy</weight><maxReferences/>", 1.0f, -1},
        {"<weight>nan</weight>", 1.0f, -1},
        {"", 1.0f, -1},
    };
    for (const Case& c : cases) {
        Xml xml(std::string("<agent><goals><Explore>") + c.goalBody + "</Explore></goals></agent>");
        const AIGoalSettings settings = readGoalSettings(xml.root());
        EXPECT_FLOAT_EQ(c.weight, settings.get(AI_GOAL_EXPLORE).weight) << c.goalBody;
        EXPECT_EQ(c.maxReferences, settings.get(AI_GOAL_EXPLORE).maxReferences) << c.goalBody;
    }
}

TEST(AIGoalSettingsTest, UnknownGoalsArePassedOverAndAGoalNamedTwiceKeepsItsLastElement)
{
    // Attack appears twice, and just the first element carries maxReferences. Conquer is no known
    // goal and stands between the two to show that it does not stop the reading.
    Xml xml("<agent><goals><Attack><weight>3</weight><maxReferences>2</maxReferences></Attack>"
            "<Conquer><weight>9</weight></Conquer><Attack><weight>0.5</weight></Attack>"
            "<BuildColonizer><maxReferences>4</maxReferences></BuildColonizer></goals></agent>");
    const AIGoalSettings settings = readGoalSettings(xml.root());
    EXPECT_FLOAT_EQ(0.5f, settings.get(AI_GOAL_ATTACK).weight);
    // The last element replaces the first as a whole: the limit falls back to -1 and does not keep
    // the 2 from the earlier one.
    EXPECT_EQ(-1, settings.get(AI_GOAL_ATTACK).maxReferences);
    EXPECT_EQ(4, settings.get(AI_GOAL_BUILD_COLONIZER).maxReferences);
    for (int goal : {AI_GOAL_EMPTY, AI_GOAL_EXPLORE, AI_GOAL_REINFORCE}) {
        EXPECT_FLOAT_EQ(1.0f, settings.get(goal).weight);
        EXPECT_EQ(-1, settings.get(goal).maxReferences);
    }
    // A null element is allowed and gives the defaults for the goals.
    EXPECT_FLOAT_EQ(1.0f, readGoalSettings(nullptr).get(AI_GOAL_ATTACK).weight);
}

TEST(AIModuleSettingsTest, MissingOrUnreadableSettingsTakeTheirDefaults)
{
    struct Case {
        const char* worldValues;
        int32_t jumps;
        float growth, defense;
    };
    // Each setting falls back on its own: 0 jumps and 0.1 for the other two. The text inf is a
    // valid float spelling but is refused like many, so no infinite target can come from the file.
    const Case cases[] = {
        {"<worldValues><MaxExploreJumps>4</MaxExploreJumps><DesiredResourceGrowth>0.3</DesiredResourceGrowth>"
         "<DesiredDefenseValue>2</DesiredDefenseValue></worldValues>",
         4, 0.3f, 2.0f},
        {"<worldValues><MaxExploreJumps>many</MaxExploreJumps><DesiredResourceGrowth>inf</DesiredResourceGrowth>"
         "<DesiredDefenseValue/></worldValues>",
         0, 0.1f, 0.1f},
        {"<worldValues/>", 0, 0.1f, 0.1f},
    };
    for (const Case& c : cases) {
        Xml xml(c.worldValues);
        // Built before the economy module, which receives its address, and destroyed after it.
        AIMapModule map(xml.root(), nullptr, 1, nullptr);
        AIEconomyModule economy(xml.root(), nullptr, 1, nullptr, &map);
        EXPECT_EQ(c.jumps, map.getMaxExploreJumps()) << c.worldValues;
        EXPECT_FLOAT_EQ(c.growth, economy.getDesiredResourceGrowth()) << c.worldValues;
        EXPECT_FLOAT_EQ(c.defense, economy.getDesiredDefenseValue()) << c.worldValues;
    }
}

TEST(AIResearchSettingsTest, WeightsTakeTheLeadingNumberAndSkipElementsWithoutText)
{
    // Weights are read more loosely than goal settings: 3x gives 3, abc gives 0 and not a default
    // of 1, and -2.5e1 gives -25. The element without text leaves no entry at all.
    Xml xml("<worldValues><research><weights><Tier>0.5</Tier><Empty/><Laser>3x</Laser><Odd>abc</Odd>"
            "<Negative>-2.5e1</Negative></weights></research></worldValues>");
    AIResearchModule research(xml.root(), nullptr, 1, nullptr);
    const std::vector<std::pair<std::string, float>> expected = {
        {"Tier", 0.5f}, {"Laser", 3.0f}, {"Odd", 0.0f}, {"Negative", -25.0f}};
    // Compares a list of pairs, so the order of the elements in the file is checked along with the
    // values.
    EXPECT_EQ(expected, research.getWeights());
    EXPECT_TRUE(research.getFocus().empty());
}

TEST(AIResearchSettingsTest, TheFocusIsOneChildSplitAtItsCommasAndTheEndsAreDrawnHalfAsOften)
{
    // Three children, so that there is one inner entry between two ends. The expected shares are
    // 1/4, 1/2 and 1/4, not a third each, so the position of a child in the file affects how often
    // it is picked.
    Xml xml("<worldValues><research><focus><a>Laser,Shield</a><b>Colony</b><c>Mine</c></focus></research>"
            "</worldValues>");
    seedRandom(42);
    std::map<std::string, int> drawn;
    const int draws = 4000;
    for (int i = 0; i < draws; ++i) {
        // The pick is made while the module is constructed, so each draw needs a new module.
        AIResearchModule research(xml.root(), nullptr, 1, nullptr);
        std::string joined;
        // A separator after each part tells a split entry from an unsplit one: Laser,Shield has to
        // come out as Laser;Shield; and not with its comma.
        for (const std::string& part : research.getFocus())
            joined += part + ";";
        ++drawn[joined];
    }
    EXPECT_EQ(3u, drawn.size());
    // With 4000 draws the share of an entry scatters by less than 0.01 (one standard deviation),
    // so 0.03 leaves ample room while still telling 1/4 from 1/3. The fixed seed makes the run
    // repeatable.
    EXPECT_NEAR(0.25, drawn["Laser;Shield;"] / double(draws), 0.03);
    EXPECT_NEAR(0.50, drawn["Colony;"] / double(draws), 0.03);
    EXPECT_NEAR(0.25, drawn["Mine;"] / double(draws), 0.03);
}

TEST(AIResearchSettingsTest, AFocusWithoutChildrenOrTextPicksNothingAndASingleChildDrawsNoNumber)
{
    for (const char* focus : {"<focus/>", "<focus><a/></focus>"}) {
        Xml xml(std::string("<worldValues><research>") + focus + "</research></worldValues>");
        AIResearchModule research(xml.root(), nullptr, 1, nullptr);
        EXPECT_TRUE(research.getFocus().empty()) << focus;
    }
    Xml single("<worldValues><research><focus><a>Hull</a></focus></research></worldValues>");
    // The first number after seed 3 is noted, the generator is seeded again, and the module is
    // built. If the next number is still the same one, the constructor has drawn none. A needless
    // draw would shift the random sequence for everything that comes after it.
    seedRandom(3);
    const int afterNoDraw = randomInt(0, 1000);
    seedRandom(3);
    AIResearchModule research(single.root(), nullptr, 1, nullptr);
    EXPECT_EQ(std::vector<std::string>{"Hull"}, research.getFocus());
    EXPECT_EQ(afterNoDraw, randomInt(0, 1000));
}
