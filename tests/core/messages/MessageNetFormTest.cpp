// The two message kinds whose network form lives with the message: fixed bytes both ways, and a read
// cut anywhere fails without touching the message.
#include "core/DiplomacyMessage.h"
#include "core/ValueMessage.h"
#include "transport/BitStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Copies just the bytes in use, so a comparison with a fixed array checks the length of the form
// as well as its content.
Bytes bytesOf(const BitStream& stream) {
    return Bytes(stream.getData(), stream.getData() + stream.getNumberOfBytesUsed());
}

// Four 32-bit integers, high byte first; -2 is two's complement, hence FF FF FF FE. The write,
// read and cut tests share these bytes, so a change of layout is made here once.
const Bytes valueBytes = {
    0x00, 0x00, 0x00, 0x01,  // firstId 1
    0x00, 0x00, 0x00, 0x09,  // channel 9
    0xFF, 0xFF, 0xFF, 0xFE,  // value1 -2
    0x01, 0x02, 0x03, 0x04,  // value2
};

// Unlike the value form, this one carries secondId and puts it before firstId. The 256 in detail2
// becomes 00 00 01 00, which would expose a swapped byte order.
const Bytes diplomacyBytes = {
    0x00, 0x00, 0x00, 0x05,  // secondId 5
    0xFF, 0xFF, 0xFF, 0xFF,  // firstId -1
    0x00, 0x00, 0x00, 0x07,  // channel 7
    0x00, 0x00, 0x00, 0x02,  // party1
    0xFF, 0xFF, 0xFF, 0xFF,  // party2 -1
    0x00, 0x00, 0x00, 0x03,  // detail1 (guild)
    0x00, 0x00, 0x01, 0x00,  // detail2 (amount 256)
};

TEST(ValueMessageNetForm, WritesFirstIdChannelAndValuesBigEndian) {
    // The 44 is secondId. It appears nowhere in the expected bytes, so writing it would make the
    // stream four bytes too long.
    ValueMessage message(MSG_BATTLE_VALUE, 1, 44, -2, 0x01020304);
    message.channel = 9;
    BitStream stream;
    message.writeTo(stream);
    EXPECT_EQ(bytesOf(stream), valueBytes) << "secondId is not part of the form";
}

TEST(ValueMessageNetForm, ReadSetsFieldsAndSecondIdMinusOne) {
    BitStream stream(valueBytes.data(), valueBytes.size());
    // Each field that the read sets starts with another value than the one expected; secondId goes
    // from 44 to -1 although the bytes hold nothing for it. The type id is not in the bytes either
    // and stays as constructed.
    ValueMessage message(MSG_BATTLE_VALUE, 0, 44, 0, 0);
    ASSERT_TRUE(message.readFrom(stream));
    EXPECT_EQ(message.typeId, MSG_BATTLE_VALUE);
    EXPECT_EQ(message.firstId, 1);
    EXPECT_EQ(message.secondId, -1);
    EXPECT_EQ(message.channel, 9);
    EXPECT_EQ(message.value1, -2);
    EXPECT_EQ(message.value2, 0x01020304);
}

TEST(ValueMessageNetForm, CutStreamLeavesMessageUnchanged) {
    // Lengths 0 to 15 each miss at least one byte of the 16. At length 4, for example, firstId is
    // complete, yet the message must still hold 70 and not 1: fields may be set only after the
    // whole form was read.
    for (size_t length = 0; length < valueBytes.size(); ++length) {
        SCOPED_TRACE("bytes " + std::to_string(length));
        BitStream stream(valueBytes.data(), length);
        ValueMessage message(MSG_BATTLE_VALUE, 70, 71, 72, 73);
        message.channel = 74;
        EXPECT_FALSE(message.readFrom(stream));
        EXPECT_EQ(message.firstId, 70);
        EXPECT_EQ(message.secondId, 71);
        EXPECT_EQ(message.channel, 74);
        EXPECT_EQ(message.value1, 72);
        EXPECT_EQ(message.value2, 73);
    }
}

TEST(DiplomacyMessageNetForm, WritesSevenIntegersInProtocolOrder) {
    // Sets party1, detail1 and detail2; party2 and firstId are expected as -1 in the bytes without
    // being set here.
    DiplomacyMessage message = DiplomacyMessage::withDetails(2, 3, 256);
    message.secondId = 5;
    message.channel = 7;
    BitStream stream;
    message.writeTo(stream);
    EXPECT_EQ(bytesOf(stream), diplomacyBytes);
}

TEST(DiplomacyMessageNetForm, ReadRestoresEveryFieldAndTypeId) {
    BitStream stream(diplomacyBytes.data(), diplomacyBytes.size());
    DiplomacyMessage message;
    // Cleared so that the later check proves that the read itself sets the type id, which the
    // value message's read leaves alone.
    message.typeId = 0;
    ASSERT_TRUE(message.readFrom(stream));
    EXPECT_EQ(message.typeId, MSG_DIPLOMACY);
    EXPECT_EQ(message.secondId, 5);
    EXPECT_EQ(message.firstId, -1);
    EXPECT_EQ(message.channel, 7);
    EXPECT_EQ(message.party1, 2);
    EXPECT_EQ(message.party2, -1);
    EXPECT_EQ(message.detail1, 3);
    EXPECT_EQ(message.detail2, 256);
}

TEST(DiplomacyMessageNetForm, CutStreamLeavesMessageUnchanged) {
    for (size_t length = 0; length < diplomacyBytes.size(); ++length) {
        SCOPED_TRACE("bytes " + std::to_string(length));
        BitStream stream(diplomacyBytes.data(), length);
        // The arguments land in secondId, party1 and party2; the other expected values are what
        // construction leaves. The type id is zeroed to show that a failed read does not set it
        // early.
        DiplomacyMessage message(60, 61, 62);
        message.typeId = 0;
        EXPECT_FALSE(message.readFrom(stream));
        EXPECT_EQ(message.typeId, 0);
        EXPECT_EQ(message.secondId, 60);
        EXPECT_EQ(message.firstId, -1);
        EXPECT_EQ(message.channel, -1);
        EXPECT_EQ(message.party1, 61);
        EXPECT_EQ(message.party2, 62);
        EXPECT_EQ(message.detail1, 0);
        EXPECT_EQ(message.detail2, 0);
    }
}

}  // namespace
