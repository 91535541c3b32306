/*
 * Derives both clocks from one monotonic nanosecond reading, so changes to the wall clock do not
 * disturb them.
 */
#include "platform/Clock.h"

#include <time.h>

namespace {
uint64_t monotonicNanoseconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000ull + static_cast<uint64_t>(now.tv_nsec);
}
}

uint32_t getTickCount()
{
    // Divided before narrowing, so the low 32 bits kept are milliseconds: 2500000000 ns gives
    // 2500.
    return static_cast<uint32_t>(monotonicNanoseconds() / 1000000ull);
}

uint64_t queryPerformanceCounter()
{
    return monotonicNanoseconds();
}

uint64_t queryPerformanceFrequency()
{
    // Has to match the counter's unit, nanoseconds.
    return 1000000000ull;
}
