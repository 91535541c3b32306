#pragma once
// Plays every sound effect: owns the soundbanks, one channel per sound preset and the moving sound
// instances, takes SoundMessage and ComplexSoundMessage requests through its two receivers and steps the
// channels in priority order, each ducked by the loudness of those above it. Owned by the audio system.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <OgreVector.h>

#include "audio/sound/ComplexSoundCommandReceiver.h"
#include "audio/sound/SoundCommandReceiver.h"
#include "audio/sound/SoundInstance.h"
#include "audio/sound/Soundbank.h"
#include "core/HighResTimer.h"

class ComplexSoundMessage;
class ISoundEngine;
class SoundChannel;
class SoundMessage;

class SoundManager {
public:
    static const char* const kConfigPath;
    static const char* const kPresetsPath;

    SoundManager(ISoundEngine& engine, const float& soundVolume, const Ogre::Vector3& listener,
                 const Ogre::Vector3& focusPoint, const float& interpolationPeriod, float updateInterval = 15.0f,
                 const std::string& configPath = kConfigPath, const std::string& presetsPath = kPresetsPath);
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // Once per audio tick; does its work at most every update interval.
    void update();
    // Steps by the given milliseconds at once (the tests' and the benchmark's clock).
    void step(float elapsedMs);

    const CueDefinition* findCue(const std::string& soundbank, const std::string& cue) const;

    void playCue(SoundMessage& message, bool moving);
    void playAttachedCue(SoundMessage& message);
    void playComplexCue(ComplexSoundMessage& message, bool attached);
    void stopCue(SoundMessage& message);
    void stopSoundbank(SoundMessage& message);
    void moveInstance(SoundMessage& message);
    void releaseInstance(SoundMessage& message);
    void moveObjectSounds(SoundMessage& message);
    void selectSoundbank(const std::string& name);
    void setInterpolation(int mode) { interpolate = mode != 0; }
    void triggerCue(SoundMessage& message);
    void stopObjectSounds(SoundMessage& message);
    void updateComplexCue(ComplexSoundMessage& message);

    void updateFocus();
    void unloadUnusedSources();
    void markDirty() { distancesDirty = true; }

    MessageReceiver* getSoundReceiver() { return &soundReceiver; }
    MessageReceiver* getComplexReceiver() { return &complexReceiver; }
    SoundInstance* findInstance(int id);
    size_t getInstanceCount() const { return instances.size(); }
    const std::vector<std::unique_ptr<SoundChannel>>& getChannels() const { return channels; }
    SoundChannel* getChannel(int category) const;
    const Soundbank* getRaceGuiBank() const { return raceGuiBank; }
    const std::unordered_map<std::string, std::unique_ptr<Soundbank>>& getSoundbanks() const { return soundbanks; }

    // The battle physics resets this at every simulation step.
    float& getInterpolationClock() { return interpolationClock; }
    float getInterpolationFraction() const { return interpolationFraction; }

    // Read by the cues.
    const float& soundVolume;
    const Ogre::Vector3& listener;
    const Ogre::Vector3& focusPoint;
    const float& interpolationPeriod;
    float innerFocusRange2 = 0.0f;
    float focusRange2 = 1.0f;
    float absoluteRangeMin2 = 0.0f;
    float absoluteRangeMax2 = 1.0f;
    float volumeMin = 0.0f;
    float volumeMax = 1.0f;
    float rangeOffset = 0.3f;

private:
    friend class SoundLoader;
    void startCue(SoundMessage& message, const CueDefinition& definition, bool attached, bool moving);
    void addChannel(std::unique_ptr<SoundChannel> channel);

    SoundCommandReceiver soundReceiver;
    ComplexSoundCommandReceiver complexReceiver;
    HighResTimer updateClock;
    std::unordered_map<std::string, std::unique_ptr<Soundbank>> soundbanks;
    std::unordered_map<std::string, Soundbank*> raceGuiBanks;
    std::unordered_map<int, std::unique_ptr<SoundInstance>> instances;
    Soundbank* raceGuiBank = nullptr;
    ISoundEngine& engine;
    std::unordered_map<int, SoundChannel*> channelsByCategory;
    std::vector<std::unique_ptr<SoundChannel>> channels;
    bool distancesDirty = false;
    float interpolationClock = 0.0f;
    float interpolationFraction = 0.0f;
    bool interpolate = false;
    float updateInterval;
};
