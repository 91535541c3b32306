#include "audio/AudioSystemMessage.h"

AudioSystemMessage::AudioSystemMessage(float value, int32_t timeMs, bool flag)
    : GameMessage(MSG_AUDIO_SYSTEM), value(value), timeMs(timeMs), flag(flag)
{
}

std::unique_ptr<GameMessage> AudioSystemMessage::clone() const
{
    return std::unique_ptr<GameMessage>(new AudioSystemMessage(*this));
}
