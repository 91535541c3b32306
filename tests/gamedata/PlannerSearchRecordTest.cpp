/*
 * Checks how a planner search record is built, reset and released, and how its world state decides
 * whether a slot write counts as a change. Serials come from one counter shared by the whole
 * process, so the serial test rewinds it before relying on exact numbers. A record starts with
 * allocated but undefined state, and reset() then fills the slots that the setSlot() cases examine
 * one at a time.
 */
#include <gtest/gtest.h>

#include "gamedata/PlannerSearchRecord.h"

namespace {

TEST(PlannerSearchRecordTest, SerialsAreConsecutiveAndStartAgainAfterTheReset)
{
    resetPlannerSearchSerial();
    PlannerSearchRecord first(nullptr);
    PlannerSearchRecord second(nullptr);
    EXPECT_EQ(0, first.serial);
    EXPECT_EQ(1, second.serial);
    resetPlannerSearchSerial();
    // The count restarts although first and second still exist, so a serial is unique only between
    // two resets.
    EXPECT_EQ(0, PlannerSearchRecord(nullptr).serial);
}

TEST(PlannerSearchRecordTest, ConstructionDefaults)
{
    PlannerSearchRecord record(nullptr);
    // These two must be fatal checks, because the lines below dereference both pointers.
    ASSERT_NE(nullptr, record.worldState);
    ASSERT_NE(nullptr, record.parameters);
    EXPECT_EQ(0u, record.worldState->mask);
    EXPECT_FALSE(record.worldState->changed);
    for (const AIWorldState::Slot& slot : record.worldState->slots) {
        EXPECT_EQ(-1, slot.kind);
        EXPECT_EQ(0, slot.value);
    }
    const SearchParameters& parameters = *record.parameters;
    EXPECT_EQ(-1, parameters.intValues[0]);
    EXPECT_EQ(-1, parameters.intValues[1]);
    for (float value : parameters.floatValues)
        EXPECT_EQ(0.0f, value);
    for (int value : parameters.block)
        EXPECT_EQ(0, value);
    EXPECT_TRUE(parameters.text.empty());
}

TEST(PlannerSearchRecordTest, ResetDefinesTheThreeSlotsAndClearsThePresenceBits)
{
    PlannerSearchRecord record(nullptr);
    // Bits are set beforehand so that the zero expected below can only come from reset().
    record.parameters->presentFields = 0xffu;
    record.reset();
    // Bit i of the mask marks slot i as defined, so three defined slots give binary 111.
    EXPECT_EQ(0b111u, record.worldState->mask);
    EXPECT_TRUE(record.worldState->changed);
    EXPECT_EQ(0u, record.parameters->presentFields);
    const int kinds[] = {3, 4, 5};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(kinds[i], record.worldState->slots[i].kind);
        EXPECT_EQ(-1, record.worldState->slots[i].value);
    }
    // A second reset changes no slot, so the flag stays as the first left it (the planner clears it).
    record.worldState->changed = false;
    record.reset();
    EXPECT_FALSE(record.worldState->changed);
}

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
    for (const auto& c : cases) {
        AIWorldState state;
        state.slots[1] = {3, -1};
        // Slot 1 belongs to bit 1, hence 0b010; with the bit clear the stored pair counts as
        // undefined even when it equals the new one.
        state.mask = c.defined ? 0b010u : 0u;
        state.setSlot(1, c.kind, c.value);
        EXPECT_EQ(c.expectChanged, state.changed) << c.kind << "," << c.value;
        EXPECT_EQ(0b010u, state.mask);
        EXPECT_EQ(c.kind, state.slots[1].kind);
        EXPECT_EQ(c.value, state.slots[1].value);
    }
    AIWorldState state;
    // An index just past the last slot and a negative one are both ignored, leaving mask and flag
    // alone.
    state.setSlot(3, 1, 1);
    state.setSlot(-1, 1, 1);
    EXPECT_EQ(0u, state.mask);
    EXPECT_FALSE(state.changed);
}

TEST(PlannerSearchRecordTest, ReleasePassesOverAMissingPointerAndFreesTheOther)
{
    PlannerSearchRecord withoutParameters(nullptr);
    // The test frees the object itself before clearing the pointer, since release() can no longer
    // reach it afterwards.
    delete withoutParameters.parameters;
    withoutParameters.parameters = nullptr;
    withoutParameters.release();
    EXPECT_EQ(nullptr, withoutParameters.worldState);

    PlannerSearchRecord withoutState(nullptr);
    delete withoutState.worldState;
    withoutState.worldState = nullptr;
    withoutState.reset(); // must not touch the missing state
    withoutState.release();
    EXPECT_EQ(nullptr, withoutState.parameters);
    withoutState.release(); // twice is harmless
}

} // namespace
