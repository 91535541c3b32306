// What every goal shares: its keys from its id, the finish message, the star-system scope check, and the
// number converter every label parser reads with.
#include <gtest/gtest.h>

#include <limits>

#include "core/ResourceMananger.h"
#include "core/Utilities.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/Starsystem.h"
#include "missions/GoalFinishedMessage.h"
#include "missions/MissionManager.h"
#include "MissionTestSupport.h"

namespace {

// The fixture tests build FlagGoal objects straight from an id and compare their public fields,
// the messages a FinishRecorder hears, the variables the mission manager holds or the lines the
// sandbox log collected. The log belongs to the fixture, while the localization registry and the
// mission manager are singletons, so a test that fills one of them also clears it at its end. The
// number tests need no fixture and run both converters over tables of text.
class GoalBaseTest : public ::testing::Test {
protected:
    MissionLogSandbox log;
};

TEST_F(GoalBaseTest, DescriptionKeyOnlyWhenTranslated)
{
    auto* registry = ResourceMananger::getSingleton();
    registry->addResource<std::wstring>("Localization", "told_desc", new std::wstring(L"Fly home."));
    // Gives the empty id a translation too, so the third case shows that an empty id follows the
    // same rule and gets "[_desc]".
    registry->addResource<std::wstring>("Localization", "_desc", new std::wstring(L"odd"));
    struct Case {
        const char* id;
        const char* nameKey;
        const char* descriptionKey;
    } cases[] = {{"told", "[told]", "[told_desc]"}, {"untold", "[untold]", ""}, {"", "[]", "[_desc]"}};
    for (const Case& c : cases) {
        FlagGoal goal(c.id);
        EXPECT_EQ(goal.nameKey, c.nameKey) << c.id;
        EXPECT_EQ(goal.descriptionKey, c.descriptionKey) << c.id;
    }
    // The registry outlives the test; entries left behind would still be found by later lookups of
    // the same keys.
    registry->releaseCategory("Localization", true);
}

TEST_F(GoalBaseTest, FinishStopsThenSendsOneMessageNamingTheGoal)
{
    FlagGoal goal("g");
    FinishRecorder heard;
    goal.addReceiver(&heard, false);
    goal.finish();
    EXPECT_EQ(goal.stops, 1);
    ASSERT_EQ(heard.heard.size(), 1u);
    EXPECT_EQ(heard.heard[0].channel, 0);
    EXPECT_EQ(heard.heard[0].goal, static_cast<Goal*>(&goal));
    EXPECT_EQ(heard.heard[0].mission, nullptr);
    EXPECT_EQ(heard.heard[0].fragment, nullptr);
    EXPECT_EQ(heard.heard[0].firstId, -1);
    EXPECT_EQ(heard.heard[0].secondId, -1);

    PointerMessage message = makeElementFinished(nullptr, nullptr, &goal);
    // The copy is reached through the base type, so the cast checks that it kept its own type;
    // goal and type id must survive as well.
    std::unique_ptr<GameMessage> copy = message.clone();
    auto* pointer = dynamic_cast<PointerMessage*>(copy.get());
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(finishedGoal(*pointer), &goal);
    EXPECT_EQ(pointer->typeId, 203);
}

TEST_F(GoalBaseTest, ValidateReportsEveryUnknownStarSystem)
{
    GameData data;
    if (!data.getGalaxy())
        data.setGalaxy(new GalaxyData(&data));
    auto* sol = new Starsystem(&data, 4, L"Sol");
    sol->aliasName = L"sol";
    data.getGalaxy()->addStarsystem(sol);

    FlagGoal unknown("scope");
    // The known "sol" stands between two unknown names: checking must go on after a failure and
    // pass over the match. Aliases are reported before ids, and the wide character appears in the
    // log as its two UTF-8 bytes.
    unknown.starsystemAliases = {L"nowhere", L"sol", L"\u00e4ther"};
    unknown.starsystemIDs = {4, 77};
    EXPECT_FALSE(unknown.validate(&data));
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"ERROR: Goal 'scope' has unknown StarsystemAlias 'nowhere'",
                                                     "ERROR: Goal 'scope' has unknown StarsystemAlias '\xc3\xa4ther'",
                                                     "ERROR: Goal 'scope' has unknown StarsystemID '77'"}));
    log.clear();
    FlagGoal known("known");
    known.starsystemAliases = {L"sol"};
    known.starsystemIDs = {4};
    EXPECT_TRUE(known.validate(&data));
    EXPECT_TRUE(known.validate(nullptr)) << "without game data nothing can be checked";
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(GoalBaseTest, AResultGoesUnderTheLabelPrefixOrNowhere)
{
    MissionManager* missions = MissionManager::getSingleton();
    FlagGoal goal("built");
    goal.publishResult(10020);
    EXPECT_TRUE(missions->mIntVars.empty()) << "no prefix, no variable";
    goal.labelPrefix = "flagship";
    goal.publishResult(10020);
    // Publishing again under the same prefix replaces 10020 instead of adding a second variable.
    goal.publishResult(10031);
    EXPECT_EQ(missions->mIntVars, (std::unordered_map<std::string, int32_t>{{"flagship", 10031}}));
    MissionManager::destroySingleton();
}

TEST(NumberTextTest, LeadingNumberClampedAndFinite)
{
    // Reading stops at the first character that cannot continue the number, so "5,6" gives 5 and
    // "3.9" is cut to 3, not rounded. 2147483648 is one above the largest value and is clamped to
    // it.
    struct IntCase {
        const char* text;
        int32_t value;
    } ints[] = {{"42", 42}, {"  -7x", -7}, {"5,6", 5}, {"3.9", 3}, {"abc", 0}, {"", 0}, {"+8", 8},
                {"2147483648", std::numeric_limits<int32_t>::max()},
                {"-99999999999999999999999", std::numeric_limits<int32_t>::min()}};
    for (const IntCase& c : ints)
        EXPECT_EQ(stringToInt(c.text), c.value) << c.text;

    // "nan" and "inf" count as text without a number and give 0, whereas 1e400 is a written number
    // that is merely too large, so it becomes the largest float.
    struct FloatCase {
        const char* text;
        float value;
    } floats[] = {{"0.5", 0.5f}, {" 2e3m", 2000.0f}, {"x1", 0.0f}, {"nan", 0.0f}, {"inf", 0.0f},
                  {"-1e50", -std::numeric_limits<float>::max()}, {"1e400", std::numeric_limits<float>::max()}};
    for (const FloatCase& c : floats)
        EXPECT_EQ(stringToFloat(c.text), c.value) << c.text;
}

} // namespace
