#pragma once
// The start of the current strategic round on the server's high-resolution clock. Owned by the server; it
// reads the clock it is given and owns none.
class ServerClock;

class RoundTimer {
public:
    explicit RoundTimer(ServerClock* clock);

    void setClock(ServerClock* value) { clock = value; }
    // Restarts the timer now.
    void start();
    // Microseconds since the last start (0 before the first).
    double getElapsedMicroseconds() const;

private:
    ServerClock* clock;
    double startTime = 0.0;
    bool started = false;
};
