#pragma once
// The sound effects a radio signal puts on the voice of its messages (never on its own noise): the I3DL2
// reverb (type 0), the waves reverb (1) and the compressor (2), each with its parameters in the order the
// device's effect control takes them. Owned by their signal.
#include <memory>

class ISound;
class TiXmlElement;

class SignalEffect {
public:
    virtual ~SignalEffect() = default;
    // Enables the effect on the sound's effect control; false when the sound has none.
    virtual bool apply(ISound& sound) const = 0;
    virtual int type() const = 0;
};

class ReverbI3DL2Effect : public SignalEffect {
public:
    explicit ReverbI3DL2Effect(const TiXmlElement* element);
    bool apply(ISound& sound) const override;
    int type() const override { return 0; }

    int IRoom = 0;
    int IRoomHF = 0;
    float flRoomRolloffFactor = 0.0f;
    float flDecayTime = 0.0f;
    float flDecayHFRatio = 0.0f;
    int lReflections = 0;
    float flReflectionsDelay = 0.0f;
    int lReverb = 0;
    float flReverbDelay = 0.0f;
    float flDiffusion = 0.0f;
    float flDensity = 0.0f;
    float flHFReference = 0.0f;
};

class WavesReverbEffect : public SignalEffect {
public:
    explicit WavesReverbEffect(const TiXmlElement* element);
    bool apply(ISound& sound) const override;
    int type() const override { return 1; }

    float fInGain = 0.0f;
    float fReverbMix = 0.0f;
    float fReverbTime = 0.0f;
    float fHighFreqRTRatio = 0.0f;
};

class CompressorEffect : public SignalEffect {
public:
    explicit CompressorEffect(const TiXmlElement* element);
    bool apply(ISound& sound) const override;
    int type() const override { return 2; }

    float fGain = 0.0f;
    float fAttack = 0.0f;
    float fRelease = 0.0f;
    float fThreshold = 0.0f;
    float fRatio = 0.0f;
    float fPredelay = 0.0f;
};
