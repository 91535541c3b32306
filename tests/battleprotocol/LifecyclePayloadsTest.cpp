// The battle life-cycle messages (155 to 161, 177): their exact bytes, what the readers give back, and the
// streams the readers refuse.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "battleprotocol/ProtocolBytes.h"
#include "core/ValueMessage.h"
#include "network/BattlePayloads.h"
#include "network/BattleRecord.h"

namespace {

// The four values of a battle event, as the readers leave them (secondId is never on the wire).
std::vector<int32_t> valuesOf(const ValueMessage& event)
{
    return {event.firstId, event.channel, event.value1, event.value2};
}

// The type and the second id are the same for each event made here. valuesOf leaves out the second
// id, so the 5 takes no part in the comparisons. The channel is assigned after construction.
ValueMessage event(int32_t firstId, int32_t channel, int32_t value1, int32_t value2)
{
    ValueMessage made(MSG_BATTLE_VALUE, firstId, 5, value1, value2);
    made.channel = channel;
    return made;
}

// One row of the message table. Each row is run both as a round trip and as a series of cuts, so
// the writer and the reader in a row must belong to the same message.
struct Form {
    const char* name;
    std::function<void(BitStream&)> write;
    // The whole message including its leading id byte, so a message without a body is one byte
    // long.
    std::vector<uint8_t> bytes;
    // Reads the message into values that the case expects; false when the reader refused it.
    std::function<bool(BitStream&, std::vector<int32_t>&)> read;
    // In the order in which the row's reader adapter fills its vector: one battle id from
    // idReader, or first id, channel, first value and second value from eventReader. Empty for a
    // message that carries nothing but its id.
    std::vector<int32_t> values;
};

// Gives the battle id readers the common signature of the table. The id starts at -99, which no
// row expects, so a reader that returned true without storing anything would fail the comparison
// of values.
std::function<bool(BitStream&, std::vector<int32_t>&)> idReader(bool (*read)(BitStream&, int32_t&))
{
    return [read](BitStream& stream, std::vector<int32_t>& values) {
        int32_t battleId = -99;
        const bool ok = read(stream, battleId);
        values = {battleId};
        return ok;
    };
}

// The same adapter for the readers that fill an event. Each compared field starts at -9, so a
// field the reader leaves alone comes back as -9; that is how the ready rows show that the channel
// is not taken from the wire.
std::function<bool(BitStream&, std::vector<int32_t>&)> eventReader(bool (*read)(BitStream&, ValueMessage&))
{
    return [read](BitStream& stream, std::vector<int32_t>& values) {
        ValueMessage got = event(-9, -9, -9, -9);
        const bool ok = read(stream, got);
        values = valuesOf(got);
        return ok;
    };
}

// Builds the table anew on each call. Battle id 258 is 0x0102 and so appears as 0, 0, 1, 2, which
// pins the byte order, and -3 appears as 0xFF, 0xFF, 0xFF, 0xFD.
std::vector<Form> forms()
{
    // Channel 2 here has no place in the expected bytes of either ready message and reads back as
    // -9, while the 7 of the pause event is on the wire.
    const ValueMessage ready = event(2, 2, 1, -3);
    const ValueMessage pause = event(2, 7, 1, 9);
    return {
        {"no more battles", [](BitStream& s) { BattlePayloads::writeNoMoreBattles(s); }, {156},
         [](BitStream& s, std::vector<int32_t>&) { return BattlePayloads::readNoMoreBattles(s); }, {}},
        {"init", [](BitStream& s) { BattlePayloads::writeBattleInit(s, 5); }, {158, 0, 0, 0, 5},
         idReader(&BattlePayloads::readBattleInit), {5}},
        {"end", [](BitStream& s) { BattlePayloads::writeBattleEnd(s, 5); }, {159, 0, 0, 0, 5},
         idReader(&BattlePayloads::readBattleEnd), {5}},
        {"start", [](BitStream& s) { BattlePayloads::writeBattleStart(s, 258); }, {161, 0, 0, 1, 2},
         idReader(&BattlePayloads::readBattleStart), {258}},
        // Ready: first id, first value, battle id; the channel is the listener's, not the wire's.
        {"ready", [ready](BitStream& s) { BattlePayloads::writeBattleReady(s, ready); },
         {157, 0, 0, 0, 2, 0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFD}, eventReader(&BattlePayloads::readBattleReady),
         {2, -9, 1, -3}},
        {"faction ready", [ready](BitStream& s) { BattlePayloads::writeFactionReady(s, ready); },
         {160, 0, 0, 0, 2, 0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFD}, eventReader(&BattlePayloads::readFactionReady),
         {2, -9, 1, -3}},
        // Pause and resume: first id, channel, first value, battle id.
        {"pause", [pause](BitStream& s) { BattlePayloads::writeBattleValue(s, pause); },
         {177, 0, 0, 0, 2, 0, 0, 0, 7, 0, 0, 0, 1, 0, 0, 0, 9}, eventReader(&BattlePayloads::readBattleValue),
         {2, 7, 1, 9}},
    };
}

TEST(LifecyclePayloadsTest, EachFormHasItsBytesAndReadsBackToTheLastBit)
{
    for (const Form& form : forms()) {
        SCOPED_TRACE(form.name);
        BitStream written;
        form.write(written);
        EXPECT_EQ(bytesOf(written), form.bytes);
        // The byte comparison alone would not notice a last byte that is partly used; the bit
        // count shows that the message ends on a byte boundary.
        EXPECT_EQ(written.getNumberOfBitsUsed(), form.bytes.size() * 8);
        std::vector<int32_t> values;
        ASSERT_TRUE(form.read(written, values));
        EXPECT_EQ(values, form.values);
        EXPECT_EQ(written.getNumberOfUnreadBits(), 0u);
    }
}

TEST(LifecyclePayloadsTest, EveryCutOfEachFormIsRefusedAndConsumesNothing)
{
    for (const Form& form : forms()) {
        BitStream whole;
        form.write(whole);
        // Stops one short of the full length, because the full message is valid. A ready message
        // of 13 bytes is tried with 0 to 103 bits, so cuts inside the id byte and inside a value
        // are both covered.
        for (size_t bits = 0; bits < whole.getNumberOfBitsUsed(); ++bits) {
            SCOPED_TRACE(std::string(form.name) + " cut at " + std::to_string(bits));
            BitStream cut = firstBitsOf(whole, bits);
            std::vector<int32_t> values;
            EXPECT_FALSE(form.read(cut, values));
            // A refusal has to leave the read position at the start even when the id and some of
            // the values could be read before the bits ran out.
            EXPECT_EQ(cut.getReadOffset(), 0u);
        }
    }
}

TEST(LifecyclePayloadsTest, AReaderRefusesTheSameLayoutUnderAnotherId)
{
    // 158, 159 and 161 share one layout: only the id byte tells an init from an end.
    BitStream end;
    BattlePayloads::writeBattleEnd(end, 5);
    int32_t battleId = -1;
    // Both readers get the same stream one after the other, which works because a refusal consumes
    // nothing. The battle id must also keep the value it had before the calls.
    EXPECT_FALSE(BattlePayloads::readBattleInit(end, battleId));
    EXPECT_FALSE(BattlePayloads::readBattleStart(end, battleId));
    EXPECT_EQ(battleId, -1);
    EXPECT_EQ(end.getReadOffset(), 0u);
    BitStream ready;
    BattlePayloads::writeBattleReady(ready, event(1, 2, 0, 4));
    ValueMessage got = event(-9, -9, -9, -9);
    EXPECT_FALSE(BattlePayloads::readFactionReady(ready, got));
    EXPECT_EQ(valuesOf(got), (std::vector<int32_t>{-9, -9, -9, -9}));
}

TEST(LifecyclePayloadsTest, ANewBattlePutsTheMissionBitBetweenTheSystemAndTheTwoFloats)
{
    // The factions are given as 1, 0, but a std::set iterates in ascending order, so they are
    // written and read back as 0, 1.
    const BattleRecord record(3, 9, std::set<int32_t>{1, 0}, true, 2.5f, -1.0f, false);
    BitStream written;
    BattlePayloads::writeNewBattle(written, 3, record);
    // 8 bits of id, two 32-bit ids, 1 mission bit, two 32-bit floats, a 32-bit count and two
    // 32-bit factions: 8 + 64 + 1 + 64 + 32 + 64 = 233. That is 29 whole bytes and one bit of a
    // thirtieth.
    EXPECT_EQ(written.getNumberOfBitsUsed(), 233u);
    // All that follows the mission bit is shifted by one bit. The set bit in front of 2.5f
    // (0x40200000) gives 0xA0, 0x10, and the final 0x80 is the lowest bit of faction 1 followed by
    // padding.
    EXPECT_EQ(bytesOf(written), (std::vector<uint8_t>{0x9B, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x09, 0xA0,
                                                      0x10, 0x00, 0x00, 0x5F, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00,
                                                      0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80}));

    BattlePayloads::NewBattle read;
    ASSERT_TRUE(BattlePayloads::readNewBattle(written, read));
    EXPECT_EQ(read.battleId, 3);
    EXPECT_EQ(read.starsystemId, 9);
    EXPECT_TRUE(read.isMission);
    EXPECT_EQ(read.endTestDelay, 2.5f);
    EXPECT_EQ(read.timeLimit, -1.0f);
    EXPECT_EQ(read.factions, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(written.getNumberOfUnreadBits(), 0u);
}

TEST(LifecyclePayloadsTest, ANewBattleOfEverySliceOfTheDiplomacyTableReadsBackAndCutsAreRefused)
{
    std::set<int32_t> all;
    // Fills the record up to the largest count the reader accepts. With 16 factions the message is
    // 169 + 16 * 32 = 681 bits long, and each shorter length is tried below.
    for (int32_t faction = 0; faction < BattlePayloads::MAX_BATTLE_FACTIONS; ++faction)
        all.insert(faction);
    const BattleRecord record(12, 4, all, false, 0.0f, 90.0f, false);
    BitStream whole;
    BattlePayloads::writeNewBattle(whole, 12, record);
    BattlePayloads::NewBattle read;
    ASSERT_TRUE(BattlePayloads::readNewBattle(whole, read));
    EXPECT_EQ(read.factions.size(), 16u);
    EXPECT_FALSE(read.isMission);
    EXPECT_EQ(read.timeLimit, 90.0f);

    for (size_t bits = 0; bits < whole.getNumberOfBitsUsed(); ++bits) {
        SCOPED_TRACE(bits);
        BitStream cut = firstBitsOf(whole, bits);
        BattlePayloads::NewBattle untouched;
        // A marker that is not the battle id in the message (12), so a reader that stored its
        // fields before it had checked the whole length would be caught.
        untouched.battleId = 77;
        EXPECT_FALSE(BattlePayloads::readNewBattle(cut, untouched));
        EXPECT_EQ(untouched.battleId, 77);
        EXPECT_EQ(cut.getReadOffset(), 0u);
    }
}

TEST(LifecyclePayloadsTest, AForgedFactionCountIsRefused)
{
    struct Case {
        const char* name;
        int32_t count;
        int32_t itemsPresent;
    };
    // Each row leaves a different check to do the work. 17 factions are all present, so the limit
    // of 16 has to refuse them; 3 is within the limit, so the missing 32 bits have to. The huge
    // count times 32 bits does not fit in 32 bits, so a length check must not wrap around.
    const Case cases[] = {
        {"more than the diplomacy table", 17, 17},
        {"more than the bits left", 3, 2},
        {"negative", -1, 0},
        {"huge", 0x7FFFFFFF, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BitStream stream;
        // Written field by field, because the count has to differ from the number of factions that
        // follow it.
        stream.writeUInt8(155);
        stream.writeInt32(1);
        stream.writeInt32(2);
        stream.writeBit(false);
        stream.writeFloat(0.0f);
        stream.writeFloat(-1.0f);
        stream.writeInt32(c.count);
        for (int32_t i = 0; i < c.itemsPresent; ++i)
            stream.writeInt32(i);
        BattlePayloads::NewBattle read;
        EXPECT_FALSE(BattlePayloads::readNewBattle(stream, read));
        // The stream names battle 1, so -1 shows that the fields read before the count were not
        // handed out.
        EXPECT_EQ(read.battleId, -1);
        EXPECT_EQ(stream.getReadOffset(), 0u);
    }
}

} // namespace
