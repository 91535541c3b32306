#pragma once
// A ship component of kind scanner (sensors read as scanners too): range, strength and what it reveals.
// Owned by the component registries.
#include <cstdint>
#include <string>

#include "ships/ShipComponent.h"

class ScannerComponent : public ShipComponent {
public:
    explicit ScannerComponent(const std::string& id) : ShipComponent(id, SHIP_COMPONENT_SCANNER) {}

    // "id", "range", "strength", "scannertype"; type 5 for "scscanner" and "scsensor" alike.
    static ScannerComponent* readXml(const TiXmlElement& element);

    float range = 0.0f;
    float strength = 0.0f;
    int32_t scannerType = -1;
};
