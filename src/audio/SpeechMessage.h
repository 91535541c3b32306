#pragma once
// A request to the speech manager: a text key to speak (or two texts and a race), on the channel that
// says whether to play it or to stop all speech. Sent on the application's speech dispatcher.
#include <cstdint>
#include <string>

#include <OgreVector.h>

#include "core/GameMessage.h"

class SpeechMessage : public GameMessage {
public:
    explicit SpeechMessage(const std::string& content, const std::string& sender = std::string(),
                           const std::string& race = std::string());
    std::unique_ptr<GameMessage> clone() const override;

    std::string content;
    std::string sender;
    std::string race;
    // The speaking unit (-1: none), the one addressed, the speaker's persona, how urgent (higher first),
    // how long it may wait in the queue and where it is heard.
    int32_t objectId = -1;
    std::string receiver;
    std::string persona;
    int32_t priority = 100;
    int32_t timeoutMs = 20000;
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
};
