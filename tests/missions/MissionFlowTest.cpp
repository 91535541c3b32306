// A mission's flow of fragments: activation along normal edges, either-joins, kill edges, sub-fragments,
// same-frame chains and the mission's finish message.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

#include "missions/GoalFinishedMessage.h"
#include "missions/MissionFlow.h"
#include "missions/MissionPanel.h"
#include "missions/MissionStep.h"
#include "MissionTestSupport.h"

namespace {

// A small mission graph: steps by id, each optionally with a FlagGoal, each with a recording start and finish
// instruction.
class Graph {
public:
    // Goals, fragments and the mission each report to a recorder of their own, so a test can count
    // one kind of message without filtering out the others.
    Graph() { flow.addReceiver(&missionHeard, false); }

    // Without a goal a step has nothing to wait for and ends in the first update that reaches it,
    // unless it has sub-fragments. Tests that need a step to stay active must ask for a goal and
    // leave its answer unset.
    FlowFragment* step(const std::string& id, bool withGoal = false)
    {
        auto* fragment = new MissionStep(id, &flow);
        if (withGoal) {
            goals[id] = new FlagGoal("goal_" + id);
            fragment->setGoal(goals[id]);
            goals[id]->addReceiver(&goalHeard, false);
        }
        fragment->addStartInstruction(new RecordingInstruction(journal, "start " + id));
        fragment->addFinishInstruction(new RecordingInstruction(journal, "finish " + id));
        fragment->addReceiver(&fragmentHeard, false);
        // The check sits in the helper so that an id used twice in one graph fails the test
        // instead of quietly leaving a step out.
        EXPECT_TRUE(flow.addFragment(fragment));
        return fragment;
    }
    FlowFragment* operator[](const std::string& id) const { return flow.getFragment(id); }
    // Entries are compared whole, so "start b" does not also count a longer id that begins with b.
    int count(const std::string& entry) const { return static_cast<int>(std::count(journal.begin(), journal.end(), entry)); }
    size_t missionFinishes() const { return missionHeard.heard.size(); }

    MissionFlow flow{"mission"};
    std::map<std::string, FlagGoal*> goals;
    std::vector<std::string> journal;
    FinishRecorder goalHeard;
    FinishRecorder fragmentHeard;
    FinishRecorder missionHeard;
};

class MissionFlowTest : public ::testing::Test {
protected:
    // The panel is a singleton and would outlive the test, so it is destroyed here to keep its
    // entries from showing up in the next one.
    void TearDown() override { MissionPanel::destroySingleton(); }
    MissionLogSandbox log;
};

TEST_F(MissionFlowTest, EitherJoinStopsTheOtherRunningAlternative)
{
    Graph g;
    FlowFragment* a = g.step("a", true);
    FlowFragment* b = g.step("b", true);
    FlowFragment* c = g.step("c", true);
    a->addSuccessor(c);
    b->addSuccessor(c);
    g.flow.startFragments = {a, b};
    g.flow.start();
    // No goal has answered yet, so a and b both stay active and each goal has been asked once
    // before the join is tried.
    EXPECT_FALSE(g.flow.update());

    g.goals["a"]->answer = true;
    log.clear();
    EXPECT_FALSE(g.flow.update());
    EXPECT_EQ(g.flow.active, (std::vector<FlowFragment*>{c}));
    EXPECT_TRUE(b->stopped);
    EXPECT_EQ(g.goals["b"]->stops, 1);
    // The order matters: the finished step leaves first, then the alternative that is still
    // running, and only then does the common successor enter the list.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"removed FlowFragment 'a' from active FlowFragments.",
                                                     "removed FlowFragment 'b' from active FlowFragments.",
                                                     "added FlowFragment 'c' to active FlowFragments."}));
    // The count is taken after the join rather than assumed, because b was legitimately asked
    // while it was still running.
    const int checksOfB = g.goals["b"]->checks;
    g.flow.update();
    EXPECT_EQ(g.goals["b"]->checks, checksOfB) << "a stopped alternative is never asked again";
    // Being stopped is not finishing: the finish instructions of b must not run.
    EXPECT_EQ(g.count("finish b"), 0);
}

TEST_F(MissionFlowTest, KillEdgeAtTheTopEndsTheTargetForGood)
{
    Graph g;
    FlowFragment* a = g.step("a", true);
    FlowFragment* b = g.step("b", true);
    FlowFragment* later = g.step("later", true);
    a->addKillTarget(b);
    a->addSuccessor(later);
    // This edge leads back into the killed step and gives the flow a later chance to start it
    // again, which the kill has to prevent.
    later->addSuccessor(b);
    // b first: started after it, a would leave the list as b's indirect predecessor.
    g.flow.startFragments = {b, a};
    g.flow.start();
    g.goals["a"]->answer = true;
    g.flow.update();
    EXPECT_TRUE(b->stopped);
    // Unlike an alternative stopped by a join, a killed step is recorded as finished, and that
    // keeps later edges from activating it.
    EXPECT_TRUE(g.flow.isFinished(b));
    EXPECT_EQ(g.flow.active, (std::vector<FlowFragment*>{later}));

    g.goals["later"]->answer = true;
    EXPECT_TRUE(g.flow.update()) << "the normal edge into the killed step activates nothing";
    // The single start is the one from the start list, so the edge from later added none.
    EXPECT_EQ(g.count("start b"), 1);
    // The mission still ends properly: with later done and b barred, nothing is active and the
    // finish message goes out once.
    EXPECT_EQ(g.missionFinishes(), 1u);
}

TEST_F(MissionFlowTest, KillEdgeThreeLevelsDownEndsTheTargetAndTheFinishedStepThere)
{
    Graph g;
    FlowFragment* outer = g.step("outer");
    FlowFragment* middle = g.step("middle");
    FlowFragment* inner = g.step("inner", true);
    FlowFragment* victim = g.step("victim", true);
    FlowFragment* next = g.step("next", true);
    // Outer and middle have no goals, so each ends only when the steps inside it are done. The
    // kill edge and the normal edge both work within the active list of middle, not that of the
    // flow.
    outer->addChild(middle);
    middle->addChild(inner);
    middle->addChild(victim);
    inner->addSuccessor(next);
    inner->addKillTarget(victim);
    g.flow.startFragments = {outer};
    g.flow.start();
    ASSERT_EQ(middle->active, (std::vector<FlowFragment*>{inner, victim}));

    g.goals["inner"]->answer = true;
    EXPECT_FALSE(g.flow.update());
    // One update has to do three things to this list: take inner out as finished, take victim out
    // as killed and put next in.
    EXPECT_EQ(middle->active, (std::vector<FlowFragment*>{next})) << "the finished step leaves its parent's list";
    EXPECT_TRUE(victim->stopped);
    EXPECT_EQ(g.count("start next"), 1);
    EXPECT_EQ(g.count("finish inner"), 1);

    g.goals["next"]->answer = true;
    // The end of next empties middle, which ends and in turn ends outer and the mission, all
    // within the same update.
    EXPECT_TRUE(g.flow.update());
    EXPECT_EQ(g.count("finish middle"), 1);
    EXPECT_EQ(g.count("finish outer"), 1);
    EXPECT_EQ(g.count("finish victim"), 0);
    EXPECT_EQ(g.missionFinishes(), 1u);
}

TEST_F(MissionFlowTest, AReachedGoalWaitsForItsSubFragment)
{
    Graph g;
    FlowFragment* parent = g.step("parent", true);
    FlowFragment* child = g.step("child", true);
    parent->addChild(child);
    g.flow.startFragments = {parent};
    g.flow.start();
    g.goals["parent"]->answer = true;

    // The first update finds the parent's goal reached and the second must not ask it again, hence
    // a single check after two calls. The step itself stays active because child has not ended.
    EXPECT_FALSE(g.flow.update());
    EXPECT_FALSE(g.flow.update());
    EXPECT_EQ(g.goals["parent"]->checks, 1) << "a fulfilled goal is not asked again";
    // The goal reports as soon as it is reached, while its step is still held open by the child.
    ASSERT_EQ(g.goalHeard.heard.size(), 1u);
    // The channel tells the kinds of message apart: 0 comes from a goal, 1 from a fragment and 2
    // from the mission.
    EXPECT_EQ(g.goalHeard.heard[0].channel, 0);
    EXPECT_EQ(g.goalHeard.heard[0].goal, static_cast<Goal*>(g.goals["parent"]));
    EXPECT_EQ(g.count("finish parent"), 0);

    g.goals["child"]->answer = true;
    EXPECT_TRUE(g.flow.update());
    // Starts run from the outside in and finishes from the inside out, so the parent's finish
    // instruction can rely on the child's having run.
    EXPECT_EQ(g.journal, (std::vector<std::string>{"start parent", "start child", "finish child", "finish parent"}));
    ASSERT_EQ(g.fragmentHeard.heard.size(), 2u);
    EXPECT_EQ(g.fragmentHeard.heard[0].fragment, child);
    EXPECT_EQ(g.fragmentHeard.heard[1].fragment, parent);
    EXPECT_EQ(g.fragmentHeard.heard[1].channel, 1);
    // A fragment's message fills in only the fragment; mission and goal stay null, so a receiver
    // must look at the channel before using a pointer.
    EXPECT_EQ(g.fragmentHeard.heard[1].mission, nullptr);
    EXPECT_EQ(g.fragmentHeard.heard[1].goal, nullptr);
}

TEST_F(MissionFlowTest, FiveGoalLessStepsFinishInOneUpdateAndTheMissionReportsOnce)
{
    Graph g;
    std::vector<FlowFragment*> chain;
    for (const char* id : {"s1", "s2", "s3", "s4", "s5"}) {
        chain.push_back(g.step(id));
        // Each new step is linked from the one before it: once s3 is added the size is 3, and
        // chain[1], which is s2, gets s3 as its successor.
        if (chain.size() > 1)
            chain[chain.size() - 2]->addSuccessor(chain.back());
    }
    g.flow.startFragments = {chain[0]};
    g.flow.start();
    // A step started during an update is processed in that same update, so the chain does not lose
    // a frame for each step.
    EXPECT_TRUE(g.flow.update());
    EXPECT_EQ(g.journal, (std::vector<std::string>{"start s1", "finish s1", "start s2", "finish s2", "start s3",
                                                   "finish s3", "start s4", "finish s4", "start s5", "finish s5"}));
    ASSERT_EQ(g.missionFinishes(), 1u);
    EXPECT_EQ(g.missionHeard.heard[0].channel, 2);
    EXPECT_EQ(g.missionHeard.heard[0].mission, &g.flow);
    EXPECT_EQ(g.missionHeard.heard[0].fragment, nullptr);
    EXPECT_EQ(g.missionHeard.heard[0].firstId, -1);
    // Further updates keep answering true but must not send the finish message a second time.
    EXPECT_TRUE(g.flow.update());
    EXPECT_TRUE(g.flow.update());
    EXPECT_EQ(g.missionFinishes(), 1u);
    EXPECT_TRUE(MissionPanel::getSingleton()->getEntries().empty()) << "every finished step hid its text";
}

TEST_F(MissionFlowTest, AnEmptyStartListNeverReports)
{
    Graph g;
    g.step("unreached", true);
    g.flow.start();
    // With nothing active the update answers true at once, yet a flow that never ran a step has
    // not finished anything and sends no message.
    EXPECT_TRUE(g.flow.update());
    EXPECT_TRUE(g.flow.update());
    EXPECT_EQ(g.missionFinishes(), 0u);
    EXPECT_EQ(g.count("start unreached"), 0);
}

TEST_F(MissionFlowTest, DuplicateIdIsRefusedAndTheFirstKept)
{
    MissionFlow flow("m");
    auto* first = new FlowFragment("step", &flow);
    // The refused fragment stays with the caller, so a smart pointer holds it here, while the
    // accepted one is left to the flow.
    std::unique_ptr<FlowFragment> second(new FlowFragment("step", &flow));
    EXPECT_TRUE(flow.addFragment(first));
    EXPECT_FALSE(flow.addFragment(second.get()));
    EXPECT_EQ(flow.getFragment("step"), first);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"ERROR: FlowFragment with ID 'step' already exists."});
}

TEST_F(MissionFlowTest, ACompletedGoalIsNotAskedNorFinishedByItsOwner)
{
    Graph g;
    FlowFragment* step = g.step("s", true);
    g.flow.startFragments = {step};
    g.flow.start();
    g.goals["s"]->completed = true;
    // The flag alone ends the step. The goal is neither asked nor made to report, but the step's
    // own finish instruction still runs.
    EXPECT_TRUE(g.flow.update());
    EXPECT_EQ(g.goals["s"]->checks, 0);
    EXPECT_TRUE(g.goalHeard.heard.empty());
    EXPECT_EQ(g.count("finish s"), 1);
}

TEST_F(MissionFlowTest, ValidationAsksEveryoneAndAndsTheAnswers)
{
    MissionFlow flow("m");
    std::vector<std::string> journal;
    auto* one = new FlowFragment("one", &flow);
    // The last argument is the answer this instruction gives when validated, so a is the first of
    // two faults planted in the same fragment.
    one->addStartInstruction(new RecordingInstruction(journal, "a", false));
    auto* goal = new FlagGoal("g");
    goal->valid = false;
    one->setGoal(goal);
    one->addFinishInstruction(new RecordingInstruction(journal, "b"));
    auto* two = new FlowFragment("two", &flow);
    two->addStartInstruction(new RecordingInstruction(journal, "c"));
    flow.addFragment(one);
    flow.addFragment(two);

    EXPECT_FALSE(flow.validate(nullptr));
    // Sorting leaves open in which order fragments and instructions are asked; only that each one
    // was asked counts.
    std::sort(journal.begin(), journal.end());
    EXPECT_EQ(journal, (std::vector<std::string>{"validate a", "validate b", "validate c"}));
    // The goal is asked although the instruction a or the goal itself answers false, so one bad
    // part does not hide others from validation.
    EXPECT_EQ(goal->validations, 1);

    // Repairing the goal leaves the instruction a as the only fault, which shows that its answer
    // alone is enough to fail the fragment.
    goal->valid = true;
    journal.clear();
    EXPECT_FALSE(one->validate(nullptr)) << "the failing start instruction still counts";
    EXPECT_TRUE(two->validate(nullptr));
}

TEST_F(MissionFlowTest, ACycleOfNormalEdgesRunsEachStepOnce)
{
    Graph g;
    FlowFragment* a = g.step("a");
    FlowFragment* b = g.step("b", true);
    FlowFragment* c = g.step("c");
    a->addSuccessor(b);
    b->addSuccessor(c);
    // When c ends, its edge points at a, which has already finished. Starting it again would send
    // the flow round the circle instead of ending it.
    c->addSuccessor(a);
    g.flow.startFragments = {a};
    g.flow.start();
    // The goal of b interrupts the circle, so the first update ends a and stops at b, and the
    // second carries on from there.
    EXPECT_FALSE(g.flow.update());
    g.goals["b"]->answer = true;
    EXPECT_TRUE(g.flow.update());
    for (const char* id : {"a", "b", "c"}) {
        EXPECT_EQ(g.count(std::string("start ") + id), 1) << id;
        EXPECT_EQ(g.count(std::string("finish ") + id), 1) << id;
    }
    EXPECT_EQ(g.missionFinishes(), 1u);
}

TEST_F(MissionFlowTest, PredecessorsLeaveDepthFirstBeforeTheTargetStarts)
{
    // p1 -> p2 -> target, and p1 still runs beside p2 (p2 came in as p1's sibling): activating the target
    // stops p1 before p2.
    Graph g;
    FlowFragment* p1 = g.step("p1", true);
    FlowFragment* p2 = g.step("p2", true);
    FlowFragment* target = g.step("target", true);
    p1->addSuccessor(p2);
    p2->addSuccessor(target);
    g.flow.startFragments = {p1};
    g.flow.start();
    // The list is filled by hand because activating p2 in the normal way would have removed p1,
    // its predecessor, and the two would never stand side by side.
    g.flow.active.push_back(p2);  // as a restore would leave it
    p2->started = true;
    log.clear();
    g.flow.activate(target);
    EXPECT_EQ(g.flow.active, (std::vector<FlowFragment*>{target}));
    // The search goes back to the farthest predecessor first, so p1 leaves before p2 although p2
    // is the direct one.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"removed FlowFragment 'p1' from active FlowFragments.",
                                                     "removed FlowFragment 'p2' from active FlowFragments.",
                                                     "added FlowFragment 'target' to active FlowFragments."}));
}

} // namespace
