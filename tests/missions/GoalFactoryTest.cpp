// Goal labels become the goal class of their type with its id, prefix and fields; what does not fit is
// logged and yields no goal.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include <tinyxml.h>

#include "core/Globals.h"
#include "missions/GoalFactory.h"
#include "missions/GoalIds.h"
#include "missions/goals/GoalBuild.h"
#include "missions/goals/GoalCameraTutorial.h"
#include "missions/goals/GoalDelay.h"
#include "missions/goals/GoalDialog.h"
#include "missions/goals/GoalMoveOnWaypoints.h"
#include "missions/goals/GoalMoveUnitsNearPlanet.h"
#include "missions/goals/GoalMoveUnitsNearStargate.h"
#include "missions/goals/GoalMoveUnitsNearUnit.h"
#include "missions/goals/GoalMoveUnitsToStarsystem.h"
#include "missions/goals/GoalPlanetDefence.h"
#include "missions/goals/GoalSpaceshipsKilled.h"
#include "missions/goals/GoalUnitCommandSet.h"
#include "missions/goals/GoalUnitsInSystem.h"
#include "missions/goals/GoalWaitForPhase.h"
#include "MissionTestSupport.h"

namespace {

// Feeds label texts, and in one test XML nodes, to the factory and inspects the goal that comes
// back together with the log lines written on the way. The make helper turns the factory's base
// pointer into the concrete class, so that a test can read the fields its label should have
// filled. Automatic ids come from a counter outside the goals, which is reset before each test,
// and reach distances come from the Globals singleton, which is destroyed after each test.
// Expected ids therefore depend on how many goals a test has already made.
class GoalFactoryTest : public ::testing::Test {
protected:
    void SetUp() override { resetGoalIdCounter(); }
    void TearDown() override { Globals::destroySingleton(); }

    // Yields null after a recorded failure if the label gave no goal or one of another class; the
    // base pointer then still owns the goal and deletes it.
    template <class T>
    std::unique_ptr<T> make(const std::string& label)
    {
        std::unique_ptr<Goal> goal(createGoalFromLabel(label));
        T* typed = dynamic_cast<T*>(goal.get());
        EXPECT_NE(typed, nullptr) << label;
        if (!typed)
            return nullptr;
        // Ownership is given up only after the cast has succeeded; without this step two pointers
        // would delete the same goal.
        goal.release();
        return std::unique_ptr<T>(typed);
    }

    MissionLogSandbox log;
};

TEST_F(GoalFactoryTest, PrefixIsTrimmedAndTheRestIsTheGoal)
{
    // White space around a prefix is dropped, line breaks included, and a label without '=' has an
    // empty prefix. A prefix of nothing but white space is the exception: it is kept as it stands.
    struct Case {
        const char* label;
        const char* prefix;
    } cases[] = {
        {"gate = MoveUnitsNearStargate:g1 unitIDs:5,7", "gate"},
        {"MoveUnitsNearStargate:g1 unitIDs:5,7", ""},
        {"\t gate\r\n=MoveUnitsNearStargate:g1  unitIDs:5,7 ", "gate"},
        {" \t=MoveUnitsNearStargate:g1 unitIDs:5,7", " \t"},
    };
    for (const Case& c : cases) {
        auto goal = make<GoalMoveUnitsNearStargate>(c.label);
        ASSERT_TRUE(goal);
        EXPECT_EQ(goal->labelPrefix, c.prefix) << c.label;
        EXPECT_EQ(goal->id, "g1") << c.label;
        EXPECT_EQ(goal->unitIDs, (std::vector<int32_t>{5, 7})) << c.label;
    }
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(GoalFactoryTest, ValueFormsFollowTheirRules)
{
    // Leading, doubled and trailing spaces must not produce empty keys, and "3x" is read up to the
    // first foreign character, giving 3.
    auto phase = make<GoalWaitForPhase>(" WaitForPhase:w  phase:battle_main showCounter count:3x ");
    ASSERT_TRUE(phase);
    EXPECT_EQ(phase->phase, 12);
    EXPECT_FALSE(phase->showCounter) << "a key without ':' has an empty value";
    EXPECT_EQ(phase->count, 3);
    // Only the exact lower-case word switches the flag on; "TRUE" counts as false without making
    // the label invalid.
    EXPECT_EQ(make<GoalWaitForPhase>("WaitForPhase:w showCounter:TRUE")->showCounter, false);
    EXPECT_EQ(make<GoalWaitForPhase>("WaitForPhase:w showCounter:true")->showCounter, true);
    EXPECT_EQ(make<GoalWaitForPhase>("WaitForPhase:w")->phase, 7);

    // Only the first ':' separates key and value, so the alias keeps its own colon.
    auto planet = make<GoalMoveUnitsNearPlanet>("MoveUnitsNearPlanet:p planetAlias:a:b operation:AND");
    ASSERT_TRUE(planet);
    EXPECT_EQ(planet->planetAlias, L"a:b");
    EXPECT_EQ(planet->operation, 1);
    // A missing key and an unmatched spelling differ: without the key the operation is 2, while
    // "and" in lower case gives 0 and does not fall back to 2.
    EXPECT_EQ(make<GoalMoveUnitsNearPlanet>("MoveUnitsNearPlanet:p")->operation, 2);
    EXPECT_EQ(make<GoalMoveUnitsNearPlanet>("MoveUnitsNearPlanet:p operation:and")->operation, 0);

    // Empty items between commas are dropped and a repeated key appends to the list, so "7,,8" and
    // "9" give 7, 8, 9. The texts are kept alongside the numbers in the same order.
    auto killed = make<GoalSpaceshipsKilled>("SpaceshipsKilled:k unitIDs:7,,8 unitIDs:9 unitAliases:,x,");
    ASSERT_TRUE(killed);
    EXPECT_EQ(killed->unitIDs, (std::vector<int32_t>{7, 8, 9}));
    EXPECT_EQ(killed->unitIDTexts, (std::vector<std::string>{"7", "8", "9"}));
    EXPECT_EQ(killed->unitAliases, (std::vector<std::wstring>{L"x"}));
}

TEST_F(GoalFactoryTest, HugeAndNonFiniteNumbersAreClampedOrZero)
{
    // The first two values lie outside the 32-bit range and end at its limits, while "abc" has no
    // leading digits and gives 0.
    auto planet = make<GoalMoveUnitsNearPlanet>(
        "MoveUnitsNearPlanet:p planetID:99999999999 count:-99999999999 radiusModifier:1e60 planetFactionID:abc");
    ASSERT_TRUE(planet);
    EXPECT_EQ(planet->planetID, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(planet->count, std::numeric_limits<int32_t>::min());
    EXPECT_EQ(planet->radiusModifier, std::numeric_limits<float>::max());
    EXPECT_EQ(planet->planetFactionID, 0);
    for (const char* value : {"nan", "inf", "-inf", "1e999999"}) {
        auto near = make<GoalMoveUnitsNearPlanet>(std::string("MoveUnitsNearPlanet:p radiusModifier:") + value);
        ASSERT_TRUE(near);
        // "1e999999" is a number too large for a float and is clamped; the other three are words
        // for non-finite values and become 0.
        const float expected = std::string(value) == "1e999999" ? std::numeric_limits<float>::max() : 0.0f;
        EXPECT_EQ(near->radiusModifier, expected) << value;
    }
}

TEST_F(GoalFactoryTest, IdsTagsAndTypeValues)
{
    // For Delay the text after the type is the waiting time and not an id, so the goal is given an
    // automatic id.
    auto delay = make<GoalDelay>("Delay:3");
    ASSERT_TRUE(delay);
    EXPECT_EQ(delay->delay, 3);
    EXPECT_EQ(delay->id, "GoalDelay0");
    EXPECT_EQ(make<GoalDelay>("Delay")->delay, 0);
    // All types draw from one counter: "Delay:3" took 0 and the bare "Delay" took 1, which leaves
    // 2 for this goal. A goal with an id of its own, as on the next line, keeps that id.
    EXPECT_EQ(make<GoalSpaceshipsKilled>("SpaceshipsKilled")->id, "GoalSpaceshipsKilled2");
    EXPECT_EQ(make<GoalSpaceshipsKilled>("SpaceshipsKilled:k1")->id, "k1");

    // Build keeps -1 although CommissionBuild has tag 0, so the two types must stay distinct here.
    struct Case {
        const char* label;
        int tag;
    } tags[] = {{"CommissionBuild:c", 0}, {"Technology:t", 1}, {"Video:v", 2}, {"Build:b", -1}, {"Delay:1", -1}};
    for (const Case& c : tags) {
        std::unique_ptr<Goal> goal(createGoalFromLabel(c.label));
        ASSERT_TRUE(goal) << c.label;
        EXPECT_EQ(goal->tag, c.tag) << c.label;
    }
}

TEST_F(GoalFactoryTest, AutomaticIdsCountFromMinusOneAfterAReset)
{
    // Uses up number 0 first, so that the reset has something to undo; without this goal the next
    // id would be GoalDelay0 in any case.
    std::unique_ptr<Goal> before(createGoalFromLabel("Delay:1"));
    resetGoalIdCounter();
    std::unique_ptr<Goal> first(createGoalFromLabel("Delay:5"));
    // The text after this type does not become the id; the goal takes the next automatic number,
    // 1.
    std::unique_ptr<Goal> second(createGoalFromLabel("WaitForBattleStart:ignored"));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->id, "GoalDelay0");
    EXPECT_EQ(second->id, "GoalWaitForBattleStart1");
}

TEST_F(GoalFactoryTest, ScopeAndSingleValueKeys)
{
    // Each further starsystemID adds to the scope list instead of replacing the earlier value.
    auto units = make<GoalUnitsInSystem>("UnitsInSystem:u starsystemID:3 starsystemID:4 starsystemAlias:Sol");
    ASSERT_TRUE(units);
    EXPECT_EQ(units->starsystemIDs, (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(units->starsystemAliases, (std::vector<std::wstring>{L"Sol"}));
    EXPECT_TRUE(units->withSpaceships);

    // planetID takes one number per occurrence: "5,6" ends at the comma and gives 5, then the
    // second key adds 2. The star system goes into a set of this goal's own, which leaves the
    // shared scope list empty.
    auto defence = make<GoalPlanetDefence>("PlanetDefence:p planetID:5,6 planetID:2 starsystemID:9 minDefence:40");
    ASSERT_TRUE(defence);
    EXPECT_EQ(defence->planetIDs, (std::set<int32_t>{2, 5}));
    EXPECT_EQ(defence->starsystemIDSet, (std::set<int32_t>{9}));
    EXPECT_TRUE(defence->starsystemIDs.empty()) << "its own sets, not the scope";
    EXPECT_EQ(defence->minDefence, 40);

    // The factionID key fills unitFactionID here and leaves the factionID field at -1. The
    // singular starsystemID again reads one number, so "7,8" gives 7.
    auto travel = make<GoalMoveUnitsToStarsystem>("MoveUnitsToStarsystem:m factionID:3 starsystemID:7,8");
    ASSERT_TRUE(travel);
    EXPECT_EQ(travel->unitFactionID, 3);
    EXPECT_EQ(travel->factionID, -1);
    EXPECT_EQ(travel->starsystemIDs, (std::vector<int32_t>{7}));

    // The plural keys do split at commas. The planets go into a set, where the second 4
    // disappears, while the star systems stay a list in label order.
    auto build = make<GoalBuild>("Build:b planetIDs:4,2,4 starsystemIDs:1,2 factionID:2");
    ASSERT_TRUE(build);
    EXPECT_EQ(build->planetIDs, (std::set<int32_t>{2, 4}));
    EXPECT_EQ(build->starsystemIDs, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(build->factionID, 2);
    EXPECT_FALSE(build->check());
    // The label sets no amount, and a built count of 1 is enough to fulfil the goal.
    build->built = 1;
    EXPECT_TRUE(build->check());
}

TEST_F(GoalFactoryTest, ChannelsMoodRadiusAndCommand)
{
    // A label without a type listens on channel 2, which none of the three named types uses.
    struct Case {
        const char* label;
        int channel;
    } cameras[] = {{"CameraTutorial:c type:rotate", 5}, {"CameraTutorial:c type:zoom", 3},
                   {"CameraTutorial:c type:pan", 4}, {"CameraTutorial:c", 2}};
    for (const Case& c : cameras)
        EXPECT_EQ(make<GoalCameraTutorial>(c.label)->cameraChannel, c.channel) << c.label;

    // The mere presence of the key switches the mood on; even "false" is not looked at. This
    // differs from showCounter, where the value decides.
    for (const char* label : {"Dialog:d cinemaMood:false", "Dialog:d cinemaMood", "Dialog:d cinemaMood:true"})
        EXPECT_TRUE(make<GoalDialog>(label)->cinemaMood) << label;
    EXPECT_FALSE(make<GoalDialog>("Dialog:d")->cinemaMood);

    // The radius is stored squared, so 3 becomes 9 and the default of 100 stands for a radius of
    // 10. Code that compares against the field has to use squared distances.
    EXPECT_EQ(make<GoalMoveUnitsNearUnit>("MoveUnitsNearUnit:n radius:3")->radiusSquared, 9.0f);
    EXPECT_EQ(make<GoalMoveUnitsNearUnit>("MoveUnitsNearUnit:n")->radiusSquared, 100.0f);
    // The singular and the plural key both split at commas and fill the same list, in label order.
    EXPECT_EQ(make<GoalMoveUnitsNearUnit>("MoveUnitsNearUnit:n unitAlias:a,b unitAliases:c")->unitAliases,
              (std::vector<std::wstring>{L"a", L"b", L"c"}));

    EXPECT_EQ(make<GoalUnitCommandSet>("UnitCommandSet:u")->command, 28);
    EXPECT_EQ(make<GoalUnitCommandSet>("UnitCommandSet:u command:move")->command, 1);
}

TEST_F(GoalFactoryTest, ReachDistancesComeFromTheSettingsCutToWholeNumbers)
{
    // Both settings carry a fraction close to the next whole number, which tells cutting from
    // rounding: 150.7 must give 150 and 299.9 must give 299. A distance written in the label keeps
    // its fraction. The settings have to be in place before the goals are made, since the fields
    // already hold the distances on creation.
    Globals::getSingleton()->setNumberForTest("missionManager", "goals", "spaceshipWaypointDistance", 150.7f);
    Globals::getSingleton()->setNumberForTest("missionManager", "goals", "spaceshipStargateDistance", 299.9f);
    EXPECT_EQ(make<GoalMoveOnWaypoints>("MoveOnWaypoints:w alias:route")->distance, 150.0f);
    EXPECT_EQ(make<GoalMoveOnWaypoints>("MoveOnWaypoints:w distance:12.5")->distance, 12.5f);
    EXPECT_EQ(make<GoalMoveUnitsNearStargate>("MoveUnitsNearStargate:s")->maxUnitStargateDistance, 299.0f);
}

TEST_F(GoalFactoryTest, ShippedSettingsHoldBothReachDistances)
{
    // Reads the real settings file instead of test values, so changing either distance there means
    // changing the expected numbers here. Destroying the singleton afterwards keeps the loaded
    // values out of other tests.
    ASSERT_TRUE(Globals::getSingleton()->load(std::string(VR_CONTENT_DIR) + "/data/VardaneGlobals.xml"));
    EXPECT_EQ(make<GoalMoveOnWaypoints>("MoveOnWaypoints:w")->distance, 150.0f);
    EXPECT_EQ(make<GoalMoveUnitsNearStargate>("MoveUnitsNearStargate:s")->maxUnitStargateDistance, 300.0f);
}

TEST_F(GoalFactoryTest, RefusedLabelsAndTheirLogLines)
{
    // Type names are matched with their case, and one unknown key refuses the whole goal even when
    // correct keys stand around it. MissionStart, blank text and a prefix with nothing after it
    // are no errors: they give no goal and no log line.
    struct Case {
        const char* label;
        const char* line;  // empty: silently none
    } cases[] = {
        {"delay:3", "ERROR: unknown goal type: delay"},
        {"Nothing:x", "ERROR: unknown goal type: Nothing"},
        {"ButtonTutorial:b buttonID:Ok extra:1 overlayID:o", "ERROR: ButtonTutorial unknown parameter: extra"},
        {"MoveUnitsNearPlanet:p planetAliass:x", "ERROR: MoveUnitsNearPlanet unknown parameter: planetAliass"},
        {"MissionStart", ""},
        {"", ""},
        {"   ", ""},
        {"prefix=", ""},
    };
    for (const Case& c : cases) {
        log.clear();
        std::unique_ptr<Goal> goal(createGoalFromLabel(c.label));
        EXPECT_EQ(goal, nullptr) << c.label;
        // Looks at the first character of the text: an empty string means that no line at all is
        // expected, not one empty line.
        const std::vector<std::string> expected =
            *c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{};
        EXPECT_EQ(log.lines(), expected) << c.label;
    }
}

TEST_F(GoalFactoryTest, TheFortyTypesInOrderEachBuildsAndRefusesStrangeKeys)
{
    // The position counts as well as the name, because the loop compares entry by entry; a new
    // goal type needs its name at the same place in this list.
    const std::vector<std::string> names = {
        "BoolSet", "Video", "WaitForPhase", "WaitForTurnBegin", "WaitForBattleStart", "Delay", "SpaceshipsKilled",
        "BuildOrbitalStructure", "MoveOnWaypoints", "MoveUnitsNearPlanet", "MoveUnitsNearStargate",
        "MoveUnitsIntoStargate", "MoveUnitsNearAsteroidField", "MoveUnitsNearUnit", "MoveUnitsToStarsystem",
        "MoveUnitsOutOfStarsystem", "Dialog", "SelectInterObject", "CommissionBuild", "Build", "BuildSpaceships",
        "DeepSpaceStructureConstructionState", "Technology", "Tutorial", "ButtonTutorial", "SliderTutorial",
        "WaitForOverlay", "WaitForOrbitManagementActive", "CameraTutorial", "Repair", "PlanetDefence",
        "PlanetPopulation", "RaiseTaxes", "RaiseMoral", "UnitsInSystem", "DestroyAllEnemiesInStarsystem",
        "UnitSpotted", "ColonyCount", "FactionOwnsUnit", "UnitCommandSet"};
    // These types do not look at keys, so the strange key below neither stops the goal nor gets
    // logged.
    const std::set<std::string> withoutParameters = {"WaitForBattleStart", "Delay", "Tutorial",
                                                     "WaitForOrbitManagementActive", "Repair"};
    // Must stop the test on a mismatch, since the loop uses the length of the name list to index
    // the table.
    ASSERT_EQ(goalTypeTable().size(), names.size());
    for (size_t index = 0; index < names.size(); ++index) {
        const std::string& name = names[index];
        EXPECT_EQ(goalTypeTable()[index].name, name);
        std::unique_ptr<Goal> plain(createGoalFromLabel(name + ":x"));
        ASSERT_TRUE(plain) << name;
        // BoolSet waits for false by default, which a variable never set already holds; a near-unit goal whose
        // target is gone and a star-system goal without a system are fulfilled at once (their own tests); a
        // Dialog that never started has no timer, which counts as reached (a restored one moves on).
        const std::set<std::string> fulfilledAtOnce = {"BoolSet", "MoveUnitsNearUnit", "MoveUnitsToStarsystem",
                                                       "MoveUnitsOutOfStarsystem", "Dialog"};
        if (!fulfilledAtOnce.count(name))
            EXPECT_FALSE(plain->check()) << name << ": fulfilled before it ran";

        // Drops whatever the plain goal may have logged, so that the comparison below sees the
        // strange key's line alone.
        log.clear();
        std::unique_ptr<Goal> strange(createGoalFromLabel(name + ":x zzz:1"));
        if (withoutParameters.count(name)) {
            EXPECT_TRUE(strange) << name;
            EXPECT_TRUE(log.lines().empty()) << name;
        } else {
            EXPECT_FALSE(strange) << name;
            EXPECT_EQ(log.lines(), std::vector<std::string>{"ERROR: " + name + " unknown parameter: zzz"});
        }
    }
}

TEST_F(GoalFactoryTest, GoalNodesAreReadFromTheirShapeNode)
{
    TiXmlDocument document;
    ASSERT_TRUE(document.LoadFile(std::string(VR_FIXTURES_DIR) + "/missions/nodes.graphml"));
    // The elements belong to the document, which must live as long as this map is used. The ids
    // looked up below must exist in the fixture file: for an unknown one, operator[] would add a
    // null entry and pass null to the factory.
    std::map<std::string, const TiXmlElement*> nodes;
    for (const TiXmlElement* node = document.RootElement()->FirstChildElement("graph")->FirstChildElement("node");
         node; node = node->NextSiblingElement("node"))
        nodes[node->Attribute("id")] = node;

    std::unique_ptr<Goal> goal(createGoal(nodes["goal"]));
    auto* stargate = dynamic_cast<GoalMoveUnitsNearStargate*>(goal.get());
    ASSERT_NE(stargate, nullptr);
    EXPECT_EQ(stargate->labelPrefix, "arrived");
    EXPECT_EQ(stargate->id, "g1");
    // Nodes that are not goals are turned down without a log line. The temporary unique_ptr frees
    // a goal should one be made against expectation.
    for (const char* other : {"start", "ellipse", "noShapeType", "white"})
        EXPECT_EQ(std::unique_ptr<Goal>(createGoal(nodes[other])), nullptr) << other;
    EXPECT_TRUE(log.lines().empty());
}

} // namespace
