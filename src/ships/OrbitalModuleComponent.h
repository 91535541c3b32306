#pragma once
// A ship component of kind orbital module: a planet component a ship carries to a planet's orbit. Owned by
// the component registries.
#include <string>

#include "ships/ShipComponent.h"

class OrbitalModuleComponent : public ShipComponent {
public:
    explicit OrbitalModuleComponent(const std::string& id) : ShipComponent(id, SHIP_COMPONENT_ORBITAL) {}

    // "id", "planetComponentId".
    static OrbitalModuleComponent* readXml(const TiXmlElement& element);

    std::string planetComponentId;
};
