/*
 * Maps each effect onto one auxiliary send of an OpenAL voice. Enabling prepares an effect object
 * and a slot for that send, fills in the parameters, loads the effect into the slot and connects
 * the voice to it; releasing undoes this. Both reverbs share one send, so enabling one replaces
 * the other. The equaliser also silences the direct path, since its output is meant to replace the
 * dry sound and not to be added to it.
 */
#include "audio/device/OpenAlEffectControl.h"

#include <algorithm>
#include <cmath>

#include "audio/device/OpenAlEfx.h"

namespace {

float clampTo(float value, float low, float high)
{
    // Infinities and NaN become the lower limit, so no such value reaches the device.
    if (!std::isfinite(value))
        return low;
    return std::max(low, std::min(high, value));
}

// Millibels (I3DL2's level unit) to a linear gain.
float fromMillibels(int level) { return std::pow(10.0f, static_cast<float>(level) / 2000.0f); }
// A level of -20 gives 0.1 and 6 gives about 2.0; one that is not finite counts as 0 dB, which is
// a gain of 1.0.
float fromDecibels(float level) { return std::isfinite(level) ? std::pow(10.0f, level / 20.0f) : 1.0f; }

} // namespace

OpenAlEffectControl::OpenAlEffectControl(const OpenAlEfx& efx, ALuint voice) : efx(efx), voice(voice) {}

// The voice must still exist here if an effect is on, because releasing a send makes calls on it.
OpenAlEffectControl::~OpenAlEffectControl()
{
    disableAllEffects();
    if (dryFilter)
        efx.deleteFilters(1, &dryFilter);
}

// Returns false when the device lacks effects or has too few sends; the enable methods then stop
// before touching the voice. A send already in use keeps its slot and effect objects and only has
// its type set again.
bool OpenAlEffectControl::prepare(Send send, ALint type)
{
    if (!efx.available || send >= efx.sends)
        return false;
    if (!slots[send]) {
        // Clears any error left by earlier calls, so that the check below sees only the two
        // creations.
        alGetError();
        efx.genSlots(1, &slots[send]);
        efx.genEffects(1, &effects[send]);
        if (alGetError() != AL_NO_ERROR) {
            slots[send] = effects[send] = 0;
            return false;
        }
    }
    efx.effecti(effects[send], AL_EFFECT_TYPE, type);
    return true;
}

void OpenAlEffectControl::release(Send send)
{
    if (!slots[send])
        return;
    // The voice must let go of the slot first, as OpenAL refuses to delete a slot that is still in
    // use.
    alSource3i(voice, AL_AUXILIARY_SEND_FILTER, AL_EFFECTSLOT_NULL, send, AL_FILTER_NULL);
    efx.deleteSlots(1, &slots[send]);
    efx.deleteEffects(1, &effects[send]);
    slots[send] = effects[send] = 0;
}

void OpenAlEffectControl::muteDryPath(bool mute)
{
    if (!efx.available)
        return;
    // Created on first use and then kept until the destructor, since muting may be switched many
    // times.
    if (!dryFilter) {
        efx.genFilters(1, &dryFilter);
        efx.filteri(dryFilter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
    }
    efx.filterf(dryFilter, AL_LOWPASS_GAIN, mute ? 0.0f : 1.0f);
    // High frequencies pass unchanged, so the low-pass filter acts as a plain volume control.
    efx.filterf(dryFilter, AL_LOWPASS_GAINHF, 1.0f);
    // A source takes over the filter's values at the moment it is attached, so the filter must be
    // attached again after each change.
    alSourcei(voice, AL_DIRECT_FILTER, static_cast<ALint>(dryFilter));
}

void OpenAlEffectControl::disableAllEffects()
{
    // The equaliser goes through its own disable method because the direct path has to be opened
    // again; releasing its send alone would leave the dry sound muted.
    disableParamEqSoundEffect();
    release(REVERB);
    release(COMPRESSOR);
}

bool OpenAlEffectControl::enableParamEqSoundEffect(float center, float bandwidth, float gain)
{
    if (!prepare(EQ, AL_EFFECT_EQUALIZER))
        return false;
    const ALuint effect = effects[EQ];
    // The low band's gain limits serve for whichever band is chosen: -20 dB becomes 0.1 and is
    // raised to the minimum of 0.126.
    const float level = clampTo(fromDecibels(gain), AL_EQUALIZER_MIN_LOW_GAIN, AL_EQUALIZER_MAX_LOW_GAIN);
    // One band of the four-band equaliser stands for the parametric band: the one whose range holds the centre.
    for (ALenum band : {AL_EQUALIZER_LOW_GAIN, AL_EQUALIZER_MID1_GAIN, AL_EQUALIZER_MID2_GAIN, AL_EQUALIZER_HIGH_GAIN})
        efx.effectf(effect, band, 1.0f);
    // Semitones become octaves: 6 gives a width of 0.5, and 12 or more gives the maximum of 1.0.
    const float width = clampTo(bandwidth / 12.0f, AL_EQUALIZER_MIN_MID1_WIDTH, AL_EQUALIZER_MAX_MID1_WIDTH);
    // A centre of 100 Hz picks the low band, 1000 the first middle band, 5000 the second and 12000
    // the high band. NaN fails each comparison, so it ends in the high band with a cutoff of 4000.
    if (center < 200.0f) {
        efx.effectf(effect, AL_EQUALIZER_LOW_CUTOFF, clampTo(center, 50.0f, 800.0f));
        efx.effectf(effect, AL_EQUALIZER_LOW_GAIN, level);
    } else if (center < 3000.0f) {
        efx.effectf(effect, AL_EQUALIZER_MID1_CENTER, clampTo(center, 200.0f, 3000.0f));
        efx.effectf(effect, AL_EQUALIZER_MID1_WIDTH, width);
        efx.effectf(effect, AL_EQUALIZER_MID1_GAIN, level);
    } else if (center < 8000.0f) {
        efx.effectf(effect, AL_EQUALIZER_MID2_CENTER, clampTo(center, 1000.0f, 8000.0f));
        efx.effectf(effect, AL_EQUALIZER_MID2_WIDTH, width);
        efx.effectf(effect, AL_EQUALIZER_MID2_GAIN, level);
    } else {
        efx.effectf(effect, AL_EQUALIZER_HIGH_CUTOFF, clampTo(center, 4000.0f, 16000.0f));
        efx.effectf(effect, AL_EQUALIZER_HIGH_GAIN, level);
    }
    // The slot takes a copy of the effect's parameters, so it is loaded only after they are all
    // set.
    efx.sloti(slots[EQ], AL_EFFECTSLOT_EFFECT, static_cast<ALint>(effect));
    alSource3i(voice, AL_AUXILIARY_SEND_FILTER, static_cast<ALint>(slots[EQ]), EQ, AL_FILTER_NULL);
    muteDryPath(true);
    return true;
}

void OpenAlEffectControl::disableParamEqSoundEffect()
{
    // Must come before the release, which zeroes the slot that this test reads. Without an active
    // equaliser the filter is left alone.
    if (slots[EQ])
        muteDryPath(false);
    release(EQ);
}

// Converts I3DL2 units to those of the plain OpenAL reverb: a room level of -1000 becomes a gain
// of 0.316, and a diffusion of 100 percent becomes 1.0. That reverb has no reference frequency, so
// hfReference is dropped. The direct path is not muted, so the reverb is added to the dry sound.
bool OpenAlEffectControl::enableI3DL2ReverbSoundEffect(int room, int roomHF, float roomRolloffFactor, float decayTime,
                                                       float decayHFRatio, int reflections, float reflectionsDelay,
                                                       int reverb, float reverbDelay, float diffusion, float density,
                                                       float hfReference)
{
    if (!prepare(REVERB, AL_EFFECT_REVERB))
        return false;
    const ALuint effect = effects[REVERB];
    efx.effectf(effect, AL_REVERB_GAIN, clampTo(fromMillibels(room), 0.0f, 1.0f));
    efx.effectf(effect, AL_REVERB_GAINHF, clampTo(fromMillibels(roomHF), 0.0f, 1.0f));
    efx.effectf(effect, AL_REVERB_ROOM_ROLLOFF_FACTOR, clampTo(roomRolloffFactor, 0.0f, 10.0f));
    efx.effectf(effect, AL_REVERB_DECAY_TIME, clampTo(decayTime, 0.1f, 20.0f));
    efx.effectf(effect, AL_REVERB_DECAY_HFRATIO, clampTo(decayHFRatio, 0.1f, 2.0f));
    efx.effectf(effect, AL_REVERB_REFLECTIONS_GAIN, clampTo(fromMillibels(reflections), 0.0f, 3.16f));
    efx.effectf(effect, AL_REVERB_REFLECTIONS_DELAY, clampTo(reflectionsDelay, 0.0f, 0.3f));
    efx.effectf(effect, AL_REVERB_LATE_REVERB_GAIN, clampTo(fromMillibels(reverb), 0.0f, 10.0f));
    efx.effectf(effect, AL_REVERB_LATE_REVERB_DELAY, clampTo(reverbDelay, 0.0f, 0.1f));
    efx.effectf(effect, AL_REVERB_DIFFUSION, clampTo(diffusion / 100.0f, 0.0f, 1.0f));
    efx.effectf(effect, AL_REVERB_DENSITY, clampTo(density / 100.0f, 0.0f, 1.0f));
    (void)hfReference;
    efx.sloti(slots[REVERB], AL_EFFECTSLOT_EFFECT, static_cast<ALint>(effect));
    alSource3i(voice, AL_AUXILIARY_SEND_FILTER, static_cast<ALint>(slots[REVERB]), REVERB, AL_FILTER_NULL);
    return true;
}

void OpenAlEffectControl::disableI3DL2ReverbSoundEffect() { release(REVERB); }

bool OpenAlEffectControl::enableWavesReverbSoundEffect(float inGain, float reverbMix, float reverbTime,
                                                       float highFreqRTRatio)
{
    if (!prepare(REVERB, AL_EFFECT_REVERB))
        return false;
    const ALuint effect = effects[REVERB];
    // Decibels add where gains multiply: -10 and -10 give 0.316 x 0.316, or 0.1. A sum above 0 dB
    // is held at 1.0.
    efx.effectf(effect, AL_REVERB_GAIN, clampTo(fromDecibels(inGain) * fromDecibels(reverbMix), 0.0f, 1.0f));
    // Milliseconds to seconds: 3000 becomes 3.0, and anything below 100 is raised to 0.1.
    efx.effectf(effect, AL_REVERB_DECAY_TIME, clampTo(reverbTime / 1000.0f, 0.1f, 20.0f));
    efx.effectf(effect, AL_REVERB_DECAY_HFRATIO, clampTo(highFreqRTRatio, 0.1f, 2.0f));
    efx.sloti(slots[REVERB], AL_EFFECTSLOT_EFFECT, static_cast<ALint>(effect));
    alSource3i(voice, AL_AUXILIARY_SEND_FILTER, static_cast<ALint>(slots[REVERB]), REVERB, AL_FILTER_NULL);
    return true;
}

// Frees the send both reverbs share, so this also ends an I3DL2 reverb.
void OpenAlEffectControl::disableWavesReverbSoundEffect() { release(REVERB); }

bool OpenAlEffectControl::enableCompressorSoundEffect(float, float, float, float, float, float)
{
    // EFX's compressor is only on or off: the levels and times are the device's own.
    if (!prepare(COMPRESSOR, AL_EFFECT_COMPRESSOR))
        return false;
    // Switched on before the slot is loaded, because a later change to the effect would not reach
    // the slot's copy.
    efx.effecti(effects[COMPRESSOR], AL_COMPRESSOR_ONOFF, AL_TRUE);
    efx.sloti(slots[COMPRESSOR], AL_EFFECTSLOT_EFFECT, static_cast<ALint>(effects[COMPRESSOR]));
    alSource3i(voice, AL_AUXILIARY_SEND_FILTER, static_cast<ALint>(slots[COMPRESSOR]), COMPRESSOR, AL_FILTER_NULL);
    return true;
}

void OpenAlEffectControl::disableCompressorSoundEffect() { release(COMPRESSOR); }
