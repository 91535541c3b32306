#pragma once
// A moving sound emitter registered by id (a unit): where it is, how fast it moves, and the cues that
// follow it. Owned by the sound manager.
#include <vector>

#include <OgreVector.h>

class SoundCue;

class SoundInstance {
public:
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    Ogre::Vector3 velocity = Ogre::Vector3::ZERO;
    std::vector<SoundCue*> cues;
};
