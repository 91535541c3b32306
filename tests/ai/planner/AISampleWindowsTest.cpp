/*
 * Feeds samples to the windows and checks the mean and deviation read back, including empty
 * windows and an index that does not exist.
 */
#include <gtest/gtest.h>

#include "ai/planner/AISampleWindows.h"

namespace {

TEST(AISampleWindowsTest, MeanAndPopulationDeviationOverTheStoredSamples)
{
    // The deviation divides by the number of samples: for 10, 20, 30 it is sqrt(200 / 3) =
    // 8.16497. Sliding from 1..20 to 6..25 moves the mean by 5 and leaves the spread alone.
    const struct {
        const char* name;
        int samples; // 1, 2, ... n, or the three samples 10, 20, 30 when 0
        float mean, deviation;
    } cases[] = {
        {"new window", -1, 0.0f, 0.0f},
        {"10, 20, 30", 0, 20.0f, 8.16497f},
        {"1 to 20", 20, 10.5f, 5.76628f},
        // After 25 samples the window holds 21..25 and 6..20: the mean of 6..25.
        {"1 to 25", 25, 15.5f, 5.76628f},
    };
    for (const auto& c : cases) {
        AISampleWindows windows;
        if (c.samples == 0)
            for (int value : {10, 20, 30})
                windows.addSample(0, value);
        for (int i = 1; i <= c.samples; ++i)
            windows.addSample(0, i);
        // Starting at -1 proves that an empty window writes zeros and does not leave the outputs
        // alone.
        float mean = -1.0f, deviation = -1.0f;
        windows.getStatistics(0, mean, deviation);
        EXPECT_NEAR(c.mean, mean, 0.0001f) << c.name;
        EXPECT_NEAR(c.deviation, deviation, 0.0001f) << c.name;
        windows.getStatistics(1, mean, deviation);
        EXPECT_EQ(0.0f, mean) << "the other window stays empty: " << c.name;
        EXPECT_EQ(0.0f, deviation) << c.name;
    }
    AISampleWindows windows;
    windows.addSample(2, 5); // no such window: passed over
    float mean = -1.0f, deviation = -1.0f;
    windows.getStatistics(2, mean, deviation);
    EXPECT_EQ(0.0f, mean);
}

} // namespace
