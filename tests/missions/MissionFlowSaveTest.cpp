// The running flow in a savegame: the active fragments nested as they run, the ended ones as "dontStartFF",
// and a restore that resumes without running start instructions again.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include <tinyxml.h>

#include "missions/MissionFlow.h"
#include "MissionTestSupport.h"

namespace {

// The same mission as a fresh load would build it: outer holds inner, outer leads to after; done is separate.
struct SavedMission {
    SavedMission()
    {
        // All four fragments exist before any edge is drawn, because the edges below look their
        // ends up by id.
        for (const char* id : {"outer", "inner", "after", "done"}) {
            auto* fragment = new FlowFragment(id, &flow);
            // The map only keeps a pointer to each goal, so that a test can set its flags after
            // the fragment has taken it.
            goals[id] = new FlagGoal(std::string("goal_") + id);
            fragment->setGoal(goals[id]);
            fragment->addStartInstruction(new RecordingInstruction(journal, std::string("start ") + id));
            flow.addFragment(fragment);
        }
        flow.getFragment("outer")->addChild(flow.getFragment("inner"));
        flow.getFragment("outer")->addSuccessor(flow.getFragment("after"));
        flow.getFragment("done")->addSuccessor(flow.getFragment("after"));
        // Outer and done run side by side, and both lead to after, so the end of either one is
        // enough to start it.
        flow.startFragments = {flow.getFragment("outer"), flow.getFragment("done")};
    }
    FlowFragment* operator[](const char* id) const { return flow.getFragment(id); }

    MissionFlow flow{"m"};
    std::map<std::string, FlagGoal*> goals;
    std::vector<std::string> journal;
};

// Stream printing drops indentation and line breaks, so a saved flow can be compared as one plain
// string.
std::string written(MissionFlow& flow)
{
    TiXmlElement element("mission");
    flow.exchange(&element, true);
    TiXmlPrinter printer;
    printer.SetStreamPrinting();
    element.Accept(&printer);
    return printer.Str();
}

// The assertion returns from this helper only, not from the calling test: on a parse error the
// flow is left unread and the test runs on with a recorded failure.
void readInto(MissionFlow& flow, const std::string& xml)
{
    TiXmlDocument document;
    document.Parse(xml.c_str());
    ASSERT_FALSE(document.Error()) << xml;
    flow.exchange(document.RootElement(), false);
}

class MissionFlowSaveTest : public ::testing::Test {
protected:
    MissionLogSandbox log;
};

TEST_F(MissionFlowSaveTest, NestedRoundTripResumesWithoutStartingAgain)
{
    SavedMission saved;
    saved.flow.start();
    saved.goals["done"]->completed = true;
    saved.flow.update();  // done ends; after waits for nothing: outer's alternative is still running
    ASSERT_EQ(saved.flow.active.size(), 1u);
    const std::string xml = written(saved.flow);
    // Outer appears nowhere: the start of after stopped it without finishing it, so it is neither
    // an active fragment nor an ended one. Done did finish and is kept as dontStartFF.
    EXPECT_EQ(xml, "<mission><flowFragment id=\"after\" /><dontStartFF id=\"done\" /></mission>");

    SavedMission early;
    early.flow.start();
    const std::string nested = written(early.flow);
    EXPECT_EQ(nested, "<mission><flowFragment id=\"outer\"><flowFragment id=\"inner\" /></flowFragment>"
                      "<flowFragment id=\"done\" /></mission>");

    SavedMission restored;
    readInto(restored.flow, nested);
    restored.flow.start();
    // An empty journal is what tells a resume from a fresh start, which would have recorded
    // entries such as "start outer" and would leave the same active list.
    EXPECT_TRUE(restored.journal.empty()) << "restored steps resume, their start instructions do not run again";
    EXPECT_EQ(restored.flow.active, (std::vector<FlowFragment*>{restored["outer"], restored["done"]}));
    EXPECT_EQ(restored["outer"]->active, (std::vector<FlowFragment*>{restored["inner"]}));
    EXPECT_TRUE(restored["inner"]->started);
    EXPECT_EQ(restored.goals["inner"]->activations, 1) << "resume reaches the goal";
    // Saving again directly after the resume gives the same text, so a save and load without an
    // update between them loses nothing.
    EXPECT_EQ(written(restored.flow), nested);
}

TEST_F(MissionFlowSaveTest, EndedFragmentsStayEndedAndUnknownIdsAreSkippedSilently)
{
    SavedMission restored;
    readInto(restored.flow, "<mission><flowFragment id=\"ghost\"/><flowFragment id=\"outer\"/>"
                            "<dontStartFF id=\"after\"/><dontStartFF id=\"nobody\"/><dontStartFF id=\"after\"/></mission>");
    // The line for outer is the only one: ghost and nobody match no fragment and are passed over
    // without an error.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"added FlowFragment 'outer' to active FlowFragments."});
    // The id after is given twice as dontStartFF but must be listed once.
    EXPECT_EQ(restored.flow.getFinished(), (std::vector<FlowFragment*>{restored["after"]}));
    restored.flow.start();
    // Outer was restored without inner inside it, so its own goal is all it still waits for.
    restored.goals["outer"]->answer = true;
    EXPECT_TRUE(restored.flow.update()) << "outer's successor was ended before the save";
    EXPECT_FALSE(restored["after"]->started);
}

// The three cases are a repeat among siblings, a fragment inside itself, and one fragment under
// two different parents. The first place read wins, and a parent is logged before the fragments
// inside it.
TEST_F(MissionFlowSaveTest, AFragmentIsRestoredAtMostOnce)
{
    struct Case {
        const char* xml;
        std::vector<std::string> lines;
    } cases[] = {
        {"<mission><flowFragment id=\"outer\"/><flowFragment id=\"outer\"/></mission>",
         {"added FlowFragment 'outer' to active FlowFragments.", "ERROR: FlowFragment 'outer' restored twice"}},
        {"<mission><flowFragment id=\"outer\"><flowFragment id=\"outer\"/></flowFragment></mission>",
         {"added FlowFragment 'outer' to active FlowFragments.", "ERROR: FlowFragment 'outer' restored twice"}},
        {"<mission><flowFragment id=\"outer\"><flowFragment id=\"inner\"/></flowFragment>"
         "<flowFragment id=\"done\"><flowFragment id=\"inner\"/></flowFragment></mission>",
         {"added FlowFragment 'outer' to active FlowFragments.", "added FlowFragment 'inner' to active FlowFragments.",
          "added FlowFragment 'done' to active FlowFragments.", "ERROR: FlowFragment 'inner' restored twice"}},
    };
    for (const Case& c : cases) {
        log.clear();
        SavedMission restored;
        readInto(restored.flow, c.xml);
        EXPECT_EQ(log.lines(), c.lines) << c.xml;
        restored.flow.start();
        // Every goal now says yes, including that of after, which starts when outer or done ends.
        // One update must therefore run the whole flow out, which shows that the refused repeat
        // left nothing active behind.
        for (auto& goal : restored.goals)
            goal.second->answer = true;
        EXPECT_TRUE(restored.flow.update()) << c.xml;
    }
}

} // namespace
