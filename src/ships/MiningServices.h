#pragma once
// What a miner reaches beyond its ship when a round ends: the server's match, the asteroid update sent to
// the clients and the farmed-resource statistics. The server installs one implementation; without one a
// miner mines nothing. Process-wide slot, main thread only; the installer owns the object.
#include <cstdint>

#include "gamedata/ResourceType.h"

class Asteroid;
class GameData;

class MiningServices {
public:
    virtual ~MiningServices() = default;

    // Null when no match runs on this process's server.
    virtual GameData* getServerGameData() = 0;
    virtual void sendAsteroidUpdate(Asteroid& asteroid) = 0;
    // The whole amount a faction took of one resource (1 boronium, 2 choxid).
    virtual void recordFarmed(int32_t factionId, ResourceType type, int32_t amount) = 0;

    // Null uninstalls.
    static void install(MiningServices* services);
    static MiningServices* get();
};
