#pragma once
// The kinds of surface tile of the planet atlas, by the text of a tile's "type" attribute. Value 3 has no
// text: it is the group of a surface set's gas entries. A free-standing table with no owner.
#include <cstdint>
#include <string>

enum SurfaceType : int32_t {
    SURFACE_UNKNOWN = -1,
    SURFACE_FOREST = 0,
    SURFACE_DESERT = 1,
    SURFACE_LAVA = 2,
    SURFACE_GAS = 3,
    SURFACE_GAS_RED = 4,
    SURFACE_GAS_BLUE = 5,
    SURFACE_GAS_YELLOW = 6,
    SURFACE_GAS_WHITE = 7,
    SURFACE_ICE = 8,
    SURFACE_WATER = 9,
    SURFACE_ROCK = 10
};

// -1 for any text outside the table (the empty text included).
int32_t surfaceTypeFromString(const std::string& text);
