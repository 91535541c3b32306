#include "network/GameInfoRecord.h"

#include "transport/BitStream.h"

int32_t GameInfoRecord::getInt(const std::string& key, int32_t fallback) const
{
    auto it = ints.find(key);
    return it == ints.end() ? fallback : it->second;
}

std::string GameInfoRecord::getText(const std::string& key) const
{
    auto it = texts.find(key);
    return it == texts.end() ? std::string() : it->second;
}

void GameInfoRecord::writeToBitStream(BitStream& stream) const
{
    for (const auto& entry : ints) {
        stream.writeBit(true);
        stream.writeCompressedString(entry.first);
        stream.writeInt32(entry.second);
    }
    stream.writeBit(false);
    for (const auto& entry : texts) {
        stream.writeBit(true);
        stream.writeCompressedString(entry.first);
        stream.writeCompressedString(entry.second);
    }
    stream.writeBit(false);
}
