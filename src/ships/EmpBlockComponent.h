#pragma once
// A ship component of kind EMP block (also what starlane, launch pad and capture module entries read as):
// the level of EMP it shields against. Owned by the component registries.
#include <cstdint>
#include <string>

#include "ships/ShipComponent.h"

class EmpBlockComponent : public ShipComponent {
public:
    EmpBlockComponent(const std::string& id, int32_t level) : ShipComponent(id, SHIP_COMPONENT_EMPBLOCK), level(level) {}

    // "id", "level".
    static EmpBlockComponent* readXml(const TiXmlElement& element);
    // "id" only: type 13 and level 1.
    static EmpBlockComponent* readStandIn(const TiXmlElement& element);

    int32_t level;
};
