#pragma once
// A fleet spawn point of a star system, reduced to what the game data searches: its id, its alias and
// the alias of the galaxy marker it heads for. Owned by its star system.
#include <cstdint>
#include <string>

class FleetSpawnObject {
public:
    FleetSpawnObject(int32_t id, const std::wstring& alias, const std::wstring& destinationAlias)
        : id(id), alias(alias), destinationAlias(destinationAlias)
    {
    }

    int32_t id = -1;
    std::wstring alias;
    std::wstring destinationAlias;
};
