#pragma once
// The record of one open game: the host's addresses and integer and text values under four-letter keys. The
// server answers LAN pings with it and publishes it to the master server; the browser reads it from both.
// A plain value; whoever builds one owns it.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "transport/SystemAddress.h"

class BitStream;
class GameCreationParameters;

class GameInfoRecord {
public:
    // The first byte of a LAN answer (the transport's unconnected pong), followed by a 32-bit time.
    static constexpr uint8_t UNCONNECTED_PONG = 28;
    static constexpr uint8_t ID_PUBLISH = 129;
    static constexpr uint8_t ID_RELAYED = 132;
    // Anyone on the LAN can answer a ping: bounds for what a record read from outside may hold.
    static constexpr size_t MAX_VALUES = 32;
    static constexpr size_t MAX_KEY_BYTES = 16;
    static constexpr size_t MAX_TEXT_BYTES = 255;

    // The record of a game with openSlots open player slots and the settings of parameters.
    static GameInfoRecord forGame(int openSlots, const GameCreationParameters& parameters);

    void setInt(const std::string& key, int32_t value) { mIntegerValues[key] = value; }
    void setText(const std::string& key, const std::string& value) { mStringValues[key] = value; }
    // The value, or the fallback (empty text) when the key is missing.
    int32_t getInt(const std::string& key, int32_t fallback = 0) const;
    std::string getText(const std::string& key) const;
    bool hasIntegerValue(const std::string& key) const { return mIntegerValues.count(key) != 0; }
    bool hasStringValue(const std::string& key) const { return mStringValues.count(key) != 0; }
    bool hasGameName() const { return hasStringValue("GNME"); }

    void write(BitStream& stream) const;
    // False when the data ends before the record does or breaks a bound; the record is then not to be used.
    bool read(BitStream& stream);

    uint8_t mPacketId = ID_PUBLISH;
    SystemAddress mHostAddress;
    SystemAddress mBoundAddress;
    bool mFlag = false;
    bool mFromLan = false;
    std::map<std::string, int32_t> mIntegerValues;
    std::map<std::string, std::string> mStringValues;

private:
    static bool readKey(BitStream& stream, std::string& key);
    bool readIntegerValues(BitStream& stream);
    bool readStringValues(BitStream& stream);
};
