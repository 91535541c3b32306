// The shipped computer-opponent files, read through the system's own loaders from content/: every action and
// goal is configured, taking a ship is cheaper than building one, the default agent builds its modules with
// research weights and focus entries that name shipped technologies, and every research priority names a
// technology of its race's tree.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include <tinyxml.h>

#include "ai/AIAgent.h"
#include "ai/AISystem.h"
#include "ai/modules/AIResearchModule.h"
#include "ai/planner/AIActionTable.h"
#include "ai/planner/AIGoalTable.h"
#include "core/XmlDocumentLoader.h"
#include "core/xml/TempProfile.h"
#include "gamedata/GameData.h"
#include "network/SessionPlayer.h"
#include "support/TestFiles.h"

namespace {

// Loads the shipped content through AISystem and checks names that tie separate files together by
// text alone. The fixture makes the content folder the working directory before it creates the
// system, because the relative paths under data and techxml are resolved from there. AISystem is
// one shared instance, so it is destroyed before and after each test and no tables or agents carry
// over. The first test follows the chain from tables to agent to research module; the second
// compares the research priorities with the technology files directly.
class AIShippedConfigurationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(getcwd(previous, sizeof previous), previous);
        ASSERT_EQ(chdir(VR_CONTENT_DIR), 0);
        AISystem::destroy();
        AISystem::create();
    }
    void TearDown() override
    {
        AISystem::destroy();
        EXPECT_EQ(chdir(previous), 0);
    }
    TempProfile profile{true};
    char previous[4096] = {};
};

} // namespace

TEST_F(AIShippedConfigurationTest, EveryActionAndGoalIsConfiguredAndTheDefaultAgentBuildsItsModules)
{
    AISystem& system = *AISystem::getInstance();
    ASSERT_NE(nullptr, system.getActionTable());
    ASSERT_NE(nullptr, system.getGoalTable());
    TiXmlDocument actions;
    // The raw files are read beside the tables because a goal that its file does not mention still
    // exists in the table with default values. Asking the table alone would hide a missing
    // element.
    ASSERT_TRUE(loadXmlDocument(actions, "data\\ai\\Actions.xml"));
    TiXmlDocument goals;
    ASSERT_TRUE(loadXmlDocument(goals, "data\\ai\\Goals.xml"));
    for (int i = 0; i < AI_ACTION_COUNT; ++i)
        EXPECT_NE(nullptr, actions.RootElement()->FirstChildElement(actionName(i).c_str())) << actionName(i);
    for (int i = 0; i < AI_GOAL_COUNT; ++i)
        EXPECT_NE(nullptr, goals.RootElement()->FirstChildElement(goalName(i).c_str())) << goalName(i);
    const AIActionTable& table = *system.getActionTable();
    EXPECT_LT(table.action(AI_ACTION_SELECT_SHIP)->getCost(), table.action(AI_ACTION_BUILD_SHIP)->getCost());
    // A goal missing from the file has a relevance of 0, so a value above 0 shows that these goals
    // were really given one.
    for (int goal : {AI_GOAL_COLONIZE_PLANET, AI_GOAL_EXPLORE, AI_GOAL_HARVEST_RESOURCES, AI_GOAL_CREATE_INFRASTRUCTURE,
                     AI_GOAL_PROTECT})
        EXPECT_GT(system.getGoalTable()->goal(goal)->getConfiguredRelevance(), 0.0f) << goalName(goal);

    SessionPlayer owner(L"computer", 3);
    GameData match;
    // Set before the agent is made, so that createAgent reads the definition at once and returns
    // null if it fails. Without game data the agent would be kept with its definition unread.
    ASSERT_TRUE(AISystem::setGameData(&match));
    AIAgent* agent = system.createAgent(&owner);
    ASSERT_NE(nullptr, agent) << "the default agent definition reads";
    // Index 2 is the research module. The cast is not checked at run time, so it depends on the
    // fixed order of the modules.
    auto* research = static_cast<AIResearchModule*>(agent->getWorldModule(2));
    ASSERT_NE(nullptr, research);
    EXPECT_FALSE(research->getWeights().empty());
    ASSERT_FALSE(research->getFocus().empty());
    const std::string technologies = readTextFile("techxml/Technologies.xml");
    // A weight's name may be any part of the technology text, whereas a focus entry below has to
    // be a complete id.
    for (const auto& weight : research->getWeights())
        EXPECT_NE(std::string::npos, technologies.find(weight.first)) << weight.first;
    for (const std::string& focus : research->getFocus())
        EXPECT_NE(std::string::npos, technologies.find("<id>" + focus + "</id>")) << focus;

    TiXmlDocument definition;
    ASSERT_TRUE(loadXmlDocument(definition, system.getDefaultAgentPath()));
    const TiXmlElement* worldValues = definition.RootElement()->FirstChildElement("worldValues");
    ASSERT_NE(nullptr, worldValues);
    // The modules replace a missing setting with a default and go on, so a key dropped from the
    // file would otherwise go unnoticed.
    for (const char* key : {"MaxExploreJumps", "DesiredResourceGrowth", "DesiredDefenseValue", "research"})
        EXPECT_NE(nullptr, worldValues->FirstChildElement(key)) << key;
}

TEST_F(AIShippedConfigurationTest, EveryResearchPriorityNamesATechnologyOfItsRacesTree)
{
    const std::string technologies = readTextFile("techxml/Technologies.xml");
    for (const char* race : {"Humans", "Xor", "Arthrox"}) {
        const std::string tree = readTextFile(std::string("techxml/Techtree") + race + ".xml");
        // Stops here on an empty text, because each search below would then fail and blame the
        // priorities instead of the file.
        ASSERT_FALSE(tree.empty()) << race;
        for (const char* suffix : AIResearchModule::PRIORITY_SUFFIXES) {
            // The id is the race name with the suffix joined on directly, without a separator.
            const std::string id = race + std::string(suffix);
            EXPECT_NE(std::string::npos, technologies.find("<id>" + id + "</id>")) << id;
            // The closing bracket is part of the search, so an id that is only the beginning of a
            // longer one does not match.
            EXPECT_NE(std::string::npos, tree.find(">technology " + id + "<")) << id << " is in no node of its tree";
        }
    }
}
