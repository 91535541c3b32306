/*
 * Builds and copies the report of a speech event; the texts are copied in, so the report does not
 * depend on the item it describes.
 */
#include "audio/speech/SpeechEventMessage.h"

SpeechEventMessage::SpeechEventMessage(int32_t objectId, const std::string& sender, const std::string& receiver,
                                       const std::string& object, const std::string& content,
                                       const std::vector<std::string>& names)
    : GameMessage(MSG_SPEECH), objectId(objectId), sender(sender), receiver(receiver), object(object),
      content(content), names(names)
{
}

// Copies the full derived object, names included; the caller owns the copy.
std::unique_ptr<GameMessage> SpeechEventMessage::clone() const
{
    return std::unique_ptr<GameMessage>(new SpeechEventMessage(*this));
}
