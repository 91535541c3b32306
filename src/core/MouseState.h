#pragma once
// The mouse as the input manager sees it: the last movement and wheel step, the cursor in window pixels,
// the held button bits and the window size. Owned by the input manager; mouse messages point at it.
#include <cstdint>

struct MouseState {
    int32_t relX = 0;
    int32_t relY = 0;
    int32_t relZ = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t buttons = 0;  // bit 1 left, 2 right, 4 middle, then the further buttons
    int32_t width = 0;
    int32_t height = 0;
};
