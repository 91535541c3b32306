// A queued command in a stream: its position packed as a length and a truncated 16-bit direction, and a
// unit's queue refusing a list that the stream cannot hold.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "gamedata/UnitCommand.h"
#include "gamedata/UnitCommandQueue.h"
#include "transport/BitStream.h"

namespace {

// One position with the size of its whole entry in bits and the value expected after packing,
// which differs from the sent one where the direction is cut.
struct EntryCase {
    const char* name;
    Ogre::Vector3 position;
    size_t bits;
    Ogre::Vector3 readBack;
};

TEST(UnitCommandStreamTest, EntriesTakeTheirSizeAndComeBackRounded)
{
    // Type, target, length and extra take 32 bits each, 128 together; a direction adds 3 times 16.
    // A length of zero, or one as tiny as 0.000001, omits it. Each axis is stored as (v + 1) *
    // 32767.5 without its fraction: for (3, 0, 4) the z part 0.8 gives 58981, which reads as
    // 0.799985 and, times the length 5, as 3.99992.
    const EntryCase cases[] = {
        {"origin", Ogre::Vector3::ZERO, 128, Ogre::Vector3::ZERO},
        {"tiny", Ogre::Vector3(0.000001f, 0.0f, 0.0f), 128, Ogre::Vector3::ZERO},
        {"three-four", Ogre::Vector3(3.0f, 0.0f, 4.0f), 176, Ogre::Vector3(3.0f, -7.62951e-5f, 3.99992f)},
        {"negative axis", Ogre::Vector3(0.0f, -10.0f, 0.0f), 176, Ogre::Vector3(-1.52590e-4f, -10.0f, -1.52590e-4f)},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.name);
        const UnitCommand sent(UNITCOMMAND_ATTACK, 17, c.position, -1);
        BitStream stream;
        sent.writeToBitStream(stream);
        EXPECT_EQ(c.bits, stream.getWriteOffset());
        UnitCommand read;
        ASSERT_TRUE(read.readFromBitStream(stream));
        // The reader must use up exactly what was written, or the next entry in a queue would
        // start at the wrong bit.
        EXPECT_EQ(stream.getWriteOffset(), stream.getReadOffset());
        EXPECT_EQ(UNITCOMMAND_ATTACK, read.type);
        EXPECT_EQ(17, read.targetID);
        EXPECT_EQ(-1, read.extra);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(c.readBack[axis], read.position[axis], 1e-5f) << axis;
    }
}

// Reads the fields by hand, which pins their order and widths and not merely that writer and
// reader agree.
TEST(UnitCommandStreamTest, DirectionIsCutTowardsZeroNotRounded)
{
    BitStream stream;
    UnitCommand(UNITCOMMAND_MOVE, -1, Ogre::Vector3(3.0f, 0.0f, 4.0f), 2).writeToBitStream(stream);
    int32_t type = 0, target = 0;
    float length = 0.0f;
    uint16_t x = 0, y = 0, z = 0;
    ASSERT_TRUE(stream.readInt32(type) && stream.readInt32(target) && stream.readFloat(length));
    ASSERT_TRUE(stream.readUInt16(x) && stream.readUInt16(y) && stream.readUInt16(z));
    EXPECT_FLOAT_EQ(5.0f, length);
    // 0.6, 0 and 0.8 land on 52428.5, 32767.5 and 58981.5: rounding would give one more each.
    EXPECT_EQ(52428, x);
    EXPECT_EQ(32767, y);
    EXPECT_EQ(58981, z);
}

TEST(UnitCommandStreamTest, ShortOrNonFiniteEntryIsRefusedWhole)
{
    BitStream full;
    UnitCommand(UNITCOMMAND_MOVE, 4, Ogre::Vector3(1.0f, 2.0f, 3.0f), 9).writeToBitStream(full);
    // Tries each byte boundary short of the full 176 bits. A refused read must leave the command
    // as it was and put the read offset back to the start.
    for (size_t cut = 0; cut < full.getWriteOffset(); cut += 8) {
        BitStream shortStream;
        // The previous pass moved the read position, so each copy has to start from the beginning
        // again.
        full.setReadOffset(0);
        for (size_t bit = 0; bit < cut; ++bit) {
            bool value = false;
            full.readBit(value);
            shortStream.writeBit(value);
        }
        UnitCommand read(UNITCOMMAND_WAIT, 1, Ogre::Vector3(7.0f, 7.0f, 7.0f), 3);
        EXPECT_FALSE(read.readFromBitStream(shortStream)) << cut;
        EXPECT_EQ(UnitCommand(UNITCOMMAND_WAIT, 1, Ogre::Vector3(7.0f, 7.0f, 7.0f), 3), read) << cut;
        EXPECT_EQ(0u, shortStream.getReadOffset()) << cut;
    }
    BitStream infinite;
    infinite.writeInt32(UNITCOMMAND_MOVE);
    infinite.writeInt32(-1);
    infinite.writeFloat(std::numeric_limits<float>::infinity());
    infinite.writeInt32(0);
    UnitCommand read;
    EXPECT_FALSE(read.readFromBitStream(infinite));
}

TEST(UnitCommandStreamTest, QueueCountIsBoundedByTheShortestEntry)
{
    // Two origin entries fit in 256 bits after the count: a count of two reads, a count of three is refused
    // before any entry is read.
    for (int32_t count : {2, 3}) {
        BitStream stream;
        stream.writeInt32(count);
        // An entry at the origin has no direction and is the shortest kind. Three would need at
        // least 384 bits, more than the 256 that follow the count.
        UnitCommand(UNITCOMMAND_MOVE, -1, Ogre::Vector3::ZERO, 0).writeToBitStream(stream);
        UnitCommand(UNITCOMMAND_WAIT, -1, Ogre::Vector3::ZERO, 1).writeToBitStream(stream);
        UnitCommandQueue queue;
        EXPECT_EQ(count == 2, queue.readFromBitStream(stream)) << count;
    }
}

} // namespace
