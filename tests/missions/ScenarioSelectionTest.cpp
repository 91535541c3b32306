// Choosing the scenario in the mission manager: single missions and campaign scenarios by their id, the
// empty mission when none loads, the campaign kept or cleared, and a start only while enabled; the check of a
// scenario with and without its galaxy file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "MissionTestSupport.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "missions/FlowFragment.h"
#include "missions/Mission.h"
#include "missions/MissionManager.h"

namespace {

namespace fs = std::filesystem;

// With `startInstructions`, the step's white node holds them: they run when the step starts.
std::string scenarioFile(const std::string& id, const std::string& dataPairs = "",
                         const std::string& startInstructions = "")
{
    // With no instructions the string stays empty and the step keeps just its Delay node, so the
    // file is still well formed.
    const std::string instructions =
        startInstructions.empty()
            ? std::string()
            : "<node id=\"i\"><data><y:ShapeNode><y:Fill color=\"#FFFFFF\"/><y:Shape type=\"rectangle\"/>"
              "<y:NodeLabel>" + startInstructions + "</y:NodeLabel></y:ShapeNode></data></node>";
    // The id appears twice: as the mission's ID and, with "_step" added, as the step's name, which
    // the tests look up in the active list. dataPairs follows the id with nothing between, so it
    // has to begin with a space, as " gameData:field" does. The edge from MissionStart names the
    // step to begin with.
    return "<?xml version=\"1.0\"?>\n<graphml xmlns:y=\"y\"><graph id=\"G\">"
           "<node id=\"m\" yfiles.foldertype=\"group\"><data><y:GroupNode><y:NodeLabel>mission</y:NodeLabel>"
           "</y:GroupNode></data><graph id=\"m:\">"
           "<node id=\"start\"><data><y:ShapeNode><y:NodeLabel>MissionStart</y:NodeLabel></y:ShapeNode></data></node>"
           "<node id=\"data\"><data><y:ShapeNode><y:NodeLabel>data ID:" + id + dataPairs +
           "</y:NodeLabel></y:ShapeNode></data></node>"
           "<node id=\"s\" yfiles.foldertype=\"group\"><data><y:GroupNode><y:NodeLabel>step:" + id +
           "_step</y:NodeLabel></y:GroupNode></data><graph id=\"s:\"><node id=\"g\"><data><y:ShapeNode>"
           "<y:NodeLabel>Delay:100000</y:NodeLabel><y:Shape type=\"roundrectangle\"/></y:ShapeNode></data></node>"
           + instructions + "</graph></node>"
           "</graph></node><edge source=\"start\" target=\"s\"/></graph></graphml>\n";
}

// Each test gets its own folder, log sandbox and mission manager. TearDown deletes the folder
// before the members are destroyed, so the manager outlives the files it scanned.
class ScenarioSelectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the real name over the six trailing X's in this buffer, so the string
        // must be modifiable and must end in them; root takes the result afterwards.
        std::string pattern = (fs::temp_directory_path() / "vr-scenarios-XXXXXX").string();
        ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
        root = pattern;
        // The folder is named apart from the id: scenarios are asked for by id.
        write("data/missions/single_missions/folder-a/folder-a.graphml", scenarioFile("alpha"));
        write("data/missions/human/ep/ep.graphml", scenarioFile("episode"));
        // The root is set and the two files are written before the scan, since setScenario finds
        // scenarios by what the scan recorded. A test that writes a further file has to scan
        // again.
        manager.missionRoot = root;
        manager.scanMissionFiles();
    }
    void TearDown() override
    {
        // The overload with an error code does not throw, so a failed removal cannot end the test
        // run from TearDown.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    // Creates the parent folders as needed and replaces a file that is already there. The path is
    // relative to root, so this must not run before SetUp has set it.
    void write(const std::string& relative, const std::string& text)
    {
        const fs::path path = fs::path(root) / relative;
        fs::create_directories(path.parent_path());
        // The stream is a temporary: it is flushed and closed at the end of this statement, so a
        // scan on the next line reads the whole text.
        std::ofstream(path) << text;
    }

    MissionLogSandbox log;
    std::string root;
    // This is a separate object from MissionManager::getSingleton(). What an instruction does to
    // the singleton does not show here, which is why the NewScenario test below sets up the
    // singleton instead.
    MissionManager manager;
};

// The rows run on one manager and build on each other. Row three makes "human" the current
// campaign, and row four then shows that naming this campaign with a scenario it lacks leaves no
// campaign at all. Reordering the rows would lose that step from set to cleared.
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
        // A scenario that cannot be found still yields a mission object, whose id is the text
        // "null"; the pointer itself is not null. Callers tell the two outcomes apart by the id.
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

// The counterpart to row four of the table above: there the campaign is known and the scenario is
// not in it, so the campaign is cleared. Here the campaign name itself is unknown and "human"
// stays, yet the mission is still replaced by the empty one.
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
    // setScenario loads the mission without starting it: active stays empty until an update runs
    // with enabled set, and an update before that returns false.
    manager.setScenario("alpha", "");
    EXPECT_TRUE(manager.getMission()->active.empty());
    EXPECT_FALSE(manager.updateScenario());

    manager.enabled = true;
    manager.pendingCampaign = "human";
    manager.pendingScenario = "episode";
    // A single update does both parts: it switches from "alpha" to the pending "episode" and
    // starts it, so the first step is already active when the call returns.
    manager.updateScenario();
    EXPECT_EQ(manager.getMission()->id, "episode");
    // The pending name is used up by the switch; left in place, it would ask for the same switch
    // again at the next update.
    EXPECT_TRUE(manager.pendingCampaign.empty());
    ASSERT_EQ(manager.getMission()->active.size(), 1u);
    EXPECT_EQ(manager.getMission()->active[0]->id, "episode_step");
}

TEST_F(ScenarioSelectionTest, NothingRunsBeforeAScenarioIsSet)
{
    // This manager has neither scanned nor been given a scenario, so enabled alone must not be
    // enough for an update to report a running mission.
    MissionManager fresh;
    EXPECT_FALSE(fresh.isMissionActive());
    fresh.enabled = true;
    EXPECT_FALSE(fresh.updateScenario());
}

TEST_F(ScenarioSelectionTest, APendingScenarioWithoutACampaignChangesNothing)
{
    manager.setScenario("alpha", "");
    manager.enabled = true;
    // pendingCampaign stays empty, and that holds the switch back: the update neither leaves
    // "alpha" nor clears the scenario name.
    manager.pendingScenario = "episode";
    manager.updateScenario();
    EXPECT_EQ(manager.getMission()->id, "alpha");
    EXPECT_EQ(manager.pendingScenario, "episode") << "the names stay pending";
}

// A mission's NewScenario only names the next scenario; the mission manager's next update plays it. The
// instruction reaches the application's mission manager, so that one is set up here and put back after.
TEST_F(ScenarioSelectionTest, NewScenarioIsPendingUntilTheNextUpdateSwitchesToIt)
{
    // The folder is "hand-over" and the id "handover", so the lookup below again goes by id. The
    // instruction sits in the step's white node and runs with the step's start.
    write("data/missions/single_missions/hand-over/hand-over.graphml",
          scenarioFile("handover", "", "NewScenario(campaign:human scenario:episode)"));
    MissionManager* missions = MissionManager::getSingleton();
    // The destructor puts the singleton back on each way out of the test, including the early
    // return of a failed ASSERT. It runs before TearDown deletes the folder, and it sets the old
    // root before it scans, so the list of scenarios matches that root again. The old root is
    // copied here, before the lines below overwrite it.
    struct Restore {
        MissionManager* missions;
        std::string root;
        ~Restore()
        {
            missions->setMission(nullptr);
            missions->enabled = false;
            missions->pendingCampaign.clear();
            missions->pendingScenario.clear();
            missions->missionRoot = root;
            missions->scanMissionFiles();
        }
    } restore{missions, missions->missionRoot};
    missions->missionRoot = root;
    missions->scanMissionFiles();
    missions->enabled = true;
    missions->setScenario("handover", "");
    ASSERT_EQ(missions->getMission()->id, "handover");
    // Its step has started (at once or at the first update): the names wait, the mission plays on.
    for (int update = 0; update < 3 && missions->pendingCampaign.empty(); ++update)
        missions->updateScenario();
    // Up to three updates were allowed for the step to start. If the name is still missing, the
    // log lines are printed to show why, and the checks that depend on it are skipped.
    ASSERT_EQ(missions->pendingCampaign, "human") << ::testing::PrintToString(log.lines());
    EXPECT_EQ(missions->pendingScenario, "episode");
    EXPECT_EQ(missions->getMission()->id, "handover");
    EXPECT_EQ(missions->currentCampaign, nullptr);

    // One more update is enough for the switch: the mission, its campaign and the started step are
    // all checked after this single call, and both pending names must be empty again.
    missions->updateScenario();
    ASSERT_NE(missions->getMission(), nullptr);
    EXPECT_EQ(missions->getMission()->id, "episode");
    ASSERT_NE(missions->currentCampaign, nullptr);
    EXPECT_EQ(missions->currentCampaign->id, "human");
    EXPECT_TRUE(missions->pendingCampaign.empty());
    EXPECT_TRUE(missions->pendingScenario.empty());
    ASSERT_EQ(missions->getMission()->active.size(), 1u) << "the new scenario is started";
    EXPECT_EQ(missions->getMission()->active[0]->id, "episode_step");
}

// "a-twin" sorts before "folder-a" although it is written later, so the choice does not follow the
// order of creation. The directory tells the twins apart, since both missions carry the id
// "alpha"; it is kept with backslashes, relative to the root, and ends in one.
TEST_F(ScenarioSelectionTest, OfTwoFilesWithOneIdTheFirstInScanOrderIsPlayed)
{
    write("data/missions/single_missions/a-twin/a-twin.graphml", scenarioFile("alpha"));
    manager.scanMissionFiles();
    manager.setScenario("alpha", "");
    EXPECT_EQ(manager.getMission()->id, "alpha");
    EXPECT_EQ(manager.getMission()->directory, "data\\missions\\single_missions\\a-twin\\");
}

// A goal that notes the game data it is checked against.
struct CheckedGoal : FlagGoal {
    CheckedGoal() : FlagGoal("checked") {}
    bool validate(GameData* gameData) override
    {
        seen.push_back(gameData);
        return true;
    }
    std::vector<GameData*> seen;
};

TEST_F(ScenarioSelectionTest, AScenarioStartsFromItsGalaxyFileOrAsANewGameWithoutOne)
{
    // "field" stands for galaxies/field.xml under the mission's own folder; the label gives
    // neither folder nor extension. The content is copied from a shipped mission, whose two star
    // systems are the count expected below.
    write("data/missions/single_missions/g/g.graphml", scenarioFile("withgalaxy", " gameData:field"));
    write("data/missions/single_missions/g/galaxies/field.xml",
          readTextFile(std::string(VR_CONTENT_DIR) + "/data/missions/single_missions/mission-01/galaxies/mission-01.xml"));
    manager.scanMissionFiles();
    // The working folder belongs to the whole process, so the old one is noted here and set again
    // after the loop.
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof(here)), nullptr);
    ASSERT_EQ(chdir(root.c_str()), 0);  // the game opens the scenario's paths from its working folder
    struct Case {
        const char* scenario;
        size_t systems;  // 0: a new game
    };
    for (const Case& c : {Case{"withgalaxy", 2}, Case{"alpha", 0}}) {
        SCOPED_TRACE(c.scenario);
        manager.setScenario(c.scenario, "");
        Mission* mission = manager.getMission();
        ASSERT_EQ(mission->id, c.scenario);
        // The probe is added after the scenario is loaded and before the check, so that the check
        // finds it among the mission's fragments. The bare pointer is kept to read the goal's
        // record afterwards.
        auto* goal = new CheckedGoal();
        auto* fragment = new FlowFragment("probe", mission);
        fragment->setGoal(goal);
        mission->addFragment(fragment);
        // The caller owns the returned game data, and a null result means a new game. The
        // unique_ptr frees it at the end of each round, after the comparison below has used its
        // address.
        std::unique_ptr<GameData> data(checkCampaignScenario(mission, ""));
        if (c.systems) {
            ASSERT_NE(data, nullptr);
            EXPECT_EQ(data->getGalaxy()->getStarsystems().size(), c.systems);
        } else {
            EXPECT_EQ(data, nullptr);
        }
        // The list must hold exactly one entry. For "alpha" that entry is a null pointer: the
        // fragments are checked once even when there is no galaxy to check them against.
        EXPECT_EQ(goal->seen, std::vector<GameData*>{data.get()}) << "the fragments are checked against it";
    }
    ASSERT_EQ(chdir(here), 0);
    for (const std::string& line : log.lines())
        EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
}

TEST(MissionFileNames, UnusableNamesAreRefused)
{
    // The refused names cover the empty name, the parent folder, both kinds of separator, a drive
    // colon and an absolute path. A dot inside a name is fine, as "galaxy.xml" below shows.
    for (const char* bad : {"", "..", "../x", "a/b", "a\\b", "c:x", "/abs"})
        EXPECT_FALSE(isUsableMissionFileName(bad)) << bad;
    // The length is given because the literal alone would end at the null character and become
    // plain "a", which would not test the embedded one.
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
    // The name climbs out of the mission's folder, so it is refused as a name. The result is null,
    // as for a mission without game data, and the log line quotes both the name and the directory
    // unchanged.
    mission.gameData = "..\\..\\secret";
    EXPECT_EQ(checkCampaignScenario(&mission, ""), nullptr);
    const std::vector<std::string> lines = log.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "ERROR: unusable file name '..\\..\\secret' in Mission-XML-File 'data\\missions\\single_missions\\x\\'"),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "checking Scenario 'x'"), lines.end());
}

} // namespace
