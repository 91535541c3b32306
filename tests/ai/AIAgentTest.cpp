// The agent: its definition file (what fails, what the cost scales become), game data accepted once, the
// order in which one think step asks the goals, the harvest check, and the bound on a repeated goal whose
// every plan fails or completes at once.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ai/AIAgent.h"
#include "ai/modules/AIWorldModule.h"
#include "ai/planner/AIGoalTable.h"
#include "ai/planner/PlannerFixtures.h"
#include "gamedata/Economy.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "network/SessionPlayer.h"
#include "core/xml/TempProfile.h"

namespace {

// Runs AIAgent against scripted goals and actions, so that a test can see which goals were asked
// and what became of each target they bound. The fixture moves into a fresh temporary folder,
// where a test writes its definition file, and then builds an agent on the shared goal and action
// tables. Handing that agent a GameData is the step that reads the definition and builds the
// modules. The goals log their index into one common list, and think() is judged by that list or
// by a goal's bind and release counts.
const int32_t FACTION = 3;

// A goal that records every relevance question and answers 1.0 the given number of times (-1: always).
class RecordingGoal : public ScriptedGoal {
public:
    // The list is held by reference, so goals built on the same vector write one common sequence,
    // and that sequence keeps the order across goals. The vector must be alive whenever a goal is
    // asked.
    RecordingGoal(int index, std::vector<int>& asked) : ScriptedGoal(index), asked(asked) {}
    float relevance(const AIAgent*) override
    {
        // Logged before the answer is worked out, so a goal that answers 0 still shows up as
        // asked.
        asked.push_back(getIndex());
        if (relevantTimes == 0)
            return 0.0f;
        // A negative count is not lowered, so -1 keeps answering 1.0, while a count of 2 answers
        // 1.0 twice and then 0.
        if (relevantTimes > 0)
            --relevantTimes;
        return 1.0f;
    }
    int relevantTimes = -1;

private:
    std::vector<int>& asked;
};

class AIAgentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/vr_agent_XXXXXX";
        folder = mkdtemp(pattern);
        // Saved before the folder changes, because TearDown needs it to get back.
        ASSERT_EQ(getcwd(previous, sizeof previous), previous);
        ASSERT_EQ(chdir(folder.c_str()), 0);
        owner.mFactionId = FACTION;
        owner.mClientId = 7;
        // Actions as the plan pool's own tests shape them: a plan that completes at once unless told otherwise.
        actions.add(AI_ACTION_SELECT_SHIP).effect(0, 2, 0);
        actions.add(AI_ACTION_MOVE_TO).pre(0, 2, 0).effect(2, 2, 2);
        actions.built();
        for (int i = 0; i < AI_GOAL_COUNT; ++i) {
            auto* goal = new RecordingGoal(i, asked);
            // Refusing to bind keeps a goal that is asked from leading to a plan. A test that
            // wants plans switches this on for the one goal it studies.
            goal->binds_ = false;
            goal->wants(0, 6, 16).wants(2, 5, 0);
            // The table takes ownership on the next line. This raw pointer is kept so that tests
            // can reach the goal's counters, and it is usable as long as the table holds the goal.
            recording[i] = goal;
            goals.setGoal(std::unique_ptr<AIGoal>(goal));
        }
    }
    void TearDown() override
    {
        // Leaves the temporary folder before it is deleted, so that the process does not stay in a
        // directory that no longer exists.
        EXPECT_EQ(chdir(previous), 0);
        std::system(("rm -rf " + folder).c_str());
    }
    // Names are relative, so the file lands in the temporary folder that SetUp made the working
    // directory.
    void write(const std::string& name, const std::string& text) { std::ofstream(name) << text; }
    std::unique_ptr<AIAgent> makeAgent(const std::string& path)
    {
        return std::unique_ptr<AIAgent>(new AIAgent(&goals, path, &owner, actions.built()));
    }
    // A faction of the agent's id with the given boronium and choxid stock.
    Faction* addFaction(float boronium, float choxid)
    {
        auto* faction = new Faction(&match);
        faction->id = FACTION;
        faction->resources = new Economy(faction, nullptr);
        faction->resources->resources.set(1, boronium);
        faction->resources->resources.set(2, choxid);
        match.addFaction(faction);
        return faction;
    }

    TempProfile profile{true};
    std::string folder;
    char previous[4096] = {};
    SessionPlayer owner{L"computer", 3};
    ScriptedTable actions;
    AIGoalTable goals;
    RecordingGoal* recording[AI_GOAL_COUNT] = {};
    std::vector<int> asked;
    GameData match;
};

// A definition without a worldValues element is refused, so the tests here that need a working
// agent put this section into theirs.
const char* const WORLD_VALUES = "<worldValues><MaxExploreJumps>2</MaxExploreJumps></worldValues>";

} // namespace

TEST_F(AIAgentTest, ADefinitionThatFailsGivesNoModulesAndOneLineNamingTheFile)
{
    struct Case {
        const char* what;
        const char* text;  // null: no file
    };
    const Case cases[] = {
        {"missing file", nullptr},
        {"broken XML", "<agent><worldValues>"},
        {"wrong root", "<computer><worldValues/></computer>"},
        {"no worldValues", "<agent><actions><MoveTo><costScale>2</costScale></MoveTo></actions></agent>"},
    };
    int n = 0;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // A new name per case, agent0.xml up to agent3.xml, means that a log line left by an
        // earlier case cannot satisfy the search for this one.
        const std::string name = "agent" + std::to_string(n++) + ".xml";
        if (each.text)
            write(name, each.text);
        std::unique_ptr<AIAgent> agent = makeAgent(name);
        // The log grows across the cases, so the lines are counted just before the read and
        // compared with the count after it.
        const size_t before = TempProfile::logLines("logAI.txt").size();
        EXPECT_FALSE(agent->readDefinition());
        const std::vector<std::string> lines = TempProfile::logLines("logAI.txt");
        // An ASSERT, because lines.back() below needs at least one line.
        ASSERT_GT(lines.size(), before);
        EXPECT_NE(std::string::npos, lines.back().find(name)) << lines.back();
        // A failed read must not leave some modules built and others missing: each index has to
        // answer null.
        for (int i = 0; i < AIAgent::WORLD_MODULE_COUNT; ++i)
            EXPECT_EQ(nullptr, agent->getWorldModule(i));
    }
}

TEST_F(AIAgentTest, TheDefinitionSetsTheCostScalesAndBuildsTheThreeModulesInIndexOrder)
{
    // MoveTo and BuildShip carry usable scales, SelectShip has no costScale, Teleport names no
    // action, and BuildStructure has a negative scale. One file thus covers the accepted,
    // defaulted, ignored and limited cases together.
    write("agent.xml", std::string("<agent><actions>"
                                   "<MoveTo><costScale>1.5</costScale></MoveTo>"
                                   "<BuildShip><costScale>0</costScale></BuildShip>"
                                   "<SelectShip/>"
                                   "<Teleport><costScale>9</costScale></Teleport>"
                                   "<BuildStructure><costScale>-2</costScale></BuildStructure>"
                                   "</actions>") +
                           WORLD_VALUES + "</agent>");
    std::unique_ptr<AIAgent> agent = makeAgent("agent.xml");
    ASSERT_TRUE(agent->setGameData(&match));
    EXPECT_EQ(4, agent->costOf(AI_ACTION_MOVE_TO, 3)) << "4.5 truncated";
    EXPECT_EQ(0, agent->costOf(AI_ACTION_BUILD_SHIP, 100));
    // The file gives -2, which would turn 100 into -200. The expected 0 shows that a negative
    // scale cannot produce a negative cost.
    EXPECT_EQ(0, agent->costOf(AI_ACTION_BUILD_STRUCTURE, 100));
    EXPECT_EQ(1.0f, agent->getCostScale(AI_ACTION_SELECT_SHIP)) << "a missing costScale is 1.0";
    EXPECT_EQ(1.0f, agent->getCostScale(AI_ACTION_EMPTY)) << "an unknown action element changes nothing";
    for (int i = 0; i < AIAgent::WORLD_MODULE_COUNT; ++i) {
        ASSERT_NE(nullptr, agent->getWorldModule(i));
        EXPECT_EQ(i, agent->getWorldModule(i)->getIndex());
        EXPECT_EQ(FACTION, agent->getWorldModule(i)->getFactionId());
        EXPECT_EQ(&match, agent->getWorldModule(i)->getGameData());
    }
    // The typed accessors must return the very objects held by index: 0 is the map module and 1
    // the economy module. The casts to void* compare plain addresses, since the two sides have
    // different pointer types.
    EXPECT_EQ(static_cast<void*>(agent->getWorldModule(0)), static_cast<void*>(agent->getMapModule()));
    EXPECT_EQ(static_cast<void*>(agent->getWorldModule(1)), static_cast<void*>(agent->getEconomyModule()));
    // The 7 is the client id that SetUp gave the owner; the agent answers from its SessionPlayer,
    // as it does for the two sources below.
    EXPECT_EQ(7, agent->getOwnerClientId());
    EXPECT_EQ(&owner.technologySource, agent->getTechnologySource());
    EXPECT_EQ(&owner.constructionSource, agent->getConstructionSource());
}

TEST_F(AIAgentTest, GameDataIsAcceptedOnce)
{
    write("agent.xml", std::string("<agent>") + WORLD_VALUES + "</agent>");
    std::unique_ptr<AIAgent> agent = makeAgent("agent.xml");
    GameData other;
    EXPECT_TRUE(agent->setGameData(&match));
    // Kept to compare after the refused call: modules built a second time would replace the one at
    // this address.
    AIWorldModule* map = agent->getWorldModule(0);
    EXPECT_FALSE(agent->setGameData(&other));
    EXPECT_EQ(&match, agent->getGameData());
    EXPECT_EQ(map, agent->getWorldModule(0)) << "the definition is not read again";
}

// A harvest is planned while a stock is low, not only once it is empty: a miner costs boronium itself.
TEST_F(AIAgentTest, OneThinkStepAsksTheGoalsInItsFixedOrderAndHarvestsOnlyWhenAStockIsLow)
{
    struct Case {
        const char* what;
        float boronium;
        float choxid;
        bool faction;
        bool harvest;
    };
    // The low mark itself does not count as low: both stocks at LOW_STOCK give no harvest, while
    // LOW_STOCK - 1 does. One low stock is enough, whatever the other holds, as the row with 500
    // choxid shows. Without a faction there is no stock to judge, so the zeros in the first row do
    // not lead to a harvest.
    const Case cases[] = {
        {"no faction", 0.0f, 0.0f, false, false},
        {"both stocked", AIAgent::LOW_STOCK, AIAgent::LOW_STOCK, true, false},
        {"choxid exactly 0", AIAgent::LOW_STOCK, 0.0f, true, true},
        {"boronium below 0", -1.0f, AIAgent::LOW_STOCK, true, true},
        {"boronium just below the low mark", AIAgent::LOW_STOCK - 1.0f, 500.0f, true, true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // A new match per case keeps one case's faction out of the next. It is declared before the
        // agent, so it is destroyed after it.
        GameData fresh;
        if (each.faction) {
            auto* faction = new Faction(&fresh);
            faction->id = FACTION;
            faction->resources = new Economy(faction, nullptr);
            faction->resources->resources.set(1, each.boronium);
            faction->resources->resources.set(2, each.choxid);
            fresh.addFaction(faction);
        }
        write("agent.xml", std::string("<agent>") + WORLD_VALUES + "</agent>");
        std::unique_ptr<AIAgent> agent = makeAgent("agent.xml");
        ASSERT_TRUE(agent->setGameData(&fresh));
        // The goals and their list are shared by all the cases, so questions from the case before
        // have to be dropped.
        asked.clear();
        agent->think();
        // Every goal refuses to bind, so a repeated goal is asked once too.
        std::vector<int> expected = {8, 1, 5, 3, 2, 7, 6};
        // Harvesting, goal 4, is asked last, after the seven goals that are asked in any case.
        if (each.harvest)
            expected.push_back(4);
        EXPECT_EQ(expected, asked);
    }
}

TEST_F(AIAgentTest, ARepeatedGoalWhoseEveryPlanFailsOrCompletesAtOnceEndsTheThinkStep)
{
    write("agent.xml", std::string("<agent>") + WORLD_VALUES + "</agent>");
    for (bool failsAtStart : {true, false}) {
        SCOPED_TRACE(failsAtStart ? "fails at start" : "completes at once");
        // With executes false the plan's first action fails to start; with true the plan completes
        // as soon as it runs. Neither leaves a running task that would end the repetition by
        // itself.
        actions.at(AI_ACTION_SELECT_SHIP).executes = !failsAtStart;
        std::unique_ptr<AIAgent> agent = makeAgent("agent.xml");
        ASSERT_TRUE(agent->setGameData(&match));
        RecordingGoal& explore = *recording[AI_GOAL_EXPLORE];
        explore.binds_ = true;
        // The goal lives in the fixture's table and serves both passes, so the counts of the first
        // pass must be cleared before the second.
        explore.binds = 0;
        explore.releases.clear();
        agent->think();
        // A plan that fails at start ends the goal's turn after one bind. A plan that completes at
        // once lets the goal be asked again, until MAX_ATTEMPTS_PER_GOAL stops it; without that
        // bound think() would not return, since this goal answers 1.0 without end.
        EXPECT_EQ(failsAtStart ? 1 : AIAgent::MAX_ATTEMPTS_PER_GOAL, explore.binds);
        EXPECT_EQ(static_cast<size_t>(explore.binds), explore.releases.size()) << "each target given back";
        // No reference may be left over, or the goal would still count a target that no plan is
        // working on.
        EXPECT_EQ(0, explore.getReferences());
    }
}
