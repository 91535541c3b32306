/*
 * Checks the list forms of BitStream, together with its short float and 64-bit integer. Lists are
 * written and read through small callbacks for one item, so the same int32 callbacks serve the
 * counted and the flagged form, while the sentinel form hands its reader an integer it has already
 * taken. The failure cases rely on a refused read restoring the position, which lets several
 * attempts share one stream.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "transport/BitStream.h"

namespace {

auto writeInt = [](BitStream& s, int32_t v) { s.writeInt32(v); };
// The result has to be passed on: it is how a list reader learns that an item was cut off.
auto readInt = [](BitStream& s, int32_t& v) { return s.readInt32(v); };

// Magnitudes under 0.02 shrink to a single 0 bit and read back as 0. From 0.02 on, a 1 bit
// precedes the full float, 1 + 32 = 33 bits.
TEST(BitStreamListTest, SmallFloatIsOneZeroBitBelowTheThreshold) {
    struct Case {
        float value;
        size_t bits;
        float readBack;
    };
    for (const Case& c : {Case{0.019f, 1, 0.0f}, Case{-0.019f, 1, 0.0f}, Case{0.02f, 33, 0.02f},
                          Case{-5.5f, 33, -5.5f}}) {
        BitStream stream;
        stream.writeSmallFloat(c.value);
        EXPECT_EQ(stream.getNumberOfBitsUsed(), c.bits) << c.value;
        // The first bit written is the top bit of the first byte, so the shift isolates the flag.
        EXPECT_EQ(stream.getData()[0] >> 7, c.bits == 33 ? 1 : 0);
        float read = 99.0f;
        ASSERT_TRUE(stream.readSmallFloat(read));
        EXPECT_EQ(read, c.readBack);
    }
    // The flag promises a float that never comes. The failed read must also give back the flag bit
    // it has already consumed.
    BitStream cut;
    cut.writeBit(true);
    float untouched = 7.0f;
    EXPECT_FALSE(cut.readSmallFloat(untouched));
    EXPECT_EQ(untouched, 7.0f);
    EXPECT_EQ(cut.getReadOffset(), 0u);
}

TEST(BitStreamListTest, Int64IsBigEndian) {
    BitStream stream;
    // The single bit pushes both integers off the byte boundary, so each of their bytes straddles
    // two bytes of the stream.
    stream.writeBit(false);
    stream.writeInt64(-2);
    stream.writeInt64(0x0102030405060708LL);
    int64_t a = 0;
    int64_t b = 0;
    bool bit = true;
    ASSERT_TRUE(stream.readBit(bit) && stream.readInt64(a) && stream.readInt64(b));
    EXPECT_EQ(a, -2);
    EXPECT_EQ(b, 0x0102030405060708LL);
    BitStream bytes;
    bytes.writeInt64(0x0102030405060708LL);
    EXPECT_EQ(std::vector<uint8_t>(bytes.getData(), bytes.getData() + 8), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    // Seven bytes are one short of an int64, so the read has to fail.
    BitStream shortStream(bytes.getData(), 7);
    EXPECT_FALSE(shortStream.readInt64(a));
}

// An empty counted list is its 32-bit count alone, an empty flagged list a single 0 bit, and an
// empty sentinel list one negative integer.
TEST(BitStreamListTest, EmptyListsHaveTheirFixedForms) {
    BitStream counted;
    counted.writeCountedList(std::vector<int32_t>{}, writeInt);
    EXPECT_EQ(counted.getNumberOfBitsUsed(), 32u);
    BitStream flagged;
    flagged.writeFlaggedList(std::vector<int32_t>{}, writeInt);
    EXPECT_EQ(flagged.getNumberOfBitsUsed(), 1u);
    EXPECT_EQ(flagged.getData()[0], 0);
    BitStream sentinel;
    sentinel.writeSentinelList(std::vector<int32_t>{}, writeInt);
    int32_t end = 0;
    ASSERT_TRUE(sentinel.readInt32(end));
    EXPECT_LT(end, 0);
}

TEST(BitStreamListTest, ListsRoundTrip) {
    const std::vector<int32_t> items{0, 7, 123456};
    BitStream stream;
    stream.writeCountedList(items, writeInt);
    stream.writeFlaggedList(items, writeInt);
    stream.writeSentinelList(items, writeInt);
    std::vector<int32_t> counted;
    std::vector<int32_t> flagged;
    std::vector<int32_t> sentinel;
    // The count may be at most 10, and 32 is the least number of bits an item takes, which lets an
    // impossible count be refused before any item is read.
    ASSERT_TRUE(stream.readCountedList(counted, 10, 32, readInt));
    ASSERT_TRUE(stream.readFlaggedList(flagged, 10, readInt));
    // The integer read to look for the sentinel is also the start of the item, so the callback
    // receives it as lead and needs no read of its own. An item must therefore not start with a
    // negative number; 0 is allowed.
    ASSERT_TRUE(stream.readSentinelList(sentinel, 10, [](BitStream&, int32_t lead, int32_t& v) {
        v = lead;
        return true;
    }));
    EXPECT_EQ(counted, items);
    EXPECT_EQ(flagged, items);
    EXPECT_EQ(sentinel, items);
    // The three lists follow each other without gaps, so a reader that took a bit too many or too
    // few would spoil the next list or leave a remainder here.
    EXPECT_EQ(stream.getNumberOfUnreadBits(), 0u);
}

// Every failure leaves the target and the read position as they were.
TEST(BitStreamListTest, BadListsFailWhole) {
    const std::vector<int32_t> items{1, 2, 3};
    const std::vector<int32_t> before{42};
    // The read is passed as an argument, so it has finished before the body looks at target and
    // stream, which are both references.
    auto check = [&](BitStream& stream, bool ok, std::vector<int32_t>& target) {
        EXPECT_FALSE(ok);
        EXPECT_EQ(target, before);
        EXPECT_EQ(stream.getReadOffset(), 0u);
    };
    {
        BitStream stream;
        stream.writeCountedList(items, writeInt);
        std::vector<int32_t> target = before;
        check(stream, stream.readCountedList(target, 2, 32, readInt), target);  // over the cap
        // The list takes 4 + 3 x 4 = 16 bytes, so 15 bytes leave 88 bits after the count. With a
        // minimum of 8 bits an item, 3 x 8 = 24 passes the count check and the failure comes at
        // the third item; a minimum of 32 would already refuse the count, as 96 is more than 88.
        BitStream cut(stream.getData(), stream.getNumberOfBytesUsed() - 1);
        check(cut, cut.readCountedList(target, 10, 8, readInt), target);  // last item cut
    }
    {
        BitStream stream;
        stream.writeFlaggedList(items, writeInt);
        std::vector<int32_t> target = before;
        check(stream, stream.readFlaggedList(target, 2, readInt), target);
        BitStream cut(stream.getData(), stream.getNumberOfBytesUsed() - 1);  // the closing 0 bit is gone
        check(cut, cut.readFlaggedList(target, 10, readInt), target);
    }
    {
        BitStream stream;
        for (int32_t v : items) {
            stream.writeInt32(v);
        }
        std::vector<int32_t> target = before;
        auto rest = [](BitStream&, int32_t lead, int32_t& v) {
            v = lead;
            return true;
        };
        check(stream, stream.readSentinelList(target, 10, rest), target);  // no sentinel
        // The failed read left the position at 0, so the added -1 completes the same list. Now the
        // cap of 2 is the only thing against it.
        stream.writeInt32(-1);
        check(stream, stream.readSentinelList(target, 2, rest), target);
    }
}

}  // namespace
