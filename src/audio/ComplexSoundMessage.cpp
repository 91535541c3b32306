#include "audio/ComplexSoundMessage.h"

ComplexSoundMessage::ComplexSoundMessage(int32_t objectId, const std::string& soundBank, const std::string& cue,
                                         int32_t category)
    : GameMessage(MSG_SOUND), soundBank(soundBank), cue(cue), objectId(objectId), category(category)
{
}

std::unique_ptr<GameMessage> ComplexSoundMessage::clone() const
{
    return std::unique_ptr<GameMessage>(new ComplexSoundMessage(*this));
}
