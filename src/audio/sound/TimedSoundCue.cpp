/*
 * Runs an extra level through rise, hold and fall beside the fades of SoundCue. start() copies the
 * special fader's times and pitches from the definition, which lets trigger() through; trigger()
 * sets the target and restarts the clock, and updateFades() moves the level by that clock. The
 * elapsedMs handed in is only passed on to the base class.
 */
#include "audio/sound/TimedSoundCue.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "audio/device/ISound.h"
#include "audio/sound/CueDefinition.h"

TimedSoundCue::TimedSoundCue(ISoundEngine& engine, SoundManager& manager, const SoundPreset& preset,
                             const float& channelVolume, const float& lifeTime)
    : SoundCue(engine, manager, preset, channelVolume, lifeTime)
{
    temporary = true;
    clock.start();
    timedLevel = 1.0f;
}

TimedSoundCue::~TimedSoundCue() = default;

bool TimedSoundCue::start()
{
    timedLevel = 1.0f;
    // Without a special fader, configured is not set here, the level stays at 1 and triggers have
    // no effect.
    if (definition->hasSpecialFader) {
        if (definition->silentStart)
            timedLevel = 0.0f;
        fadeIn = definition->fadeInSpeed;
        fadeOut = definition->fadeOutSpeed;
        hold = definition->hold;
        minPitch = definition->specialMinPitch;
        maxPitch = definition->specialMaxPitch;
        configured = true;
    }
    return SoundCue::start();
}

void TimedSoundCue::trigger(float value)
{
    // Requests during the cue's own fade-in or stop are dropped, not queued.
    if (fadingIn || stopping || !configured)
        return;
    active = true;
    triggered = true;
    // A value that is not a number would poison the level for good.
    intensity = std::isfinite(value) ? std::min(value, 1.0f) : 0.0f;
    clock.start();
    lastMs = static_cast<float>(clock.getElapsedMilliseconds());
    rising = true;
}

// With fadeOut 800, a 16 ms step takes 0.02 off the level, but only 0.0025 once it is below 0.2.
// The infinite step stays infinite after the division, and the callers clamp the result.
float TimedSoundCue::fallStep(float deltaMs) const
{
    // A fade-out time of 0 drops at once rather than dividing by zero.
    float step = fadeOut > 0 ? deltaMs / static_cast<float>(fadeOut) : std::numeric_limits<float>::infinity();
    if (timedLevel < 0.2f)
        step /= 8.0f;
    return step;
}

void TimedSoundCue::updateFades(float elapsedMs)
{
    if (!fadingIn && !stopping && !layerVolumesMoving && !active)
        return;
    if (active) {
        const float now = static_cast<float>(clock.getElapsedMilliseconds());
        const float delta = now - lastMs;
        if (rising) {
            // With fadeIn 200, fadeOut 1000 and intensity 0.5 the span is 0.5 * 800 + 200 = 600 ms
            // per full unit, so rising from 0 to 0.5 takes 300 ms.
            if (timedLevel < intensity) {
                // Full swings take fadeIn; smaller ones take longer, up to fadeOut.
                const float span = (1.0f - intensity) * std::fabs(static_cast<float>(fadeOut - fadeIn)) +
                                   static_cast<float>(fadeIn);
                timedLevel = span > 0.0f ? std::min(intensity, timedLevel + delta / span) : intensity;
            } else if (timedLevel > intensity) {
                timedLevel = std::max(intensity, timedLevel - fallStep(delta));
            }
            lastMs = now;
            // The hold counts from the trigger, not from reaching the intensity, so a short hold
            // turns a slow rise into a fall early.
            if (now > static_cast<float>(hold)) {
                rising = false;
                clock.start();
                lastMs = 0.0f;
            }
        } else if (timedLevel <= 0.0f) {
            timedLevel = 0.0f;
            active = triggered = false;
            clock.stop();
        } else {
            timedLevel = std::max(0.0f, timedLevel - fallStep(delta));
            lastMs = now;
        }
        // With pitches 0.9 and 1.1, intensity 0.5 gives factor 1.0.
        if (minPitch != 1.0f || maxPitch != 1.0f) {
            // The pitch follows the intensity at once, not the level.
            const float factor = minPitch + (maxPitch - minPitch) * intensity;
            for (size_t i = 0; i < sounds.size() && i < layerPitches.size(); ++i)
                for (auto& sound : sounds[i])
                    sound->setPlaybackSpeed(layerPitches[i] * factor);
        }
        volumeDirty = true;
    }
    SoundCue::updateFades(elapsedMs);
}

void TimedSoundCue::stop(bool fade)
{
    const bool wasStopping = stopping;
    SoundCue::stop(fade);
    // The level holds where it is while the cue fades out.
    if (stopping && !wasStopping)
        active = false;
}

void TimedSoundCue::release()
{
    SoundCue::release();
    // Blocks triggers until start() has read a special fader again.
    configured = false;
}
