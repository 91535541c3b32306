#pragma once
// The two clocks the server reads: a monotonic high-resolution one for the round timer and the wall clock in
// whole seconds for the victory monitor and the announcements. Owned by the server; tests put a clock of
// their own in its place.
#include <cstdint>

#include "core/HighResTimer.h"

class ServerClock {
public:
    ServerClock();
    virtual ~ServerClock();
    ServerClock(const ServerClock&) = delete;
    ServerClock& operator=(const ServerClock&) = delete;

    // Microseconds since an arbitrary start; never goes back.
    virtual double getMicroseconds();
    // Whole seconds of the wall clock.
    virtual int64_t getSeconds();

private:
    HighResTimer timer;
};
