/*
 * Builds requests for layered cues, either with just the cue's identity or with place, speed and
 * layer values. The strings and layer vectors are copied in, so the sender may change or drop its
 * own afterwards.
 */
#include "audio/ComplexSoundMessage.h"

// The layer vectors stay empty and instanceId stays -1, which ties the request to no sound
// instance.
ComplexSoundMessage::ComplexSoundMessage(int32_t objectId, const std::string& soundBank, const std::string& cue,
                                         int32_t category)
    : GameMessage(MSG_SOUND), objectId(objectId), soundBank(soundBank), cue(cue), category(category)
{
}

ComplexSoundMessage::ComplexSoundMessage(int32_t objectId, int32_t instanceId, const std::string& soundBank,
                                         const std::string& cue, const Ogre::Vector3& position,
                                         const Ogre::Vector3& velocity, const std::vector<float>& layerVolumes,
                                         const std::vector<float>& layerPitches, int32_t category, bool resetPitches)
    : GameMessage(MSG_SOUND), objectId(objectId), instanceId(instanceId), soundBank(soundBank), cue(cue),
      position(position), velocity(velocity), layerVolumes(layerVolumes), layerPitches(layerPitches),
      resetPitches(resetPitches), category(category)
{
}

std::unique_ptr<GameMessage> ComplexSoundMessage::clone() const
{
    return std::unique_ptr<GameMessage>(new ComplexSoundMessage(*this));
}
