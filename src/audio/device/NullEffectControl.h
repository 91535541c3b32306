#pragma once
// The effect control of a device without effects: it remembers which effects are on and changes nothing
// that is heard. Owned by its sound.
#include "audio/device/ISoundEffectControl.h"

class NullEffectControl : public ISoundEffectControl {
public:
    void disableAllEffects() override { eq = i3dl2 = waves = compressor = false; }
    bool enableParamEqSoundEffect(float, float, float) override { return eq = true; }
    void disableParamEqSoundEffect() override { eq = false; }
    bool enableI3DL2ReverbSoundEffect(int, int, float, float, float, int, float, int, float, float, float,
                                      float) override
    {
        return i3dl2 = true;
    }
    void disableI3DL2ReverbSoundEffect() override { i3dl2 = false; }
    bool enableWavesReverbSoundEffect(float, float, float, float) override { return waves = true; }
    void disableWavesReverbSoundEffect() override { waves = false; }
    bool enableCompressorSoundEffect(float, float, float, float, float, float) override { return compressor = true; }
    void disableCompressorSoundEffect() override { compressor = false; }

    bool eq = false;
    bool i3dl2 = false;
    bool waves = false;
    bool compressor = false;
};
