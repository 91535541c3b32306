#pragma once
// A ship component of kind energy transmitter: how far and how much energy it passes on. Owned by the
// component registries.
#include <string>

#include "ships/ShipComponent.h"

class EnergyTransmitterComponent : public ShipComponent {
public:
    explicit EnergyTransmitterComponent(const std::string& id) : ShipComponent(id, SHIP_COMPONENT_ENERGYTRANSFER) {}

    // "id", "range", "value".
    static EnergyTransmitterComponent* readXml(const TiXmlElement& element);

    float range = 0.0f;
    float value = 0.0f;
};
