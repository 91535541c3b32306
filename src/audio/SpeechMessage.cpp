#include "audio/SpeechMessage.h"

SpeechMessage::SpeechMessage(const std::string& content, const std::string& sender, const std::string& race)
    : GameMessage(MSG_SPEECH), content(content), sender(sender), race(race)
{
}

std::unique_ptr<GameMessage> SpeechMessage::clone() const
{
    return std::unique_ptr<GameMessage>(new SpeechMessage(*this));
}
