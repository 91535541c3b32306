#pragma once
// A request to the speech manager: who speaks (persona, race, persona type), to whom and about what, the
// phrase or recording to say, how urgent it is and how long it may wait, and the radio signal it goes
// over. The channel of the broadcast is the command (0-7). Copyable; queued receivers keep clones.
#include <cstdint>
#include <string>

#include <OgreVector.h>

#include "core/GameMessage.h"

class SpeechMessage : public GameMessage {
public:
    // Every text empty, no object, lowest priority, no time-out, playNext set (command 5 with it also stops
    // the radio signals), 0.7 volume, single signal mode, no persona type, pan -1.
    SpeechMessage();
    // For video voice-over: the texts form with an empty persona and the race "humans".
    explicit SpeechMessage(const std::string& content);
    // Priority 100, 20 s to wait, full volume, pilot type, no signal, pan untouched.
    SpeechMessage(const std::string& persona, const std::string& content, const std::string& race);
    SpeechMessage(int32_t objectId, const std::string& sender, const std::string& receiver,
                  const std::string& content, const std::string& object, const std::string& persona,
                  const std::string& race, int32_t priority, int32_t timeoutMs, bool playNext,
                  const std::string& signal, int32_t signalMode, bool fullVolume, int32_t personaType,
                  bool contentOnly, const Ogre::Vector3& position, float pan);
    SpeechMessage(const SpeechMessage&) = default;
    SpeechMessage& operator=(const SpeechMessage&) = default;
    std::unique_ptr<GameMessage> clone() const override;

    // The speaking unit (-1: none); commands 6 and 7 pick items by it.
    int32_t objectId = -1;
    // Names spelled as the caller, the one addressed and the subject: space-separated character keys.
    std::string sender;
    std::string receiver;
    std::string object;
    // A phrase id for requests, replies and infos; the recording's name for storyline and voice-over.
    std::string content;
    std::string race;
    // Higher first: 100 dialogs and voice-over, 50 notifications, 10 pilots.
    int32_t priority = 100;
    // How long the message may wait before it starts; compared unsigned, so -1 never expires.
    int32_t timeoutMs = 20000;
    std::string persona;
    bool playNext = false;
    bool contentOnly = false;
    bool fullVolume = true;
    // Carried, not used: speech plays without position.
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    // Radio signal key (race ":" preset id), empty for none, and its SignalMode.
    std::string signal;
    int32_t signalMode = -1;
    int32_t personaType = 0;
    // -1 left ... 1 right; 0 leaves the pan as it is.
    float pan = 0.0f;
};
