#pragma once
// A request to the sound manager naming a sound bank and a cue (the channel says what to do with them).
// Sent on the application's sound dispatcher.
#include <string>

#include "core/GameMessage.h"

class SoundMessage : public GameMessage {
public:
    explicit SoundMessage(const std::string& soundBank, const std::string& cue = std::string());
    std::unique_ptr<GameMessage> clone() const override;

    std::string soundBank;
    std::string cue;
};
