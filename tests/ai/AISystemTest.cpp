// The AI system: what its configuration gives (tables, default agent, refused names), one agent per owner,
// agents made before the game data and initialised by it in order, removal order, and the task counter
// after destroy.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ai/AIAgent.h"
#include "ai/AISystem.h"
#include "ai/planner/AIActionTable.h"
#include "ai/planner/AIGoalTable.h"
#include "ai/planner/AITask.h"
#include "core/xml/TempProfile.h"
#include "gamedata/GameData.h"
#include "network/SessionPlayer.h"

namespace {

// Takes AISystem from its configuration to its destruction, in a temporary folder where data/ai
// holds just what a test writes. A test writes Config.xml and the files it needs first and then
// calls system(), which creates the shared instance. Agents are made for SessionPlayer owners.
// Before game data is set their definitions stay unread; setGameData then initialises them in
// order, and later agents are read as they are made. SetUp and TearDown destroy the instance, so
// that neither its tables nor its agents reach the next test.
const char* const GOOD_AGENT = "<agent><worldValues/></agent>";

class AISystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vr_aisystem_XXXXXX";
        folder = mkdtemp(pattern);
        ASSERT_EQ(getcwd(previous, sizeof previous), previous);
        ASSERT_EQ(chdir(folder.c_str()), 0);
        // An ofstream does not create folders, so write() would silently produce nothing without
        // this one.
        ASSERT_EQ(std::system("mkdir -p data/ai"), 0);
        AISystem::destroy();
    }
    void TearDown() override
    {
        AISystem::destroy();
        EXPECT_EQ(chdir(previous), 0);
        std::system(("rm -rf " + folder).c_str());
    }
    static void write(const std::string& name, const std::string& text) { std::ofstream("data/ai/" + name) << text; }
    // Writes Config.xml alone. The files it names are left to the test, and some tests leave out
    // the action and goal files and still get agents.
    static void writeConfig(const std::string& actions = "Actions.xml", const std::string& goals = "Goals.xml",
                            const std::string& agent = "Agent.xml")
    {
        write("Config.xml", "<aisystem><actions>" + actions + "</actions><goals>" + goals +
                                "</goals><defaultAgent>" + agent + "</defaultAgent></aisystem>");
    }
    AISystem& system()
    {
        // Creation happens through this call, so a test's files must be in place before it first
        // uses system().
        AISystem::create();
        return *AISystem::getInstance();
    }

    TempProfile profile{true};
    std::string folder;
    char previous[4096] = {};
};

} // namespace

TEST_F(AISystemTest, WithoutAUsableConfigurationNoAgentIsMadeAndOneLineSaysSo)
{
    struct Case {
        const char* what;
        const char* config;  // null: no file
        const char* line;    // in one of the new lines
        // True where exactly one new line is expected. For the refused names it is enough that one
        // of the new lines quotes the name, since others may be logged beside it.
        bool onlyLine;
    };
    // Two kinds of name are refused: one that climbs out with .. written with backslashes, and one
    // that starts at the root with a forward slash. In both, the other name in the same file is a
    // plain one, so a single bad name is enough to leave the system without agents.
    const Case cases[] = {
        {"no Config.xml", nullptr, "cannot be read", true},
        {"no aisystem element", "<config><actions>Actions.xml</actions></config>", "no aisystem", true},
        {"actions name climbing out",
         "<aisystem><actions>..\\..\\x.xml</actions><goals>Goals.xml</goals></aisystem>", "'..\\..\\x.xml'", false},
        {"absolute goals name", "<aisystem><actions>Actions.xml</actions><goals>/etc/passwd</goals></aisystem>",
         "'/etc/passwd' in", false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        std::remove("data/ai/Config.xml");
        if (each.config)
            write("Config.xml", each.config);
        // Counted before the first system() call of the case, because creating the system is what
        // reads the configuration and logs.
        const size_t before = TempProfile::logLines("logAI.txt").size();
        SessionPlayer owner(L"computer", 3);
        EXPECT_EQ(nullptr, system().createAgent(&owner));
        EXPECT_EQ(0, system().getAgentCount());
        const std::vector<std::string> lines = TempProfile::logLines("logAI.txt");
        ASSERT_GT(lines.size(), before);
        bool named = false;
        for (size_t i = before; i < lines.size(); ++i)
            named = named || lines[i].find(each.line) != std::string::npos;
        EXPECT_TRUE(named) << lines.back();
        if (each.onlyLine)
            EXPECT_EQ(before + 1, lines.size());
        // The next case needs a new instance, or it would be judged by the configuration this one
        // has read.
        AISystem::destroy();
    }
}

TEST_F(AISystemTest, TheTablesReadTheirFilesTheLaterOfTwoElementsWinningAndUnknownNamesPassedOver)
{
    writeConfig();
    // MoveTo appears twice, with cost 4 and then 7, and the 7 must win. Warp is no known action
    // and must not disturb the entries around it.
    write("Actions.xml", "<actions><MoveTo><cost>4</cost></MoveTo><Warp><cost>9</cost></Warp>"
                         "<MoveTo><cost>7</cost><precedence>2</precedence></MoveTo></actions>");
    write("Goals.xml", "<goals><Explore><relevance>0.5</relevance></Explore><Dance><relevance>3</relevance></Dance>"
                       "</goals>");
    AISystem& made = system();
    ASSERT_NE(nullptr, made.getActionTable());
    ASSERT_NE(nullptr, made.getGoalTable());
    EXPECT_EQ(7, made.getActionTable()->action(AI_ACTION_MOVE_TO)->getCost());
    EXPECT_EQ(2, made.getActionTable()->action(AI_ACTION_MOVE_TO)->getPrecedence());
    EXPECT_EQ(0.5f, made.getGoalTable()->goal(AI_GOAL_EXPLORE)->getConfiguredRelevance());
    // Protect is not in the file, so its relevance stays at the default of 0.
    EXPECT_EQ(0.0f, made.getGoalTable()->goal(AI_GOAL_PROTECT)->getConfiguredRelevance());
    // The configuration holds the bare name Agent.xml; the system puts its own folder in front.
    // The file is not written in this test, so building the path does not depend on its being
    // there.
    EXPECT_EQ("data\\ai\\Agent.xml", made.getDefaultAgentPath());
}

TEST_F(AISystemTest, AgentsMadeBeforeTheGameDataAreInitialisedInOrderUntilTheFirstFailure)
{
    writeConfig();
    write("Agent.xml", GOOD_AGENT);
    // Lacks worldValues, so reading it fails, but only once game data causes it to be read.
    write("Broken.xml", "<agent/>");
    SessionPlayer first(L"a", 3), second(L"b", 3), third(L"c", 3);
    AISystem& made = system();
    AIAgent* a = made.createAgent(&first);
    // Succeeds despite the broken definition, because no game data has been set yet and the file
    // is not read.
    AIAgent* b = made.createAgent(&second, "data\\ai\\Broken.xml");
    AIAgent* c = made.createAgent(&third);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(nullptr, made.createAgent(&first)) << "one agent per owner";
    EXPECT_EQ(3, made.getAgentCount());

    GameData match, other;
    // Goes through the agents in the order they were made: the first is initialised, the second
    // fails on its definition, and the pass stops there with false, before the third is touched.
    EXPECT_FALSE(AISystem::setGameData(&match));
    EXPECT_EQ(&match, a->getGameData());
    EXPECT_NE(nullptr, a->getMapModule());
    EXPECT_EQ(nullptr, b->getMapModule());
    EXPECT_EQ(nullptr, c->getGameData()) << "the agents after the failure stay uninitialised";
    EXPECT_TRUE(AISystem::setGameData(&match)) << "the same game data again";
    EXPECT_FALSE(AISystem::setGameData(&other)) << "every agent refuses a second game data";
    EXPECT_EQ(&match, a->getGameData());

    // With game data an agent whose definition fails is not kept.
    SessionPlayer fourth(L"d", 3);
    // Game data is set by now, so the definition is read inside createAgent. The failure comes
    // back as null and the count stays at 3.
    EXPECT_EQ(nullptr, made.createAgent(&fourth, "data\\ai\\Broken.xml"));
    EXPECT_EQ(3, made.getAgentCount());
}

TEST_F(AISystemTest, RemovingAnAgentMovesTheLastIntoItsPlace)
{
    writeConfig();
    write("Agent.xml", GOOD_AGENT);
    SessionPlayer first(L"a", 3), second(L"b", 3), third(L"c", 3);
    AISystem& made = system();
    AIAgent* a = made.createAgent(&first);
    AIAgent* b = made.createAgent(&second);
    AIAgent* c = made.createAgent(&third);
    EXPECT_TRUE(made.removeAgent(a));
    EXPECT_FALSE(made.removeAgent(a));
    ASSERT_EQ(2, made.getAgentCount());
    // The agents were a, b, c at 0, 1, 2. Removing a puts c at 0 and leaves b at 1, so an index
    // kept from before a removal may name another agent afterwards.
    EXPECT_EQ(c, made.getAgent(0));
    EXPECT_EQ(b, made.getAgent(1));
    // The lookup by owner must follow the move: the third owner's agent is now found at 0, and the
    // removed owner's gives -1.
    EXPECT_EQ(0, made.findAgentIndex(&third));
    EXPECT_EQ(-1, made.findAgentIndex(&first));
}

TEST_F(AISystemTest, DestroyingTheSystemWithItsAgentsSetsTheTaskCounterBack)
{
    writeConfig();
    write("Agent.xml", GOOD_AGENT);
    SessionPlayer owner(L"a", 3);
    ASSERT_NE(nullptr, system().createAgent(&owner));
    // Uses up one number, so that the next task's id is above 0 even if counting began at 0.
    AITask counted(nullptr);
    AITask next(nullptr);
    EXPECT_GT(next.id, 0);
    AISystem::destroy();
    EXPECT_FALSE(AISystem::exists());
    // The first task made after destroy gets 0 again, which shows that the counter was reset and
    // did not just stop.
    EXPECT_EQ(0, AITask(nullptr).id);
}
