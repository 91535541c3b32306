/*
 * Stores numbers byte by byte with shifts, so the file layout does not depend on the machine's
 * byte order: 0x12345678 is written as 78 56 34 12. Floats travel as their 32-bit pattern through
 * the integer functions.
 */
#include "core/BinaryFile.h"

#include <cstring>

bool writeUInt32LE(std::FILE* file, uint32_t value)
{
    const unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                    static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    return std::fwrite(bytes, 1, 4, file) == 4;
}

bool readUInt32LE(std::FILE* file, uint32_t& value)
{
    unsigned char bytes[4];
    if (std::fread(bytes, 1, 4, file) != 4)
        return false;
    // The casts come before the shifts because a byte would otherwise be promoted to signed int,
    // where 0x80 << 24 does not fit.
    value = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
            (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    return true;
}

bool writeFloatLE(std::FILE* file, float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return writeUInt32LE(file, bits);
}

bool readFloatLE(std::FILE* file, float& value)
{
    uint32_t bits = 0;
    if (!readUInt32LE(file, bits))
        return false;
    std::memcpy(&value, &bits, sizeof(value));
    return true;
}
