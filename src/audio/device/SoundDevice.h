#pragma once
// Creates the sound device the game plays through: the default OpenAL device, else the silent engine
// (one logAudio.txt line says so). A free function with no state.
#include <memory>

class ISoundEngine;

std::shared_ptr<ISoundEngine> createSoundDevice();
