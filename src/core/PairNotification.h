#pragma once
// The game server's note that two parties met: their two identifiers, secondId 3. Broadcast on channel 1
// of the server's event dispatcher to the mission-event listeners.
#include "core/GameMessage.h"

#include <cstdint>
#include <memory>

class PairNotification : public GameMessage {
public:
    PairNotification(int32_t partyA, int32_t partyB);

    std::unique_ptr<GameMessage> clone() const override;

    int32_t partyA;
    int32_t partyB;
};
