/*
 * Keeps each window as a ring buffer and works out its mean and spread on demand. Until a window
 * is full, its samples lie at the front from index 0, so the first fillCount entries are the
 * stored ones; order does not matter to the statistics.
 */
#include "ai/planner/AISampleWindows.h"

#include <algorithm>
#include <cmath>

void AISampleWindows::addSample(int window, int32_t value)
{
    if (window < 0 || window >= WINDOW_COUNT)
        return;
    Window& w = windows[window];
    w.samples[w.writePosition] = static_cast<float>(value);
    w.fillCount = std::min(SAMPLES, w.fillCount + 1);
    // In a full window this position is the oldest sample, the next to be replaced: after index 19
    // comes 0.
    w.writePosition = (w.writePosition + 1) % SAMPLES;
}

void AISampleWindows::getStatistics(int window, float& mean, float& deviation) const
{
    mean = 0.0f;
    deviation = 0.0f;
    if (window < 0 || window >= WINDOW_COUNT || windows[window].fillCount == 0)
        return;
    const Window& w = windows[window];
    float sum = 0.0f;
    for (int i = 0; i < w.fillCount; ++i)
        sum += w.samples[i];
    mean = sum / w.fillCount;
    float squares = 0.0f;
    for (int i = 0; i < w.fillCount; ++i)
        squares += (w.samples[i] - mean) * (w.samples[i] - mean);
    // Samples 10 and 20 give a mean of 15, squares of 25 + 25 = 50, and a deviation of sqrt(50 /
    // 2) = 5.
    deviation = std::sqrt(squares / w.fillCount);
}
