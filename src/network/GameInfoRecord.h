#pragma once
// The record of one open game: integer and text values under four-letter keys, answered to LAN discovery
// and sent to the master server. A stand-in until LAN discovery lands: it keeps the values and writes them
// as two flagged lists in key order. A plain value; whoever builds one owns it.
#include <cstdint>
#include <map>
#include <string>

class BitStream;

class GameInfoRecord {
public:
    void setInt(const std::string& key, int32_t value) { ints[key] = value; }
    void setText(const std::string& key, const std::string& value) { texts[key] = value; }
    // The value, or the fallback when the key is missing.
    int32_t getInt(const std::string& key, int32_t fallback = 0) const;
    std::string getText(const std::string& key) const;

    void writeToBitStream(BitStream& stream) const;

private:
    std::map<std::string, int32_t> ints;
    std::map<std::string, std::string> texts;
};
