/*
 * Reads and writes cache fields on top of the unsigned 32-bit helpers: signed values pass through
 * a cast that keeps their bits, and strings are a count followed by bytes.
 */
#include "ships/CacheIO.h"

#include <vector>

#include "core/BinaryFile.h"

bool writeInt32LE(std::FILE* file, int32_t value)
{
    return writeUInt32LE(file, static_cast<uint32_t>(value));
}

bool readInt32LE(std::FILE* file, int32_t& value)
{
    uint32_t raw = 0;
    if (!readUInt32LE(file, raw))
        return false;
    value = static_cast<int32_t>(raw);
    return true;
}

bool writeCacheString(std::FILE* file, const std::string& text)
{
    if (text.size() > kMaxCacheStringBytes)
        return false;
    if (!writeUInt32LE(file, static_cast<uint32_t>(text.size())))
        return false;
    return text.empty() || std::fwrite(text.data(), 1, text.size(), file) == text.size();
}

bool readCacheString(std::FILE* file, std::string& out)
{
    uint32_t length = 0;
    // The count is checked against the limit and the rest of the file before the buffer is sized,
    // so a damaged count cannot cause a huge allocation.
    if (!readUInt32LE(file, length) || length > kMaxCacheStringBytes || length > bytesLeftInFile(file))
        return false;
    std::vector<char> buffer(length);
    if (length > 0 && std::fread(buffer.data(), 1, length, file) != length)
        return false;
    out.assign(buffer.begin(), buffer.end());
    return true;
}

uint64_t bytesLeftInFile(std::FILE* file)
{
    const long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0)
        return 0;
    const long end = std::ftell(file);
    // Goes back to where the caller was, so its next read is unaffected.
    std::fseek(file, here, SEEK_SET);
    return end > here ? static_cast<uint64_t>(end - here) : 0;
}
