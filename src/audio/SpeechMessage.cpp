/*
 * Builds the requests to the speech manager, from an almost empty one to one with every field
 * given. Fields that a constructor leaves out keep the class defaults, and clone() copies the
 * whole message.
 */
#include "audio/SpeechMessage.h"

// Overrides the class defaults: priority falls from 100 to -1 and the time-out from 20000 to -1.
SpeechMessage::SpeechMessage()
    : GameMessage(MSG_SPEECH), priority(-1), timeoutMs(-1), playNext(true), fullVolume(false), signalMode(0),
      personaType(-1), pan(-1.0f)
{
}

SpeechMessage::SpeechMessage(const std::string& content) : SpeechMessage(std::string(), content, "humans") {}

SpeechMessage::SpeechMessage(const std::string& persona, const std::string& content, const std::string& race)
    : GameMessage(MSG_SPEECH), content(content), race(race), persona(persona)
{
}

// Six of the parameters are strings in a row, with content before object, so swapped arguments
// still compile.
SpeechMessage::SpeechMessage(int32_t objectId, const std::string& sender, const std::string& receiver,
                             const std::string& content, const std::string& object, const std::string& persona,
                             const std::string& race, int32_t priority, int32_t timeoutMs, bool playNext,
                             const std::string& signal, int32_t signalMode, bool fullVolume, int32_t personaType,
                             bool contentOnly, const Ogre::Vector3& position, float pan)
    : GameMessage(MSG_SPEECH), objectId(objectId), sender(sender), receiver(receiver), object(object),
      content(content), race(race), priority(priority), timeoutMs(timeoutMs), persona(persona),
      playNext(playNext), contentOnly(contentOnly), fullVolume(fullVolume), position(position), signal(signal),
      signalMode(signalMode), personaType(personaType), pan(pan)
{
}

std::unique_ptr<GameMessage> SpeechMessage::clone() const
{
    return std::unique_ptr<GameMessage>(new SpeechMessage(*this));
}
