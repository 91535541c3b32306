#pragma once
// A request to the sound manager naming a sound bank and a cue (the channel says what to do with them).
// Sent on the application's sound dispatcher.
#include <string>

#include <OgreVector.h>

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
    // Where a positioned cue plays (play command) and the volume factor of the stop-all command.
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    float volume = 1.0f;
};
