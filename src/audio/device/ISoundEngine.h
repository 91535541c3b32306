#pragma once
// The sound device the audio side plays through: the listener, the loaded samples by path and the 2D and
// 3D sounds. Shared by the audio system and its managers; called from the main thread only.
#include <memory>
#include <string>

#include <OgreVector.h>

#include "audio/device/ISound.h"
#include "audio/device/ISoundSource.h"

class ISoundEngine {
public:
    virtual ~ISoundEngine() = default;

    // "OpenAL", "null", "loopback" or "recording".
    virtual std::string getDriverName() const = 0;
    // 0: the device attenuates nothing by distance (the caller computes every volume itself).
    virtual void setRolloffFactor(float factor) = 0;
    // Position, look direction, velocity per second and up vector, in the sound frame.
    virtual void setListenerPosition(const Ogre::Vector3& position, const Ogre::Vector3& lookDirection,
                                     const Ogre::Vector3& velocity, const Ogre::Vector3& up) = 0;

    // The sample of a file, loaded on first use when create is set; none when it is not loaded (and
    // create is clear) or cannot be read.
    virtual ISoundSource* getSoundSource(const std::string& path, bool create = true) = 0;
    virtual void removeSoundSource(const std::string& path) = 0;
    // Stops every sound and drops every sample.
    virtual void removeAllSoundSources() = 0;

    // None when the file cannot be read or the device has no free voice.
    virtual std::shared_ptr<ISound> play2D(const std::string& path, bool looped = false, bool startPaused = false,
                                           bool enableEffects = false) = 0;
    virtual std::shared_ptr<ISound> play3D(const std::string& path, const Ogre::Vector3& position,
                                           bool looped = false, bool startPaused = false,
                                           bool enableEffects = false) = 0;

    // The device's own step (streams refilled, finished sounds forgotten), once per audio tick.
    virtual void update() = 0;
};
