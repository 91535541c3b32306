/*
 * Walks a position through borrowed bytes, and moves it only past bytes it has checked are there.
 * Strings and counts are built on readInt32, so they put the position back when they refuse the
 * number just read. The fields must be asked for in the order TechCacheWriter wrote them, as the
 * bytes carry no field names.
 */
#include "gamedata/TechCacheReader.h"

#include "gamedata/TechCacheWriter.h"

TechCacheReader::TechCacheReader(const std::string& bytes) : data(bytes.data()), size(bytes.size()) {}

bool TechCacheReader::readInt32(int32_t& value)
{
    if (remaining() < 4)
        return false;
    uint32_t bits = 0;
    // Low byte first: 01 02 00 00 gives 1 + 2 * 256 = 513. Going through unsigned char stops a
    // byte of 0x80 or more from being sign-extended over the higher bits.
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<uint32_t>(static_cast<unsigned char>(data[position + i])) << (8 * i);
    position += 4;
    value = static_cast<int32_t>(bits);
    return true;
}

bool TechCacheReader::readByte(uint8_t& value)
{
    if (remaining() < 1)
        return false;
    value = static_cast<uint8_t>(data[position++]);
    return true;
}

bool TechCacheReader::readString(std::string& text)
{
    const size_t start = position;
    int32_t length = 0;
    if (!readInt32(length))
        return false;
    if (length < 0 || static_cast<size_t>(length) > TechCacheWriter::MAX_STRING_BYTES ||
        static_cast<size_t>(length) > remaining()) {
        position = start;
        return false;
    }
    text.assign(data + position, static_cast<size_t>(length));
    position += static_cast<size_t>(length);
    return true;
}

bool TechCacheReader::readCount(int32_t& count, size_t minEntryBytes)
{
    const size_t start = position;
    int32_t read = 0;
    if (!readInt32(read))
        return false;
    // Dividing avoids the overflow that count times entry size could meet: with 20 bytes left and
    // 8 per entry, at most 2 entries pass. A minimum of 0 skips the division.
    if (read < 0 || (minEntryBytes > 0 && static_cast<size_t>(read) > remaining() / minEntryBytes)) {
        position = start;
        return false;
    }
    count = read;
    return true;
}
