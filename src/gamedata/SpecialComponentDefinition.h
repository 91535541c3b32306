#pragma once
// A planet component definition of a special kind: a shipyard, a xeno ruin or a xeno researcher, the last
// two with a level (ruins are found at levels 1 to 3; a researcher grants that many technologies). Owned by
// the "PlanetComponents" registry category.
#include <cstdint>
#include <string>

#include "gamedata/PlanetComponentDefinition.h"

class SpecialComponentDefinition : public PlanetComponentDefinition {
public:
    SpecialComponentDefinition(const std::string& id, int32_t componentType, int32_t level = 0)
        : PlanetComponentDefinition(id, componentType), level(level)
    {
    }

    int32_t level;
};
