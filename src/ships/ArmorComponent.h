#pragma once
// A ship component of kind armour: how it scales hit points and mass and its resistance to one damage type.
// Owned by the component registries.
#include <cstdint>
#include <map>
#include <string>

#include "ships/ShipComponent.h"

class ArmorComponent : public ShipComponent {
public:
    explicit ArmorComponent(const std::string& id) : ShipComponent(id, SHIP_COMPONENT_ARMOR) {}

    // "id", "hitpointsFactor", "massFactor", then resistances["damagetype"] = "value".
    static ArmorComponent* readXml(const TiXmlElement& element);

    float hitpointsFactor = 0.0f;
    float massFactor = 0.0f;
    std::map<int32_t, float> resistances;
};
