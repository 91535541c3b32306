#pragma once
// A ship component of kind field generator: which field it raises, how strong and how wide. Owned by the
// component registries.
#include <cstdint>
#include <string>

#include "ships/ShipComponent.h"

class FieldGeneratorComponent : public ShipComponent {
public:
    explicit FieldGeneratorComponent(const std::string& id) : ShipComponent(id, SHIP_COMPONENT_FIELDGENERATOR) {}

    // "id", "fieldtype", "strength", "radius".
    static FieldGeneratorComponent* readXml(const TiXmlElement& element);

    int32_t fieldType = -1;
    float strength = 0.0f;
    float radius = 0.0f;
};
