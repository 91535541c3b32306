#include "audio/SoundMessage.h"

SoundMessage::SoundMessage(const std::string& soundBank, const std::string& cue)
    : GameMessage(MSG_SOUND), soundBank(soundBank), cue(cue)
{
}

SoundMessage::SoundMessage(int32_t objectId, const std::string& soundBank, const std::string& cue, int32_t category)
    : GameMessage(MSG_SOUND), soundBank(soundBank), cue(cue), objectId(objectId), category(category)
{
}

std::unique_ptr<GameMessage> SoundMessage::clone() const
{
    return std::unique_ptr<GameMessage>(new SoundMessage(*this));
}
