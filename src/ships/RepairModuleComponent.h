#pragma once
// A ship component of kind repair module: how much it repairs, whom ("self", "other_spaceships",
// "other_structures") and within what radius. Owned by the component registries.
#include <cstdint>
#include <string>

#include "ships/ShipComponent.h"

class RepairModuleComponent : public ShipComponent {
public:
    explicit RepairModuleComponent(const std::string& id) : ShipComponent(id, SHIP_COMPONENT_REPAIRMODULE) {}

    // "id", "value", "repairmoduletype", "radius".
    static RepairModuleComponent* readXml(const TiXmlElement& element);

    float value = 0.0f;
    int32_t repairModuleType = -1;
    float radius = 0.0f;
};
