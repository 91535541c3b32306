#pragma once
// The effects of one playing sound: a parametric equaliser, two reverbs and a compressor. Values outside
// what the device can do are clamped; a device without effects does nothing. Owned by its sound.
class ISoundEffectControl {
public:
    virtual ~ISoundEffectControl() = default;
    virtual void disableAllEffects() = 0;
    // Centre in Hz, bandwidth in semitones, gain in dB.
    virtual bool enableParamEqSoundEffect(float center, float bandwidth, float gain) = 0;
    virtual void disableParamEqSoundEffect() = 0;
    // Room levels in millibels, times in seconds, diffusion and density in percent.
    virtual bool enableI3DL2ReverbSoundEffect(int room, int roomHF, float roomRolloffFactor, float decayTime,
                                              float decayHFRatio, int reflections, float reflectionsDelay,
                                              int reverb, float reverbDelay, float diffusion, float density,
                                              float hfReference) = 0;
    virtual void disableI3DL2ReverbSoundEffect() = 0;
    // Gains in dB, the reverb time in milliseconds.
    virtual bool enableWavesReverbSoundEffect(float inGain, float reverbMix, float reverbTime,
                                              float highFreqRTRatio) = 0;
    virtual void disableWavesReverbSoundEffect() = 0;
    // Gain and threshold in dB, times in milliseconds.
    virtual bool enableCompressorSoundEffect(float gain, float attack, float release, float threshold, float ratio,
                                             float predelay) = 0;
    virtual void disableCompressorSoundEffect() = 0;
};
