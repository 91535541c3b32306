#pragma once
// A planet component that also stands in space: a shipyard, repair dock, orbital cannon or station built in
// an orbit slot from the structure layout it names. Owned by the "PlanetComponents" registry category.
#include <cstdint>
#include <string>

#include "gamedata/PlanetComponentDefinition.h"

class OrbitalStructureComponentDefinition : public PlanetComponentDefinition {
public:
    // The special type is the one the file names, or orbital_structure when the name is unknown or missing.
    OrbitalStructureComponentDefinition(const std::string& id, int32_t specialType, const std::wstring& layoutId)
        : PlanetComponentDefinition(id, STRUCTURE_ORBITAL_STRUCTURE), layoutId(layoutId)
    {
        if (specialType >= 0)
            specialComponentType = specialType;
    }

    // The name of the structure layout built for it.
    std::wstring layoutId;
};
