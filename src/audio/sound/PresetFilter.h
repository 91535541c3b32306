#pragma once
// The equaliser of a sound preset: centre and width, and how far it dampens between two distances.
class PresetFilter {
public:
    float centerFrequency = 0.0f;
    float bandwidth = 0.0f;
    float dampening = 0.0f;
    float minRange = 0.0f;
    float maxRange = 0.0f;
};
