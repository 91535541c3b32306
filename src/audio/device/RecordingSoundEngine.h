#pragma once
// The silent engine that also writes down each call made on it, one line a call, for the tests of the
// audio system and its managers.
#include <string>
#include <vector>

#include "audio/device/NullSoundEngine.h"

class RecordingSoundEngine : public NullSoundEngine {
public:
    std::string getDriverName() const override { return "recording"; }
    void setRolloffFactor(float factor) override;
    void setListenerPosition(const Ogre::Vector3& position, const Ogre::Vector3& lookDirection,
                             const Ogre::Vector3& velocity, const Ogre::Vector3& up) override;
    void removeSoundSource(const std::string& path) override;
    void removeAllSoundSources() override;
    std::shared_ptr<ISound> play2D(const std::string& path, bool looped = false, bool startPaused = false,
                                   bool enableEffects = false) override;
    std::shared_ptr<ISound> play3D(const std::string& path, const Ogre::Vector3& position, bool looped = false,
                                   bool startPaused = false, bool enableEffects = false) override;

    std::vector<std::string> calls;
};
