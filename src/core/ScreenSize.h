#pragma once
// The size of the render window in pixels, taken once at start-up; one instance, created on first use.
#include "core/LazySingleton.h"

class ScreenSize : public LazySingleton<ScreenSize> {
public:
    int width = 0;
    int height = 0;
};
