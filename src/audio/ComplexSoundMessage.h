#pragma once
// A request to the sound manager's complex-sound receiver: a cue of one object with two value lists, a
// position and a velocity; the channel says whether it starts (2) or updates (3) the playing instance.
#include <string>
#include <vector>

#include <OgreVector.h>

#include "core/GameMessage.h"

class ComplexSoundMessage : public GameMessage {
public:
    ComplexSoundMessage(int32_t objectId, const std::string& soundBank, const std::string& cue, int32_t category);
    std::unique_ptr<GameMessage> clone() const override;

    std::string soundBank;
    std::string cue;
    int32_t objectId;
    int32_t category;
    std::vector<float> firstValues;
    std::vector<float> secondValues;
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    Ogre::Vector3 velocity = Ogre::Vector3::ZERO;
};
