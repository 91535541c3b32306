/*
 * Checks the planner's three-slot world state, where a mask says which slots are defined and each
 * slot keeps a pair of kind and value. Clearing or assigning can leave old pairs behind in
 * undefined slots, so much of the testing is about when such stale pairs matter. The two
 * comparisons differ in this: countDifferences ignores them and distanceTo does not. The changed
 * flag is raised by real changes and lowered by whoever reads it, so the tests lower it themselves
 * before the call they examine.
 */
#include <gtest/gtest.h>

#include "ai/planner/AIWorldState.h"

namespace {

// A state from three pairs; an undefined one still stores its pair as the slot's stale contents (what an
// earlier use left there).
struct Pair {
    int kind, value;
    bool defined;
};

// Writes the slots and the mask directly, because setSlot would define every slot it touches and a
// stale pair could not be made. The changed flag stays false as a result.
AIWorldState makeState(const Pair (&pairs)[3])
{
    AIWorldState state;
    for (int i = 0; i < 3; ++i) {
        state.slots[i] = {pairs[i].kind, pairs[i].value};
        if (pairs[i].defined)
            state.mask |= 1u << i;
    }
    return state;
}

const Pair U = {-1, 0, false}; // undefined, constructed contents

TEST(AIWorldStateTest, SetSlotChangesOnlyWhatDiffersOrIsUndefined)
{
    const struct {
        bool defined;
        int kind, value;
        bool expectChanged;
    } cases[] = {
        {true, 3, -1, false},  // same pair, defined: untouched
        {false, 3, -1, true},  // same pair but undefined: now defined
        {true, 3, 7, true},    // other value
        {true, 4, -1, true},   // other kind
    };
    // Slot 1 starts as (3, -1) in each round, so a row that repeats this pair differs from the
    // start only by the mask bit.
    for (const auto& c : cases) {
        AIWorldState state;
        state.slots[1] = {3, -1};
        state.mask = c.defined ? 0b010u : 0u;
        state.setSlot(1, c.kind, c.value);
        EXPECT_EQ(c.expectChanged, state.changed) << c.kind << "," << c.value;
        EXPECT_EQ(0b010u, state.mask);
        EXPECT_EQ(c.kind, state.slots[1].kind);
        EXPECT_EQ(c.value, state.slots[1].value);
    }
    AIWorldState state;
    // Index 3 is just past the end and -1 just before the start; both are ignored without touching
    // the mask or the flag.
    state.setSlot(3, 1, 1);
    state.setSlot(-1, 1, 1);
    EXPECT_EQ(0u, state.mask);
    EXPECT_FALSE(state.changed);
}

// Each slot adds at most 1 and the two sides are treated alike. In the last row slots 0 and 1
// differ in value and slot 2 is defined on one side, which makes 3.
TEST(AIWorldStateTest, CountDifferencesCountsEachSlotDefinedOnOneSideOrDifferentOnBoth)
{
    const struct {
        const char* name;
        Pair a[3], b[3];
        int expected;
    } cases[] = {
        {"two empty states", {U, U, U}, {U, U, U}, 0},
        {"value differs", {U, {3, -1, true}, U}, {U, {3, 0, true}, U}, 1},
        {"kind differs", {{3, 0, true}, U, U}, {{6, 0, true}, U, U}, 1},
        {"same pair", {{3, 0, true}, U, U}, {{3, 0, true}, U, U}, 0},
        {"only one defines", {U, U, {5, 1, true}}, {U, U, U}, 1},
        {"only the other defines", {U, U, U}, {U, U, {5, 1, true}}, 1},
        {"stale pairs of undefined slots do not count", {{1, 1, false}, U, U}, {{2, 2, false}, U, U}, 0},
        {"all three", {{3, 0, true}, {4, 1, true}, U}, {{3, 1, true}, {4, 2, true}, {5, 0, true}}, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, AIWorldState::countDifferences(makeState(c.a), makeState(c.b))) << c.name;
}

// A required slot adds 1 if the state leaves it undefined and another 1 if the stored pair
// differs, even when that pair is stale. An undefined (3, -1) against a required (6, 16) gives 2,
// a stale but matching (6, 16) gives 1, and three slots that are both undefined and different give
// 6.
TEST(AIWorldStateTest, DistanceToCountsMissingAndDifferingRequiredSlotsStalePairsIncluded)
{
    const struct {
        const char* name;
        Pair state[3], requirement[3];
        int expected;
    } cases[] = {
        {"nothing required", {{1, 1, true}, U, U}, {{2, 2, false}, U, U}, 0},
        {"required and equal", {{6, 16, true}, U, U}, {{6, 16, true}, U, U}, 0},
        {"required and different", {{6, 4, true}, U, U}, {{6, 16, true}, U, U}, 1},
        {"undefined with a different stale pair", {{3, -1, false}, U, U}, {{6, 16, true}, U, U}, 2},
        {"undefined with a matching stale pair", {{6, 16, false}, U, U}, {{6, 16, true}, U, U}, 1},
        {"every slot undefined and different", {U, U, U}, {{6, 16, true}, {4, 1, true}, {5, 0, true}}, 6},
        {"extra state slots do not count", {{3, 0, true}, {4, 1, true}, U}, {U, {4, 1, true}, U}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, AIWorldState::distanceTo(makeState(c.state), makeState(c.requirement))) << c.name;
}

TEST(AIWorldStateTest, ClearMarksChangeOnlyWhenSomethingWasDefinedAndKeepsThePairs)
{
    AIWorldState empty;
    empty.clear();
    EXPECT_FALSE(empty.changed);

    AIWorldState state;
    state.setSlot(2, 5, 1);
    // setSlot has raised the flag, so it is lowered to see whether clear raises it again.
    state.changed = false;
    state.clear();
    EXPECT_TRUE(state.changed);
    EXPECT_EQ(0u, state.mask);
    EXPECT_EQ((AIWorldState::Slot{5, 1}), state.slots[2]);
}

TEST(AIWorldStateTest, AssignTakesTheDefinedPairsAndTheMaskAndLeavesOtherSlotsStale)
{
    AIWorldState target;
    target.setSlot(0, 9, 9);
    target.setSlot(1, 8, 8);
    AIWorldState source;
    source.setSlot(1, 4, 1);
    // A pair without its mask bit, which must not reach the target.
    source.slots[0] = {7, 7}; // undefined in the source: not copied
    target.changed = false;
    target.assign(source);
    EXPECT_TRUE(target.changed);
    // Slot 0 loses its definition because the mask is taken over whole, but its old pair (9, 9)
    // stays, since only slots defined in the source are copied.
    EXPECT_EQ(0b010u, target.mask);
    EXPECT_EQ((AIWorldState::Slot{9, 9}), target.slots[0]);
    EXPECT_EQ((AIWorldState::Slot{4, 1}), target.slots[1]);

    target.assign(target); // onto itself: unchanged
    EXPECT_EQ(0b010u, target.mask);
    EXPECT_EQ((AIWorldState::Slot{4, 1}), target.slots[1]);

    AIWorldState untouched;
    // A null source pair leaves the slot undefined and raises no flag.
    untouched.setSlotFrom(0, nullptr);
    EXPECT_EQ(0u, untouched.mask);
    EXPECT_FALSE(untouched.changed);
}

} // namespace
