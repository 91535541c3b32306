#pragma once
// One planet component definition (building, orbital structure, special component). Owned by the
// "PlanetComponents" registry category. So far what the shared component base gives.
#include <string>

#include "gamedata/ComponentDefinition.h"

class PlanetComponentDefinition : public ComponentDefinition {
public:
    explicit PlanetComponentDefinition(const std::string& id) : ComponentDefinition(id, KIND_PLANET_COMPONENT) {}
};
