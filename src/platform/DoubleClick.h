#pragma once
// The longest gap between the two clicks of a double click, as the system setting the input code reads.
#include <cstdint>

// A fixed 500 ms, the usual desktop default (fits the 16-bit value the input code keeps).
uint32_t getDoubleClickTime();
