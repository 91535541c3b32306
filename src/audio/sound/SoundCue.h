#pragma once
// One playing instance of a cue definition: a variant per layer, each file a sound of the device. It works
// out its own distance fall-off, focus factor, band cross-fades, filter, fades, layer volumes and pitches
// and movement. Built once per channel and reused.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <OgreVector.h>

class CueDefinition;
class ISound;
class ISoundEngine;
class SoundManager;
class SoundPreset;

class SoundCue {
public:
    SoundCue(ISoundEngine& engine, SoundManager& manager, const SoundPreset& preset, const float& channelVolume,
             const float& lifeTime);
    virtual ~SoundCue();
    SoundCue(const SoundCue&) = delete;
    SoundCue& operator=(const SoundCue&) = delete;

    enum UnpauseResult { PLAYING = 2, VIRTUAL = 3 };

    bool startFree(const Ogre::Vector3& velocity, const Ogre::Vector3& position, int objectId,
                   const CueDefinition& definition, int category, const std::vector<float>& volumes,
                   const std::vector<float>& pitches);
    bool startAttached(int objectId, const CueDefinition& definition, int category,
                       const std::vector<float>& volumes, const std::vector<float>& pitches,
                       const Ogre::Vector3& offset, int instanceId);
    int unpause();
    // Returns the loudness.
    float update(float elapsedMs, bool distancesDirty, float interpolationFraction, bool interpolate);
    virtual void stop(bool fade);
    virtual void release();
    virtual void trigger(float) {}
    void retarget(const Ogre::Vector3& position, const Ogre::Vector3& velocity);
    void setLayerPitchTargets(const std::vector<float>& targets, bool reset);
    void setLayerVolumeTargets(const std::vector<float>& targets);
    void collectFiles(std::set<std::string>& files) const;
    void setMoving(float factor) { moving = true; velocityFactor = factor; }
    void multiplyFadeRate(float factor) { fadeRate *= factor; }

    // The band weight of file k of n at ratio b of the range, given the band centres.
    static float crossfadeWeight(const std::vector<float>& r, size_t k, size_t n, float b);
    // dB at the distance.
    float filterGain() const;

    bool temporary = false;
    bool finished = false;
    bool isVirtual = false;
    bool stopping = false;
    bool attached = false;
    int instanceId = -1;
    int objectId = -1;
    int category = 0;
    const CueDefinition* definition = nullptr;
    float fadeRate = 0.0f;
    float basePitch = 1.0f;
    float fallOff = 1.0f;
    float focusFactor = 1.0f;
    float distance = 0.0f;
    float cueFade = 1.0f;
    float age = 0.0f;
    bool inRange = false;
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    std::vector<float> layerPitches;
    std::vector<float> layerVolumes;
    std::vector<float> layerFaders;
    std::vector<std::vector<std::shared_ptr<ISound>>> sounds;

protected:
    virtual bool start();
    virtual bool load(bool resume);
    virtual void updateFades(float elapsedMs);
    virtual float applyVolume(bool force);
    float cueVolume(size_t layer, size_t file) const;
    void updateDistance();

    ISoundEngine& engine;
    SoundManager& manager;
    const SoundPreset& preset;
    const float& channelVolume;
    const float& lifeTime;
    bool volumeDirty = false;
    bool fadingIn = false;
    bool layerVolumesMoving = false;
    bool pitchesMoving = false;
    bool retargeted = false;
    bool moving = false;
    float velocityFactor = 1.0f;
    std::vector<float> layerPitchTargets;
    std::vector<float> layerVolumeTargets;
    Ogre::Vector3 velocity = Ogre::Vector3::ZERO;
    Ogre::Vector3 previousTarget = Ogre::Vector3::ZERO, target = Ogre::Vector3::ZERO;
    Ogre::Vector3 previousVelocity = Ogre::Vector3::ZERO, targetVelocity = Ogre::Vector3::ZERO;
    Ogre::Vector3 offset = Ogre::Vector3::ZERO;
    Ogre::Vector3 libraryPosition = Ogre::Vector3::ZERO, libraryVelocity = Ogre::Vector3::ZERO;
    std::vector<std::vector<std::string>> chosenFiles;
    std::vector<std::vector<float>> relativeDistances;
    // The timed cue's special fader: one more factor of every cue volume, 1 for plain cues.
    float timedLevel = 1.0f;

private:
    void assign(const CueDefinition& definition, int objectId, int category, const std::vector<float>& volumes,
                const std::vector<float>& pitches);
    void interpolateMove(float fraction, bool interpolate);
    void updateLayerPitch(float elapsedMs);
    bool allFinished();
    void stopSounds();
    // Lets go of every sound; the layer lists stay, empty.
    void dropSounds();
};
