#pragma once
// The sound device on OpenAL Soft: the default output device, or a loopback device that renders its mix on
// request (the tests listen to it). Samples are decoded into one buffer each on first use; loops stream.
// Shared through a shared pointer; main thread only.
#include <AL/al.h>
#include <AL/alc.h>

#include <map>
#include <memory>
#include <vector>

#include "audio/device/ISoundEngine.h"
#include "audio/device/OpenAlEfx.h"
#include "audio/device/SoundSample.h"

class OpenAlSound;

class OpenAlSoundEngine : public ISoundEngine {
public:
    // None when the default device does not open.
    static std::shared_ptr<OpenAlSoundEngine> openDefault();
    // A device that plays into render(): stereo float samples at the rate. None without the extension.
    static std::shared_ptr<OpenAlSoundEngine> openLoopback(int rate);

    ~OpenAlSoundEngine() override;
    OpenAlSoundEngine(const OpenAlSoundEngine&) = delete;
    OpenAlSoundEngine& operator=(const OpenAlSoundEngine&) = delete;

    std::string getDriverName() const override { return loopback ? "loopback" : "OpenAL"; }
    void setRolloffFactor(float factor) override;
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

    // Loopback only: the next frames of the mix, interleaved left and right; the streams are refilled
    // between pieces as the audio tick would.
    std::vector<float> render(size_t frames);
    int getRenderRate() const { return renderRate; }

    void makeCurrent();
    const OpenAlEfx& getEfx() const { return efx; }

private:
    OpenAlSoundEngine(ALCdevice* device, ALCcontext* context, bool loopback, int rate);
    std::shared_ptr<ISound> play(const std::string& path, const Ogre::Vector3& position, bool looped, bool paused,
                                 bool effects, bool is3D);
    // The decoded buffer of a loaded sample; 0 when it cannot be decoded.
    ALuint bufferOf(const std::string& path);
    void releaseSoundsOf(const ISoundSource* source);

    ALCdevice* device;
    ALCcontext* context;
    bool loopback;
    int renderRate;
    float rolloff = 0.0f;
    OpenAlEfx efx;
    std::map<std::string, std::unique_ptr<SoundSample>> sources;
    std::map<std::string, ALuint> buffers;
    std::vector<std::shared_ptr<OpenAlSound>> sounds;
};
