/*
 * Appends each field to one growing byte string in the layout TechCacheReader takes apart.
 */
#include "gamedata/TechCacheWriter.h"

void TechCacheWriter::writeInt32(int32_t value)
{
    // Unsigned, so that the shifts of a negative value are well defined: -1 becomes four FF bytes.
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        data.push_back(static_cast<char>((bits >> shift) & 0xFFu));
}

void TechCacheWriter::writeByte(uint8_t value)
{
    data.push_back(static_cast<char>(value));
}

bool TechCacheWriter::writeString(const std::string& text)
{
    // Checked before the length goes out, so a refused text leaves no lone prefix behind.
    if (text.size() > MAX_STRING_BYTES)
        return false;
    writeInt32(static_cast<int32_t>(text.size()));
    data.append(text);
    return true;
}
