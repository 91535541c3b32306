#pragma once
// The record of one game start: built by the main menu, the server browser and the application's
// mission start, handed by value to each game-start listener; the application keeps a copy.
#include <cstdint>
#include <map>
#include <string>

class GameStartParameters {
public:
    // Keys in use: "multiplayer", "loadGame", "campaign", "localServer".
    std::map<std::string, bool> flags;
    // The server address as text, and its port.
    std::string host;
    uint16_t port = 0;
    // The connection password (empty for none).
    std::string password;

    // The flag's value; false when the key was never set.
    bool getFlag(const std::string& key) const;
};
