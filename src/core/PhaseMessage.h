#pragma once
// Announces a new game phase: broadcast on the channel of the phase, carrying the sender's current
// round (-1 without game data). Built on the stack by the server and the client proxy.
#include "core/GameMessage.h"

#include <cstdint>
#include <memory>

class PhaseMessage : public GameMessage {
public:
    explicit PhaseMessage(int32_t value = -1);

    std::unique_ptr<GameMessage> clone() const override;

    int32_t value;
};
