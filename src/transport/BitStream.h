#pragma once
// A stream of bits for network messages: integers and floats big-endian and bit-packed without padding.
// Every read fails past the end and leaves its target unchanged; readers stop at the first failure.
// A failed read also consumes nothing. The message that is being written or read owns its stream.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class BitStream {
public:
    // Texts travel as at most this many UTF-8 bytes, cut at a code-point boundary.
    static constexpr size_t MAX_STRING_BYTES = 255;

    BitStream();
    // Copies received bytes; all of their bits are readable.
    BitStream(const uint8_t* data, size_t bytes);

    void writeBit(bool value);
    void writeUInt8(uint8_t value);
    void writeUInt16(uint16_t value);
    void writeUInt32(uint32_t value);
    void writeInt32(int32_t value);
    void writeFloat(float value);
    void writeInt64(int64_t value);
    // A magnitude below SMALL_FLOAT_ZERO travels as one 0 bit (read back as 0); otherwise a 1 bit and the float.
    static constexpr float SMALL_FLOAT_ZERO = 0.02f;
    void writeSmallFloat(float value);
    // The low count bits of value (count 0 to 32), most significant first.
    void writeBits(uint32_t value, unsigned count);
    // value - minimum, right-aligned in the bits that maximum - minimum needs (0 to 7: 3 bits).
    // A value outside the range is clamped to it.
    void writeIntegerRange(uint32_t value, uint32_t minimum, uint32_t maximum);
    // float32 magnitude, then, when it exceeds 0.00001, each component / magnitude as 16 bits
    // ((c + 1) x 32767.5): 32 or 80 bits.
    void writeVector(float x, float y, float z);
    // A unit quaternion: four sign bits (w, x, y, z negative), then |x|, |y|, |z| x 65535 in 16 bits each:
    // 52 bits. w is rebuilt from the others on reading.
    void writeNormQuat(float w, float x, float y, float z);
    // An 8-bit byte length, then the UTF-8 bytes (at most 255, cut at a code-point boundary).
    void writeCompressedString(const std::string& text);
    // The wide text as UTF-8 through writeCompressedString.
    void writeCompressedWideString(const std::wstring& text);
    // A 16-bit length, a move to the next byte boundary, then the bytes (at most 255, cut as above).
    void writeAlignedString(const std::string& text);
    // A move to the next byte boundary (zero padding), then the bytes as they are.
    void writeAlignedBytes(const uint8_t* bytes, size_t count);
    void alignWriteToByteBoundary();

    bool readBit(bool& value);
    bool readUInt8(uint8_t& value);
    bool readUInt16(uint16_t& value);
    bool readUInt32(uint32_t& value);
    bool readInt32(int32_t& value);
    bool readFloat(float& value);
    bool readInt64(int64_t& value);
    bool readSmallFloat(float& value);
    bool readBits(uint32_t& value, unsigned count);
    // Fails when the read value lies above maximum.
    bool readIntegerRange(uint32_t& value, uint32_t minimum, uint32_t maximum);
    bool readVector(float& x, float& y, float& z);
    bool readNormQuat(float& w, float& x, float& y, float& z);
    // Fails on text that is not valid UTF-8.
    bool readCompressedString(std::string& text);
    bool readCompressedWideString(std::wstring& text);
    // Fails when the length exceeds maxLength (or MAX_STRING_BYTES by default) or the text is not valid UTF-8.
    bool readAlignedString(std::string& text, size_t maxLength = MAX_STRING_BYTES);
    bool readAlignedBytes(std::vector<uint8_t>& bytes, size_t count);
    // An int32 count of items of at least minItemBits each: refused when negative, above cap, or when
    // the items cannot fit in the bits left.
    bool readCount(int32_t& count, int32_t cap, size_t minItemBits);

    // Lists. writeItem(stream, item) writes one item; readItem(stream, item) reads one and says whether it
    // could. A list read fails as a whole (items and read position unchanged) on any failed item or a
    // count over cap.
    // Counted list: int32 count, then the items (minItemBits bounds a hostile count by the bits left).
    template <typename Item, typename WriteItem>
    void writeCountedList(const std::vector<Item>& items, WriteItem writeItem);
    template <typename Item, typename ReadItem>
    bool readCountedList(std::vector<Item>& items, int32_t cap, size_t minItemBits, ReadItem readItem);
    // Flagged list: a 1 bit before every item, a 0 bit after the last (an empty list is one 0 bit).
    template <typename Item, typename WriteItem>
    void writeFlaggedList(const std::vector<Item>& items, WriteItem writeItem);
    template <typename Item, typename ReadItem>
    bool readFlaggedList(std::vector<Item>& items, size_t cap, ReadItem readItem);
    // Sentinel list: items that each begin with a non-negative int32, ended by an int32 below 0.
    // writeItem writes the whole item; readRest(stream, lead, item) reads what follows the leading int32.
    template <typename Item, typename WriteItem>
    void writeSentinelList(const std::vector<Item>& items, WriteItem writeItem);
    template <typename Item, typename ReadRest>
    bool readSentinelList(std::vector<Item>& items, size_t cap, ReadRest readRest);

    // False at the end of the stream (the padding of the last byte stays unread).
    bool alignReadToByteBoundary();

    size_t getNumberOfBitsUsed() const;
    size_t getNumberOfBytesUsed() const;  // (bits + 7) / 8
    const uint8_t* getData() const;

    size_t getWriteOffset() const { return bitsUsed; }
    // Moves the end of the written data back (later writes overwrite from there); false past the end.
    bool setWriteOffset(size_t bits);
    size_t getReadOffset() const { return readOffset; }
    // False past the end of the written data.
    bool setReadOffset(size_t bits);
    size_t getNumberOfUnreadBits() const { return bitsUsed - readOffset; }

    // Bits needed for values 0..span (0 for a span of 0).
    static unsigned bitsForSpan(uint32_t span);

private:
    // Reads without checking; the caller has checked that count bits are left.
    uint32_t takeBits(unsigned count);
    std::vector<uint8_t> buffer;
    size_t bitsUsed = 0;
    size_t readOffset = 0;
};

template <typename Item, typename WriteItem>
void BitStream::writeCountedList(const std::vector<Item>& items, WriteItem writeItem) {
    writeInt32(static_cast<int32_t>(items.size()));
    for (const Item& item : items) {
        writeItem(*this, item);
    }
}

template <typename Item, typename ReadItem>
bool BitStream::readCountedList(std::vector<Item>& items, int32_t cap, size_t minItemBits, ReadItem readItem) {
    const size_t start = readOffset;
    int32_t count = 0;
    if (!readCount(count, cap, minItemBits)) {
        return false;
    }
    std::vector<Item> result(static_cast<size_t>(count));
    for (Item& item : result) {
        if (!readItem(*this, item)) {
            readOffset = start;
            return false;
        }
    }
    items = std::move(result);
    return true;
}

template <typename Item, typename WriteItem>
void BitStream::writeFlaggedList(const std::vector<Item>& items, WriteItem writeItem) {
    for (const Item& item : items) {
        writeBit(true);
        writeItem(*this, item);
    }
    writeBit(false);
}

template <typename Item, typename ReadItem>
bool BitStream::readFlaggedList(std::vector<Item>& items, size_t cap, ReadItem readItem) {
    const size_t start = readOffset;
    std::vector<Item> result;
    bool more = false;
    for (;;) {
        if (!readBit(more)) {
            break;
        }
        if (!more) {
            items = std::move(result);
            return true;
        }
        Item item{};
        if (result.size() >= cap || !readItem(*this, item)) {
            break;
        }
        result.push_back(std::move(item));
    }
    readOffset = start;
    return false;
}

template <typename Item, typename WriteItem>
void BitStream::writeSentinelList(const std::vector<Item>& items, WriteItem writeItem) {
    for (const Item& item : items) {
        writeItem(*this, item);
    }
    writeInt32(-1);
}

template <typename Item, typename ReadRest>
bool BitStream::readSentinelList(std::vector<Item>& items, size_t cap, ReadRest readRest) {
    const size_t start = readOffset;
    std::vector<Item> result;
    int32_t lead = 0;
    while (readInt32(lead)) {
        if (lead < 0) {
            items = std::move(result);
            return true;
        }
        Item item{};
        if (result.size() >= cap || !readRest(*this, lead, item)) {
            break;
        }
        result.push_back(std::move(item));
    }
    readOffset = start;
    return false;
}
