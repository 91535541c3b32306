/*
 * Drives an agent's plan pool with scripted actions and goals and checks what comes out of it.
 * planForGoal searches for a plan and starts it in a slot, advanceAll moves the running plans on,
 * and the end of a plan reaches the goal as a release and the outcome receivers as a line of text.
 * Both receivers write into one shared list, so the tests can check the order of reports across
 * them as well as their number. Actions log their calls too, which shows which step was committed,
 * executed and finished.
 */
#include <gtest/gtest.h>

#include "gamedata/NetworkCommand.h"
#include "ai/planner/PlannerFixtures.h"

namespace {

// The search and the runner write to the same log, so this keeps the entries whose last word is
// commit, execute or finish. For an entry without a space, rfind gives npos, which plus one wraps
// to 0, and the whole entry is taken as the verb.
std::vector<std::string> runnerCalls(const std::vector<std::string>& calls)
{
    std::vector<std::string> picked;
    for (const std::string& call : calls) {
        const std::string verb = call.substr(call.rfind(' ') + 1);
        if (verb == "commit" || verb == "execute" || verb == "finish")
            picked.push_back(call);
    }
    return picked;
}

// An agent on the colony-shaped actions, with two outcome receivers standing for its world modules.
struct PoolFixture {
    PoolFixture()
    {
        // MoveTo needs slot 0, which SelectShip supplies, and the goal below wants slots 0 and 2,
        // so the plan is SelectShip followed by MoveTo. The receivers are told in the order of the
        // list: map first, economy second.
        actions.add(AI_ACTION_SELECT_SHIP).effect(0, 2, 0);
        actions.add(AI_ACTION_MOVE_TO).pre(0, 2, 0).effect(2, 2, 2);
        agent.reset(new AIAgent(actions.built()));
        agent->getPlanPool().setOutcomeReceivers({&map, &economy});
        goal.wants(0, 6, 16).wants(2, 5, 0);
    }
    AIPlanPool& pool() { return agent->getPlanPool(); }
    AIPlanPool::Attempt plan(ScriptedGoal& which) { return pool().planForGoal(which, agent->getPlanner()); }

    ScriptedTable actions;
    std::unique_ptr<AIAgent> agent;
    // Has to be declared before the two recorders, because members are initialised in declaration
    // order and both recorders are constructed on this list.
    std::vector<std::string> heard;
    OutcomeRecorder map{"map", heard};
    OutcomeRecorder economy{"economy", heard};
    ScriptedGoal goal{1};
};

TEST(AIPlanPoolTest, APlanWhoseStepsAllCompleteAtOnceCompletesInsidePlanForGoal)
{
    PoolFixture f;
    EXPECT_EQ(AIPlanPool::COMPLETED, f.plan(f.goal));
    EXPECT_EQ((std::vector<std::string>{"map goal 1 planet 0 success", "economy goal 1 planet 0 success"}), f.heard);
    EXPECT_EQ((std::vector<bool>{true}), f.goal.releases);
    EXPECT_EQ((std::vector<std::string>{"SelectShip commit", "SelectShip execute", "SelectShip finish",
                                        "MoveTo commit", "MoveTo execute", "MoveTo finish"}),
              runnerCalls(f.actions.calls));
    ASSERT_EQ(1, f.pool().getSlotCount());
    AIPlanSlot& slot = f.pool().getSlot(0);
    // A finished plan leaves its slot in the pool but idle: goal index -1 and no steps.
    EXPECT_EQ(-1, slot.getPlan().goalIndex());
    EXPECT_TRUE(slot.getPlan().getSteps().empty());
    // The finished steps wrote their effects into the working state.
    EXPECT_EQ(0, AIWorldState::distanceTo(*slot.getTask().worldState, f.goal.desired));

    f.pool().advanceAll();
    EXPECT_EQ(2u, f.heard.size()) << "an idle plan reports nothing";
}

TEST(AIPlanPoolTest, APlanWhoseFirstStepCannotStartReportsNothingAndReleasesWithFalse)
{
    // The first step is stopped in two ways, by refusing to execute and by failing to prepare
    // during commit. Both must end the same way, and a new fixture for each keeps the logs apart.
    for (bool refuseExecute : {true, false}) {
        PoolFixture f;
        ScriptedAction& first = f.actions.at(AI_ACTION_SELECT_SHIP);
        (refuseExecute ? first.executes : first.prepareInCommit) = false;
        EXPECT_EQ(AIPlanPool::FAILED_AT_START, f.plan(f.goal));
        EXPECT_TRUE(f.heard.empty());
        EXPECT_EQ((std::vector<bool>{false}), f.goal.releases);
        // Even a step that never got going receives its finish call, and no MoveTo call follows
        // it.
        EXPECT_EQ("SelectShip finish", runnerCalls(f.actions.calls).back());
        EXPECT_EQ(-1, f.pool().getSlot(0).getPlan().goalIndex());
    }
}

// Unlike a failure at the start, which the caller learns from the return value, a failure after
// planForGoal returned RUNNING is told to the receivers.
TEST(AIPlanPoolTest, ARunningPlanAdvancesOncePerCallAndReportsALaterStepThatCannotStart)
{
    PoolFixture f;
    f.actions.at(AI_ACTION_SELECT_SHIP).completes = false;
    f.actions.at(AI_ACTION_MOVE_TO).prepareInCommit = false;
    EXPECT_EQ(AIPlanPool::RUNNING, f.plan(f.goal));
    f.pool().advanceAll();
    EXPECT_TRUE(f.heard.empty());
    EXPECT_EQ(1, f.pool().getSlot(0).getPlan().goalIndex());

    // This one advance both completes SelectShip and tries to start MoveTo. MoveTo cannot prepare,
    // so the failure comes in the same call and not in the next one.
    f.actions.at(AI_ACTION_SELECT_SHIP).completes = true;
    f.pool().advanceAll();
    EXPECT_EQ((std::vector<std::string>{"map goal 1 planet 0 failure", "economy goal 1 planet 0 failure"}), f.heard);
    EXPECT_EQ((std::vector<bool>{false}), f.goal.releases);
}

// A goal whose target is gone ends its running plan with failure at the next advance, before any step is
// asked again, so the goal is free to take another target.
TEST(AIPlanPoolTest, ARunningPlanWhoseGoalNoLongerWantsItsTargetEndsWithFailure)
{
    PoolFixture f;
    f.actions.at(AI_ACTION_SELECT_SHIP).completes = false;
    EXPECT_EQ(AIPlanPool::RUNNING, f.plan(f.goal));
    f.pool().advanceAll();
    EXPECT_EQ(1, f.pool().getSlot(0).getPlan().goalIndex()) << "wanted: still running";

    f.goal.wanted = false;
    f.actions.at(AI_ACTION_SELECT_SHIP).completes = true; // the step would complete now
    f.pool().advanceAll();
    EXPECT_EQ(-1, f.pool().getSlot(0).getPlan().goalIndex());
    EXPECT_EQ((std::vector<std::string>{"map goal 1 planet 0 failure", "economy goal 1 planet 0 failure"}), f.heard);
    EXPECT_EQ((std::vector<bool>{false}), f.goal.releases);
    // The bind made while planning is balanced by the release at the end of the plan.
    EXPECT_EQ(0, f.goal.getReferences());
}

TEST(AIPlanPoolTest, SlotsAreReusedInIndexOrderAndAdvancedFromTheLast)
{
    PoolFixture f;
    ScriptedAction& select = f.actions.at(AI_ACTION_SELECT_SHIP);
    // Holds every plan at its first step, so the three plans stay in their slots together.
    select.completes = false;
    ScriptedGoal other(3);
    other.wants(0, 6, 16).wants(2, 5, 0);
    EXPECT_EQ(AIPlanPool::RUNNING, f.plan(f.goal));
    EXPECT_EQ(AIPlanPool::RUNNING, f.plan(f.goal)); // the same goal twice, in its own slot
    EXPECT_EQ(AIPlanPool::RUNNING, f.plan(other));
    ASSERT_EQ(3, f.pool().getSlotCount());
    EXPECT_EQ(2, f.goal.getReferences());
    EXPECT_NE(f.pool().getSlot(0).getTask().id, f.pool().getSlot(1).getTask().id);
    EXPECT_NE(f.pool().getSlot(0).getTask().blackboard.get(), f.pool().getSlot(1).getTask().blackboard.get());

    const int firstTask = f.pool().getSlot(0).getTask().id;
    // Different planets in the blackboards make the reports tell which slot they came from.
    f.pool().getSlot(0).getTask().blackboard->planet = 10;
    f.pool().getSlot(2).getTask().blackboard->planet = 12;
    // With completes still false, just the tasks listed here finish their step: those in slots 0
    // and 2. Slot 2 reports first because the pool is walked from its end, and slot 1 goes on
    // running.
    select.completedTasks = {firstTask, f.pool().getSlot(2).getTask().id};
    f.pool().advanceAll();
    EXPECT_EQ((std::vector<std::string>{"map goal 3 planet 12 success", "economy goal 3 planet 12 success",
                                        "map goal 1 planet 10 success", "economy goal 1 planet 10 success"}),
              f.heard);

    // Slot 0 keeps its task id, so an id left in this list would let the next plan complete at
    // once instead of staying in the slot.
    select.completedTasks.clear();
    ScriptedGoal third(5);
    third.wants(0, 6, 16).wants(2, 5, 0);
    EXPECT_EQ(AIPlanPool::RUNNING, f.plan(third));
    EXPECT_EQ(3, f.pool().getSlotCount());
    // Slots 0 and 2 are both idle at this point; the lower index is taken and the pool does not
    // grow.
    EXPECT_EQ(5, f.pool().getSlot(0).getPlan().goalIndex());
    EXPECT_EQ(firstTask, f.pool().getSlot(0).getTask().id) << "a slot keeps its task id";
    EXPECT_EQ(-1, f.pool().getSlot(2).getPlan().goalIndex());

    // Destroying the agent frees the running plans without releasing their goals.
    f.agent.reset();
    // The goal was bound twice and released once, when slot 0 completed; the reference of the plan
    // in slot 1 remains.
    EXPECT_EQ(1, f.goal.getReferences());
    EXPECT_EQ(1, third.getReferences());
}

// An answer finds its task through mRequester, which must equal the id of a task in the pool. A
// finished construction stores the unit id, here 77, and a failed one stores -2. A finished one
// with unit -1 stores nothing, so a step waiting for the result would still see it as absent.
TEST(AIPlanPoolTest, ConstructionAnswersReachTheBlackboardOfTheTaskThatSentTheOrder)
{
    const struct {
        const char* name;
        bool done;
        bool forTask; // else the given request id
        int32_t requester, unit;
        bool stored;
        int32_t result;
    } cases[] = {
        {"done", true, true, 0, 77, true, 77},
        {"failed", false, true, 0, -1, true, -2},
        {"done without a request id", true, false, -1, 77, false, 0},
        {"failed without a request id", false, false, -1, 77, false, 0},
        {"done without a result object", true, true, 0, -1, false, 0},
        {"done for no task of this agent", true, false, 123456, 77, false, 0},
    };
    for (const auto& c : cases) {
        PoolFixture f;
        // Keeps the plan running, so its task is waiting in slot 0 when the answer arrives.
        f.actions.at(AI_ACTION_SELECT_SHIP).completes = false;
        EXPECT_EQ(AIPlanPool::RUNNING, f.plan(f.goal));
        AIBlackboard& blackboard = *f.pool().getSlot(0).getTask().blackboard;
        // A known start value makes an answer that was passed over visible: the result must still
        // be 0 and the flag unset.
        blackboard.productionResult = 0;
        NetworkCommand answer(4, 2, 1);
        // For rows with forTask set, the requester column is ignored, because the id is known only
        // after planning.
        answer.mRequester = c.forTask ? f.pool().getSlot(0).getTask().id : c.requester;
        answer.mUnitId = c.unit;
        if (c.done)
            f.agent->onConstructionDone(answer);
        else
            f.agent->onConstructionFailed(answer);
        EXPECT_EQ(c.stored, blackboard.has(AIBlackboard::PRODUCTION_RESULT)) << c.name;
        EXPECT_EQ(c.result, blackboard.productionResult) << c.name;
    }
}

} // namespace
