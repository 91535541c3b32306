#pragma once
// A technology request or announcement: its first id is the faction, the channel names the action (0 select
// research, 1 researched, 2 add a tree, 3 grant one, 4 grant all, 5 grant the trees up to a level, 6 grant one
// tree up to a level). The second id tells the sender: 0 screens and missions, 1 the technology manager's
// announcements, 3 xeno grants, 5 computer opponents and the network. Built on the stack by its sender.
#include <cstdint>
#include <memory>

#include "core/GameMessage.h"

class TechnologyMessage : public GameMessage {
public:
    static const int32_t FROM_SCREEN = 0;
    static const int32_t FROM_MANAGER = 1;
    static const int32_t FROM_XENO = 3;
    static const int32_t FROM_NETWORK = 5;

    // Each leaves the faction and the channel at -1 and the xeno flag clear.
    TechnologyMessage();
    TechnologyMessage(int32_t secondId, int32_t value);
    TechnologyMessage(int32_t secondId, int32_t value, int32_t techCore);

    std::unique_ptr<GameMessage> clone() const override;

    // A technology number id (channels 0 and 3), a tree id (2) or a level (5 and 6).
    int32_t value;
    // The tree of channel 6; -1 when not given.
    int32_t techCore;
    // Set only by a xeno researcher on this machine; never taken from the network.
    uint8_t xenoArchaeology = 0;
};
