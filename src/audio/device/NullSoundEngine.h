#pragma once
// The silent sound device, used when no OpenAL device opens (and by the tests): every call works and is
// kept, nothing is heard, and a sound finishes after its length on the clock. Shared like any engine.
#include <map>
#include <memory>
#include <vector>

#include "audio/device/ISoundEngine.h"
#include "audio/device/NullSound.h"
#include "audio/device/SoundSample.h"

class NullSoundEngine : public ISoundEngine {
public:
    std::string getDriverName() const override { return "null"; }
    void setRolloffFactor(float factor) override { rolloff = factor; }
    void setListenerPosition(const Ogre::Vector3& position, const Ogre::Vector3& lookDirection,
                             const Ogre::Vector3& velocity, const Ogre::Vector3& up) override;
    ISoundSource* getSoundSource(const std::string& path, bool create = true) override;
    void removeSoundSource(const std::string& path) override;
    void removeAllSoundSources() override;
    std::shared_ptr<ISound> play2D(const std::string& path, bool looped = false, bool startPaused = false,
                                   bool enableEffects = false) override;
    std::shared_ptr<ISound> play3D(const std::string& path, const Ogre::Vector3& position, bool looped = false,
                                   bool startPaused = false, bool enableEffects = false) override;
    void update() override;

    float getRolloffFactor() const { return rolloff; }
    const Ogre::Vector3& getListenerPosition() const { return listener; }
    size_t getSourceCount() const { return sources.size(); }
    size_t getSoundCount() const { return sounds.size(); }
    const std::vector<std::shared_ptr<NullSound>>& getSounds() const { return sounds; }

private:
    std::shared_ptr<ISound> play(const std::string& path, const Ogre::Vector3& position, bool looped, bool paused,
                                 bool effects);

    float rolloff = 1.0f;
    Ogre::Vector3 listener = Ogre::Vector3::ZERO;
    std::map<std::string, std::unique_ptr<SoundSample>> sources;
    std::vector<std::shared_ptr<NullSound>> sounds;
};
