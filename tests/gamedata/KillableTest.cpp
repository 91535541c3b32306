/*
 * Checks that the dead flag of a Killable crosses a BitStream as a single bit in both states, and
 * that reading from an empty stream leaves the flag as it was.
 */
#include <gtest/gtest.h>

#include "gamedata/Killable.h"
#include "transport/BitStream.h"

namespace {

TEST(KillableTest, DeadFlagTravelsAsOneBit)
{
    for (bool dead : {false, true}) {
        Killable sent;
        sent.setDead(dead);
        BitStream stream;
        sent.writeDead(stream);
        EXPECT_EQ(stream.getNumberOfBitsUsed(), 1u);
        Killable received;
        // Starts with the opposite value, so a read that does nothing would fail the check.
        received.setDead(!dead);
        received.readDead(stream);
        EXPECT_EQ(received.isDead(), dead);
    }
}

TEST(KillableTest, ReadPastTheEndKeepsTheFlag)
{
    for (bool before : {false, true}) {
        BitStream empty;
        Killable unit;
        unit.setDead(before);
        unit.readDead(empty);
        EXPECT_EQ(unit.isDead(), before);
    }
}

} // namespace
