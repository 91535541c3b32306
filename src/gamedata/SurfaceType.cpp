/*
 * Finds a surface type by comparing the text exactly with a fixed list, so "ice" gives 8 but "Ice"
 * gives -1.
 */
#include "gamedata/SurfaceType.h"

int32_t surfaceTypeFromString(const std::string& text)
{
    struct Name {
        const char* text;
        int32_t type;
    };
    // SURFACE_GAS has no entry, so the plain text "gas" is unknown too.
    static const Name names[] = {
        {"forest", SURFACE_FOREST},       {"desert", SURFACE_DESERT},       {"lava", SURFACE_LAVA},
        {"gas_red", SURFACE_GAS_RED},     {"gas_blue", SURFACE_GAS_BLUE},   {"gas_yellow", SURFACE_GAS_YELLOW},
        {"gas_white", SURFACE_GAS_WHITE}, {"ice", SURFACE_ICE},             {"water", SURFACE_WATER},
        {"rock", SURFACE_ROCK},
    };
    for (const Name& name : names)
        if (text == name.text)
            return name.type;
    return SURFACE_UNKNOWN;
}
