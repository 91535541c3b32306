#pragma once
// A ship component of kind tractor beam: range, pull and whether it holds one target or several. Owned by
// the component registries.
#include <cstdint>
#include <string>

#include "ships/ShipComponent.h"

class TractorBeamComponent : public ShipComponent {
public:
    explicit TractorBeamComponent(const std::string& id) : ShipComponent(id, SHIP_COMPONENT_TRACTORBEAM) {}

    // "id", "range", "power", "tractorbeamtype".
    static TractorBeamComponent* readXml(const TiXmlElement& element);

    float range = 0.0f;
    float power = 0.0f;
    int32_t tractorBeamType = -1;
};
