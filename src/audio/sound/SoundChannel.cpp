/*
 * Takes play requests for one category, lends each a cue, from the pool unless it is a timed one,
 * and takes the cue back once it has finished. A play goes through takeCue, the cue's start and
 * registerCue, which files the cue under its object and restarts the cool-down if it is audible.
 * update drives the active cues, sums their loudness into the mixer factor and moves the channel's
 * volume towards the duck target. Stopped cues stay in their lists until an update finds them
 * finished.
 */
#include "audio/sound/SoundChannel.h"

#include <algorithm>

#include "audio/ComplexSoundMessage.h"
#include "audio/SoundMessage.h"
#include "audio/sound/CueDefinition.h"
#include "audio/sound/TimedSoundCue.h"

namespace {

// Moves value by at most step and lands exactly on goal instead of passing it, from either side.
float approach(float value, float goal, float step)
{
    if (value < goal)
        return std::min(goal, value + step);
    return std::max(goal, value - step);
}

} // namespace

// Members are initialised in the order the class declares them: coolDownTimer reads presetIn
// before preset, declared last, takes it over, so the body must use preset. Starting the timer at
// the full cool-down lets the first play through at once. A rate is the time in milliseconds of a
// full swing from 0 to 1; 500 becomes a step of 0.002 per millisecond.
SoundChannel::SoundChannel(SoundManager& manager, ISoundEngine& engine, float thresholdMin, float thresholdMax,
                           float rateDown, float rateUp, float lifeTime, float priority, int cueCount,
                           std::unique_ptr<SoundPreset> presetIn, bool pivotCoolDown)
    : manager(manager), engine(engine), pivotCoolDown(pivotCoolDown), coolDownTimer(presetIn->coolDown),
      priority(priority), thresholdMin(thresholdMin), thresholdMax(thresholdMax),
      thresholdRange(thresholdMax - thresholdMin), downRate(1.0f / (rateDown > 0.0f ? rateDown : 500.0f)),
      upRate(1.0f / (rateUp > 0.0f ? rateUp : 500.0f)), lifeTime(lifeTime), preset(std::move(presetIn))
{
    if (cueCount < 1)
        cueCount = 10;
    owned.reserve(cueCount);
    for (int i = 0; i < cueCount; ++i) {
        // The member lifeTime is passed, not the parameter of the same name: the cue takes a const
        // reference, and one kept to the parameter would dangle after this constructor.
        owned.emplace_back(new SoundCue(engine, manager, *preset, volume, this->lifeTime));
        pool.push_back(owned.back().get());
    }
    // One entry for every pooled cue, each cue of its own object at most.
    ActiveMap spare;
    // The map nodes are built here with their lists' storage and then extracted, so that entryOf
    // can later put them into active without allocating.
    for (int i = 0; i < cueCount; ++i)
        spare[i].reserve(kEntryCapacity);
    spareEntries.reserve(cueCount);
    while (!spare.empty())
        spareEntries.push_back(spare.extract(spare.begin()));
}

SoundChannel::~SoundChannel()
{
    // owned frees the pooled cues; only those marked temporary are deleted by hand. release comes
    // first because it takes an attached cue out of its instance's list, which would otherwise
    // keep a pointer to a dead cue.
    for (auto& entry : active)
        for (SoundCue* cue : entry.second) {
            cue->release();
            if (cue->temporary)
                delete cue;
        }
    for (SoundCue* cue : pool)
        if (cue->temporary)
            delete cue;
}

size_t SoundChannel::getActiveCount() const
{
    size_t count = 0;
    for (const auto& entry : active)
        count += entry.second.size();
    return count;
}

// Picks the cue for a request, or null when the cool-down still runs or the pool is empty.
// Attached cues wait on the timer of their own instance, where no entry means no wait; free cues
// share the channel's timer. A timer equal to the cool-down already lets the play through.
SoundCue* SoundChannel::takeCue(const CueDefinition& definition, bool attached, int instanceId)
{
    // A timed cue is made for its request, outside the pool and the cool-down.
    if (definition.hasSpecialFader)
        return new TimedSoundCue(engine, manager, *preset, volume, lifeTime);
    if (attached) {
        auto timer = instanceTimers.find(instanceId);
        if (timer != instanceTimers.end() && timer->second < preset->coolDown)
            return nullptr;
    } else if (coolDownTimer < preset->coolDown) {
        return nullptr;
    }
    if (pool.empty())
        return nullptr;
    SoundCue* cue = pool.front();
    pool.pop_front();
    return cue;
}

bool SoundChannel::play(SoundMessage& message, const CueDefinition& definition, bool attached, bool moving)
{
    SoundCue* cue = takeCue(definition, attached, message.instanceId);
    if (!cue)
        return false;
    // Comes before the start, because startFree looks at the moving state to work out the velocity
    // for the engine.
    if (moving)
        cue->setMoving(message.value);
    static const std::vector<float> none;
    const bool started =
        attached ? cue->startAttached(message.objectId, definition, message.category, none, none, message.position,
                                      message.instanceId)
                 : cue->startFree(message.velocity, message.position, message.objectId, definition,
                                  message.category, none, none);
    if (!started) {
        // A failed attached start may already have entered the cue in its instance's list; the
        // release inside recycle takes it out again.
        recycle(cue);
        return false;
    }
    registerCue(cue);
    return true;
}

bool SoundChannel::playComplex(ComplexSoundMessage& message, const CueDefinition& definition, bool attached)
{
    SoundCue* cue = takeCue(definition, attached, message.instanceId);
    if (!cue)
        return false;
    const bool started = attached ? cue->startAttached(message.objectId, definition, message.category,
                                                       message.layerVolumes, message.layerPitches,
                                                       message.position, message.instanceId)
                                  : cue->startFree(Ogre::Vector3::ZERO, message.position, message.objectId,
                                                   definition, message.category, message.layerVolumes,
                                                   message.layerPitches);
    if (!started) {
        recycle(cue);
        return false;
    }
    registerCue(cue);
    return true;
}

void SoundChannel::recycle(SoundCue* cue)
{
    cue->release();
    pool.push_back(cue);
}

// Returns the object's list, making an empty one if needed. A spare node only gets a new key, so
// its list keeps its storage; a fresh allocation happens only when the spares are used up.
std::vector<SoundCue*>& SoundChannel::entryOf(int objectId)
{
    auto found = active.find(objectId);
    if (found != active.end())
        return found->second;
    if (spareEntries.empty())
        return active[objectId];
    ActiveMap::node_type entry = std::move(spareEntries.back());
    spareEntries.pop_back();
    entry.key() = objectId;
    entry.mapped().clear();
    return active.insert(std::move(entry)).position->second;
}

// Files a started cue and lets it sound. Any cue with the same id on the same object fades out, so
// a restart cross-fades with its predecessor; objects with id -1 are exempt and may stack equal
// cues. The new cue joins the list after that loop, or it would stop itself.
void SoundChannel::registerCue(SoundCue* cue)
{
    auto& list = entryOf(cue->objectId);
    if (cue->objectId != -1)
        for (SoundCue* other : list)
            if (other->definition && other->definition->id == cue->definition->id)
                other->stop(true);
    list.push_back(cue);
    // A virtual cue makes no sound, so it leaves the cool-down alone and does not hold back the
    // next audible one.
    if (cue->unpause() == SoundCue::PLAYING) {
        if (cue->attached)
            instanceTimers[cue->instanceId] = 0.0f;
        else
            coolDownTimer = 0.0f;
    }
}

void SoundChannel::update(float elapsedMs, bool distancesDirty, float interpolationFraction, bool interpolate)
{
    target = duckTarget;
    if (coolDownTimer < preset->coolDown)
        coolDownTimer += elapsedMs;
    if (pivotCoolDown) {
        for (auto it = instanceTimers.begin(); it != instanceTimers.end();) {
            // An expired timer is dropped, since takeCue treats a missing entry as ready; this
            // keeps the map from growing with every instance that ever played.
            if (it->second > preset->coolDown) {
                it = instanceTimers.erase(it);
            } else {
                it->second += elapsedMs;
                ++it;
            }
        }
    }
    float loudness = 0.0f;
    for (auto entry = active.begin(); entry != active.end();) {
        auto& list = entry->second;
        for (auto it = list.begin(); it != list.end();) {
            SoundCue* cue = *it;
            // finished is looked at before the cue's update, so a cue that ends in this pass stays
            // listed until the next one.
            if (cue->finished) {
                cue->release();
                if (cue->temporary)
                    delete cue;
                else
                    pool.push_back(cue);
                it = list.erase(it);
            } else {
                loudness += cue->update(elapsedMs, distancesDirty, interpolationFraction, interpolate);
                ++it;
            }
        }
        if (list.empty()) {
            // Taken first, since both extract and erase invalidate entry. The size test also keeps
            // push_back from ever reallocating spareEntries.
            auto next = std::next(entry);
            // Kept for the next new object, up to one per pooled cue; the rest came with timed cues.
            if (spareEntries.size() < spareEntries.capacity())
                spareEntries.push_back(active.extract(entry));
            else
                active.erase(entry);
            entry = next;
        } else {
            ++entry;
        }
    }
    // Above the minimum the factor falls linearly from 1 to 0.1. With thresholds 0.5 and 1.5, a
    // loudness of 1.0 gives t = 0.5 and a factor of 0.55.
    if (loudness <= thresholdMin) {
        mixerFactor = 1.0f;
    } else {
        // A range of 0 or less ducks fully above the minimum.
        const float t =
            thresholdRange > 0.0f ? std::min(1.0f, std::max(0.0f, (loudness - thresholdMin) / thresholdRange)) : 1.0f;
        mixerFactor = 1.0f - 0.9f * t;
    }
    // Rising and falling have separate rates: at 0.002 per millisecond a 16 ms update moves the
    // volume by 0.032.
    volume = volume < target ? approach(volume, target, upRate * elapsedMs) : approach(volume, target, downRate * elapsedMs);
}

SoundCue* SoundChannel::findCue(int objectId, const CueDefinition& definition) const
{
    auto found = active.find(objectId);
    if (found == active.end())
        return nullptr;
    for (SoundCue* cue : found->second)
        if (cue->definition == &definition)
            return cue;
    return nullptr;
}

// Fades out the first matching cue that is not yet fading, so a predecessor still dying away does
// not swallow the request. The rate is scaled before the stop, and a value of 1 leaves it as it
// is. False means there was nothing to stop.
bool SoundChannel::stopObjectCue(int objectId, const CueDefinition& definition, float value)
{
    auto found = active.find(objectId);
    if (found == active.end())
        return false;
    for (SoundCue* cue : found->second)
        if (cue->definition == &definition && !cue->stopping) {
            if (value != 1.0f)
                cue->multiplyFadeRate(value);
            cue->stop(true);
            return true;
        }
    return false;
}

void SoundChannel::stopSoundbank(const std::string& soundbank)
{
    for (auto& entry : active)
        for (SoundCue* cue : entry.second)
            if (cue->definition && cue->definition->soundbank == soundbank)
                cue->stop(true);
}

void SoundChannel::stopObjectCues(int objectId, float value)
{
    auto found = active.find(objectId);
    if (found == active.end())
        return;
    for (SoundCue* cue : found->second) {
        // Scales the fade of cues that are already stopping as well, so a later call can still
        // change how fast they go.
        if (value != 1.0f)
            cue->multiplyFadeRate(value);
        if (!cue->stopping)
            cue->stop(true);
    }
}

void SoundChannel::moveObjectCues(int objectId, const Ogre::Vector3& position, const Ogre::Vector3& velocity)
{
    auto found = active.find(objectId);
    if (found == active.end())
        return;
    // Only records the new target; the cue moves when it is next updated.
    for (SoundCue* cue : found->second)
        cue->retarget(position, velocity);
}

bool SoundChannel::triggerObjectCue(int objectId, const CueDefinition& definition, float value)
{
    SoundCue* cue = findCue(objectId, definition);
    if (!cue)
        return false;
    cue->trigger(value);
    return true;
}

bool SoundChannel::updateComplexCue(const ComplexSoundMessage& message, const CueDefinition& definition)
{
    SoundCue* cue = findCue(message.objectId, definition);
    if (!cue)
        return false;
    // The volumes are passed on only when the message has some: setLayerVolumeTargets sends each
    // layer without a value to 1, so an empty list would raise them all. Pitches need no such
    // guard, because a short list leaves the remaining targets alone.
    cue->setLayerPitchTargets(message.layerPitches, message.resetPitches);
    if (!cue->stopping && !message.layerVolumes.empty())
        cue->setLayerVolumeTargets(message.layerVolumes);
    return true;
}

void SoundChannel::collectPlayingFiles(std::set<std::string>& files) const
{
    for (const auto& entry : active)
        for (const SoundCue* cue : entry.second)
            cue->collectFiles(files);
}
