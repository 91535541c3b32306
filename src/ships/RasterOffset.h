#pragma once
// Where on the layout board the module placed on one module mount (size, mountId) is drawn. Held by value in
// its hull's list.
#include <cstdint>

struct RasterOffset {
    int32_t size = 5;
    int32_t mountId = -1;
    int32_t x = 0;
    int32_t y = 0;
};
