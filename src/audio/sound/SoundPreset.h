#pragma once
// How the sounds of one category behave: channel priority, audible range, fade rate, cool-down, the volume
// fall-off by distance and an optional filter. Owned by its channel.
#include <memory>
#include <utility>
#include <vector>

#include "audio/sound/PresetFilter.h"
#include "core/SoundCategory.h"

class SoundPreset {
public:
    int category = SOUND_CATEGORY_NONE;
    float priority = 0.0f;
    float range = 0.0f;
    // Per millisecond.
    float fadeRate = 1.0f / 500.0f;
    std::unique_ptr<PresetFilter> filter;
    bool hasFilter = false;
    float coolDown = 0.0f;
    // (distance, volume factor) in file order.
    std::vector<std::pair<float, float>> fallOffCurve{{0.0f, 1.0f}, {1.0f, 0.0f}};
};
