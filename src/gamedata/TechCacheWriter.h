#pragma once
// Builds the bytes of the technology cache in memory: 32-bit little-endian integers, one-byte flags and
// length-prefixed strings. Owned by whoever writes the cache; the file is written from bytes() in one go.
#include <cstdint>
#include <string>

class TechCacheWriter {
public:
    // The longest string the cache reader accepts (its buffer holds one more byte for the terminator).
    static constexpr size_t MAX_STRING_BYTES = 2047;

    void writeInt32(int32_t value);
    void writeByte(uint8_t value);
    // False, with nothing written, for a text the reader would refuse.
    bool writeString(const std::string& text);

    const std::string& bytes() const { return data; }

private:
    std::string data;
};
