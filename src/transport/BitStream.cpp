/*
 * Packs values bit by bit into a byte buffer, highest bit first and without padding unless
 * alignment is asked for, and reads them back in the same way. Writing goes on at bitsUsed and
 * reading at readOffset, so the two do not disturb each other. No types or widths are stored: the
 * reader must make the matching calls in the same order with the same ranges. A read that fails
 * returns false and leaves readOffset where it was. The buffer holds exactly the bytes that
 * bitsUsed needs, with unused bits of the last byte clear.
 */
#include "transport/BitStream.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "transport/Utf8Codec.h"

namespace {

// Decides whether a direction follows the length of a vector. Writer and reader must share it, or
// the reader would lose its place in the stream.
const float kVectorMinimumMagnitude = 0.00001f;

// Copies the bit pattern without converting the number, so NaN, infinities and negative zero keep
// their bits.
uint32_t floatBits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

float bitsToFloat(uint32_t bits) {
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

// A component in [-1, 1] as 16 bits.
uint16_t packUnitComponent(float c) {
    // The order of the arguments matters for NaN: the comparison inside min fails and gives 1, so
    // lround receives a finite number.
    const float clamped = std::max(-1.0f, std::min(1.0f, c));
    // -1 becomes 0 and 1 becomes 65535. Zero falls on 32767.5, is rounded to 32768 and reads back
    // as about 0.000015, not exactly 0.
    return static_cast<uint16_t>(std::lround((clamped + 1.0f) * 32767.5f));
}

float unpackUnitComponent(uint16_t packed) {
    return static_cast<float>(packed) / 32767.5f - 1.0f;
}

// A magnitude in [0, 1] as 16 bits.
uint16_t packMagnitude(float c) {
    const float clamped = std::min(1.0f, std::fabs(c));
    return static_cast<uint16_t>(std::lround(clamped * 65535.0f));
}

}  // namespace

BitStream::BitStream() = default;

// Copies the bytes and counts all their bits as used, padding included. Null or zero bytes give an
// empty stream.
BitStream::BitStream(const uint8_t* data, size_t bytes) {
    if (data != nullptr && bytes > 0) {
        buffer.assign(data, data + bytes);
        bitsUsed = bytes * 8;
    }
}

// Counts the bits needed to hold the span: 0 needs none, 5 needs 3 and 255 needs 8. The test for
// 32 comes first, because shifting a 32-bit value by 32 is undefined.
unsigned BitStream::bitsForSpan(uint32_t span) {
    unsigned bits = 0;
    while (bits < 32 && (span >> bits) != 0) {
        ++bits;
    }
    return bits;
}

// Writes the low count bits of value and ignores higher ones. Writing 5 (101) in 3 bits at offset
// 6 puts 10 into the last two bits of the first byte and 1 into the top bit of the next.
void BitStream::writeBits(uint32_t value, unsigned count) {
    count = std::min(count, 32u);
    const size_t neededBytes = (bitsUsed + count + 7) / 8;
    if (neededBytes > buffer.size()) {
        // New bytes must be zero, since the bits are OR-ed in below.
        buffer.resize(neededBytes, 0);
    }
    while (count > 0) {
        const unsigned freeBits = 8 - static_cast<unsigned>(bitsUsed & 7);
        const unsigned take = std::min(freeBits, count);
        const uint32_t chunk = (value >> (count - take)) & ((1u << take) - 1);
        buffer[bitsUsed >> 3] |= static_cast<uint8_t>(chunk << (freeBits - take));
        bitsUsed += take;
        count -= take;
    }
}

// Reverses writeBits() but checks no bounds: callers must first make sure that count is at most 32
// and that so many bits are unread.
uint32_t BitStream::takeBits(unsigned count) {
    uint32_t value = 0;
    while (count > 0) {
        const unsigned available = 8 - static_cast<unsigned>(readOffset & 7);
        const unsigned take = std::min(available, count);
        const uint32_t chunk = (buffer[readOffset >> 3] >> (available - take)) & ((1u << take) - 1);
        value = (value << take) | chunk;
        readOffset += take;
        count -= take;
    }
    return value;
}

bool BitStream::readBits(uint32_t& value, unsigned count) {
    if (count > 32 || count > getNumberOfUnreadBits()) {
        return false;
    }
    value = takeBits(count);
    return true;
}

void BitStream::writeBit(bool value) { writeBits(value ? 1u : 0u, 1); }
void BitStream::writeUInt8(uint8_t value) { writeBits(value, 8); }
void BitStream::writeUInt16(uint16_t value) { writeBits(value, 16); }
void BitStream::writeUInt32(uint32_t value) { writeBits(value, 32); }
void BitStream::writeInt32(int32_t value) { writeBits(static_cast<uint32_t>(value), 32); }
void BitStream::writeFloat(float value) { writeBits(floatBits(value), 32); }

// The high half goes first, and readInt64() joins the halves in that order.
void BitStream::writeInt64(int64_t value) {
    const uint64_t bits = static_cast<uint64_t>(value);
    writeBits(static_cast<uint32_t>(bits >> 32), 32);
    writeBits(static_cast<uint32_t>(bits), 32);
}

// Values near zero cost one bit and read back as exactly 0; others cost 33.
void BitStream::writeSmallFloat(float value) {
    // NaN fails the comparison and travels whole.
    if (std::fabs(value) < SMALL_FLOAT_ZERO) {
        writeBit(false);
        return;
    }
    writeBit(true);
    writeFloat(value);
}

bool BitStream::readInt64(int64_t& value) {
    // Testing for all 64 bits at once means that no half can be consumed before a failure.
    if (getNumberOfUnreadBits() < 64) {
        return false;
    }
    const uint64_t high = takeBits(32);
    const uint64_t low = takeBits(32);
    value = static_cast<int64_t>((high << 32) | low);
    return true;
}

bool BitStream::readSmallFloat(float& value) {
    const size_t start = readOffset;
    bool present = false;
    if (!readBit(present)) {
        return false;
    }
    if (!present) {
        value = 0.0f;
        return true;
    }
    if (!readFloat(value)) {
        // The flag bit was already consumed, so it is given back too.
        readOffset = start;
        return false;
    }
    return true;
}

bool BitStream::readBit(bool& value) {
    uint32_t bits = 0;
    if (!readBits(bits, 1)) {
        return false;
    }
    value = bits != 0;
    return true;
}

bool BitStream::readUInt8(uint8_t& value) {
    uint32_t bits = 0;
    if (!readBits(bits, 8)) {
        return false;
    }
    value = static_cast<uint8_t>(bits);
    return true;
}

bool BitStream::readUInt16(uint16_t& value) {
    uint32_t bits = 0;
    if (!readBits(bits, 16)) {
        return false;
    }
    value = static_cast<uint16_t>(bits);
    return true;
}

bool BitStream::readUInt32(uint32_t& value) {
    return readBits(value, 32);
}

bool BitStream::readInt32(int32_t& value) {
    uint32_t bits = 0;
    if (!readBits(bits, 32)) {
        return false;
    }
    value = static_cast<int32_t>(bits);
    return true;
}

bool BitStream::readFloat(float& value) {
    uint32_t bits = 0;
    if (!readBits(bits, 32)) {
        return false;
    }
    value = bitsToFloat(bits);
    return true;
}

// Clamps the value and sends its distance from the lower bound. For 10 to 20 the span of 10 takes
// 4 bits, and 25 is sent as 20, offset 10. The bounds may come in either order; equal bounds write
// nothing.
void BitStream::writeIntegerRange(uint32_t value, uint32_t minimum, uint32_t maximum) {
    const uint32_t low = std::min(minimum, maximum);
    const uint32_t high = std::max(minimum, maximum);
    const uint32_t clamped = std::max(low, std::min(high, value));
    writeBits(clamped - low, bitsForSpan(high - low));
}

bool BitStream::readIntegerRange(uint32_t& value, uint32_t minimum, uint32_t maximum) {
    const uint32_t low = std::min(minimum, maximum);
    const uint32_t high = std::max(minimum, maximum);
    const size_t start = readOffset;
    uint32_t offset = 0;
    if (!readBits(offset, bitsForSpan(high - low))) {
        return false;
    }
    // The bits can hold more than the range: 4 bits reach 15 while 10 to 20 ends at offset 10, so
    // 11 to 15 are refused.
    if (offset > high - low) {
        readOffset = start;
        return false;
    }
    value = low + offset;
    return true;
}

// Sends the length as a full float and the direction in three 16-bit parts, 80 bits in all: (3, 4,
// 0) goes out as 5 with 0.6, 0.8 and 0. A vector at or below the minimum takes 32 bits and reads
// back as zero.
void BitStream::writeVector(float x, float y, float z) {
    const float magnitude = std::sqrt(x * x + y * y + z * z);
    writeFloat(magnitude);
    if (magnitude > kVectorMinimumMagnitude) {
        writeUInt16(packUnitComponent(x / magnitude));
        writeUInt16(packUnitComponent(y / magnitude));
        writeUInt16(packUnitComponent(z / magnitude));
    }
}

bool BitStream::readVector(float& x, float& y, float& z) {
    const size_t start = readOffset;
    float magnitude = 0.0f;
    if (!readFloat(magnitude)) {
        return false;
    }
    // Written as a negation so that a NaN length ends here too, just as the writer sends no
    // direction for it.
    if (!(magnitude > kVectorMinimumMagnitude)) {
        x = y = z = 0.0f;
        return true;
    }
    uint16_t packed[3];
    for (uint16_t& component : packed) {
        if (!readUInt16(component)) {
            readOffset = start;
            return false;
        }
    }
    x = unpackUnitComponent(packed[0]) * magnitude;
    y = unpackUnitComponent(packed[1]) * magnitude;
    z = unpackUnitComponent(packed[2]) * magnitude;
    return true;
}

// Sends four signs and three magnitudes, 52 bits. The size of w is left out and worked out by the
// reader, so the quaternion must have unit length.
void BitStream::writeNormQuat(float w, float x, float y, float z) {
    writeBit(w < 0.0f);
    writeBit(x < 0.0f);
    writeBit(y < 0.0f);
    writeBit(z < 0.0f);
    writeUInt16(packMagnitude(x));
    writeUInt16(packMagnitude(y));
    writeUInt16(packMagnitude(z));
}

bool BitStream::readNormQuat(float& w, float& x, float& y, float& z) {
    if (getNumberOfUnreadBits() < 52) {
        return false;
    }
    const uint32_t signs = takeBits(4);
    float parts[3];
    for (int i = 0; i < 3; ++i) {
        parts[i] = static_cast<float>(takeBits(16)) / 65535.0f;
        // The first sign written is the highest of the four: 8 is w, 4 is x, 2 is y and 1 is z.
        if (signs & (1u << (2 - i))) {
            parts[i] = -parts[i];
        }
    }
    const float rest = 1.0f - parts[0] * parts[0] - parts[1] * parts[1] - parts[2] * parts[2];
    // With three parts of about 0.5 the rest is about 0.25 and w about 0.5. Rounding can push the
    // rest slightly below 0, where the root would be NaN, so it becomes 0.
    const float rebuiltW = rest > 0.0f ? std::sqrt(rest) : 0.0f;
    w = (signs & 8u) ? -rebuiltW : rebuiltW;
    x = parts[0];
    y = parts[1];
    z = parts[2];
    return true;
}

// Writes a length byte and then the plain bytes from the current bit on, without alignment.
// MAX_STRING_BYTES must stay at or below 255 to fit that byte.
void BitStream::writeCompressedString(const std::string& text) {
    const size_t length = Utf8Codec::cutLength(text, MAX_STRING_BYTES);
    writeUInt8(static_cast<uint8_t>(length));
    for (size_t i = 0; i < length; ++i) {
        writeUInt8(static_cast<uint8_t>(text[i]));
    }
}

bool BitStream::readCompressedString(std::string& text) {
    const size_t start = readOffset;
    uint8_t length = 0;
    // The length is checked against the unread bits before takeBits() runs, which does no check of
    // its own.
    if (!readUInt8(length) || static_cast<size_t>(length) * 8 > getNumberOfUnreadBits()) {
        readOffset = start;
        return false;
    }
    std::string result(length, '\0');
    for (char& c : result) {
        c = static_cast<char>(takeBits(8));
    }
    if (!Utf8Codec::isValid(result)) {
        readOffset = start;
        return false;
    }
    // The caller's text is replaced only after the length and the UTF-8 check have passed.
    text.swap(result);
    return true;
}

void BitStream::writeCompressedWideString(const std::wstring& text) {
    writeCompressedString(Utf8Codec::fromWide(text));
}

bool BitStream::readCompressedWideString(std::wstring& text) {
    std::string utf8;
    if (!readCompressedString(utf8)) {
        return false;
    }
    // readCompressedString accepted only valid UTF-8, so the conversion cannot fail here.
    return Utf8Codec::toWide(utf8, text);
}

void BitStream::alignWriteToByteBoundary() {
    // Rounds up to the next multiple of eight: 13 becomes 16, and 16 stays 16.
    bitsUsed = (bitsUsed + 7) & ~static_cast<size_t>(7);
    buffer.resize(bitsUsed / 8, 0);
}

bool BitStream::alignReadToByteBoundary() {
    const size_t aligned = (readOffset + 7) & ~static_cast<size_t>(7);
    if (aligned > bitsUsed) {
        return false;
    }
    readOffset = aligned;
    return true;
}

// Aligns even when there is nothing to write, because readAlignedBytes() aligns for a count of 0
// as well. After that the buffer ends exactly at bitsUsed, so the bytes can be appended whole.
void BitStream::writeAlignedBytes(const uint8_t* bytes, size_t count) {
    alignWriteToByteBoundary();
    if (bytes == nullptr || count == 0) {
        return;
    }
    buffer.insert(buffer.end(), bytes, bytes + count);
    bitsUsed += count * 8;
}

bool BitStream::readAlignedBytes(std::vector<uint8_t>& bytes, size_t count) {
    const size_t start = readOffset;
    // Compares in bytes, since count * 8 could overflow for a huge count.
    if (!alignReadToByteBoundary() || count > getNumberOfUnreadBits() / 8) {
        readOffset = start;
        return false;
    }
    const uint8_t* first = buffer.data() + readOffset / 8;
    bytes.assign(first, first + count);
    readOffset += count * 8;
    return true;
}

void BitStream::writeAlignedString(const std::string& text) {
    const size_t length = Utf8Codec::cutLength(text, MAX_STRING_BYTES);
    writeUInt16(static_cast<uint16_t>(length));
    writeAlignedBytes(reinterpret_cast<const uint8_t*>(text.data()), length);
}

bool BitStream::readAlignedString(std::string& text, size_t maxLength) {
    const size_t start = readOffset;
    uint16_t length = 0;
    std::vector<uint8_t> bytes;
    // The order counts: a length above the caller's limit is refused before any bytes are copied.
    if (!readUInt16(length) || length > maxLength || !readAlignedBytes(bytes, length)) {
        readOffset = start;
        return false;
    }
    std::string result(bytes.begin(), bytes.end());
    if (!Utf8Codec::isValid(result)) {
        readOffset = start;
        return false;
    }
    text.swap(result);
    return true;
}

// Accepts a count from 0 to cap that the unread bits can hold. With 100 bits left and at least 32
// per item, 3 passes and 4 fails; minItemBits 0 turns that test off.
bool BitStream::readCount(int32_t& count, int32_t cap, size_t minItemBits) {
    const size_t start = readOffset;
    int32_t read = 0;
    if (!readInt32(read)) {
        return false;
    }
    const size_t items = static_cast<size_t>(read);
    // Divide rather than multiply, so a hostile count cannot overflow the product.
    const bool fits = minItemBits == 0 || items <= getNumberOfUnreadBits() / minItemBits;
    if (read < 0 || read > cap || !fits) {
        readOffset = start;
        return false;
    }
    count = read;
    return true;
}

size_t BitStream::getNumberOfBitsUsed() const {
    return bitsUsed;
}

size_t BitStream::getNumberOfBytesUsed() const {
    return (bitsUsed + 7) / 8;
}

// The pointer holds until the buffer is next resized, which a write may cause.
const uint8_t* BitStream::getData() const {
    return buffer.data();
}

// Cuts the stream back to an earlier length and drops what follows; it cannot extend it.
bool BitStream::setWriteOffset(size_t bits) {
    if (bits > bitsUsed) {
        return false;
    }
    bitsUsed = bits;
    buffer.resize((bits + 7) / 8);
    // Later writes OR their bits in, so the tail of the last byte must be clear.
    if (bits & 7) {
        // For 13 bits the mask is 0xF8, which keeps the five used bits of the second byte.
        buffer.back() &= static_cast<uint8_t>(0xFF << (8 - (bits & 7)));
    }
    // Keeps the read position from lying beyond the new end.
    readOffset = std::min(readOffset, bitsUsed);
    return true;
}

// Moves freely in both directions; the end itself is allowed and leaves nothing to read.
bool BitStream::setReadOffset(size_t bits) {
    if (bits > bitsUsed) {
        return false;
    }
    readOffset = bits;
    return true;
}
