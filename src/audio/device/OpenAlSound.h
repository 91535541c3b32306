#pragma once
// One OpenAL voice playing a sample: a one-shot from the sample's buffer, a loop streamed from its file
// (four short buffers refilled in the engine's step). Owned through the shared handle; its engine releases
// the voice when the sample goes, after which every call does nothing.
#include <cstdint>
#include <memory>
#include <string>

#include <AL/al.h>

#include "audio/device/ISound.h"
#include "audio/device/OggVorbisFile.h"
#include "audio/device/OpenAlEffectControl.h"

class OpenAlSoundEngine;

class OpenAlSound : public ISound {
public:
    OpenAlSound(OpenAlSoundEngine& engine, ALuint voice, ISoundSource* source, bool looped, bool is3D);
    ~OpenAlSound() override;
    OpenAlSound(const OpenAlSound&) = delete;
    OpenAlSound& operator=(const OpenAlSound&) = delete;

    // Queues the sample's whole buffer.
    void attachBuffer(ALuint buffer);
    // Opens the file for streaming and queues its first buffers; false when it cannot be read.
    bool startStream(const std::string& path);
    void enableEffects();
    // Starts the voice unless the sound was made paused.
    void begin(bool startPaused);
    // The engine's step: refills a stream and restarts a voice that ran dry.
    void update();
    // Stops and gives the voice back; the handle stays valid and silent.
    void releaseVoice();

    void setIsPaused(bool paused) override;
    bool getIsPaused() const override { return paused; }
    void stop() override;
    void setVolume(float volume) override;
    float getVolume() const override { return volume; }
    void setPan(float pan) override;
    float getPan() const override { return pan; }
    void setPlaybackSpeed(float speed) override;
    float getPlaybackSpeed() const override { return speed; }
    bool setPlayPosition(double positionMs) override;
    double getPlayPosition() override;
    double getPlayLength() const override { return lengthMs; }
    void setPosition(const Ogre::Vector3& position) override;
    Ogre::Vector3 getPosition() const override { return position; }
    void setVelocity(const Ogre::Vector3& velocity) override;
    bool isLooped() const override { return looped; }
    bool isFinished() override;
    ISoundSource* getSoundSource() const override { return source; }
    ISoundEffectControl* getSoundEffectControl() override { return effects.get(); }

private:
    static const int kStreamBuffers = 4;
    // Decodes the next piece of the stream into the buffer and queues it; false at the end of a one-shot.
    bool fillAndQueue(ALuint buffer);
    void unqueueAll();
    bool usable();

    OpenAlSoundEngine& engine;
    ALuint voice;
    ISoundSource* source;
    bool looped;
    bool is3D;
    bool paused = false;
    bool stopped = false;
    bool started = false;
    float volume = 1.0f;
    float pan = 0.0f;
    float speed = 1.0f;
    double lengthMs = 0.0;
    int rate = 0;
    Ogre::Vector3 position = Ogre::Vector3::ZERO;

    std::unique_ptr<OggVorbisFile> stream;
    ALuint streamBuffers[kStreamBuffers] = {};
    // Frames in each queued buffer, oldest first, and the stream frame the oldest one starts at.
    int64_t queuedFrames[kStreamBuffers] = {};
    int queuedCount = 0;
    int64_t firstQueuedFrame = 0;
    int64_t nextFrame = 0;
    std::unique_ptr<OpenAlEffectControl> effects;
};
