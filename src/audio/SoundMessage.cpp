#include "audio/SoundMessage.h"

SoundMessage::SoundMessage(const std::string& soundBank, const std::string& cue)
    : GameMessage(MSG_SOUND), soundBank(soundBank), cue(cue)
{
}

std::unique_ptr<GameMessage> SoundMessage::clone() const
{
    return std::unique_ptr<GameMessage>(new SoundMessage(*this));
}
