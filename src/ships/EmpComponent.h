#pragma once
// A ship component of kind EMP: its cool-down, range, duration, whether it hits itself, an area or a target,
// and its level. Owned by the component registries.
#include <cstdint>
#include <string>

#include "ships/ShipComponent.h"

class EmpComponent : public ShipComponent {
public:
    explicit EmpComponent(const std::string& id) : ShipComponent(id, SHIP_COMPONENT_EMP) {}

    // "id", "cooldown", "range", "duration", "emptype", "level".
    static EmpComponent* readXml(const TiXmlElement& element);

    float cooldown = 0.0f;
    float range = 0.0f;
    float duration = 0.0f;
    int32_t empType = 2;
    int32_t level = 0;
};
