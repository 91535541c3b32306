#pragma once
// One cue of a soundbank as the bank file describes it: pitch range, rates, 3-D flag, timed-fader values
// and its layers. Owned by its soundbank; the cues that play it refer to it.
#include <string>
#include <vector>

#include "audio/sound/SoundLayer.h"

class CueDefinition {
public:
    std::string soundbank;
    std::string id;
    float minPitch = 1.0f;
    float maxPitch = 1.0f;
    // Per millisecond.
    float pitchRate = 0.001f;
    float layerFadeRate = 0.002f;
    bool is3D = false;
    bool hasLoopingLayer = false;
    bool updateEffects = false;
    bool hasSpecialFader = false;
    int fadeInSpeed = 0;
    int fadeOutSpeed = 0;
    int hold = 0;
    float specialMinPitch = 0.0f;
    float specialMaxPitch = 0.0f;
    bool silentStart = false;
    std::vector<SoundLayer> layers;
};
