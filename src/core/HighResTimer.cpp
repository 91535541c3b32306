/*
 * Measures time spans by subtracting two readings of now(), which scales steady-clock ticks to
 * microseconds unless a test clock is set. The scale is shared by all timers, and the first
 * constructor must set it before start() reads the clock.
 */
#include "core/HighResTimer.h"

#include <chrono>

double HighResTimer::factor = -1.0;
double (*HighResTimer::testClock)() = nullptr;

HighResTimer::HighResTimer(bool startNow) {
    if (factor < 0.0) {
        using Period = std::chrono::steady_clock::period;
        // A clock with a nanosecond period (1/1000000000) gives 0.001 microseconds per tick.
        factor = 1000000.0 * static_cast<double>(Period::num) / static_cast<double>(Period::den);
    }
    if (startNow) {
        start();
    }
}

double HighResTimer::now() {
    if (testClock) {
        return testClock();
    }
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    return static_cast<double>(ticks) * factor;
}

void HighResTimer::start() {
    startTime = now();
    stopped = false;
}

void HighResTimer::stop() {
    stopTime = now();
    stopped = true;
}

double HighResTimer::getElapsedMicroseconds() {
    if (!stopped) {
        stopTime = now();
    }
    return stopTime - startTime;
}

double HighResTimer::getElapsedMilliseconds() {
    return getElapsedMicroseconds() * 0.001;
}
