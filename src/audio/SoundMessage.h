#pragma once
// A request to the sound manager: a cue of a soundbank for an object or a moving sound instance, with its
// place, speed and a value whose meaning the command (the channel) gives. Built on the sender's stack.
#include <string>

#include <OgreVector.h>

#include "core/GameMessage.h"
#include "core/SoundCategory.h"

class SoundMessage : public GameMessage {
public:
    // The commands, sent as the channel.
    enum Command : int32_t {
        PLAY_CUE = 0,
        PLAY_MOVING_CUE = 1,
        PLAY_ATTACHED_CUE = 2,
        STOP_CUE = 3,
        STOP_SOUNDBANK = 4,
        UNUSED = 5,
        MOVE_INSTANCE = 6,
        RELEASE_INSTANCE = 7,
        MOVE_OBJECT_SOUNDS = 8,
        SELECT_SOUNDBANK = 9,
        SET_INTERPOLATION = 10,
        TRIGGER_CUE = 11,
        STOP_OBJECT_SOUNDS = 12
    };

    // A cue of one object (GUI, screens and scenes play them; also stop requests).
    SoundMessage(int32_t objectId, const std::string& soundBank, const std::string& cue, int32_t category);
    // A cue at a place with a speed (shots, impacts, units).
    SoundMessage(int32_t objectId, const std::string& soundBank, const std::string& cue, int32_t category,
                 const Ogre::Vector3& position, const Ogre::Vector3& velocity, float value);
    // A cue attached to a sound instance; the position is an offset from the instance.
    SoundMessage(int32_t objectId, const std::string& soundBank, const std::string& cue, int32_t instanceId,
                 int32_t category, const Ogre::Vector3& position);
    // Creates or moves a sound instance.
    SoundMessage(int32_t instanceId, const Ogre::Vector3& position, const Ogre::Vector3& velocity);
    // Moves every sound of an object.
    SoundMessage(const Ogre::Vector3& position, int32_t objectId, const Ogre::Vector3& velocity);
    // A value for one cue of an object: a fade factor when stopping, an intensity when triggering.
    SoundMessage(int32_t objectId, const std::string& soundBank, const std::string& cue, float value);
    // The object's whole sound (object and instance are the same id) with a fade factor.
    SoundMessage(int32_t objectId, float value);
    // The interpolation mode (0 off).
    explicit SoundMessage(int32_t mode);
    // The race soundbank that answers for "gui".
    explicit SoundMessage(const std::string& soundBank);

    std::unique_ptr<GameMessage> clone() const override;

    std::string soundBank;
    std::string cue;
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    Ogre::Vector3 velocity = Ogre::Vector3::ZERO;
    int32_t objectId = -1;
    int32_t instanceId = -1;
    int32_t mode = 0;
    float value = 1.0f;
    int32_t category = SOUND_CATEGORY_NONE;
};
