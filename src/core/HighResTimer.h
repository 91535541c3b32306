#pragma once
// A stopwatch on the monotonic high-resolution clock, in microseconds. Owned by whoever times
// something with it (the audio system, the round timer, timed goals); restart it with start().
class HighResTimer {
public:
    // Computes the shared tick factor on first construction; starts at once when asked.
    // A timer that was never started reads 0 elapsed.
    explicit HighResTimer(bool startNow = false);

    void start();
    void stop();

    // now (or the stop time when stopped) - start; a running timer also stores now as its stop time.
    double getElapsedMicroseconds();
    double getElapsedMilliseconds();

    bool isStopped() const { return stopped; }

    // Tests put a clock of their own (microseconds) in place of the steady clock; null restores it.
    static void setTestClock(double (*clock)()) { testClock = clock; }

private:
    static double now();

    double startTime = 0.0;
    double stopTime = 0.0;
    bool stopped = true;

    // Microseconds per clock tick; negative until the first timer is built.
    static double factor;
    static double (*testClock)();
};
