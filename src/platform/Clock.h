#pragma once
// The game's two clocks: a millisecond tick count (seeds the random generator) and a high-resolution
// counter with its frequency (frame and phase timing). Both run from an arbitrary start and never go back.
#include <cstdint>

// Milliseconds since an arbitrary start; wraps after about 49.7 days like the Windows tick count.
uint32_t getTickCount();
// Counter ticks since an arbitrary start.
uint64_t queryPerformanceCounter();
// Counter ticks per second (constant for the run).
uint64_t queryPerformanceFrequency();
