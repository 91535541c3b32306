/*
 * Checks the planner's search, which works backwards from the state a goal wants towards the
 * task's working state and returns the steps in the order they are to be run. The results are read
 * from the plan, from the releases the goal recorded and from the log of the scripted actions.
 * That log also shows the order in which nodes were created and replayed, so several tests fix
 * tie-breaking, successor order and buffer limits and not just the plan found. A successful search
 * leaves the goal bound, while a failed one releases it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ai/planner/AIPlan.h"
#include "ai/planner/PlannerFixtures.h"

namespace {

using Slot = AIWorldState::Slot;

// Turns the steps into names in execution order, so a failed comparison prints something readable.
std::vector<std::string> stepNames(const AIPlan& plan)
{
    std::vector<std::string> names;
    for (const AIPlanStep& step : plan.getSteps())
        names.push_back(actionName(step.action->getIndex()));
    return names;
}

// Picks the log entries of one kind and cuts the suffix off, leaving the action name. The size
// test comes first because the subtraction is unsigned and would wrap for an entry shorter than
// the suffix.
std::vector<std::string> callsEndingIn(const std::vector<std::string>& calls, const std::string& suffix)
{
    std::vector<std::string> picked;
    for (const std::string& call : calls)
        if (call.size() > suffix.size() && call.compare(call.size() - suffix.size(), suffix.size(), suffix) == 0)
            picked.push_back(call.substr(0, call.size() - suffix.size()));
    return picked;
}

// The shape of the game's own ship, place and structure actions.
void addColonyActions(ScriptedTable& actions)
{
    // Each action needs what the earlier ones supply: MoveTo needs slot 0, and the build action
    // needs slots 0 and 2. Just one order therefore works: SelectShip, MoveTo, then the build.
    actions.add(AI_ACTION_SELECT_SHIP).effect(0, 2, 0);
    actions.add(AI_ACTION_MOVE_TO).pre(0, 2, 0).effect(2, 2, 2);
    actions.add(AI_ACTION_BUILD_STRUCTURE_FROM_SHIP_COMPONENT).pre(0, 2, 0).pre(2, 2, 2).effect(1, 2, 1);
}

TEST(AIPlannerTest, AChainOverAllThreeSlotsIsFoundInTheOrderItReplays)
{
    ScriptedTable actions;
    addColonyActions(actions);
    AIAgent agent(actions.built());
    TaskContext task(agent);
    ScriptedGoal goal;
    goal.wants(0, 6, 16).wants(1, 4, 1).wants(2, 5, 0);
    AIPlan plan;

    ASSERT_TRUE(agent.getPlanner().search(goal, task.context, plan));
    EXPECT_EQ((std::vector<std::string>{"SelectShip", "MoveTo", "BuildStructureFromShipComponent"}),
              stepNames(plan));
    EXPECT_TRUE(goal.releases.empty()) << "the goal stays bound";
    EXPECT_EQ(1, goal.getReferences());

    // Replaying the steps forwards from the working state reaches what the goal wants.
    AIWorldState replay = *task.task.worldState;
    for (const AIPlanStep& step : plan.getSteps()) {
        int failed = -1;
        EXPECT_TRUE(step.action->preconditionsHold(task.context, replay, step.requirement, &failed));
        step.action->applyEffects(task.context, replay, step.requirement);
    }
    EXPECT_EQ(0, AIWorldState::distanceTo(replay, goal.desired));
    // The last step carries the goal's desired state as its requirement, since the backward search
    // starts from there.
    EXPECT_EQ(0, AIWorldState::distanceTo(plan.getSteps().back().requirement, goal.desired));
}

TEST(AIPlannerTest, AOneActionPlanRequiresTheGoalsDesiredState)
{
    ScriptedTable actions;
    actions.add(AI_ACTION_SELECT_SHIP).effect(0, 2, 0);
    AIAgent agent(actions.built());
    TaskContext task(agent);
    ScriptedGoal goal;
    goal.wants(0, 6, 16);
    AIPlan plan;
    ASSERT_TRUE(agent.getPlanner().search(goal, task.context, plan));
    ASSERT_EQ(1u, plan.getSteps().size());
    const AIWorldState& requirement = plan.getSteps()[0].requirement;
    // The requirement holds the pair the goal asked for, (6, 16) in slot 0, and not the pair (2,
    // 0) the action declares as its effect. Slots 1 and 2 stay undefined.
    EXPECT_EQ(0b001u, requirement.mask);
    EXPECT_EQ((Slot{6, 16}), requirement.slots[0]);
}

// A goal that is already satisfied gives no plan, not an empty successful one, so callers see
// false in both cases. The difference lies in the release: it is owed only after a bind that
// succeeded.
TEST(AIPlannerTest, NoPlanReleasesTheGoalOnceWithFalseAndARefusedBindReleasesNothing)
{
    ScriptedTable actions;
    addColonyActions(actions);
    AIAgent agent(actions.built());
    const struct {
        const char* name;
        bool binds;
        int kind, value;
        std::vector<bool> releases;
    } cases[] = {
        {"the working state already satisfies the goal", true, 3, -1, {false}},
        {"the goal refuses to bind", false, 6, 16, {}},
    };
    for (const auto& c : cases) {
        TaskContext task(agent);
        ScriptedGoal goal;
        goal.binds_ = c.binds;
        goal.wants(0, c.kind, c.value);
        AIPlan plan;
        EXPECT_FALSE(agent.getPlanner().search(goal, task.context, plan)) << c.name;
        EXPECT_TRUE(plan.getSteps().empty()) << c.name;
        // The refused bind is counted too, which shows the planner asks once and does not retry.
        EXPECT_EQ(1, goal.binds) << c.name;
        EXPECT_EQ(c.releases, goal.releases) << c.name;
    }
}

TEST(AIPlannerTest, EqualCostsPopTheFirstOpenNodeAndARemovalMovesTheLastIntoItsPlace)
{
    ScriptedTable actions;
    // With neverGoal set, no node is accepted as reaching the goal. The search must then go
    // through all the open nodes before giving up, which makes the full pop order visible.
    for (int index : {AI_ACTION_SELECT_SHIP, AI_ACTION_BUILD_SHIP, AI_ACTION_BUILD_STRUCTURE})
        actions.add(index).effect(0, 2, 0).neverGoal = true;
    AIAgent agent(actions.built());
    TaskContext task(agent);
    ScriptedGoal goal;
    goal.wants(0, 6, 16);
    AIPlan plan;
    EXPECT_FALSE(agent.getPlanner().search(goal, task.context, plan));
    // Opened in list order (SelectShip, BuildShip, BuildStructure), all with the same f; after the first pop
    // the last one fills the hole and comes next.
    EXPECT_EQ((std::vector<std::string>{"SelectShip", "BuildShip", "BuildStructure"}),
              callsEndingIn(actions.calls, " node"));
    // A node is logged when it is created and a replay when it is popped. Removing SelectShip from
    // the front turns the open list into BuildStructure, BuildShip.
    EXPECT_EQ((std::vector<std::string>{"SelectShip", "BuildStructure", "BuildShip"}),
              callsEndingIn(actions.calls, " replay"));
    EXPECT_EQ((std::vector<bool>{false}), goal.releases);
}

TEST(AIPlannerTest, SuccessorsAreOrderedByUnsignedPrecedenceAndListedOncePerDifferingSlot)
{
    ScriptedTable actions;
    // Lower precedence goes first: 1, then 5, then -1, which as an unsigned number is larger than
    // any positive int. A signed comparison would put BuildShip at the front.
    actions.add(AI_ACTION_SELECT_SHIP).effect(0, 2, 0).precedes(5).neverGoal = true;
    actions.add(AI_ACTION_BUILD_SHIP).effect(0, 2, 0).precedes(-1).neverGoal = true; // largest unsigned
    actions.add(AI_ACTION_BUILD_STRUCTURE).effect(0, 2, 0).effect(1, 2, 1).precedes(1).neverGoal = true;
    AIAgent agent(actions.built());
    TaskContext task(agent);
    ScriptedGoal goal;
    goal.wants(0, 6, 16).wants(1, 4, 1);
    AIPlan plan;
    EXPECT_FALSE(agent.getPlanner().search(goal, task.context, plan));
    // The root's children, in creation order: BuildStructure is listed for slots 0 and 1 and so opened twice.
    const std::vector<std::string> nodes = callsEndingIn(actions.calls, " node");
    // Makes sure the range below exists. Nodes after the first four may belong to deeper levels
    // and are not checked.
    ASSERT_GE(nodes.size(), 4u);
    EXPECT_EQ((std::vector<std::string>{"BuildStructure", "BuildStructure", "SelectShip", "BuildShip"}),
              std::vector<std::string>(nodes.begin(), nodes.begin() + 4));
}

TEST(AIPlannerTest, EightSuccessorsFromTheFirstSlotsLeaveTheLaterSlotsUnasked)
{
    // Successors are collected slot by slot into a buffer of eight, and 4 actions times 2 slots
    // fill it exactly.
    ScriptedTable actions;
    // Four actions listed for slots 0 and 1 fill the buffer; the one for slot 2 is never asked.
    for (int index :
         {AI_ACTION_SELECT_SHIP, AI_ACTION_BUILD_SHIP, AI_ACTION_SELECT_STRUCTURE, AI_ACTION_BUILD_STRUCTURE})
        actions.add(index).effect(0, 2, 0).effect(1, 2, 1).neverGoal = true;
    actions.add(AI_ACTION_MOVE_TO).effect(2, 2, 2).neverGoal = true;
    AIAgent agent(actions.built());
    TaskContext task(agent);
    ScriptedGoal goal;
    goal.wants(0, 6, 16).wants(1, 4, 1).wants(2, 5, 0);
    AIPlan plan;
    EXPECT_FALSE(agent.getPlanner().search(goal, task.context, plan));
    const std::vector<std::string> nodes = callsEndingIn(actions.calls, " node");
    ASSERT_GE(nodes.size(), 8u);
    // Only the root's own children are counted, because the limit applies to each expansion anew
    // and a deeper node may have room for MoveTo.
    EXPECT_EQ(0, std::count(nodes.begin(), nodes.begin() + 8, "MoveTo")) << "the root's eight children";
    // MoveTo is missing from the tests as well as from the nodes, so it was left out before being
    // asked anything and not rejected after a test.
    const std::vector<std::string> tested = callsEndingIn(actions.calls, " test");
    ASSERT_GE(tested.size(), 8u);
    EXPECT_EQ(0, std::count(tested.begin(), tested.begin() + 8, "MoveTo"));
}

TEST(AIPlannerTest, APoolRunningOutKeepsTheOpenNodesAndTheSearchStillSucceeds)
{
    ScriptedTable actions;
    // Two free actions whose literal preconditions disagree keep every chain open and growing; the costly
    // one reaches the goal, but only once the cheap frontier has used up the pool.
    actions.add(AI_ACTION_SELECT_SHIP).effect(0, 2, 0).pre(0, 7, 0).costs(0);
    // Whatever these two supply, they leave slot 0 requiring (7, 0) or (8, 0), which the working
    // state does not hold. Their chains therefore never end, and at cost 0 they are preferred to
    // the action that costs 5.
    actions.add(AI_ACTION_BUILD_SHIP).effect(0, 2, 0).pre(0, 8, 0).costs(0);
    actions.add(AI_ACTION_SELECT_STRUCTURE).effect(0, 2, 0).costs(5);
    AIAgent agent(actions.built());
    TaskContext task(agent);
    ScriptedGoal goal;
    goal.wants(0, 6, 16);
    AIPlan plan;
    ASSERT_TRUE(agent.getPlanner().search(goal, task.context, plan));
    // Shows that the plan was found after the pool was full and not before the limit mattered.
    EXPECT_EQ(AIPlanner::POOL_SIZE, agent.getPlanner().getNodesInUse());
    // Just the first step is fixed here: it is the one that has to start from the working state,
    // and the two free actions cannot.
    EXPECT_EQ("SelectStructure", stepNames(plan).front());
    EXPECT_TRUE(goal.releases.empty());
}

} // namespace
