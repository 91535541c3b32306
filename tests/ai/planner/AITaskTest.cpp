/*
 * Checks a task by itself, without an agent: how ids are handed out, what construction and reset
 * leave in the world state and blackboard, how both are freed, and how missing slots are filled
 * from the working state. The id count is shared by all tasks in the process, so a test that
 * depends on exact ids has to restart it first.
 */
#include <gtest/gtest.h>

#include "ai/AISystem.h"
#include "ai/planner/AITask.h"

namespace {

TEST(AITaskTest, IdsAreConsecutiveAndStartAgainAfterTheReset)
{
    // Tasks made by earlier tests have moved the count on, so it is set back before any id is
    // compared.
    resetPlannerSearchSerial();
    AITask first(nullptr);
    AITask second(nullptr);
    EXPECT_EQ(0, first.id);
    EXPECT_EQ(1, second.id);
    resetPlannerSearchSerial();
    EXPECT_EQ(0, AITask(nullptr).id);

    AISystem::create();
    AITask during(nullptr);
    // The temporary above took id 0, so 1 here shows that creating the system lets the count go
    // on; destroying it starts the count again.
    EXPECT_EQ(1, during.id);
    AISystem::destroy();
    EXPECT_EQ(0, AITask(nullptr).id) << "the first after the system was destroyed";
}

TEST(AITaskTest, ConstructionDefaults)
{
    AITask task(nullptr);
    ASSERT_NE(nullptr, task.worldState);
    ASSERT_NE(nullptr, task.blackboard);
    EXPECT_EQ(0u, task.worldState->mask);
    EXPECT_FALSE(task.worldState->changed);
    // The pair (-1, 0) is what an undefined slot holds until something is written to it.
    for (const AIWorldState::Slot& slot : task.worldState->slots) {
        EXPECT_EQ(-1, slot.kind);
        EXPECT_EQ(0, slot.value);
    }
    const AIBlackboard& blackboard = *task.blackboard;
    EXPECT_EQ(0u, blackboard.mask);
    EXPECT_EQ(-1, blackboard.location.type);
    EXPECT_EQ(-1, blackboard.location.id);
    EXPECT_EQ(0.0f, blackboard.location.x);
    EXPECT_EQ(0.0f, blackboard.location.y);
    EXPECT_EQ(0.0f, blackboard.location.z);
    EXPECT_TRUE(blackboard.structureName.empty());
}

TEST(AITaskTest, ResetDefinesTheThreeSlotsAndClearsTheBlackboardMask)
{
    AITask task(nullptr);
    // Filling the mask first shows that reset clears every flag in it and not just those of values
    // in use.
    task.blackboard->mask = 0xffu;
    task.blackboard->planet = 7;
    task.reset();
    EXPECT_EQ(0b111u, task.worldState->mask);
    EXPECT_TRUE(task.worldState->changed);
    EXPECT_EQ(0u, task.blackboard->mask);
    EXPECT_EQ(7, task.blackboard->planet); // kept, but counts as absent
    // After a reset each slot holds its own start kind, 3, 4 or 5, with the value -1.
    const int kinds[] = {3, 4, 5};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(kinds[i], task.worldState->slots[i].kind);
        EXPECT_EQ(-1, task.worldState->slots[i].value);
    }
    // A second reset changes no slot, so the flag stays as the first left it (its readers clear it).
    task.worldState->changed = false;
    task.reset();
    EXPECT_FALSE(task.worldState->changed);
}

TEST(AITaskTest, ReleasePassesOverAMissingPointerAndFreesTheOther)
{
    AITask withoutBlackboard(nullptr);
    // Takes one pointer away before release, which must still free the other one. The second half
    // does the same with the pointers exchanged.
    withoutBlackboard.blackboard.reset();
    withoutBlackboard.release();
    EXPECT_EQ(nullptr, withoutBlackboard.worldState);

    AITask withoutState(nullptr);
    withoutState.worldState.reset();
    withoutState.reset(); // must not touch the missing state
    withoutState.release();
    EXPECT_EQ(nullptr, withoutState.blackboard);
    withoutState.release(); // twice is harmless
}

// A slot is filled when the requirement defines it and the state does not. The pair comes from the
// working state, so slot 0 becomes (3, 9) and not the required (6, 16).
TEST(AITaskTest, FillFromWorkingStateCopiesOnlyWhatTheRequirementNeedsAndTheStateLacks)
{
    AITask task(nullptr);
    task.worldState->setSlot(0, 3, 9); // slot 1 stays undefined in the working state
    AIWorldState requirement;
    requirement.setSlot(0, 6, 16);
    requirement.setSlot(1, 4, 1);
    AIWorldState state;
    state.setSlot(2, 5, 0);
    task.fillFromWorkingState(state, requirement);
    // Slot 1 counts as defined afterwards although the working state never defined it; it just
    // receives that state's untouched pair (-1, 0).
    EXPECT_EQ(0b111u, state.mask);
    EXPECT_EQ((AIWorldState::Slot{3, 9}), state.slots[0]);
    EXPECT_EQ((AIWorldState::Slot{-1, 0}), state.slots[1]);
    EXPECT_EQ((AIWorldState::Slot{5, 0}), state.slots[2]); // already defined: kept

    // Slot 0 is required and the working state holds (3, 9) for it, but the state's own (1, 1)
    // must survive.
    AIWorldState defined;
    defined.setSlot(0, 1, 1);
    task.fillFromWorkingState(defined, requirement);
    EXPECT_EQ((AIWorldState::Slot{1, 1}), defined.slots[0]);
}

} // namespace
