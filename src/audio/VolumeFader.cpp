/*
 * Steps a level linearly toward its target and hands the product of all factors on to the music
 * core or the sound manager. A changed user or master volume reaches effective only at the next
 * apply.
 */
#include "audio/VolumeFader.h"

#include "audio/sound/SoundManager.h"

#include "audio/AudioSystem.h"
#include "audio/music/MusicCore.h"

void VolumeFader::update(double elapsedMs)
{
    if (!fading)
        return;
    // At 0.002 per millisecond a 16 ms tick moves the level by 0.032, so going from 0 to 1 takes
    // 500 ms.
    const float step = rate * static_cast<float>(elapsedMs);
    if (target > current) {
        current += step;
        if (current > target) {
            current = target;
            fading = false;
        }
    } else {
        // A level already at its target also comes here: the step takes it below, then the clamp
        // restores it and ends the fade.
        current -= step;
        if (current < target) {
            current = target;
            fading = false;
        }
    }
    apply();
}

void VolumeFader::apply()
{
    effective = current * base * master * user;
    switch (kind) {
    case MUSIC:
        if (MusicCore* core = owner.getMusicCore())
            core->setVolume(effective);
        break;
    case SOUND:
        // Every cue takes the new volume at the sound manager's next update.
        if (SoundManager* sounds = owner.getSoundManager())
            sounds->markDirty();
        break;
    default:
        // The speech manager reads the effective volume at every step.
        break;
    }
}

void VolumeFader::fade(float value, bool flag)
{
    if (flag) {
        // During a fade or hold the target may be a temporary level. After fade(0.3, true) and
        // fade(0.1, true) from 1.0, clearing still returns to 1.0.
        if (!fading && !holding)
            remembered = target;
        target = value;
        holding = true;
    } else {
        target = remembered;
        holding = false;
    }
    fading = true;
    apply();
}
