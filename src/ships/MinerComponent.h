#pragma once
// A ship component of kind miner: the resource type it mines and how much. Owned by the component
// registries.
#include <cstdint>
#include <string>

#include "ships/ShipComponent.h"

class MinerComponent : public ShipComponent {
public:
    explicit MinerComponent(const std::string& id) : ShipComponent(id, SHIP_COMPONENT_MINER) {}

    // "id", "type" (the resource type), "value".
    static MinerComponent* readXml(const TiXmlElement& element);

    int32_t resourceType = 0;
    float value = 0.0f;
};
