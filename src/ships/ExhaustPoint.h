#pragma once
// One engine exhaust point of a hull model (unscaled bone position) with its glow size. Owned by the hull's
// exhaust set.
#include <cstdint>

struct ExhaustPoint {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    // ExhaustSize: 0 light ... 4 titan, 5 none.
    int32_t size = 5;
};
