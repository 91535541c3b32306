#pragma once
// What the speech manager reports about a message on its event dispatcher (0 stopped, 1 started,
// 2 finished, 3 dropped): the message's object id and texts, and in the started event the names of the
// assembled pieces (" " for a pause).
#include <cstdint>
#include <string>
#include <vector>

#include "core/GameMessage.h"

class SpeechEventMessage : public GameMessage {
public:
    SpeechEventMessage(int32_t objectId, const std::string& sender, const std::string& receiver,
                       const std::string& object, const std::string& content,
                       const std::vector<std::string>& names = std::vector<std::string>());
    SpeechEventMessage(const SpeechEventMessage&) = default;
    std::unique_ptr<GameMessage> clone() const override;

    int32_t objectId;
    std::string sender;
    std::string receiver;
    std::string object;
    std::string content;
    std::vector<std::string> names;
};
