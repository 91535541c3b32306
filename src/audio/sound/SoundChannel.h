#pragma once
// The mixing channel of one sound category: a fixed pool of reusable cues, the cool-down between audible
// starts, the active cues by object, and the channel's loudness that ducks the channels below it.
// Owned by the sound manager.
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "audio/sound/SoundCue.h"
#include "audio/sound/SoundPreset.h"

class ComplexSoundMessage;
class SoundMessage;

class SoundChannel {
public:
    SoundChannel(SoundManager& manager, ISoundEngine& engine, float thresholdMin, float thresholdMax,
                 float rateDown, float rateUp, float lifeTime, float priority, int cueCount,
                 std::unique_ptr<SoundPreset> preset, bool pivotCoolDown);
    ~SoundChannel();

    void update(float elapsedMs, bool distancesDirty, float interpolationFraction, bool interpolate);
    bool play(SoundMessage& message, const CueDefinition& definition, bool attached, bool moving);
    bool playComplex(ComplexSoundMessage& message, const CueDefinition& definition, bool attached);

    bool stopObjectCue(int objectId, const CueDefinition& definition, float value);
    void stopSoundbank(const std::string& soundbank);
    void stopObjectCues(int objectId, float value);
    void moveObjectCues(int objectId, const Ogre::Vector3& position, const Ogre::Vector3& velocity);
    bool triggerObjectCue(int objectId, const CueDefinition& definition, float value);
    bool updateComplexCue(const ComplexSoundMessage& message, const CueDefinition& definition);
    void collectPlayingFiles(std::set<std::string>& files) const;

    int getCategory() const { return preset->category; }
    float getPriority() const { return priority; }
    float getMixerFactor() const { return mixerFactor; }
    float getVolume() const { return volume; }
    size_t getPoolSize() const { return pool.size(); }
    size_t getActiveCount() const;
    const std::map<int, std::vector<SoundCue*>>& getActive() const { return active; }
    const SoundPreset& getPreset() const { return *preset; }
    void setDuckTarget(float value) { duckTarget = value; }

private:
    SoundCue* takeCue(const CueDefinition& definition, bool attached, int instanceId);
    void registerCue(SoundCue* cue);
    std::vector<SoundCue*>& entryOf(int objectId);
    void recycle(SoundCue* cue);
    SoundCue* findCue(int objectId, const CueDefinition& definition) const;

    using ActiveMap = std::map<int, std::vector<SoundCue*>>;
    // Room in a new object's list: a start and the cue it fades out, and a few more.
    static const size_t kEntryCapacity = 4;
    // Ordered so that the update visits objects in a stable order.
    ActiveMap active;
    // Entries of objects that fell silent, with their lists' storage, reused for the next new object so
    // that a play allocates nothing of the channel's own.
    std::vector<ActiveMap::node_type> spareEntries;
    std::deque<SoundCue*> pool;
    std::vector<std::unique_ptr<SoundCue>> owned;
    SoundManager& manager;
    ISoundEngine& engine;
    float duckTarget = 1.0f;
    bool pivotCoolDown;
    float coolDownTimer;
    std::unordered_map<int, float> instanceTimers;
    float volume = 1.0f;
    float target = 1.0f;
    float mixerFactor = 1.0f;
    float priority;
    float thresholdMin, thresholdMax, thresholdRange;
    float downRate, upRate;
    float lifeTime;
    std::unique_ptr<SoundPreset> preset;
};
