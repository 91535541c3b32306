#pragma once
// A group of own ships that one plan moves together: its number (its place in the map module's ring of
// groups) and the ship ids. Held by the map module; plans refer to it by number.
#include <cstdint>
#include <vector>

struct AIShipGroup {
    int32_t number = 0;
    std::vector<int32_t> ships;
};
