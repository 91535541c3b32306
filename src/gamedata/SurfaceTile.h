#pragma once
// One tile of the planet atlas: its index within its surface type, its place in the atlas, its texture
// rectangle and the atmosphere colour it gives a planet. Owned by the PlanetAppearance registry; surface
// sets only refer to it.
#include <cstdint>

struct SurfaceTile {
    int32_t id = 0;
    int32_t type = -1;
    int32_t row = 0;
    int32_t col = 0;
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 1.0f;
    float y1 = 1.0f;
    float red = 1.0f;
    float green = 1.0f;
    float blue = 1.0f;
    float alpha = 1.0f;
};
