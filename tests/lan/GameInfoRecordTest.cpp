// The game-info record's bit form: golden bytes, round trips, LAN answers and the bounds on outside input.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gamedata/GameCreationParameters.h"
#include "network/GameInfoRecord.h"
#include "transport/BitStream.h"
#include "transport/TransportPeer.h"

namespace {

// A record ends in a single flag bit, so the byte count covers the partly used last byte. The
// sample record's final 0x00 is that bit plus padding.
std::vector<uint8_t> bytesOf(const GameInfoRecord& record)
{
    BitStream stream;
    record.write(stream);
    return std::vector<uint8_t>(stream.getData(), stream.getData() + stream.getNumberOfBytesUsed());
}

bool readBytes(const std::vector<uint8_t>& bytes, GameInfoRecord& record)
{
    BitStream stream(bytes.data(), bytes.size());
    return record.read(stream);
}

// One integer and one text are enough to reach both lists of the record. The golden bytes below
// are spelled out from these values, so changing one here means changing them there.
GameInfoRecord sampleRecord()
{
    GameInfoRecord record;
    record.mHostAddress.fromString("0.0.0.0|2000");
    record.mBoundAddress.fromString("10.0.0.5|2000");
    record.setInt("PCNT", 3);
    record.setText("GNME", "ab");
    return record;
}

}  // namespace

TEST(GameInfoRecordTest, WritesTheGoldenBits)
{
    // Each address byte is stored inverted, so 10 becomes 0xF5 and 5 becomes 0xFA, while port 2000
    // stays plain as 0x07D0. The two flag bits 0 and 1 come before a 16-bit key length of 4, which
    // puts the length across three bytes: 01 000000, 00000001, 00 and six bits of padding give
    // 0x40, 0x01, 0x00. The key bytes then start on a whole byte.
    const std::vector<uint8_t> expected = {
        0x81,                                      // 129
        0x04, 0xFF, 0xFF, 0xFF, 0xFF, 0x07, 0xD0,  // 0.0.0.0|2000, address bits inverted
        0x04, 0xF5, 0xFF, 0xFF, 0xFA, 0x07, 0xD0,  // 10.0.0.5|2000
        0x40, 0x01, 0x00,                          // flag 0, more 1, key length 4, padding
        'P', 'C', 'N', 'T', 0x00, 0x00, 0x00, 0x03,
        0x40, 0x01, 0x00,                          // end of integers 0, more 1, key length 4, padding
        'G', 'N', 'M', 'E', 0x00, 0x02, 'a', 'b',
        0x00,                                      // end of texts
    };
    EXPECT_EQ(bytesOf(sampleRecord()), expected);
}

TEST(GameInfoRecordTest, AGameRecordReadsBackWithEveryKeyInAscendingOrder)
{
    GameCreationParameters parameters;
    parameters.gameSettings.gameName = L"Nebula \u00e9";
    parameters.gameSettings.tacticalTurnLength = 90;
    parameters.gameSettings.startingTechlevel = 2;
    parameters.gameSettings.additionalTechtreeCount = 1;
    parameters.gameSettings.initialTreasury = 2;
    const GameInfoRecord written = GameInfoRecord::forGame(3, parameters);

    GameInfoRecord read;
    ASSERT_TRUE(readBytes(bytesOf(written), read));
    EXPECT_FALSE(read.mFromLan);
    EXPECT_EQ(read.mIntegerValues, written.mIntegerValues);
    EXPECT_EQ(read.mStringValues, written.mStringValues);
    std::vector<std::string> keys;
    // Walking the container in its own order checks two things at once: that forGame writes
    // exactly these seven integer keys, and that they come back sorted.
    for (const auto& entry : read.mIntegerValues)
        keys.push_back(entry.first);
    EXPECT_EQ(keys, (std::vector<std::string>{"PCNT", "TECA", "TECS", "TREI", "TRNC", "TRNT", "VRSN"}));
    // U+00E9 comes back as the two bytes C3 A9, because the wide game name is carried as UTF-8.
    EXPECT_EQ(read.getText("GNME"), "Nebula \xc3\xa9");
    EXPECT_EQ(read.getInt("PCNT"), 3);
    EXPECT_EQ(read.getInt("VRSN"), 1);
    EXPECT_EQ(read.getInt("TRNC"), 1);
    EXPECT_EQ(read.getInt("TRNT"), 90);
    EXPECT_EQ(read.getInt("TECS"), 2);
    EXPECT_EQ(read.getInt("TECA"), 1);
    EXPECT_EQ(read.getInt("TREI"), 2);
}

TEST(GameInfoRecordTest, ARelayedRecordKeepsItsAddressesAndIsNotFromTheLan)
{
    GameInfoRecord relayed = sampleRecord();
    relayed.mPacketId = GameInfoRecord::ID_RELAYED;
    relayed.mHostAddress.fromString("203.0.113.9|2000");
    GameInfoRecord read;
    // Set beforehand so that the test can tell whether read() clears the flag or merely leaves the
    // default alone.
    read.mFromLan = true;
    ASSERT_TRUE(readBytes(bytesOf(relayed), read));
    EXPECT_EQ(read.mPacketId, GameInfoRecord::ID_RELAYED);
    EXPECT_FALSE(read.mFromLan);
    EXPECT_EQ(read.mHostAddress.toString(), "203.0.113.9|2000");
    EXPECT_EQ(read.mBoundAddress.toString(), "10.0.0.5|2000");
}

TEST(GameInfoRecordTest, APongPrefixMarksTheRecordAsALanAnswer)
{
    // The prefix is the pong id and four more bytes. read() steps over these five bytes, and the
    // record's own id behind them is what ends up in mPacketId.
    std::vector<uint8_t> pong = {GameInfoRecord::UNCONNECTED_PONG, 0x12, 0x34, 0x56, 0x78};
    const std::vector<uint8_t> record = bytesOf(sampleRecord());
    pong.insert(pong.end(), record.begin(), record.end());
    GameInfoRecord read;
    ASSERT_TRUE(readBytes(pong, read));
    EXPECT_TRUE(read.mFromLan);
    EXPECT_EQ(read.mPacketId, GameInfoRecord::ID_PUBLISH);
    EXPECT_EQ(read.getInt("PCNT"), 3);
}

TEST(GameInfoRecordTest, ARecordCutAnywhereIsRefused)
{
    std::vector<uint8_t> pong = {GameInfoRecord::UNCONNECTED_PONG, 0, 0, 0, 1};
    const std::vector<uint8_t> record = bytesOf(sampleRecord());
    pong.insert(pong.end(), record.begin(), record.end());
    // Runs through each proper prefix, from no bytes at all to one byte short. The longest one
    // lacks only the byte with the closing flag of the texts, so running out of data must count as
    // a failure and not as the end of a list.
    for (size_t length = 0; length < pong.size(); ++length) {
        GameInfoRecord read;
        EXPECT_FALSE(readBytes(std::vector<uint8_t>(pong.begin(), pong.begin() + length), read)) << length;
    }
}

TEST(GameInfoRecordTest, OutsideRecordsBeyondTheBoundsAreRefused)
{
    // The setters and write() let these values through, and the bounds are applied by read(). That
    // is why each case can be built with the normal methods.
    struct Case {
        const char* name;
        std::function<void(GameInfoRecord&)> fill;
        bool readable;
    };
    // The bounds are 32 entries in each list and keys of 1 to 16 bytes. The appended number makes
    // each key different, since equal keys would merge into one entry and the count would never be
    // reached.
    const std::vector<Case> cases = {
        {"32 integers", [](GameInfoRecord& r) { for (int i = 0; i < 32; ++i) r.setInt("K" + std::to_string(i), i); }, true},
        {"33 integers", [](GameInfoRecord& r) { for (int i = 0; i < 33; ++i) r.setInt("K" + std::to_string(i), i); }, false},
        {"33 texts", [](GameInfoRecord& r) { for (int i = 0; i < 33; ++i) r.setText("K" + std::to_string(i), "x"); }, false},
        {"16-byte key", [](GameInfoRecord& r) { r.setInt(std::string(16, 'k'), 1); }, true},
        {"17-byte key", [](GameInfoRecord& r) { r.setInt(std::string(17, 'k'), 1); }, false},
        {"empty key", [](GameInfoRecord& r) { r.setText("", "x"); }, false},
        {"255-byte text", [](GameInfoRecord& r) { r.setText("GNME", std::string(255, 'n')); }, true},
    };
    for (const Case& c : cases) {
        GameInfoRecord written;
        c.fill(written);
        GameInfoRecord read;
        EXPECT_EQ(readBytes(bytesOf(written), read), c.readable) << c.name;
    }
}

TEST(GameInfoRecordTest, AnOverlongTextOnTheWireIsRefused)
{
    BitStream stream;
    // An empty record ends with two 0 bits, one closing the integers and one closing the texts.
    // Moving the write offset back by two lets new entries take their place.
    GameInfoRecord().write(stream);
    // Rewrite the end: no integers, one text whose length says 256.
    stream.setWriteOffset(stream.getNumberOfBitsUsed() - 2);
    stream.writeBit(false);
    stream.writeBit(true);
    stream.writeAlignedString("GNME");
    stream.writeUInt16(256);
    const std::string text(256, 'n');
    // All 256 announced bytes and the closing flag are really there, so the refusal comes from the
    // length and not from a cut stream.
    stream.writeAlignedBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    stream.writeBit(false);
    GameInfoRecord read;
    EXPECT_FALSE(read.read(stream));
}

TEST(GameInfoRecordTest, ARepeatedKeyKeepsItsLastValue)
{
    BitStream stream;
    GameInfoRecord().write(stream);
    stream.setWriteOffset(stream.getNumberOfBitsUsed() - 2);
    // Writes PCNT twice, first with 4 and then with 7, which the setters could not produce. The
    // two 0 bits after the loop close the integers and the texts again.
    for (int value : {4, 7}) {
        stream.writeBit(true);
        stream.writeAlignedString("PCNT");
        stream.writeInt32(value);
    }
    stream.writeBit(false);
    stream.writeBit(false);
    GameInfoRecord read;
    ASSERT_TRUE(read.read(stream));
    EXPECT_EQ(read.mIntegerValues.size(), 1u);
    EXPECT_EQ(read.getInt("PCNT"), 7);
}

TEST(GameInfoRecordTest, TheLongestGameNameStillFitsALanAnswer)
{
    GameCreationParameters parameters;
    parameters.gameSettings.gameName = std::wstring(300, L'n');
    // The name of 300 one-byte characters is cut to 255 bytes on the way, which is the longest
    // text read() is known here to accept.
    GameInfoRecord record = GameInfoRecord::forGame(8, parameters);
    record.mHostAddress.fromString("0.0.0.0|65535");
    record.mBoundAddress.fromString("255.255.255.255|65535");
    // The record travels as the payload of an offline ping response, so its size has to stay
    // within the transport's limit. A new key in forGame uses up part of that room.
    EXPECT_LE(bytesOf(record).size(), TransportPeer::MAX_OFFLINE_PING_RESPONSE);
    GameInfoRecord read;
    ASSERT_TRUE(readBytes(bytesOf(record), read));
    EXPECT_EQ(read.getText("GNME"), std::string(255, 'n'));
}
