/*
 * Pins down the wire format of BitStream and its behaviour on bad input. Format tests compare
 * exact bytes or bit counts, while round trips often start with a single bit so that later fields
 * cross byte boundaries. Failure tests preset the target with a marker value and then check that
 * the marker and the read position have survived. Reads must follow the order of the writes,
 * because the stream holds no field names or types.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "transport/BitStream.h"

namespace {

// Whole bytes, including the unused low bits of the last one, so comparisons with it also fix the
// padding as zeros.
std::vector<uint8_t> bytesOf(const BitStream& stream) {
    return std::vector<uint8_t>(stream.getData(), stream.getData() + stream.getNumberOfBytesUsed());
}

// 1.0f has the bit pattern 0x3F800000 and -2 the pattern 0xFFFFFFFE; both go out with the highest
// byte first.
TEST(BitStreamTest, IntegersAndFloatsAreBigEndian) {
    BitStream stream;
    stream.writeInt32(1);
    stream.writeUInt16(0x1234);
    stream.writeFloat(1.0f);
    stream.writeInt32(-2);
    EXPECT_EQ(bytesOf(stream), (std::vector<uint8_t>{0, 0, 0, 1, 0x12, 0x34, 0x3F, 0x80, 0, 0, 0xFF, 0xFF, 0xFF,
                                                     0xFE}));
}

// One 1 bit and eight more make nine ones: 0xFF holds the first eight, and the ninth is the top
// bit of 0x80.
TEST(BitStreamTest, FieldsArePackedWithoutPadding) {
    BitStream stream;
    stream.writeBit(true);
    stream.writeUInt8(0xFF);
    EXPECT_EQ(stream.getNumberOfBitsUsed(), 9u);
    EXPECT_EQ(stream.getNumberOfBytesUsed(), 2u);
    EXPECT_EQ(bytesOf(stream), (std::vector<uint8_t>{0xFF, 0x80}));
}

TEST(BitStreamTest, PrimitivesRoundTripAtOddOffsets) {
    BitStream stream;
    stream.writeBit(true);
    stream.writeUInt8(0xA5);
    stream.writeBit(false);
    stream.writeUInt16(0xBEEF);
    stream.writeUInt32(0xDEADBEEF);
    stream.writeInt32(std::numeric_limits<int32_t>::min());
    stream.writeFloat(-3.25f);
    stream.writeBits(5, 3);
    stream.writeFloat(std::numeric_limits<float>::infinity());

    // Rebuilding from bytes loses the exact bit count: the fields take 157 bits, the 20 bytes hold
    // 160, so 3 padding bits stay unread.
    BitStream received(stream.getData(), stream.getNumberOfBytesUsed());
    // bit2 starts as true and bit1 as false, the opposite of what was sent, so a read that stored
    // nothing would show.
    bool bit1 = false, bit2 = true;
    uint8_t u8 = 0;
    uint16_t u16 = 0;
    uint32_t u32 = 0, bits = 0;
    int32_t i32 = 0;
    float f = 0, infinite = 0;
    // The chain stops at the first failed read, and its order has to match the writes above.
    ASSERT_TRUE(received.readBit(bit1) && received.readUInt8(u8) && received.readBit(bit2) &&
                received.readUInt16(u16) && received.readUInt32(u32) && received.readInt32(i32) &&
                received.readFloat(f) && received.readBits(bits, 3) && received.readFloat(infinite));
    EXPECT_TRUE(bit1);
    EXPECT_EQ(u8, 0xA5);
    EXPECT_FALSE(bit2);
    EXPECT_EQ(u16, 0xBEEF);
    EXPECT_EQ(u32, 0xDEADBEEFu);
    EXPECT_EQ(i32, std::numeric_limits<int32_t>::min());
    EXPECT_EQ(f, -3.25f);
    EXPECT_EQ(bits, 5u);
    EXPECT_EQ(infinite, std::numeric_limits<float>::infinity());
    // Only the padding of the last byte is left.
    EXPECT_LT(received.getNumberOfUnreadBits(), 8u);
}

// A range from 0 to 7 needs 3 bits a value, so eight values fill exactly 24 bits.
TEST(BitStreamTest, IntegerRangeIsRightAlignedInTheBitsTheRangeNeeds) {
    BitStream stream;
    for (uint32_t value = 0; value < 8; ++value) {
        stream.writeIntegerRange(value, 0, 7);
    }
    EXPECT_EQ(stream.getNumberOfBitsUsed(), 24u);
    // 000 001 010 011 100 101 110 111
    EXPECT_EQ(bytesOf(stream), (std::vector<uint8_t>{0x05, 0x39, 0x77}));
    for (uint32_t value = 0; value < 8; ++value) {
        uint32_t read = 99;
        ASSERT_TRUE(stream.readIntegerRange(read, 0, 7));
        EXPECT_EQ(read, value);
    }
    // The argument is the distance from minimum to maximum. A span of 6 still needs 3 bits, a span
    // of 0 costs nothing because only one value is possible, and the full 32-bit span must not
    // overflow to 0.
    EXPECT_EQ(BitStream::bitsForSpan(6), 3u);
    EXPECT_EQ(BitStream::bitsForSpan(0), 0u);
    EXPECT_EQ(BitStream::bitsForSpan(0xFFFFFFFFu), 32u);
}

TEST(BitStreamTest, IntegerRangeRefusesAValueAboveTheMaximum) {
    BitStream stream;
    // A range from 0 to 6 also takes 3 bits, so the pattern 7 can arrive although no value of the
    // range has it. The reader must refuse it and give the bits back.
    stream.writeBits(7, 3);
    uint32_t value = 42;
    EXPECT_FALSE(stream.readIntegerRange(value, 0, 6));
    EXPECT_EQ(value, 42u);
    EXPECT_EQ(stream.getReadOffset(), 0u);
    // What travels is the distance from the minimum. The writer clamps a value that is too large,
    // whereas the reader refuses one.
    BitStream offset;
    offset.writeIntegerRange(12, 10, 13);  // 2 in 2 bits
    offset.writeIntegerRange(99, 10, 13);  // clamped to 13
    EXPECT_EQ(offset.getNumberOfBitsUsed(), 4u);
    ASSERT_TRUE(offset.readIntegerRange(value, 10, 13));
    EXPECT_EQ(value, 12u);
    ASSERT_TRUE(offset.readIntegerRange(value, 10, 13));
    EXPECT_EQ(value, 13u);
}

// A vector of length zero or close to it takes 32 bits; an ordinary one takes 48 more. The tiny
// vector proves that the short form is chosen by a threshold and not by comparing with exact zero.
TEST(BitStreamTest, PackedFormsHaveTheirSizes) {
    const struct {
        const char* what;
        std::function<void(BitStream&)> write;
        size_t bits;
    } cases[] = {
        {"zero vector", [](BitStream& s) { s.writeVector(0, 0, 0); }, 32},
        {"tiny vector", [](BitStream& s) { s.writeVector(0.000001f, 0, 0); }, 32},
        {"vector", [](BitStream& s) { s.writeVector(1, 2, 3); }, 80},
        {"quaternion", [](BitStream& s) { s.writeNormQuat(1, 0, 0, 0); }, 52},
    };
    for (const auto& c : cases) {
        BitStream stream;
        c.write(stream);
        EXPECT_EQ(stream.getNumberOfBitsUsed(), c.bits) << c.what;
    }
}

TEST(BitStreamTest, PackedVectorRoundTrip) {
    const float vectors[][3] = {{1, 2, 3}, {-500, 0.5f, 12000}, {0, 0, -1}, {0, 0, 0}};
    BitStream stream;
    // Makes all the vectors start one bit past where they would otherwise lie.
    stream.writeBit(true);
    for (const auto& v : vectors) {
        stream.writeVector(v[0], v[1], v[2]);
    }
    bool bit = false;
    ASSERT_TRUE(stream.readBit(bit));
    for (const auto& v : vectors) {
        float x = 9, y = 9, z = 9;
        ASSERT_TRUE(stream.readVector(x, y, z));
        const float magnitude = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        // The error allowed grows with the length of the whole vector, not of the component. For
        // (-500, 0.5, 12000) the length is about 12010 and the tolerance about 0.48, so the small
        // 0.5 may come back badly off. For the zero vector it is 0, so the result must be exact.
        const float tolerance = magnitude * 4e-5f;
        EXPECT_NEAR(x, v[0], tolerance);
        EXPECT_NEAR(y, v[1], tolerance);
        EXPECT_NEAR(z, v[2], tolerance);
    }
}

TEST(BitStreamTest, NormalisedQuaternionRoundTripKeepsSigns) {
    const float h = std::sqrt(0.5f);
    // Each row has unit length, as the packed form requires. In the last one the squares of the
    // first three add up to 0.01 + 0.49 + 0.01 = 0.51, which leaves the root of 0.49. A quaternion
    // and its negative are the same rotation, but here the very signs sent must come back.
    const float quaternions[][4] = {{1, 0, 0, 0}, {-0.5f, 0.5f, -0.5f, 0.5f}, {h, 0, -h, 0}, {0, 0, 0, -1},
                                    {-0.1f, 0.7f, 0.1f, std::sqrt(1 - 0.51f)}};
    for (const auto& q : quaternions) {
        BitStream stream;
        stream.writeNormQuat(q[0], q[1], q[2], q[3]);
        float w = 9, x = 9, y = 9, z = 9;
        ASSERT_TRUE(stream.readNormQuat(w, x, y, z));
        // The first component is allowed twenty times the error of the other three.
        EXPECT_NEAR(w, q[0], 2e-3f);
        EXPECT_NEAR(x, q[1], 1e-4f);
        EXPECT_NEAR(y, q[2], 1e-4f);
        EXPECT_NEAR(z, q[3], 1e-4f);
    }
}

// A string is cut to 255 bytes, but not inside a code point: 300 bytes of two-byte characters
// become 254, that is 127 whole characters.
TEST(BitStreamTest, CompressedStringRoundTripAndCut) {
    std::string accents;
    for (int i = 0; i < 150; ++i) {
        accents += "\xC3\xA9";  // 300 bytes of two-byte code points
    }
    const struct {
        std::string sent;
        std::string received;
    } cases[] = {
        {"", ""},
        {"Commander", "Commander"},
        {std::string(255, 'x'), std::string(255, 'x')},
        {std::string(300, 'x'), std::string(255, 'x')},
        {accents, accents.substr(0, 254)},  // byte 255 would split a code point
    };
    // All cases share one stream, so a cut string must also be consumed exactly, or the next one
    // would be read from the wrong place.
    BitStream stream;
    for (const auto& c : cases) {
        stream.writeBit(true);
        stream.writeCompressedString(c.sent);
    }
    for (const auto& c : cases) {
        bool bit = false;
        // The first string sent is empty, so the reader has to clear the old text and not just
        // leave it.
        std::string text = "stale";
        ASSERT_TRUE(stream.readBit(bit) && stream.readCompressedString(text));
        EXPECT_EQ(text, c.received);
    }
}

TEST(BitStreamTest, WideStringsTravelAsUtf8) {
    // In UTF-8 the accented letter takes 2 bytes, the emoji 4 and the other six characters 1 each,
    // 12 in all. With one byte for the length that is 13 bytes, or 104 bits.
    const std::wstring name = L"Sp\u00E9ler \U0001F680";
    BitStream stream;
    stream.writeCompressedWideString(name);
    std::wstring read;
    ASSERT_TRUE(stream.readCompressedWideString(read));
    EXPECT_EQ(read, name);
    EXPECT_EQ(stream.getNumberOfBitsUsed(), 8u * (1 + 12));
}

TEST(BitStreamTest, ReceivedStringsMustBeValidUtf8) {
    // Length 2, then 0xC3, which opens a two-byte character, followed by 0x28, which cannot
    // continue one. All the promised bytes are there, so the content alone is the reason to
    // refuse.
    const uint8_t broken[] = {2, 0xC3, 0x28};
    BitStream stream(broken, sizeof(broken));
    std::string text = "unchanged";
    EXPECT_FALSE(stream.readCompressedString(text));
    EXPECT_EQ(text, "unchanged");
    EXPECT_EQ(stream.getReadOffset(), 0u);
}

TEST(BitStreamTest, AlignedStringAndBytes) {
    BitStream stream;
    stream.writeBits(5, 3);
    stream.writeAlignedString("GNME");
    const uint8_t blob[] = {1, 2, 3};
    stream.writeBit(true);
    // The blob carries no length of its own; the reader must know that it is 3 bytes. The bit
    // before it uses up a whole byte, because the blob starts on the next boundary.
    stream.writeAlignedBytes(blob, sizeof(blob));
    // 3 bits + 16-bit length straddle three bytes; the text starts on the next boundary.
    EXPECT_EQ(bytesOf(stream), (std::vector<uint8_t>{0xA0, 0x00, 0x80, 'G', 'N', 'M', 'E', 0x80, 1, 2, 3}));

    BitStream received(stream.getData(), stream.getNumberOfBytesUsed());
    uint32_t bits = 0;
    std::string text;
    bool bit = false;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(received.readBits(bits, 3) && received.readAlignedString(text) && received.readBit(bit) &&
                received.readAlignedBytes(bytes, 3));
    EXPECT_EQ(text, "GNME");
    EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(received.getNumberOfUnreadBits(), 0u);
}

TEST(BitStreamTest, AlignedStringLongerThanTheLimitFails) {
    BitStream stream;
    // An aligned string made by hand: a 16-bit length, then the text. The length ends on a byte
    // boundary, so no padding comes between them.
    stream.writeUInt16(300);
    const std::string longText(300, 'a');
    stream.writeAlignedBytes(reinterpret_cast<const uint8_t*>(longText.data()), longText.size());
    std::string text = "unchanged";
    EXPECT_FALSE(stream.readAlignedString(text));
    EXPECT_EQ(text, "unchanged");
    // The refusal consumed nothing, so the same stream can be read again with a higher limit.
    ASSERT_TRUE(stream.readAlignedString(text, 300));
    EXPECT_EQ(text, longText);
}

// Each reader on a stream that ends too early: it fails, keeps its target and consumes nothing.
TEST(BitStreamTest, ReadsPastTheEndLeaveTheTargetUnchanged) {
    // Each prefix writes less than the reader needs. The second function returns true only if the
    // read failed and its local marker values are unchanged.
    const struct {
        const char* what;
        std::function<void(BitStream&)> prefix;
        std::function<bool(BitStream&)> readKeepsSentinel;
    } cases[] = {
        {"bit", [](BitStream&) {}, [](BitStream& s) { bool v = true; return !s.readBit(v) && v; }},
        {"uint8", [](BitStream& s) { s.writeBits(0, 7); },
         [](BitStream& s) { uint8_t v = 7; return !s.readUInt8(v) && v == 7; }},
        {"uint16", [](BitStream& s) { s.writeUInt8(1); },
         [](BitStream& s) { uint16_t v = 7; return !s.readUInt16(v) && v == 7; }},
        {"uint32", [](BitStream& s) { s.writeBits(0, 31); },
         [](BitStream& s) { uint32_t v = 7; return !s.readUInt32(v) && v == 7; }},
        {"int32", [](BitStream& s) { s.writeUInt16(1); },
         [](BitStream& s) { int32_t v = 7; return !s.readInt32(v) && v == 7; }},
        {"float", [](BitStream& s) { s.writeUInt16(1); },
         [](BitStream& s) { float v = 7; return !s.readFloat(v) && v == 7; }},
        {"range", [](BitStream& s) { s.writeBits(1, 2); },
         [](BitStream& s) { uint32_t v = 7; return !s.readIntegerRange(v, 0, 7) && v == 7; }},
        {"vector components", [](BitStream& s) { s.writeFloat(5); s.writeUInt16(1); },
         [](BitStream& s) {
             // The first 32 bits can be read, but just 16 bits follow. All three targets must keep
             // their 7, so nothing may be stored before the last component has arrived.
             float x = 7, y = 7, z = 7;
             return !s.readVector(x, y, z) && x == 7 && y == 7 && z == 7;
         }},
        {"quaternion", [](BitStream& s) { s.writeBits(0, 30); s.writeBits(0, 21); },
         [](BitStream& s) {
             // The prefix is 30 + 21 = 51 bits, one short of the 52 a quaternion takes.
             float w = 7, x = 7, y = 7, z = 7;
             return !s.readNormQuat(w, x, y, z) && w == 7 && x == 7 && y == 7 && z == 7;
         }},
        {"string bytes", [](BitStream& s) { s.writeUInt8(10); s.writeUInt8('a'); },
         [](BitStream& s) { std::string v = "x"; return !s.readCompressedString(v) && v == "x"; }},
        {"wide string", [](BitStream& s) { s.writeUInt8(3); },
         [](BitStream& s) { std::wstring v = L"x"; return !s.readCompressedWideString(v) && v == L"x"; }},
        {"aligned string", [](BitStream& s) { s.writeUInt16(4); s.writeUInt8('a'); },
         [](BitStream& s) { std::string v = "x"; return !s.readAlignedString(v) && v == "x"; }},
        {"aligned bytes", [](BitStream& s) { s.writeBit(true); s.writeUInt8(1); },
         [](BitStream& s) {
             // The vector must keep its old size as well as its content, so it may not be resized
             // before the length check.
             std::vector<uint8_t> v = {9};
             return !s.readAlignedBytes(v, 2) && v == std::vector<uint8_t>{9};
         }},
    };
    for (const auto& c : cases) {
        BitStream stream;
        c.prefix(stream);
        EXPECT_TRUE(c.readKeepsSentinel(stream)) << c.what;
        // Matters most for readers that take several fields: the length or the first component was
        // already read and has to be given back.
        EXPECT_EQ(stream.getReadOffset(), 0u) << c.what;
    }
}

// A count is accepted from 0 up to the cap, and only if that many items of the minimum size fit in
// the bits left. Four items of 32 bits need 128, but three integers supply 96. In the overflow
// case the product does not fit in size_t and must still be refused. With a minimum of 0 the cap
// alone limits the count.
TEST(BitStreamTest, ReadCountRefusesCountsThatCannotBeRight) {
    const struct {
        const char* what;
        int32_t count;
        int32_t cap;
        size_t minItemBits;
        size_t itemsFollowing;  // int32 items after the count
        bool accepted;
    } cases[] = {
        {"fits", 3, 10, 32, 3, true},
        {"empty list", 0, 10, 32, 0, true},
        {"at the cap", 2, 2, 32, 2, true},
        {"negative", -1, 10, 32, 0, false},
        {"above the cap", 11, 10, 1, 20, false},
        {"more than the bits left", 4, 10, 32, 3, false},
        {"product would overflow", std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(),
         std::numeric_limits<size_t>::max() / 2, 1, false},
        {"items of no minimum size", 1000, 1000, 0, 0, true},
    };
    for (const auto& c : cases) {
        BitStream stream;
        stream.writeInt32(c.count);
        for (size_t i = 0; i < c.itemsFollowing; ++i) {
            stream.writeInt32(0);
        }
        // -7 is none of the counts sent, so an untouched target can be told from a stored one.
        int32_t count = -7;
        EXPECT_EQ(stream.readCount(count, c.cap, c.minItemBits), c.accepted) << c.what;
        EXPECT_EQ(count, c.accepted ? c.count : -7) << c.what;
        EXPECT_EQ(stream.getReadOffset(), c.accepted ? 32u : 0u) << c.what;
    }
}

TEST(BitStreamTest, OffsetsCanBeReadAndSet) {
    BitStream stream;
    stream.writeInt32(41);
    stream.writeInt32(42);
    int32_t first = 0, second = 0;
    ASSERT_TRUE(stream.readInt32(first) && stream.readInt32(second));
    EXPECT_EQ(stream.getReadOffset(), 64u);
    ASSERT_TRUE(stream.setReadOffset(0));  // rewind after two ints
    ASSERT_TRUE(stream.readInt32(first));
    EXPECT_EQ(first, 41);
    // The stream holds 64 bits. Offset 64, its end, is where the reads stopped above, but 65 lies
    // beyond it.
    EXPECT_FALSE(stream.setReadOffset(65));

    BitStream header;
    header.writeUInt16(0xFFFF);
    EXPECT_EQ(header.getWriteOffset(), 16u);
    // Moving back lets a header be patched. The first four ones stay, four zeros replace the next
    // four, and 0x01 replaces the second byte, which gives 0xF0 0x01. Writing has to clear old
    // bits and not merely set new ones.
    ASSERT_TRUE(header.setWriteOffset(4));
    header.writeBits(0, 4);
    header.writeUInt8(0x01);
    EXPECT_EQ(bytesOf(header), (std::vector<uint8_t>{0xF0, 0x01}));
    EXPECT_FALSE(header.setWriteOffset(17));
}

TEST(BitStreamTest, BuiltFromReceivedBytes) {
    const uint8_t bytes[] = {0, 0, 0, 1, 0x80};
    BitStream stream(bytes, sizeof(bytes));
    // The bit count is taken from the bytes, 5 x 8 = 40, so padding counts as data.
    EXPECT_EQ(stream.getNumberOfBitsUsed(), 40u);
    int32_t value = 0;
    bool bit = false;
    ASSERT_TRUE(stream.readInt32(value) && stream.readBit(bit));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(bit);
    // A null pointer is accepted together with the size 0; such a stream simply has nothing to
    // read.
    BitStream empty(nullptr, 0);
    EXPECT_EQ(empty.getNumberOfBytesUsed(), 0u);
    EXPECT_FALSE(empty.readBit(bit));
}

}  // namespace
