#pragma once
// The ship messages of a server's network front end: a warp's start (196) and end (197) and the shield reset
// at the end of a round (192). The server installs it as the process's ship message sender while it has a
// front end, so those ship events reach the clients. Owned by the Server; it uninstalls itself when it goes.
#include <cstdint>

#include "ships/SpaceshipMessageSender.h"

class ServerNetwork;
class SpaceUnit;

class NetworkSpaceshipSender : public SpaceshipMessageSender {
public:
    explicit NetworkSpaceshipSender(ServerNetwork& network);
    ~NetworkSpaceshipSender() override;
    NetworkSpaceshipSender(const NetworkSpaceshipSender&) = delete;
    NetworkSpaceshipSender& operator=(const NetworkSpaceshipSender&) = delete;

    // Makes this the process's sender, in place of any other.
    void install();

    void sendWarpStart(const SpaceUnit& unit) override;
    void sendWarpEnd(const SpaceUnit& unit) override;
    void sendShieldUpdate(const SpaceUnit& unit, int32_t capacity) override;

private:
    ServerNetwork& network;
};
