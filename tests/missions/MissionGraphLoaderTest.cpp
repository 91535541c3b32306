// The mission graph loader on small trees written into a temporary folder: which scenario files the scan
// lists, the ERROR line each unusable file gives, and the flow a load builds from steps, goals and edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include "MissionTestSupport.h"
#include "missions/Campaign.h"
#include "missions/Mission.h"
#include "missions/MissionGraphLoader.h"
#include "missions/MissionStep.h"
#include "missions/instructions/InstructionBackToMainMenu.h"

namespace {

namespace fs = std::filesystem;

// Labels go into the XML as they are, so they must not contain characters that need escaping. The
// default shape is the one used here for goals and the start node; data nodes pass "rectangle".
std::string shapeNode(const std::string& id, const std::string& label, const std::string& type = "roundrectangle")
{
    return "<node id=\"" + id + "\"><data key=\"d6\"><y:ShapeNode><y:NodeLabel>" + label +
           "</y:NodeLabel><y:Shape type=\"" + type + "\"/></y:ShapeNode></data></node>\n";
}

// The inner text is the already built nodes of the group, placed in a graph of its own below the
// group node. Calls can be nested to any depth.
std::string groupNode(const std::string& id, const std::string& label, const std::string& inner)
{
    return "<node id=\"" + id + "\" yfiles.foldertype=\"group\"><data key=\"d6\"><y:ProxyAutoBoundsNode>"
           "<y:Realizers><y:GroupNode><y:NodeLabel>" + label + "</y:NodeLabel></y:GroupNode></y:Realizers>"
           "</y:ProxyAutoBoundsNode></data><graph id=\"" + id + ":\">\n" + inner + "</graph></node>\n";
}

// The colour decides the kind of edge: the default black is a normal one, and #FF0000 makes a kill
// edge that does not count as a connection from the start node.
std::string edge(const std::string& source, const std::string& target, const std::string& colour = "#000000")
{
    return "<edge source=\"" + source + "\" target=\"" + target + "\"><data key=\"d10\"><y:PolyLineEdge>"
           "<y:LineStyle color=\"" + colour + "\"/></y:PolyLineEdge></data></edge>\n";
}

// A whole file: the mission group holding the start node, the data node and the given nodes.
std::string graphFile(const std::string& data, const std::string& nodes, const std::string& edges)
{
    // The data node comes before the given nodes, so a second data node passed in is read later
    // and can override it. Edges stand in the outer graph, outside the mission group whose nodes
    // they join.
    return "<?xml version=\"1.0\"?>\n<graphml xmlns:y=\"http://www.yworks.com/xml/graphml\"><graph id=\"G\">\n" +
           groupNode("m", "mission", shapeNode("start", "MissionStart") + shapeNode("data", data, "rectangle") + nodes) +
           edges + "</graph></graphml>\n";
}

// This is the least a usable scenario needs: an ID and a start node connected to one step. Tests
// then differ only in path and ID.
std::string simpleGraph(const std::string& id)
{
    return graphFile("data ID:" + id, groupNode("s1", "step:first", shapeNode("g1", "Delay:10")),
                     edge("start", "s1"));
}

class MissionGraphLoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so the string must be writable and holds the
        // real folder name only after the call. Each test gets a fresh folder.
        std::string pattern = (fs::temp_directory_path() / "vr-graph-loader-XXXXXX").string();
        ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
        root = pattern;
    }
    void TearDown() override
    {
        // Passing an error code keeps a failed clean-up from throwing out of the teardown.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    // Writes a file under the root; the path is given with "/".
    void write(const std::string& relative, const std::string& text)
    {
        const fs::path path = fs::path(root) / relative;
        fs::create_directories(path.parent_path());
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete on disk before a loader opens it.
        std::ofstream(path) << text;
    }
    bool logged(const std::string& line) const
    {
        // The whole line has to match, not just a part of it, so the wording of each message is
        // pinned as well.
        const std::vector<std::string> lines = log.lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    MissionLogSandbox log;
    std::string root;
};

TEST_F(MissionGraphLoaderTest, ScanListsOnlyFilesNamedAfterTheirFolderInNameOrder)
{
    // The folder b-dir is written before a-dir so that the expected order cannot come from the
    // order of creation.
    write("data/missions/single_missions/b-dir/b-dir.graphml", simpleGraph("second"));
    write("data/missions/single_missions/a-dir/a-dir.graphml", simpleGraph("first"));
    // The next files must each be left out for a different reason: a folder starting with a dot, a
    // file not named after its folder, and a file lying directly in the missions folder without
    // one of its own.
    write("data/missions/single_missions/.hidden/.hidden.graphml", simpleGraph("hidden"));
    write("data/missions/single_missions/misnamed/other.graphml", simpleGraph("misnamed"));
    write("data/missions/single_missions/plain.graphml", simpleGraph("plain"));
    // A folder beside single_missions becomes a campaign with the folder's name as its id, but
    // only if it holds a scenario: the folder named empty and the one starting with a dot give
    // none.
    write("data/missions/human/ep1/ep1.graphml", simpleGraph("episode"));
    write("data/missions/empty/nothing/readme.txt", "no graph here");
    write("data/missions/.dot/x/x.graphml", simpleGraph("dotted"));

    std::vector<ScenarioInfo> singles;
    std::vector<std::unique_ptr<Campaign>> campaigns;
    MissionGraphLoader(root).scan(singles, campaigns);

    ASSERT_EQ(singles.size(), 2u);
    EXPECT_EQ(singles[0].id, "first");
    // Listed paths use backslashes and are relative to the root, although the files were written
    // with forward slashes.
    EXPECT_EQ(singles[0].path, "data\\missions\\single_missions\\a-dir\\a-dir.graphml");
    // Both text keys come from the ID: "first" gives "[first]" for the name and "[first_desc]" for
    // the description.
    EXPECT_EQ(singles[0].nameKey, "[first]");
    EXPECT_EQ(singles[0].descriptionKey, "[first_desc]");
    // The data node does not mention game data, so this is the default.
    EXPECT_TRUE(singles[0].needsGameData);
    EXPECT_EQ(singles[1].id, "second");
    ASSERT_EQ(campaigns.size(), 1u);
    EXPECT_EQ(campaigns[0]->id, "human");
    EXPECT_EQ(campaigns[0]->nameKey, "[human]");
    ASSERT_EQ(campaigns[0]->scenarios.size(), 1u);
    EXPECT_EQ(campaigns[0]->scenarios[0].id, "episode");
    EXPECT_TRUE(logged("loading scenario info: data\\missions\\single_missions\\a-dir\\a-dir.graphml"));
}

TEST_F(MissionGraphLoaderTest, EachUnusableFileIsLeftOutWithItsLine)
{
    struct Case {
        const char* name;
        std::string text;
        // A percent sign stands for the file name, which is filled in below.
        std::string line;  // empty: nothing is logged
    };
    const std::string start = shapeNode("start", "MissionStart");
    const std::string step = groupNode("s1", "step:first", shapeNode("g1", "Delay:10"));
    // Each case passes the check that stopped the one before it and fails at a later one, from
    // unparsable text down to the scenario data. Broken XML is the one failure that leaves no line
    // at all.
    const Case cases[] = {
        {"broken XML", "<graphml><graph>", ""},
        {"no graph", "<graphml/>", "ERROR: couldn't find graph in Mission-XML-File '%'."},
        {"no mission group",
         "<graphml xmlns:y=\"y\"><graph>" + groupNode("m", "other", start + step) + edge("start", "s1") +
             "</graph></graphml>",
         "ERROR: couldn't find group with label 'mission' in Mission-XML-File '%'."},
        {"no start node", graphFile("data ID:x", step, ""),
         "ERROR: couldn't find 'missionStart' in Mission-XML-File '%'."},
        {"start not connected", graphFile("data ID:x", step, ""),
         "ERROR: 'missionStart' node not connected in Mission-XML-File '%'."},
        {"start only on a red edge", graphFile("data ID:x", step, edge("start", "s1", "#FF0000")),
         "ERROR: 'missionStart' node not connected in Mission-XML-File '%'."},
        {"data without ID", graphFile("data gameData:x", step, edge("start", "s1")),
         "ERROR: couldn't read ScenarioData in Mission-XML-File '%'."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        std::string text = c.text;
        // This case shares its text with "start not connected", so the label is overwritten here
        // to remove the start node itself. The 12 is the length of "MissionStart", which occurs
        // only in that label.
        if (std::string(c.name) == "no start node") {
            const size_t at = text.find("MissionStart");
            text.replace(at, 12, "NotTheStart");
        }
        write("case.graphml", text);
        ScenarioInfo info;
        // The path is given without its extension on purpose: the loader must add it, and the
        // completed path stays in the info even when reading fails.
        info.path = "case";
        EXPECT_FALSE(MissionGraphLoader(root).readScenarioInfo(info));
        EXPECT_EQ(info.path, "case.graphml");
        if (c.line.empty()) {
            // Nothing may be logged here, so the empty log is checked directly instead of
            // searching for a line.
            EXPECT_TRUE(log.lines().empty());
            continue;
        }
        std::string line = c.line;
        line.replace(line.find('%'), 1, "case.graphml");
        EXPECT_TRUE(logged(line)) << line;
    }
}

TEST_F(MissionGraphLoaderTest, ScenarioDataLaterNodesOverrideAndFlagNeedsExactTrue)
{
    // The first data node gives the ID one and the second gives two. The second does not mention
    // needsGameData, so the value from the first still applies.
    write("sub/d.graphml",
          graphFile("data ID:one needsGameData:TRUE",
                    shapeNode("data2", "data ID:two initPhase:strategy_main colour:red", "rectangle") +
                        groupNode("s1", "step:first", shapeNode("g1", "Delay:10")),
                    edge("start", "s1")));
    ScenarioInfo info;
    // A backslash path must open the file that was written with a forward slash.
    info.path = "sub\\d.graphml";
    ASSERT_TRUE(MissionGraphLoader(root).readScenarioInfo(info));
    EXPECT_EQ(info.id, "two");
    // The flag is true when left out, but once given only the exact lower-case word keeps it so:
    // "TRUE" turns it off.
    EXPECT_FALSE(info.needsGameData);
    // An unknown key is logged and skipped without spoiling the rest, so the ID from the same node
    // still counts.
    EXPECT_TRUE(logged("unknown Scenario data: colour"));

    std::unique_ptr<Mission> mission(MissionGraphLoader(root).loadMissionGraph("sub\\d.graphml"));
    ASSERT_TRUE(mission);
    EXPECT_EQ(mission->id, "two");
    // The phase is written as a name and stored as a number: "strategy_main" becomes 9.
    EXPECT_EQ(mission->initPhase, 9);
    // The directory keeps its trailing backslash, so a file name can be appended as it is.
    EXPECT_EQ(mission->directory, "sub\\");
}

TEST_F(MissionGraphLoaderTest, MissingOrOversizedFileGivesTheNotFoundLine)
{
    EXPECT_EQ(MissionGraphLoader(root).loadMissionGraph("none.graphml"), nullptr);
    EXPECT_TRUE(logged("ERROR: Mission-XML-File 'none.graphml' not found'"));

    // The file is a single byte over the limit. Being refused for its size gives the same line as
    // a missing file.
    write("big.graphml", std::string(MissionGraphLoader::MAX_FILE_BYTES + 1, ' '));
    ScenarioInfo info;
    info.path = "big.graphml";
    EXPECT_FALSE(MissionGraphLoader(root).readScenarioInfo(info));
    EXPECT_EQ(MissionGraphLoader(root).loadMissionGraph("big.graphml"), nullptr);
    EXPECT_TRUE(logged("ERROR: Mission-XML-File 'big.graphml' not found'"));
}

TEST_F(MissionGraphLoaderTest, StepsGoalsAndEdgesBecomeTheFlow)
{
    // s1 keeps its only goal; s2 holds an unconnected goal then one with an incoming edge, so both get
    // fragments of their own; a top-level goal without edges is not built; step labels ignore a third piece.
    const std::string nodes =
        groupNode("s1", "step:first", shapeNode("g1", "Delay:10")) +
        groupNode("s2", "step:second:ignored", shapeNode("g2", "Delay:20") + shapeNode("g3", "Delay:30")) +
        shapeNode("lonely", "Delay:40") + groupNode("other", "notes", shapeNode("g9", "Delay:50")) +
        groupNode("s3", "step:third", shapeNode("g4", "Delay:60"));
    // The edges cover each outcome: a normal successor, an edge straight to a goal inside another
    // step, one to a node that does not exist, and a red one from s1 to s3.
    const std::string edges = edge("start", "s1") + edge("s1", "s2") + edge("s1", "g3") + edge("s2", "s3") +
                              edge("s1", "missing") + edge("s1", "s3", "#FF0000");
    write("flow.graphml", graphFile("data ID:flow", nodes, edges));

    std::unique_ptr<Mission> mission(MissionGraphLoader(root).loadMissionGraph("flow.graphml"));
    ASSERT_TRUE(mission);
    FlowFragment* s1 = mission->getFragment("first");
    FlowFragment* s2 = mission->getFragment("second");
    FlowFragment* s3 = mission->getFragment("third");
    ASSERT_TRUE(s1 && s2 && s3);
    ASSERT_EQ(mission->startFragments.size(), 1u);
    EXPECT_EQ(mission->startFragments[0], s1);
    // A step's only goal, here g1, becomes the goal of the step itself and needs no child
    // fragment.
    EXPECT_TRUE(s1->goal != nullptr);
    EXPECT_TRUE(s1->children.empty());

    // With two goals s2 cannot hold either as its own, so both become fragments with generated
    // ids.
    EXPECT_EQ(s2->goal, nullptr);
    // Only g2 is a child that starts together with s2. The edge into g3 means it waits for s1
    // instead of its group.
    ASSERT_EQ(s2->children.size(), 1u);
    // Searching backwards from position 0 can only match at the very beginning, so a result of 0
    // means the id starts with "FF_".
    EXPECT_EQ(s2->children[0]->id.rfind("FF_", 0), 0u);
    EXPECT_EQ(mission->fragments.size(), 5u);  // three steps and the two goal fragments of s2

    // Successors keep the order of the edges in the file: s2 first, then the fragment of g3. The
    // edge to the missing node adds no entry, only the line checked at the end.
    ASSERT_EQ(s1->successors.size(), 2u);
    EXPECT_EQ(s1->successors[0], s2);
    EXPECT_NE(s1->successors[1], s2->children[0]);
    EXPECT_EQ(s1->successors[1]->id.rfind("FF_", 0), 0u);
    // The red edge goes to the kill targets and does not make s1 a predecessor of s3, which keeps
    // s2 as its only one. A kill edge therefore never takes part in a join.
    ASSERT_EQ(s1->killTargets.size(), 1u);
    EXPECT_EQ(s1->killTargets[0], s3);
    ASSERT_EQ(s3->predecessors.size(), 1u);
    EXPECT_EQ(s3->predecessors[0], s2);
    EXPECT_TRUE(logged("found FlowFragment with broken link:first"));
}

TEST_F(MissionGraphLoaderTest, StepsNestedTooDeepAreNotFollowed)
{
    std::string inner = shapeNode("g", "Delay:1");
    // The nest is built from the inside out, so the last round makes s1, the outermost step and
    // the one the start node leads to. It ends up one level deeper than allowed.
    for (int depth = MissionGraphLoader::MAX_STEP_DEPTH + 1; depth >= 1; --depth)
        inner = groupNode("s" + std::to_string(depth), "step:s" + std::to_string(depth), inner);
    write("deep.graphml", graphFile("data ID:deep", inner, edge("start", "s1")));
    std::unique_ptr<Mission> mission(MissionGraphLoader(root).loadMissionGraph("deep.graphml"));
    ASSERT_TRUE(mission);
    // The limit is 32 levels: s32 is still built and s33 is dropped with an error line, while the
    // mission itself loads.
    EXPECT_NE(mission->getFragment("s32"), nullptr);
    EXPECT_EQ(mission->getFragment("s33"), nullptr);
    EXPECT_TRUE(logged("ERROR: steps nested too deep in Mission-XML-File 'deep.graphml'"));
}

// A step that takes the game back to the main menu, on its own or through a step inside it: a mission's end.
bool returnsToMenu(const FlowFragment* fragment)
{
    // Both lists are searched because the return to the menu may happen when the step starts or
    // when it ends.
    for (const auto* list : {&fragment->startInstructions, &fragment->finishInstructions})
        for (const auto& instruction : *list)
            if (dynamic_cast<const InstructionBackToMainMenu*>(instruction.get()))
                return true;
    // Only sub-fragments are followed, not successors, so a step that merely leads to an end is
    // not one itself.
    return std::any_of(fragment->children.begin(), fragment->children.end(), returnsToMenu);
}

// The fragment itself is collected too. The insert fails for one already in the set, which stops
// the recursion on a circle of edges and visits shared successors once.
void collectAfter(FlowFragment* fragment, std::set<FlowFragment*>& into)
{
    if (fragment && into.insert(fragment).second)
        for (FlowFragment* next : fragment->successors)
            collectAfter(next, into);
}

// The steps still to end when a goal that leads to an end finishes: every step the goal's ancestors led to
// beside it, and what follows those, other than the ends themselves and what follows them.
std::vector<std::string> runningBesideAnEnd(Mission& mission)
{
    // These are the fragments with an end as a direct successor; whatever they leave running would
    // stay active beside that end.
    std::vector<FlowFragment*> endGoals;
    for (auto& entry : mission.fragments) {
        FlowFragment* fragment = entry.second.get();
        if (std::any_of(fragment->successors.begin(), fragment->successors.end(), returnsToMenu))
            endGoals.push_back(fragment);
    }
    // The set is pooled over all the end goals and contains the goals themselves, so one ending's
    // goal is not reported as left running by another.
    std::set<FlowFragment*> afterEnds;
    for (FlowFragment* goal : endGoals)
        collectAfter(goal, afterEnds);
    std::vector<std::string> missed;
    for (FlowFragment* goal : endGoals) {
        std::set<FlowFragment*> ancestors;
        std::vector<FlowFragment*> open(goal->predecessors.begin(), goal->predecessors.end());
        // The walk goes backwards over normal edges. Adding predecessors only on a first visit
        // makes it finish even when the edges form a circle.
        while (!open.empty()) {
            FlowFragment* next = open.back();
            open.pop_back();
            if (ancestors.insert(next).second)
                open.insert(open.end(), next->predecessors.begin(), next->predecessors.end());
        }
        // For example, if step A leads to goal W and to step T, and W leads to an end, then A is
        // the ancestor and W, the end and T are collected. The first two drop out as belonging to
        // the ending, and T is reported unless W has a kill edge to it.
        std::set<FlowFragment*> beside;
        for (FlowFragment* ancestor : ancestors)
            for (FlowFragment* next : ancestor->successors)
                if (!ancestors.count(next))
                    collectAfter(next, beside);
        for (FlowFragment* running : beside)
            if (!afterEnds.count(running) && !ancestors.count(running) &&
                std::find(goal->killTargets.begin(), goal->killTargets.end(), running) == goal->killTargets.end())
                missed.push_back(goal->id + " leaves " + running->id + " running");
    }
    // The sets are ordered by address, which can change between runs, so sorting gives failures a
    // stable order.
    std::sort(missed.begin(), missed.end());
    return missed;
}

TEST_F(MissionGraphLoaderTest, ShippedScenariosLoad)
{
    std::vector<ScenarioInfo> singles;
    std::vector<std::unique_ptr<Campaign>> campaigns;
    MissionGraphLoader loader(VR_CONTENT_DIR);
    loader.scan(singles, campaigns);
    ASSERT_FALSE(singles.empty());
    // The scenario is looked up by ID because its place in the list depends on the other folders.
    // The check that follows guards the use of the iterator.
    const auto m01 = std::find_if(singles.begin(), singles.end(), [](const ScenarioInfo& s) { return s.id == "mission-01"; });
    ASSERT_NE(m01, singles.end());
    std::unique_ptr<Mission> mission(loader.loadMissionGraph(m01->path));
    ASSERT_TRUE(mission);
    EXPECT_EQ(mission->gameData, "mission-01");
    ASSERT_EQ(mission->startFragments.size(), 1u);
    // The intro video first, then the briefing.
    EXPECT_EQ(mission->startFragments[0]->id, "m01_intro");
    FlowFragment* briefing = mission->getFragment("m01_briefing");
    ASSERT_TRUE(briefing);
    ASSERT_EQ(briefing->predecessors.size(), 1u);
    EXPECT_EQ(briefing->predecessors[0]->id, "m01_intro");
    FlowFragment* hold = mission->getFragment("m01_hold");
    ASSERT_TRUE(hold);
    // The kill edge ends the engaged step as soon as the hold step finishes, so the two do not go
    // on side by side.
    ASSERT_EQ(hold->killTargets.size(), 1u);
    EXPECT_EQ(hold->killTargets[0]->id, "m01_engaged");
    // Two normal edges meet in the report, so it starts when either of the two steps before it
    // ends.
    EXPECT_EQ(mission->getFragment("m01_report")->predecessors.size(), 2u);

    const auto human = std::find_if(campaigns.begin(), campaigns.end(),
                                    [](const std::unique_ptr<Campaign>& c) { return c->id == "human"; });
    ASSERT_NE(human, campaigns.end());
    // The scan sorts by name, which is what allows the episodes to be addressed by index below.
    ASSERT_EQ((*human)->scenarios.size(), 4u);
    EXPECT_EQ((*human)->scenarios[0].id, "episode-01");
    EXPECT_EQ((*human)->scenarios[1].id, "episode-02");
    std::unique_ptr<Mission> second(loader.loadMissionGraph((*human)->scenarios[1].path));
    ASSERT_TRUE(second);
    EXPECT_NE(second->getFragment("e02_patrol"), nullptr);
    EXPECT_EQ(second->startFragments[0]->id, "e02_patrol");
    std::unique_ptr<Mission> episode(loader.loadMissionGraph((*human)->scenarios[0].path));
    ASSERT_TRUE(episode);
    EXPECT_NE(episode->getFragment("e01_intro"), nullptr);

    // Every goal and instruction the shipped scenarios write is read: a refused one would be a silent gap in
    // the mission.
    for (const std::string& line : log.lines())
        EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
}

// A win or a loss ends the steps running beside it: no step text stays beside the ending's own.
TEST_F(MissionGraphLoaderTest, EveryShippedEndEndsTheStepsRunningBesideIt)
{
    std::vector<ScenarioInfo> singles;
    std::vector<std::unique_ptr<Campaign>> campaigns;
    MissionGraphLoader loader(VR_CONTENT_DIR);
    loader.scan(singles, campaigns);
    // Single missions and campaign episodes go into one list, so the same rule is applied to every
    // scenario the scan finds.
    std::vector<ScenarioInfo> all = singles;
    for (const auto& campaign : campaigns)
        all.insert(all.end(), campaign->scenarios.begin(), campaign->scenarios.end());
    int ends = 0;
    for (const ScenarioInfo& scenario : all) {
        std::unique_ptr<Mission> mission(loader.loadMissionGraph(scenario.path));
        ASSERT_TRUE(mission) << scenario.path;
        // Each step left running is added as a failure without stopping the test, so one run names
        // the gaps of all scenarios.
        for (const std::string& left : runningBesideAnEnd(*mission))
            ADD_FAILURE() << scenario.path << ": " << left;
        // A step counts as an end if the return to the menu lies in a step inside it, so one
        // ending can be counted more than once. The total is therefore checked only against a
        // lower bound.
        for (auto& entry : mission->fragments)
            ends += returnsToMenu(entry.second.get()) ? 1 : 0;
    }
    // Thirteen scenarios, mission-01 and three campaigns of four episodes, with two ends each make
    // at least 26.
    EXPECT_GE(ends, 2 * 13) << "the ends of mission-01 and the twelve episodes";
    EXPECT_EQ(campaigns.size(), 3u) << "human, Xor and Arthrox";
    for (const auto& campaign : campaigns)
        EXPECT_EQ(campaign->scenarios.size(), 4u) << campaign->id;
    // Every goal and instruction they write is read.
    for (const std::string& line : log.lines())
        EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
}

} // namespace
