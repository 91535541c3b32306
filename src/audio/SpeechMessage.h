#pragma once
// A request to the speech manager: a text key to speak (or two texts and a race), on the channel that
// says whether to play it or to stop all speech. Sent on the application's speech dispatcher.
#include <string>

#include "core/GameMessage.h"

class SpeechMessage : public GameMessage {
public:
    explicit SpeechMessage(const std::string& content, const std::string& sender = std::string(),
                           const std::string& race = std::string());
    std::unique_ptr<GameMessage> clone() const override;

    std::string content;
    std::string sender;
    std::string race;
};
