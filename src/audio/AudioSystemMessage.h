#pragma once
// A request to the audio system: a volume, a fade level with its flag (set: fade to it; clear: fade back),
// or the listener's place and orientation; the channel carries the command.
#include <OgreVector.h>

#include "core/GameMessage.h"

class AudioSystemMessage : public GameMessage {
public:
    enum Command : int32_t {
        SET_MASTER_VOLUME = 0,
        SET_MUSIC_VOLUME = 1,
        SET_SPEECH_VOLUME = 2,
        SET_SOUND_VOLUME = 3,
        SET_LISTENER = 4,
        SET_FOCUS_POINT = 5,
        FADE_SOUND = 6,
        FADE_MUSIC = 7,
        FADE_SPEECH = 8,
        UNLOAD_SOUNDS = 9
    };

    // Volumes (commands 0-3) and the unloading (9); the flag stays clear.
    AudioSystemMessage(float value, const Ogre::Vector3& position, const Ogre::Vector3& velocity,
                       const Ogre::Vector3& up);
    // The listener (4); value 1.0.
    AudioSystemMessage(const Ogre::Vector3& position, const Ogre::Vector3& lookDirection,
                       const Ogre::Vector3& velocity, const Ogre::Vector3& up);
    // The focus point (5); value 1.0.
    explicit AudioSystemMessage(const Ogre::Vector3& position);
    // The fades (6-8).
    AudioSystemMessage(float value, bool flag);
    std::unique_ptr<GameMessage> clone() const override;

    float value = 1.0f;
    bool flag = false;
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    Ogre::Vector3 lookDirection = Ogre::Vector3::ZERO;
    Ogre::Vector3 velocity = Ogre::Vector3::ZERO;
    Ogre::Vector3 up = Ogre::Vector3::ZERO;
};
