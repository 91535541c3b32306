#pragma once
// A ship component of kind reactor: the energy it puts out and stores. Owned by the component registries.
#include <string>

#include "ships/ShipComponent.h"

class EnergyComponent : public ShipComponent {
public:
    explicit EnergyComponent(const std::string& id) : ShipComponent(id, SHIP_COMPONENT_REACTOR) {}

    // "id", "output", "capacity".
    static EnergyComponent* readXml(const TiXmlElement& element);

    float output = 0.0f;
    float capacity = 0.0f;
};
