/*
 * Measures the time since the last start as the difference between two readings of a borrowed
 * clock.
 */
#include "network/RoundTimer.h"

#include "network/ServerClock.h"

RoundTimer::RoundTimer(ServerClock* clock) : clock(clock) {}

void RoundTimer::start()
{
    startTime = clock->getMicroseconds();
    started = true;
}

double RoundTimer::getElapsedMicroseconds() const
{
    if (!started)
        return 0.0;
    return clock->getMicroseconds() - startTime;
}
