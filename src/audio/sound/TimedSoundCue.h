#pragma once
// A cue with a second fader whose level follows an intensity the game sends (the camera's motion): each
// trigger raises the level toward it, holds the rise for a while, then lets it fall back to silence; the
// pitch may follow the intensity too. Created by its channel per play request, destroyed when finished.
#include "audio/sound/SoundCue.h"
#include "core/HighResTimer.h"

class TimedSoundCue : public SoundCue {
public:
    TimedSoundCue(ISoundEngine& engine, SoundManager& manager, const SoundPreset& preset, const float& channelVolume,
                  const float& lifeTime);
    ~TimedSoundCue() override;

    void stop(bool fade) override;
    void release() override;
    void trigger(float value) override;

    float getLevel() const { return timedLevel; }
    float getIntensity() const { return intensity; }
    bool isActive() const { return active; }
    bool isRising() const { return rising; }
    bool isTriggered() const { return triggered; }

protected:
    bool start() override;
    void updateFades(float elapsedMs) override;

private:
    // Level lost over the milliseconds while falling: eight times slower in the quiet tail.
    float fallStep(float deltaMs) const;

    bool triggered = false;
    bool active = false;
    bool rising = false;
    bool configured = false;
    float lastMs = 0.0f;
    float intensity = 0.0f;
    int fadeIn = 0, fadeOut = 0, hold = 0;
    float minPitch = 0.0f, maxPitch = 0.0f;
    HighResTimer clock;
};
