/*
 * Reads the parameters of three voice effects from XML and hands them to a sound's effect control.
 * Each constructor fills its fields from child elements of the same names, and apply() later
 * passes them on unchanged, so one effect object can serve any number of sounds.
 */
#include "audio/speech/SignalEffect.h"

#include <tinyxml.h>

#include "audio/device/ISound.h"
#include "audio/device/ISoundEffectControl.h"
#include "core/Utilities.h"
#include "core/XmlExchange.h"

namespace {

// Values are the text of child elements, not attributes; a null parent gives 0.
float readFloat(const TiXmlElement* parent, const char* name)
{
    return parent ? stringToFloat(getElementText(parent->FirstChildElement(name))) : 0.0f;
}

int readInt(const TiXmlElement* parent, const char* name)
{
    return parent ? stringToInt(getElementText(parent->FirstChildElement(name))) : 0;
}

} // namespace

// Lookup is by name, so the order of the elements in the XML does not matter.
ReverbI3DL2Effect::ReverbI3DL2Effect(const TiXmlElement* e)
    : IRoom(readInt(e, "IRoom")), IRoomHF(readInt(e, "IRoomHF")),
      flRoomRolloffFactor(readFloat(e, "flRoomRolloffFactor")), flDecayTime(readFloat(e, "flDecayTime")),
      flDecayHFRatio(readFloat(e, "flDecayHFRatio")), lReflections(readInt(e, "lReflections")),
      flReflectionsDelay(readFloat(e, "flReflectionsDelay")), lReverb(readInt(e, "lReverb")),
      flReverbDelay(readFloat(e, "flReverbDelay")), flDiffusion(readFloat(e, "flDiffusion")),
      flDensity(readFloat(e, "flDensity")), flHFReference(readFloat(e, "flHFReference"))
{
}

// False means either no effect control or a refusal by the control itself. The twelve arguments
// are positional and mix int and float, which convert into each other silently, so a swapped pair
// would still compile.
bool ReverbI3DL2Effect::apply(ISound& sound) const
{
    ISoundEffectControl* control = sound.getSoundEffectControl();
    return control &&
           control->enableI3DL2ReverbSoundEffect(IRoom, IRoomHF, flRoomRolloffFactor, flDecayTime, flDecayHFRatio,
                                                 lReflections, flReflectionsDelay, lReverb, flReverbDelay,
                                                 flDiffusion, flDensity, flHFReference);
}

WavesReverbEffect::WavesReverbEffect(const TiXmlElement* e)
    : fInGain(readFloat(e, "fInGain")), fReverbMix(readFloat(e, "fReverbMix")),
      fReverbTime(readFloat(e, "fReverbTime")), fHighFreqRTRatio(readFloat(e, "fHighFreqRTRatio"))
{
}

bool WavesReverbEffect::apply(ISound& sound) const
{
    ISoundEffectControl* control = sound.getSoundEffectControl();
    // The null test comes first, so a sound without a control is never asked to enable anything.
    return control && control->enableWavesReverbSoundEffect(fInGain, fReverbMix, fReverbTime, fHighFreqRTRatio);
}

// All six values are floats, so only their order in apply() tells them apart.
CompressorEffect::CompressorEffect(const TiXmlElement* e)
    : fGain(readFloat(e, "fGain")), fAttack(readFloat(e, "fAttack")), fRelease(readFloat(e, "fRelease")),
      fThreshold(readFloat(e, "fThreshold")), fRatio(readFloat(e, "fRatio")), fPredelay(readFloat(e, "fPredelay"))
{
}

bool CompressorEffect::apply(ISound& sound) const
{
    ISoundEffectControl* control = sound.getSoundEffectControl();
    return control && control->enableCompressorSoundEffect(fGain, fAttack, fRelease, fThreshold, fRatio, fPredelay);
}
