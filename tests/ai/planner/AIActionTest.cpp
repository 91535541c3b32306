/*
 * Pins down how planner actions read and write world states, and what they cost. An action keeps a
 * (kind, value) pair per slot for its preconditions and effects; kind 2 is a reference that takes
 * the content of slot "value" from another state, while other kinds stand for themselves. The
 * first three tests go through checking, comparing and writing with ScriptedAction. The rest
 * examine the default table of eight actions, the reading of cost and precedence from XML, and the
 * agent's scaling of a cost. Most cases sit in tables, with the case's name or input printed on
 * failure.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <tinyxml.h>

#include "ai/planner/AIActionMoveTo.h"
#include "core/xml/TempProfile.h"
#include "ai/planner/PlannerFixtures.h"

namespace {

using Slot = AIWorldState::Slot;

// A negative slot gives a state that defines nothing, which the tables below write as (-1, 0, 0).
AIWorldState stateWith(int slot, int kind, int value)
{
    AIWorldState state;
    if (slot >= 0)
        state.setSlot(slot, kind, value);
    return state;
}

// A precondition fails only on a proven difference. In the second case (2, 0) resolves to the
// bindings' (6, 16), the state holds (6, 4), and the check fails. If either side is undefined
// there is nothing to compare, and the precondition holds.
TEST(AIActionTest, PreconditionsResolveKindTwoAgainstTheBindings)
{
    ScriptedAction ship(AI_ACTION_MOVE_TO);
    ship.pre(0, 2, 0);
    ScriptedAction literal(AI_ACTION_MOVE_TO);
    literal.pre(0, 3, 0);
    const struct {
        const char* name;
        const ScriptedAction& action;
        AIWorldState state, bindings;
        bool holds;
    } cases[] = {
        {"bound and equal", ship, stateWith(0, 6, 16), stateWith(0, 6, 16), true},
        {"bound and different", ship, stateWith(0, 6, 4), stateWith(0, 6, 16), false},
        {"state leaves the slot undefined", ship, stateWith(-1, 0, 0), stateWith(0, 6, 16), true},
        {"unresolvable: the bindings lack slot 0", ship, stateWith(0, 6, 4), stateWith(1, 6, 4), true},
        {"literal equal", literal, stateWith(0, 3, 0), stateWith(-1, 0, 0), true},
        {"literal different", literal, stateWith(0, 3, 1), stateWith(-1, 0, 0), false},
    };
    AIActionContext context;
    for (const auto& c : cases) {
        // Reset for each case: the call reports the slot that failed, here 0, and must leave -1
        // standing when the preconditions hold.
        int failed = -1;
        EXPECT_EQ(c.holds, c.action.preconditionsHold(context, c.state, c.bindings, &failed)) << c.name;
        EXPECT_EQ(c.holds ? -1 : 0, failed) << c.name;
    }
}

// The opposite default to preconditions: where an effect cannot be resolved or the state lacks the
// slot, the action counts as changing something. Kind -1 does so even when both sides are equal.
// An action without effects changes nothing.
TEST(AIActionTest, AnEffectIsSatisfiedOnlyWhenResolvableDefinedEqualAndNotOfKindMinusOne)
{
    ScriptedAction bound(AI_ACTION_SELECT_SHIP);
    bound.effect(0, 2, 0);
    ScriptedAction none(AI_ACTION_SELECT_SHIP);
    none.effect(0, -1, 0);
    ScriptedAction nothing(AI_ACTION_EMPTY);
    const struct {
        const char* name;
        const ScriptedAction& action;
        AIWorldState state, bindings;
        bool changes;
    } cases[] = {
        {"already holds", bound, stateWith(0, 6, 16), stateWith(0, 6, 16), false},
        {"differs", bound, stateWith(0, 6, 4), stateWith(0, 6, 16), true},
        {"state undefined", bound, stateWith(-1, 0, 0), stateWith(0, 6, 16), true},
        {"unresolvable", bound, stateWith(0, 6, 16), stateWith(-1, 0, 0), true},
        {"resolves to kind -1", bound, stateWith(0, -1, 0), stateWith(0, -1, 0), true},
        {"literal kind -1", none, stateWith(0, -1, 0), stateWith(-1, 0, 0), true},
        {"no effects", nothing, stateWith(0, 6, 4), stateWith(-1, 0, 0), false},
    };
    AIActionContext context;
    for (const auto& c : cases)
        EXPECT_EQ(c.changes, c.action.changesState(context, c.state, c.bindings)) << c.name;
}

TEST(AIActionTest, WritesResolveAgainstTheStateEachOperationNames)
{
    AIActionContext context;
    ScriptedAction action(AI_ACTION_BUILD_SPACE_STRUCTURE);
    // The arguments are slot, kind, value. Slot 0 requires what slot 2 holds and slot 1 the
    // literal (3, 11); the effects copy the bindings' slot 2 into slot 2 and their slot 0 into
    // slot 1.
    action.pre(0, 2, 2).pre(1, 3, 11).effect(2, 2, 2).effect(1, 2, 0);

    // Preconditions resolve against the condition state itself: slot 0 takes the state's own slot 2.
    AIWorldState conditions = stateWith(2, 5, 1);
    action.applyPreconditions(context, conditions);
    // Bit n of the mask stands for a defined slot n: slot 2 was there from the start, 0 and 1 were
    // written.
    EXPECT_EQ(0b111u, conditions.mask);
    EXPECT_EQ((Slot{5, 1}), conditions.slots[0]);
    EXPECT_EQ((Slot{3, 11}), conditions.slots[1]);
    AIWorldState unresolved;
    action.applyPreconditions(context, unresolved);
    EXPECT_EQ(0b010u, unresolved.mask) << "slot 0 names an undefined slot: nothing written";

    // Effects resolve against the bindings.
    AIWorldState bindings = stateWith(2, 5, 0);
    AIWorldState state;
    action.applyEffects(context, state, bindings);
    EXPECT_EQ(0b100u, state.mask) << "slot 1 names the bindings' undefined slot 0";
    EXPECT_EQ((Slot{5, 0}), state.slots[2]);

    // The projection takes the slot an effect names (slot c of (2, c), else the effect's own slot).
    ScriptedAction literal(AI_ACTION_BUILD_STRUCTURE);
    literal.effect(0, 2, 2).effect(1, 3, 0);
    // The effect on slot 0 names slot 2 and so receives (5, 2). The effect on slot 1 is the
    // literal (3, 0), yet the projection takes the requirement's own slot 1, (4, 1), and not the
    // literal.
    AIWorldState requirement = stateWith(2, 5, 2);
    requirement.setSlot(1, 4, 1);
    AIWorldState projected;
    literal.projectEffects(projected, requirement);
    EXPECT_EQ(0b011u, projected.mask);
    EXPECT_EQ((Slot{5, 2}), projected.slots[0]);
    EXPECT_EQ((Slot{4, 1}), projected.slots[1]);
}

TEST(AIActionTest, TheEightActionsAndTheirSlotLists)
{
    const std::unique_ptr<AIActionTable> table = AIActionTable::createDefault();
    // Rows stand in the order of the action indices, since the loop uses i for both. MoveTo, for
    // example, requires slot 0 to match the bindings and sets slot 2 from them.
    const struct {
        const char* name;
        int pre[3][2];  // {kind, value}, kind 0 for none
        int effect[3][2];
    } rows[] = {
        {"Empty", {{0, 0}, {0, 0}, {0, 0}}, {{0, 0}, {0, 0}, {0, 0}}},
        {"MoveTo", {{2, 0}, {0, 0}, {0, 0}}, {{0, 0}, {0, 0}, {2, 2}}},
        {"SelectShip", {{0, 0}, {0, 0}, {0, 0}}, {{2, 0}, {0, 0}, {0, 0}}},
        {"BuildShip", {{0, 0}, {0, 0}, {0, 0}}, {{2, 0}, {0, 0}, {0, 0}}},
        {"SelectStructure", {{0, 0}, {0, 0}, {0, 0}}, {{0, 0}, {2, 1}, {0, 0}}},
        {"BuildStructure", {{0, 0}, {0, 0}, {0, 0}}, {{0, 0}, {2, 1}, {0, 0}}},
        {"BuildStructureFromShipComponent", {{2, 0}, {0, 0}, {2, 2}}, {{0, 0}, {2, 1}, {0, 0}}},
        {"BuildSpaceStructure", {{0, 0}, {0, 0}, {2, 2}}, {{0, 0}, {2, 1}, {0, 0}}},
    };
    for (int i = 0; i < AI_ACTION_COUNT; ++i) {
        const AIAction* action = table->action(i);
        ASSERT_NE(nullptr, action);
        EXPECT_EQ(i, action->getIndex());
        EXPECT_EQ(rows[i].name, actionName(i));
        EXPECT_EQ(i, aiActionIndex(rows[i].name));
        EXPECT_EQ(1, action->getCost()) << rows[i].name;
        EXPECT_EQ(0, action->getPrecedence()) << rows[i].name;
        for (int s = 0; s < 3; ++s) {
            const bool hasPre = rows[i].pre[s][0] != 0;
            EXPECT_EQ(hasPre, action->getPreconditions().defines(s)) << rows[i].name << " pre " << s;
            if (hasPre) {
                EXPECT_EQ((Slot{rows[i].pre[s][0], rows[i].pre[s][1]}), action->getPreconditions().slots[s]);
            }
            const bool hasEffect = rows[i].effect[s][0] != 0;
            EXPECT_EQ(hasEffect, action->affectsSlot(s)) << rows[i].name << " effect " << s;
            if (hasEffect) {
                EXPECT_EQ((Slot{rows[i].effect[s][0], rows[i].effect[s][1]}), action->getEffects().slots[s]);
            }
        }
    }
    // A slot list holds the indices of the actions with an effect on that slot, in ascending
    // order. It follows from the effect columns above: slot 0 is set by SelectShip (2) and
    // BuildShip (3), slot 2 by MoveTo (1) alone.
    EXPECT_EQ((std::vector<int>{2, 3}), table->slotList(0));
    EXPECT_EQ((std::vector<int>{4, 5, 6, 7}), table->slotList(1));
    EXPECT_EQ((std::vector<int>{1}), table->slotList(2));
    // One past the last index yields null or an empty name, and an unknown name yields -1. Names
    // are compared with regard to case, so "moveTo" is unknown.
    EXPECT_EQ(nullptr, table->action(8));
    EXPECT_EQ(-1, aiActionIndex("moveTo"));
    EXPECT_EQ(-1, aiActionIndex(""));
    EXPECT_EQ("", actionName(8));

    // A context without agent, task or blackboard: nothing is bound or ordered, nothing crashes. Only Empty
    // and MoveTo prepare unconditionally; only SelectStructure "executes" (it orders nothing).
    AIActionContext context;
    for (int i = 0; i < AI_ACTION_COUNT; ++i) {
        const bool prepares = i == AI_ACTION_EMPTY || i == AI_ACTION_MOVE_TO;
        EXPECT_EQ(prepares, table->action(i)->prepare(context, AIWorldState(), true)) << i;
        EXPECT_EQ(i == AI_ACTION_SELECT_STRUCTURE, table->action(i)->execute(context)) << i;
    }
}

// Of two costs the first counts. A missing or unreadable number reads as 0, although the actions
// of createDefault() cost 1. The limits belong to the range, so 1000000 passes without a log line;
// precedence is not clamped and may be negative.
TEST(AIActionTest, ReadConfigTakesTheFirstCostAndPrecedenceAndClampsTheCost)
{
    const struct {
        const char* xml;
        int cost, precedence;
        const char* logLine;
    } cases[] = {
        {"<MoveTo><cost>5</cost><precedence>3</precedence><cost>9</cost></MoveTo>", 5, 3, nullptr},
        {"<MoveTo/>", 0, 0, nullptr},
        {"<MoveTo><cost>many</cost><precedence>-1</precedence></MoveTo>", 0, -1, nullptr},
        {"<MoveTo><cost>1000000</cost></MoveTo>", 1000000, 0, nullptr},
        {"<MoveTo><cost>-4</cost></MoveTo>", 0, 0, "AIAction MoveTo: cost -4 is outside 0..1000000, clamped to 0"},
        {"<MoveTo><cost>2000000</cost></MoveTo>", 1000000, 0,
         "AIAction MoveTo: cost 2000000 is outside 0..1000000, clamped to 1000000"},
    };
    for (const auto& c : cases) {
        // A new profile for each case, so the log holds the lines of this case alone.
        TempProfile profile(true);
        TiXmlDocument document;
        document.Parse(c.xml);
        AIActionMoveTo action;
        action.readConfig(document.RootElement());
        EXPECT_EQ(c.cost, action.getCost()) << c.xml;
        EXPECT_EQ(c.precedence, action.getPrecedence()) << c.xml;
        // Without an expected line the log must be empty: a valid value may not be reported
        // either.
        EXPECT_EQ(c.logLine ? std::vector<std::string>{c.logLine} : std::vector<std::string>{},
                  TempProfile::logLines("logAI.txt"))
            << c.xml;
    }
}

// The two kinds of negative input part ways: a scale of -2 makes the cost 0 without a word, while
// a configured cost of -1 ends at the upper limit and is logged. A scale that is not finite counts
// as 0, so infinity makes an action free and not dear.
TEST(AIActionTest, CostIsTheScaledConfiguredCostHeldToItsRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float scale;
        int32_t configured;
        int32_t expected;
        const char* logLine;
    } cases[] = {
        {1.0f, 3, 3, nullptr},
        {1.5f, 3, 4, nullptr}, // 4.5 truncated
        {0.0f, 7, 0, nullptr}, // free, not forbidden
        {-2.0f, 7, 0, nullptr},
        {nan, 7, 0, "AIAgent: costScale of SelectShip is not a finite number, counts as 0"},
        {inf, 7, 0, "AIAgent: costScale of SelectShip is not a finite number, counts as 0"},
        {1e30f, 5, 1000000, "AIAgent: cost 5 of SelectShip scaled by 1e+30 exceeds 1000000, clamped"},
        {1.0f, -1, 1000000, "AIAgent: cost -1 of SelectShip scaled by 1 exceeds 1000000, clamped"},
    };
    const std::unique_ptr<AIActionTable> table = AIActionTable::createDefault();
    for (const auto& c : cases) {
        TempProfile profile(true);
        // The agent is new as well, since it reports a problem once: the two calls below must
        // leave a single line.
        AIAgent agent(*table);
        agent.setCostScale(AI_ACTION_SELECT_SHIP, c.scale);
        EXPECT_EQ(c.expected, agent.costOf(AI_ACTION_SELECT_SHIP, c.configured)) << c.scale;
        EXPECT_EQ(c.expected, agent.costOf(AI_ACTION_SELECT_SHIP, c.configured)) << "asked twice, logged once";
        EXPECT_EQ(c.logLine ? std::vector<std::string>{c.logLine} : std::vector<std::string>{},
                  TempProfile::logLines("logAI.txt"))
            << c.scale;
        EXPECT_EQ(3, agent.costOf(AI_ACTION_BUILD_SHIP, 3)) << "other actions keep scale 1";
    }

    // The action's own cost answers the agent's.
    std::unique_ptr<AIActionTable> scaled = AIActionTable::createDefault();
    AIAgent agent(*scaled);
    // cost() passes the action's configured cost through the agent: MoveTo gives 1 times 0,
    // BuildShip keeps 1 because its scale was not touched.
    agent.setCostScale(AI_ACTION_MOVE_TO, 0.0f);
    EXPECT_EQ(0, scaled->action(AI_ACTION_MOVE_TO)->cost(&agent));
    EXPECT_EQ(1, scaled->action(AI_ACTION_BUILD_SHIP)->cost(&agent));
}

} // namespace
