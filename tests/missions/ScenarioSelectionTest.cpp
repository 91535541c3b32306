// Choosing the scenario in the mission manager: single missions and campaign scenarios by their id, the
// empty mission when none loads, the campaign kept or cleared, and a start only while enabled.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "MissionTestSupport.h"
#include "missions/Mission.h"
#include "missions/MissionManager.h"

namespace {

namespace fs = std::filesystem;

std::string scenarioFile(const std::string& id)
{
    return "<?xml version=\"1.0\"?>\n<graphml xmlns:y=\"y\"><graph id=\"G\">"
           "<node id=\"m\" yfiles.foldertype=\"group\"><data><y:GroupNode><y:NodeLabel>mission</y:NodeLabel>"
           "</y:GroupNode></data><graph id=\"m:\">"
           "<node id=\"start\"><data><y:ShapeNode><y:NodeLabel>MissionStart</y:NodeLabel></y:ShapeNode></data></node>"
           "<node id=\"data\"><data><y:ShapeNode><y:NodeLabel>data ID:" + id +
           "</y:NodeLabel></y:ShapeNode></data></node>"
           "<node id=\"s\" yfiles.foldertype=\"group\"><data><y:GroupNode><y:NodeLabel>step:" + id +
           "_step</y:NodeLabel></y:GroupNode></data><graph id=\"s:\"><node id=\"g\"><data><y:ShapeNode>"
           "<y:NodeLabel>Delay:100000</y:NodeLabel><y:Shape type=\"roundrectangle\"/></y:ShapeNode></data></node>"
           "</graph></node>"
           "</graph></node><edge source=\"start\" target=\"s\"/></graph></graphml>\n";
}

class ScenarioSelectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "vr-scenarios-XXXXXX").string();
        ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
        root = pattern;
        // The folder is named apart from the id: scenarios are asked for by id.
        write("data/missions/single_missions/folder-a/folder-a.graphml", scenarioFile("alpha"));
        write("data/missions/human/ep/ep.graphml", scenarioFile("episode"));
        manager.missionRoot = root;
        manager.scanMissionFiles();
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    void write(const std::string& relative, const std::string& text)
    {
        const fs::path path = fs::path(root) / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    MissionLogSandbox log;
    std::string root;
    MissionManager manager;
};

TEST_F(ScenarioSelectionTest, ScenarioByIdCampaignKeptOrCleared)
{
    struct Case {
        const char* scenario;
        const char* campaign;
        const char* missionId;
        const char* campaignAfter;  // null: none
    };
    const Case cases[] = {
        {"alpha", "", "alpha", nullptr},
        {"folder-a", "", "null", nullptr},          // the folder's name is no id
        {"episode", "human", "episode", "human"},
        {"alpha", "human", "null", nullptr},        // not a scenario of that campaign
        {"episode", "", "null", nullptr},           // campaign scenarios are no single missions
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scenario) + "/" + c.campaign);
        manager.setScenario(c.scenario, c.campaign);
        ASSERT_NE(manager.getMission(), nullptr);
        EXPECT_EQ(manager.getMission()->id, c.missionId);
        if (c.campaignAfter) {
            ASSERT_NE(manager.currentCampaign, nullptr);
            EXPECT_EQ(manager.currentCampaign->id, c.campaignAfter);
        } else {
            EXPECT_EQ(manager.currentCampaign, nullptr);
        }
    }
}

TEST_F(ScenarioSelectionTest, UnknownCampaignKeepsTheCurrentOne)
{
    manager.setScenario("episode", "human");
    manager.setScenario("episode", "nosuch");
    ASSERT_NE(manager.currentCampaign, nullptr);
    EXPECT_EQ(manager.currentCampaign->id, "human");
    EXPECT_EQ(manager.getMission()->id, "null");
}

TEST_F(ScenarioSelectionTest, StartsOnlyWhileEnabledAndTakesUpPendingCampaignChanges)
{
    manager.setScenario("alpha", "");
    EXPECT_TRUE(manager.getMission()->active.empty());
    EXPECT_FALSE(manager.updateScenario());

    manager.enabled = true;
    manager.pendingCampaign = "human";
    manager.pendingScenario = "episode";
    manager.updateScenario();
    EXPECT_EQ(manager.getMission()->id, "episode");
    EXPECT_TRUE(manager.pendingCampaign.empty());
    ASSERT_EQ(manager.getMission()->active.size(), 1u);
    EXPECT_EQ(manager.getMission()->active[0]->id, "episode_step");
}

TEST(MissionFileNames, UnusableNamesAreRefused)
{
    for (const char* bad : {"", "..", "../x", "a/b", "a\\b", "c:x", "/abs"})
        EXPECT_FALSE(isUsableMissionFileName(bad)) << bad;
    EXPECT_FALSE(isUsableMissionFileName(std::string("a\0b", 3)));
    EXPECT_TRUE(isUsableMissionFileName("mission-01"));
    EXPECT_TRUE(isUsableMissionFileName("galaxy.xml"));
}

TEST(ScenarioCheck, BadGameDataNameStartsANewGameWithALogLine)
{
    MissionLogSandbox log;
    Mission mission;
    mission.setId("x");
    mission.directory = "data\\missions\\single_missions\\x\\";
    mission.gameData = "..\\..\\secret";
    EXPECT_EQ(checkCampaignScenario(&mission, ""), nullptr);
    const std::vector<std::string> lines = log.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "ERROR: unusable file name '..\\..\\secret' in Mission-XML-File 'data\\missions\\single_missions\\x\\'"),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "checking Scenario 'x'"), lines.end());
}

} // namespace
