#pragma once
// One layer of a cue definition: whether it loops, its alternative variants (each a list of files that
// play together, the distance bands of one sound) and the band centres. Owned by its definition.
#include <string>
#include <vector>

class SoundLayer {
public:
    bool loop = false;
    std::vector<float> relativeDistances{1.0f};
    std::vector<std::vector<std::string>> variants;
    // The variant drawn last, so that the next draw picks another.
    int lastVariant = 0;
};
