/*
 * Reads elapsed microseconds from a timer member and whole seconds from the C library.
 */
#include "network/ServerClock.h"

#include <ctime>

ServerClock::ServerClock() : timer(true) {}

ServerClock::~ServerClock() = default;

double ServerClock::getMicroseconds() { return timer.getElapsedMicroseconds(); }

int64_t ServerClock::getSeconds() { return static_cast<int64_t>(std::time(nullptr)); }
