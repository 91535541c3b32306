// One animator update over 1,000 runs, a tenth of which finish in that frame and leave from the middle of
// the list (removal must stay linear), and the restart of a finished batch.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/GuiAnimator.h"
#include "gui/GuiFadeInAnimation.h"
#include "gui/VardaneContainer.h"

namespace {

void updateThousandRuns(benchmark::State& state)
{
    GuiAnimator animator;
    animator.addAnimation(new GuiFadeInAnimation("Short", 0.01f));
    animator.addAnimation(new GuiFadeInAnimation("Long", 1000.0f));
    std::vector<std::unique_ptr<VardaneContainer>> elements;
    for (int i = 0; i < 1000; ++i)
        elements.push_back(std::make_unique<VardaneContainer>("e" + std::to_string(i), "e"));
    for (auto _ : state) {
        state.PauseTiming();
        animator.running.clear();
        for (int i = 0; i < 1000; ++i)
            animator.startAnimation(i % 10 == 5 ? "Short" : "Long", elements[i].get(), false, false);
        state.ResumeTiming();
        animator.update(0.02f);
        benchmark::DoNotOptimize(animator.running.size());
    }
}
BENCHMARK(updateThousandRuns);

}  // namespace
