// The galaxy map's line objects: MovementLine::setPoints laying 1,000 to 16,000 segments into a line made
// with one chain (every call appends one) or with one chain per segment, and re-laying half of them after
// every other chain was cleared. An append puts back the segments the engine drops when the chain count
// changes, so laying n segments by appending is quadratic in n.
#include <benchmark/benchmark.h>

#include "BenchEngine.h"

#include <memory>

#include <OgreDefaultHardwareBufferManager.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>

#include "starsystem/MovementLine.h"

namespace {

using benchengine::engine;

std::unique_ptr<MovementLine> freshLine(uint32_t chains = 1)
{
    return std::make_unique<MovementLine>(engine().scene->getRootSceneNode(), engine().scene, "BaseWhite", chains,
                                          1.0f, "BenchLanes", 0, Ogre::ColourValue::White);
}

Ogre::Vector3 point(int i) { return Ogre::Vector3(static_cast<float>(i), 0.0f, static_cast<float>(i % 97)); }

void BM_MovementLineLay(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto line = freshLine();
        for (int i = 0; i < count; ++i)
            benchmark::DoNotOptimize(line->setPoints(point(i), point(i + 1)));
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_MovementLineLay)->RangeMultiplier(2)->Range(1000, 16000)->Unit(benchmark::kMillisecond)->Complexity();

// As the galaxy map lays its lanes: the line made with one chain per segment, so nothing is appended.
void BM_MovementLineLayIntoSizedLine(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto line = freshLine(static_cast<uint32_t>(count));
        for (int i = 0; i < count; ++i)
            benchmark::DoNotOptimize(line->setPoints(point(i), point(i + 1)));
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_MovementLineLayIntoSizedLine)
    ->RangeMultiplier(2)
    ->Range(1000, 16000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_MovementLineRelayAfterClearingEveryOther(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    auto line = freshLine();
    for (int i = 0; i < count; ++i)
        line->setPoints(point(i), point(i + 1));
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < count; i += 2)
            line->clearSegment(static_cast<uint32_t>(i));
        state.ResumeTiming();
        for (int i = 0; i < count; i += 2)
            benchmark::DoNotOptimize(line->setPoints(point(i), point(i + 2)));
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_MovementLineRelayAfterClearingEveryOther)
    ->RangeMultiplier(2)
    ->Range(1000, 16000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace
