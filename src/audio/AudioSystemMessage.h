#pragma once
// A request to the audio system's faders: a level, the time to reach it and a flag (set: remember the
// current level first; clear: go back to the remembered level). Sent on the application's audio dispatcher.
#include "core/GameMessage.h"

class AudioSystemMessage : public GameMessage {
public:
    AudioSystemMessage(float value, int32_t timeMs, bool flag);
    std::unique_ptr<GameMessage> clone() const override;

    float value;
    int32_t timeMs;
    bool flag;
    // Where the listener stands while the sounds resume: the origin, up along y, unless the sender says.
    float listenerPosition[3] = {0.0f, 0.0f, 0.0f};
    float listenerUp[3] = {0.0f, 1.0f, 0.0f};
};
