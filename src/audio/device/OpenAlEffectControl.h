#pragma once
// The effects of one OpenAL voice through EFX: the equaliser takes the dry path (the voice is heard through
// it), the reverbs and the compressor are added on sends of their own, as far as the device has sends.
// Approximations of the named effects. Owned by its sound; the engine's context must be current.
#include <AL/al.h>

#include "audio/device/ISoundEffectControl.h"

class OpenAlEfx;

class OpenAlEffectControl : public ISoundEffectControl {
public:
    OpenAlEffectControl(const OpenAlEfx& efx, ALuint voice);
    ~OpenAlEffectControl() override;
    OpenAlEffectControl(const OpenAlEffectControl&) = delete;
    OpenAlEffectControl& operator=(const OpenAlEffectControl&) = delete;

    void disableAllEffects() override;
    bool enableParamEqSoundEffect(float center, float bandwidth, float gain) override;
    void disableParamEqSoundEffect() override;
    bool enableI3DL2ReverbSoundEffect(int room, int roomHF, float roomRolloffFactor, float decayTime,
                                      float decayHFRatio, int reflections, float reflectionsDelay, int reverb,
                                      float reverbDelay, float diffusion, float density, float hfReference) override;
    void disableI3DL2ReverbSoundEffect() override;
    bool enableWavesReverbSoundEffect(float inGain, float reverbMix, float reverbTime,
                                      float highFreqRTRatio) override;
    void disableWavesReverbSoundEffect() override;
    bool enableCompressorSoundEffect(float gain, float attack, float release, float threshold, float ratio,
                                     float predelay) override;
    void disableCompressorSoundEffect() override;

private:
    enum Send { EQ = 0, REVERB = 1, COMPRESSOR = 2, SEND_COUNT = 3 };
    // The slot of a send with its effect of the given type; false when the device lacks the send.
    bool prepare(Send send, ALint type);
    void release(Send send);
    void muteDryPath(bool mute);

    const OpenAlEfx& efx;
    ALuint voice;
    ALuint slots[SEND_COUNT] = {};
    ALuint effects[SEND_COUNT] = {};
    ALuint dryFilter = 0;
};
