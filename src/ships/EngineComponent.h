#pragma once
// A ship component of kind engine: its power (stored x 1000), impulse and the cue suffix of its sound.
// Owned by the component registries.
#include <string>

#include "ships/ShipComponent.h"

class EngineComponent : public ShipComponent {
public:
    explicit EngineComponent(const std::string& id) : ShipComponent(id, SHIP_COMPONENT_ENGINE) {}

    // "id", "power" (x 1000), "impulse", "soundCueExtension".
    static EngineComponent* readXml(const TiXmlElement& element);

    float power = 0.0f;
    float impulse = 0.0f;
    std::string soundCueExtension;
};
