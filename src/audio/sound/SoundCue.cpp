/*
 * Plays one cue as a set of engine sounds, layer by layer, and brings volume, pitch and position
 * up to date on each update. A start fixes the place and the per-layer values, then loads the
 * sounds or, for a looping cue out of range, leaves it virtual: without sounds, to be loaded when
 * the listener comes into range. The volume is a product of separate factors, so fades, distance
 * and focus each change their own term. update sets finished when the cue is done, and release has
 * to run before the object serves another start.
 */
#include "audio/sound/SoundCue.h"

#include <algorithm>
#include <cmath>

#include "audio/device/ISound.h"
#include "audio/device/ISoundEffectControl.h"
#include "audio/device/ISoundEngine.h"
#include "audio/sound/CueDefinition.h"
#include "audio/sound/SoundManager.h"
#include "audio/sound/SoundPreset.h"
#include "core/Logging.h"
#include "core/SoundCategory.h"
#include "core/Utilities.h"

namespace {

// Never passes goal, so callers may test for arrival with an exact comparison.
float approach(float value, float goal, float step)
{
    if (value < goal)
        return std::min(goal, value + step);
    return std::max(goal, value - step);
}

// Bank files are data anyone can edit: a sound path never leaves the working folder.
bool safePath(const std::string& path)
{
    // Refuses an empty path, one starting at a root, and any colon, which covers drive letters.
    if (path.empty() || path[0] == '/' || path[0] == '\\' || path.find(':') != std::string::npos)
        return false;
    // Compares whole parts between slashes of either kind: "a/../b" is refused for its middle
    // part, while "a..b" is a single part and passes. The <= lets the last part be checked too.
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = path.size();
        if (path.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace

SoundCue::SoundCue(ISoundEngine& engine, SoundManager& manager, const SoundPreset& preset,
                   const float& channelVolume, const float& lifeTime)
    : engine(engine), manager(manager), preset(preset), channelVolume(channelVolume), lifeTime(lifeTime)
{
}

SoundCue::~SoundCue() { stopSounds(); }

// Sets what belongs to one start. The base pitch is drawn once and then multiplies every layer's
// pitch. Layers without a given value stay at 1 and surplus values are ignored: three layers with
// volumes {0.4} get 0.4, 1 and 1. The volume targets equal the volumes, so nothing fades until new
// targets come.
void SoundCue::assign(const CueDefinition& def, int object, int cat, const std::vector<float>& volumes,
                      const std::vector<float>& pitches)
{
    objectId = object;
    definition = &def;
    category = cat;
    basePitch = randomFloat(def.minPitch, def.maxPitch);
    const size_t n = def.layers.size();
    layerPitchTargets.assign(n, 1.0f);
    layerVolumes.assign(n, 1.0f);
    layerPitches.assign(n, 1.0f);
    for (size_t i = 0; i < n && i < volumes.size(); ++i)
        layerVolumes[i] = volumes[i];
    for (size_t i = 0; i < n && i < pitches.size(); ++i)
        layerPitches[i] = pitches[i];
    layerVolumeTargets = layerVolumes;
}

bool SoundCue::startFree(const Ogre::Vector3& vel, const Ogre::Vector3& pos, int object,
                         const CueDefinition& def, int cat, const std::vector<float>& volumes,
                         const std::vector<float>& pitches)
{
    attached = false;
    instanceId = -1;
    // Previous and current target start out equal, so the first retarget interpolates from the
    // starting point and not from the cue's last use.
    previousTarget = target = position = libraryPosition = pos;
    previousVelocity = targetVelocity = velocity = vel;
    libraryVelocity = moving ? vel * velocityFactor : vel;
    assign(def, object, cat, volumes, pitches);
    return start();
}

bool SoundCue::startAttached(int object, const CueDefinition& def, int cat, const std::vector<float>& volumes,
                             const std::vector<float>& pitches, const Ogre::Vector3& off, int instance)
{
    instanceId = instance;
    attached = true;
    offset = off;
    assign(def, object, cat, volumes, pitches);
    SoundInstance* owner = manager.findInstance(instance);
    if (!owner)
        return false;
    // Entered before the start, so a caller whose start fails must call release to take the cue
    // out again.
    owner->cues.push_back(this);
    if (def.is3D) {
        previousTarget = target = position = libraryPosition = off + owner->position;
        previousVelocity = targetVelocity = velocity = libraryVelocity = owner->velocity;
    }
    return start();
}

// Returns false when the cue has nothing to do: its category is out of range, or it is a one-shot
// too far away to be heard. A looping cue in that place becomes virtual and counts as started.
bool SoundCue::start()
{
    cueFade = 1.0f;
    stopping = fadingIn = layerVolumesMoving = false;
    // Set here because updateDistance writes distance only within range.
    if (definition->is3D)
        distance = position.distance(manager.listener);
    if (category < 0 || category >= SOUND_CATEGORY_NONE)
        return false;
    // Taken anew from the preset on each start, as a stop may have scaled it during the last use.
    fadeRate = preset.fadeRate;
    updateDistance();
    if (inRange) {
        load(false);
        return true;
    }
    if (definition->hasLoopingLayer) {
        isVirtual = true;
        return true;
    }
    return false;
}

// Picks a variant for each layer and creates its sounds; unpause has to follow to let them run.
// resume is true when a virtual cue comes back into range.
bool SoundCue::load(bool resume)
{
    const auto& layers = definition->layers;
    const size_t n = layers.size();
    // The per-layer lists keep their storage from the cue's last use: a pooled cue plays without allocating.
    chosenFiles.resize(n);
    relativeDistances.resize(n);
    sounds.resize(n);
    for (auto& layer : sounds)
        layer.clear();
    layerFaders.assign(n, 1.0f);
    for (size_t i = 0; i < n; ++i) {
        // The layer's last pick is shared by every cue of the definition.
        SoundLayer& layer = const_cast<SoundLayer&>(layers[i]);
        const int count = static_cast<int>(layer.variants.size());
        int index = 0;
        if (count >= 2) {
            index = randomInt(count - 1, 0);
            if (index < 0 || index >= count)
                index = 0;
            // Avoids playing the same variant twice in a row: with three variants and 2 played
            // last, a draw of 2 becomes (2 + 1) % 3 = 0.
            if (index == layer.lastVariant)
                index = (index + 1) % count;
        }
        layer.lastVariant = index;
        if (count > 0)
            chosenFiles[i] = layer.variants[index];
        else
            chosenFiles[i].clear();
        relativeDistances[i] = layer.relativeDistances;
        // Looping layers fade in from silence at each load; one-shot layers do so only on a
        // resume, so that their attack is kept at a normal start.
        if (resume || layer.loop) {
            layerFaders[i] = 0.0f;
            fadingIn = true;
        }
    }
    const float gain = preset.hasFilter && preset.filter ? filterGain() : 0.0f;
    // A file that fails ends the loading, but the sounds made so far stay and the cue plays with
    // them.
    bool ok = true;
    for (size_t i = 0; i < n && ok; ++i) {
        const bool loop = layers[i].loop;
        for (size_t k = 0; k < chosenFiles[i].size(); ++k) {
            const std::string& path = chosenFiles[i][k];
            std::shared_ptr<ISound> sound;
            if (safePath(path)) {
                ISoundSource* source = engine.getSoundSource(path, true);
                // A stereo file is played flat even in a 3-D cue; its loudness still follows the
                // distance through cueVolume.
                const bool stereo = source && source->getChannelCount() == 2;
                if (!definition->is3D || stereo)
                    sound = engine.play2D(path, loop, true, preset.hasFilter);
                else
                    sound = engine.play3D(path, libraryPosition, loop, true, preset.hasFilter);
            }
            if (!sound) {
                logAudio("Could not load sound from file: " + path);
                ok = false;
                break;
            }
            sound->setVelocity(libraryVelocity);
            // A random starting point keeps equal loops that start together from running in step.
            if (loop)
                sound->setPlayPosition(std::floor(sound->getPlayLength() * randomUpTo(1.0f)));
            sounds[i].push_back(sound);
            sound->setPlaybackSpeed(layerPitches[i] * basePitch);
            // Set before unpause, so a layer that fades in does not open with a burst at full
            // volume.
            sound->setVolume(channelVolume * cueVolume(i, k));
            if (preset.hasFilter && preset.filter)
                if (ISoundEffectControl* fx = sound->getSoundEffectControl())
                    fx->enableParamEqSoundEffect(preset.filter->centerFrequency, preset.filter->bandwidth, gain);
        }
    }
    isVirtual = false;
    return true;
}

// The result tells the channel whether the cue is audible, which decides if the cool-down starts.
int SoundCue::unpause()
{
    if (isVirtual)
        return VIRTUAL;
    for (auto& layer : sounds)
        for (auto& sound : layer)
            sound->setIsPaused(false);
    return PLAYING;
}

// Leaves out channelVolume, which the callers multiply in. The loudness reported to the channel is
// therefore the one before ducking, and ducking a channel does not lower its own reading.
float SoundCue::cueVolume(size_t i, size_t k) const
{
    const float weight = definition->is3D && i < relativeDistances.size()
                             ? crossfadeWeight(relativeDistances[i], k, chosenFiles[i].size(),
                                               preset.range > 0.0f ? distance / preset.range : 0.0f)
                             : 1.0f;
    return focusFactor * fallOff * cueFade * manager.soundVolume * layerVolumes[i] * layerFaders[i] * weight *
           timedLevel;
}

float SoundCue::crossfadeWeight(const std::vector<float>& r, size_t k, size_t n, float b)
{
    if (n < 2 || r.size() < n)
        return 1.0f;
    // Equal neighbouring centres give a step.
    auto ramp = [](float x, float lo, float hi) { return hi > lo ? (x - lo) / (hi - lo) : (x >= hi ? 1.0f : 0.0f); };
    if (k == 0) {
        if (b <= r[0])
            return 1.0f;
        if (b >= r[1])
            return 0.0f;
        return 1.0f - ramp(b, r[0], r[1]);
    }
    if (k == n - 1) {
        if (b >= r[n - 1])
            return 1.0f;
        if (b <= r[n - 2])
            return 0.0f;
        return ramp(b, r[n - 2], r[n - 1]);
    }
    if (b < r[k - 1] || b > r[k + 1])
        return 0.0f;
    if (b < r[k])
        return ramp(b, r[k - 1], r[k]);
    if (b == r[k])
        return 1.0f;
    return 1.0f - ramp(b, r[k], r[k + 1]);
}

// The gain falls from 0 at minRange to -dampening at maxRange: with dampening 6 and a range of 10
// to 30, a distance of 20 gives -3. An empty range steps straight to the full dampening, which
// also avoids a division by zero.
float SoundCue::filterGain() const
{
    if (!preset.filter)
        return 0.0f;
    const PresetFilter& f = *preset.filter;
    if (distance <= f.minRange)
        return 0.0f;
    if (distance > f.maxRange || f.maxRange <= f.minRange)
        return -f.dampening;
    return -f.dampening * (distance - f.minRange) / (f.maxRange - f.minRange);
}

// Refreshes inRange, distance, fall-off and focus from the current position. A cue that is not 3-D
// is always in range and skips the rest.
void SoundCue::updateDistance()
{
    if (!definition->is3D) {
        inRange = true;
        return;
    }
    const float d2 = position.squaredDistance(manager.listener);
    if (d2 < preset.range * preset.range) {
        distance = std::sqrt(d2);
        inRange = true;
        volumeDirty = true;
        const auto& curve = preset.fallOffCurve;
        // Finds the first curve point beyond the distance and interpolates from the one before it:
        // between (0, 1) and (100, 0), a distance of 25 gives 0.75. The points must be in
        // ascending order of distance.
        for (size_t p = 1; p < curve.size(); ++p) {
            if (distance < curve[p].first) {
                const auto& a = curve[p - 1];
                const auto& c = curve[p];
                if (a.second == c.second || c.first <= a.first)
                    fallOff = a.second;
                else
                    fallOff = a.second + (c.second - a.second) * (distance - a.first) / (c.first - a.first);
                break;
            }
        }
    } else {
        if (inRange)
            volumeDirty = true;
        inRange = false;
    }
    // These are squared distances, so the focus falls linearly in the square: with inner 100 and
    // outer 400, a value of 250 gives 0.5.
    const float a2 = position.squaredDistance(manager.focusPoint);
    const float inner = manager.innerFocusRange2, outer = manager.focusRange2;
    if (a2 > outer)
        focusFactor = manager.volumeMin;
    else if (a2 > inner)
        focusFactor = outer > inner ? 1.0f - (a2 - inner) / (outer - inner) : manager.volumeMin;
    else
        focusFactor = manager.volumeMax;
}

// Advances the cue by one step and returns its loudness for the channel's ducking. The order
// matters: the position is settled first, then the range, which decides between virtual and
// audible, and only then fades, pitch and volume.
float SoundCue::update(float elapsedMs, bool distancesDirty, float fraction, bool interpolate)
{
    // A virtual cue has no sounds to fade, so a stop ends it at once.
    if (isVirtual && stopping) {
        finished = true;
        return 0.0f;
    }
    if (moving && interpolate) {
        // Velocity is per second and the time in milliseconds: 10 units per second over 16 ms
        // moves the cue by 0.16.
        position += velocity * elapsedMs / 1000.0f;
        for (auto& layer : sounds)
            for (auto& sound : layer)
                sound->setPosition(position);
    } else if (retargeted) {
        interpolateMove(fraction, interpolate);
    }
    if (distancesDirty || retargeted || moving)
        updateDistance();
    age += elapsedMs;
    if (isVirtual) {
        if (!inRange)
            return 0.0f;
        // Back in range: the sounds are made afresh and fade in from 0.
        load(true);
        unpause();
    }
    if (!inRange) {
        if (definition->hasLoopingLayer) {
            stopSounds();
            dropSounds();
            isVirtual = true;
        } else {
            // Must be set before the stop, which marks a virtual cue as finished instead of
            // starting a fade.
            isVirtual = true;
            stop(true);
        }
        return 0.0f;
    }
    updateFades(elapsedMs);
    updateLayerPitch(elapsedMs);
    // Checked after the fades, since a fade-out that has just reached 0 stops the sounds there.
    if (allFinished())
        finished = true;
    return applyVolume(distancesDirty);
}

// Places the cue at fraction f between its last two targets: from 0 to 10, f = 0.25 gives 2.5. It
// keeps running until a retarget repeats the same position and velocity; then, or without
// interpolation, the cue snaps to the target and retargeted is cleared.
void SoundCue::interpolateMove(float f, bool interpolate)
{
    if (!interpolate || (target == previousTarget && targetVelocity == previousVelocity)) {
        position = target;
        velocity = targetVelocity;
        retargeted = false;
    } else {
        if (target != previousTarget)
            position = previousTarget + (target - previousTarget) * f;
        if (targetVelocity != previousVelocity)
            velocity = previousVelocity + (targetVelocity - previousVelocity) * f;
    }
    libraryPosition = position;
    libraryVelocity = velocity;
    for (auto& layer : sounds)
        for (auto& sound : layer) {
            sound->setPosition(position);
            sound->setVelocity(velocity);
        }
}

void SoundCue::retarget(const Ogre::Vector3& p, const Ogre::Vector3& v)
{
    previousTarget = target;
    // An attached cue keeps its offset from the position it is given.
    target = attached ? offset + p : p;
    previousVelocity = targetVelocity;
    targetVelocity = v;
    retargeted = true;
}

void SoundCue::updateFades(float e)
{
    if (!fadingIn && !stopping && !layerVolumesMoving)
        return;
    // A fade-out takes precedence, so layers still fading in stay where they are while cueFade
    // brings the whole cue down.
    if (stopping) {
        cueFade = approach(cueFade, 0.0f, fadeRate * e);
        if (cueFade <= 0.0f) {
            stopSounds();
            stopping = false;
        }
        volumeDirty = true;
    } else if (fadingIn) {
        bool moved = false;
        for (float& fader : layerFaders)
            if (fader < 1.0f) {
                fader = approach(fader, 1.0f, fadeRate * e);
                moved = true;
            }
        // Stays set in the update where the last layer reaches 1, and is cleared in the next, when
        // nothing has moved.
        fadingIn = moved;
        volumeDirty = true;
    }
    if (layerVolumesMoving) {
        bool all = true;
        for (size_t i = 0; i < layerVolumes.size() && i < layerVolumeTargets.size(); ++i) {
            layerVolumes[i] = approach(layerVolumes[i], layerVolumeTargets[i], definition->layerFadeRate * e);
            // The exact comparison holds because approach returns the goal itself on arrival.
            all = all && layerVolumes[i] == layerVolumeTargets[i];
        }
        layerVolumesMoving = !all;
    }
}

// Slides each layer towards its target: at 0.001 per millisecond, going from 1 to 1.5 takes 500
// ms. The playback speed is the layer's pitch times the base pitch drawn at the start.
void SoundCue::updateLayerPitch(float e)
{
    if (!pitchesMoving)
        return;
    bool all = true;
    for (size_t i = 0; i < layerPitches.size() && i < layerPitchTargets.size(); ++i) {
        layerPitches[i] = approach(layerPitches[i], layerPitchTargets[i], definition->pitchRate * e);
        all = all && layerPitches[i] == layerPitchTargets[i];
        if (i < sounds.size())
            for (auto& sound : sounds[i])
                sound->setPlaybackSpeed(layerPitches[i] * basePitch);
    }
    pitchesMoving = !all;
}

void SoundCue::setLayerPitchTargets(const std::vector<float>& targets, bool reset)
{
    if (reset)
        std::fill(layerPitchTargets.begin(), layerPitchTargets.end(), 1.0f);
    else
        for (size_t i = 0; i < targets.size() && i < layerPitchTargets.size(); ++i)
            layerPitchTargets[i] = targets[i];
    pitchesMoving = true;
}

void SoundCue::setLayerVolumeTargets(const std::vector<float>& targets)
{
    // Layers the list does not reach go back to 1, unlike pitches, whose unlisted targets are
    // kept.
    layerVolumeTargets.assign(layerVolumes.size(), 1.0f);
    for (size_t i = 0; i < targets.size() && i < layerVolumeTargets.size(); ++i)
        layerVolumeTargets[i] = targets[i];
    layerVolumesMoving = true;
}

// Also true when there are no sounds at all, so a cue whose first file failed to load ends at its
// next audible update.
bool SoundCue::allFinished()
{
    for (auto& layer : sounds)
        for (auto& sound : layer)
            if (!sound->isFinished())
                return false;
    return true;
}

float SoundCue::applyVolume(bool force)
{
    if (!volumeDirty && !force && !inRange)
        return 0.0f;
    float loudness = 0.0f;
    for (size_t i = 0; i < sounds.size(); ++i)
        for (size_t k = 0; k < sounds[i].size(); ++k) {
            const float v = cueVolume(i, k);
            sounds[i][k]->setVolume(v * channelVolume);
            loudness = std::max(loudness, v);
        }
    // The filter is set again only when distances have changed and the cue asks for it; otherwise
    // it keeps the gain from loading.
    if (preset.hasFilter && preset.filter && definition->updateEffects && force) {
        const float gain = filterGain();
        for (auto& layer : sounds)
            for (auto& sound : layer)
                if (ISoundEffectControl* fx = sound->getSoundEffectControl())
                    fx->enableParamEqSoundEffect(preset.filter->centerFrequency, preset.filter->bandwidth, gain);
    }
    volumeDirty = false;
    // Past its lifeTime the cue plays on but reports 0, so a long sound stops ducking other
    // channels; a lifeTime of 0 sets no limit.
    return lifeTime == 0.0f || age <= lifeTime ? loudness : 0.0f;
}

// With fade the sounds die away over the next updates, and a repeated call changes nothing;
// without it they stop at once.
void SoundCue::stop(bool fade)
{
    if (stopping && fade)
        return;
    fadingIn = false;
    if (isVirtual)
        finished = true;
    if (fade)
        stopping = true;
    else
        stopSounds();
}

void SoundCue::stopSounds()
{
    for (auto& layer : sounds)
        for (auto& sound : layer)
            sound->stop();
}

void SoundCue::dropSounds()
{
    for (auto& layer : sounds)
        layer.clear();
}

// Makes the object ready for another start. The instance must be left while attached and
// instanceId still hold, so the flags are cleared afterwards. Definition and object id stay until
// the next assign.
void SoundCue::release()
{
    dropSounds();
    if (attached)
        if (SoundInstance* owner = manager.findInstance(instanceId)) {
            auto& cues = owner->cues;
            cues.erase(std::remove(cues.begin(), cues.end(), this), cues.end());
        }
    attached = finished = isVirtual = retargeted = moving = pitchesMoving = stopping = false;
    fallOff = focusFactor = velocityFactor = 1.0f;
    age = 0.0f;
}

void SoundCue::collectFiles(std::set<std::string>& files) const
{
    // These are the variants picked at the last load; the set merges files that several layers or
    // cues share.
    for (const auto& layer : chosenFiles)
        files.insert(layer.begin(), layer.end());
}
