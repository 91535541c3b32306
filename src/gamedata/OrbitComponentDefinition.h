#pragma once
// An orbit component as the planet screen lists it: a copy of a definition standing for one unit in the
// planet's orbit (an orbital module a ship carries, for one). Owned by the screen that made it; never
// registered.
#include <cstdint>
#include <string>

#include "gamedata/PlanetComponentDefinition.h"

class OrbitComponentDefinition : public PlanetComponentDefinition {
public:
    // A copy of the source with the id "orbitcomponent/" + the source's id and componentType orbital_module.
    OrbitComponentDefinition(const PlanetComponentDefinition& source, int32_t unitId, const std::string& label)
        : PlanetComponentDefinition(source), source(&source), unitId(unitId), label(label)
    {
        id = "orbitcomponent/" + source.id;
        componentType = STRUCTURE_ORBITAL_MODULE;
    }

    // Not owned.
    const PlanetComponentDefinition* source;
    int32_t unitId;
    std::string label;
    // The carried ship component's id: the unit gives up that module for the order.
    std::string moduleName;
};
