/*
 * Builds, looks up, writes and reads the keyed record of an open game. The stream holds the packet
 * id, two addresses and a flag bit, then the integer entries and the text entries, with a set bit
 * ahead of each entry and a clear bit closing each list. No counts are sent, so read follows these
 * bits and checks its bounds entry by entry. It stores fields as it goes, so a failed read can
 * leave the record partly filled.
 */
#include "network/GameInfoRecord.h"

#include "core/Utilities.h"
#include "gamedata/GameCreationParameters.h"
#include "transport/BitStream.h"

GameInfoRecord GameInfoRecord::forGame(int openSlots, const GameCreationParameters& parameters)
{
    const GameSettings& settings = parameters.gameSettings;
    GameInfoRecord record;
    record.setInt("PCNT", openSlots);
    record.setInt("VRSN", 1);
    record.setText("GNME", wideToUtf8(settings.gameName));
    record.setInt("TRNC", 1);
    record.setInt("TRNT", settings.tacticalTurnLength);
    record.setInt("TECS", settings.startingTechlevel);
    record.setInt("TECA", settings.additionalTechtreeCount);
    record.setInt("TREI", settings.initialTreasury);
    return record;
}

int32_t GameInfoRecord::getInt(const std::string& key, int32_t fallback) const
{
    auto it = mIntegerValues.find(key);
    return it == mIntegerValues.end() ? fallback : it->second;
}

std::string GameInfoRecord::getText(const std::string& key) const
{
    auto it = mStringValues.find(key);
    return it == mStringValues.end() ? std::string() : it->second;
}

void GameInfoRecord::write(BitStream& stream) const
{
    // The pong byte and time that read accepts ahead of the packet id are not written here.
    stream.writeUInt8(mPacketId);
    mHostAddress.write(stream);
    mBoundAddress.write(stream);
    stream.writeBit(false);  // the flag is always written clear
    for (const auto& entry : mIntegerValues) {
        stream.writeBit(true);
        stream.writeAlignedString(entry.first);
        stream.writeInt32(entry.second);
    }
    stream.writeBit(false);
    for (const auto& entry : mStringValues) {
        stream.writeBit(true);
        stream.writeAlignedString(entry.first);
        stream.writeAlignedString(entry.second);
    }
    stream.writeBit(false);
}

bool GameInfoRecord::read(BitStream& stream)
{
    uint8_t id = 0;
    if (!stream.readUInt8(id))
        return false;
    // For a first byte of 28, four bytes of time and then 129, mFromLan is set and mPacketId
    // becomes 129. Any other first byte, such as 132, is itself the packet id.
    mFromLan = id == UNCONNECTED_PONG;
    if (mFromLan) {
        uint32_t time = 0;
        if (!stream.readUInt32(time) || !stream.readUInt8(id))
            return false;
    }
    mPacketId = id;
    bool flag = false;
    if (!mHostAddress.read(stream) || !mBoundAddress.read(stream) || !stream.readBit(flag))
        return false;
    mFlag = flag;
    return readIntegerValues(stream) && readStringValues(stream);
}

bool GameInfoRecord::readKey(BitStream& stream, std::string& key)
{
    // An empty key counts as a failure and ends the whole read.
    return stream.readAlignedString(key, MAX_KEY_BYTES) && !key.empty();
}

bool GameInfoRecord::readIntegerValues(BitStream& stream)
{
    mIntegerValues.clear();
    bool more = false;
    // Succeeds only at the clear bit that closes the list; when the data runs out first, the loop
    // ends and the result is false.
    while (stream.readBit(more)) {
        if (!more)
            return true;
        std::string key;
        int32_t value = 0;
        if (!readKey(stream, key) || !stream.readInt32(value))
            return false;
        // A repeated key keeps its last value and does not count twice.
        if (mIntegerValues.size() >= MAX_VALUES && !hasIntegerValue(key))
            return false;
        mIntegerValues[key] = value;
    }
    return false;
}

bool GameInfoRecord::readStringValues(BitStream& stream)
{
    mStringValues.clear();
    bool more = false;
    while (stream.readBit(more)) {
        if (!more)
            return true;
        std::string key;
        std::string value;
        if (!readKey(stream, key) || !stream.readAlignedString(value, MAX_TEXT_BYTES))
            return false;
        // With 32 texts held, a 33rd new key fails the read, while another value for a held key
        // replaces the old one.
        if (mStringValues.size() >= MAX_VALUES && !hasStringValue(key))
            return false;
        mStringValues[key] = value;
    }
    return false;
}
