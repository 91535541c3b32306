#pragma once
// Reads the bytes of the technology cache, already loaded whole, field by field. Every read checks the bytes
// left and reports a short or malformed file as false, leaving its target as it was. Borrows the bytes.
#include <cstddef>
#include <cstdint>
#include <string>

class TechCacheReader {
public:
    explicit TechCacheReader(const std::string& bytes);

    bool readInt32(int32_t& value);
    bool readByte(uint8_t& value);
    // Refuses a length below 0 or above TechCacheWriter::MAX_STRING_BYTES, or one past the end.
    bool readString(std::string& text);
    // A count of entries that each take at least minEntryBytes: refuses one below 0 or one whose entries
    // could not fit in the bytes left.
    bool readCount(int32_t& count, size_t minEntryBytes);

    size_t remaining() const { return size - position; }

private:
    const char* data;
    size_t size;
    size_t position = 0;
};
