#pragma once
// A short history of a faction's economy: two windows of the last 20 samples (0 income, 1 expenses), so
// decisions follow a trend rather than one round. Owned by the agent.
#include <cstdint>

class AISampleWindows {
public:
    static constexpr int WINDOW_COUNT = 2;
    static constexpr int SAMPLES = 20;

    // Overwrites the oldest sample once 20 are stored. A window index outside 0..1 is passed over.
    void addSample(int window, int32_t value);
    // Mean and population deviation of the stored samples; both 0 for an empty window.
    void getStatistics(int window, float& mean, float& deviation) const;

private:
    struct Window {
        float samples[SAMPLES] = {};
        int writePosition = 0;
        int fillCount = 0;
    };
    Window windows[WINDOW_COUNT];
};
