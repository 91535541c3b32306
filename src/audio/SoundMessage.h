#pragma once
// A request to the sound manager naming a sound bank and a cue (the channel says what to do with them).
// Sent on the application's sound dispatcher.
#include <string>

#include "core/GameMessage.h"

class SoundMessage : public GameMessage {
public:
    explicit SoundMessage(const std::string& soundBank, const std::string& cue = std::string());
    // A cue played for one object (a GUI element passes its serial number) in a sound category.
    SoundMessage(int32_t objectId, const std::string& soundBank, const std::string& cue, int32_t category);
    std::unique_ptr<GameMessage> clone() const override;

    std::string soundBank;
    std::string cue;
    int32_t objectId = -1;
    int32_t category = 0;
};
