#pragma once
// A participant's "ready" in the game flow, or a connection event of the client whose meaning the
// channel gives (a code, or the download progress as a fraction). Owned by its sender.
#include "core/GameMessage.h"

class PlayerReadyMessage : public GameMessage {
public:
    PlayerReadyMessage();
    explicit PlayerReadyMessage(int32_t participantId);
    static PlayerReadyMessage withInt(int32_t value);
    static PlayerReadyMessage withFloat(float value);

    std::unique_ptr<GameMessage> clone() const override;

    int32_t intValue = 0;
    float floatValue = 0.0f;
};
