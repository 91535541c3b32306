#pragma once
// A request to the sound manager's complex receiver: a cue whose layers each get their own volume and
// pitch (engines, weapon charges); the channel says whether it starts, attaches or updates the cue.
#include <string>
#include <vector>

#include <OgreVector.h>

#include "core/GameMessage.h"
#include "core/SoundCategory.h"

class ComplexSoundMessage : public GameMessage {
public:
    enum Command : int32_t { PLAY = 0, PLAY_MOVING = 1, PLAY_ATTACHED = 2, UPDATE = 3 };

    // The cue of an object with no layer values yet (every layer at 1.0).
    ComplexSoundMessage(int32_t objectId, const std::string& soundBank, const std::string& cue, int32_t category);
    ComplexSoundMessage(int32_t objectId, int32_t instanceId, const std::string& soundBank, const std::string& cue,
                        const Ogre::Vector3& position, const Ogre::Vector3& velocity,
                        const std::vector<float>& layerVolumes, const std::vector<float>& layerPitches,
                        int32_t category, bool resetPitches);
    std::unique_ptr<GameMessage> clone() const override;

    int32_t objectId;
    int32_t instanceId = -1;
    std::string soundBank;
    std::string cue;
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    Ogre::Vector3 velocity = Ogre::Vector3::ZERO;
    // One entry per layer of the cue; missing entries count as 1.0.
    std::vector<float> layerVolumes;
    std::vector<float> layerPitches;
    bool resetPitches = false;
    int32_t category;
};
