#pragma once
// How a ship unit reaches the clients: the warp start (196, to the factions knowing the ship), the warp end
// (197, to every connection) and the shield update at round end (192). The network front end installs its
// implementation while it runs; without one (a local scene, a test) nothing is sent. Not owned by the slot.
#include <cstdint>

class SpaceUnit;

class SpaceshipMessageSender {
public:
    virtual ~SpaceshipMessageSender();
    virtual void sendWarpStart(const SpaceUnit& unit) = 0;
    virtual void sendWarpEnd(const SpaceUnit& unit) = 0;
    virtual void sendShieldUpdate(const SpaceUnit& unit, int32_t capacity) = 0;

    // Null uninstalls; main thread only.
    static void setInstance(SpaceshipMessageSender* sender);
    static SpaceshipMessageSender* getInstance();
};
