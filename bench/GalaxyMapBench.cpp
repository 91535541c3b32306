// The galaxy map on a headless engine: build (markers, lanes, background, dummy stars) and
// refreshMovementLines for a giant seven-armed spiral the local faction has fully explored, with 50 to 400 of
// its ships each on a route of up to eight lanes. Building grows with the systems and lanes; the refresh with
// the ships' jump commands. And the map's frame with 8 factions of 0 to 100 ships each.
#include <benchmark/benchmark.h>

#include <memory>

#include "GalaxyMapBenchWorld.h"
#include "gamedata/GalaxyData.h"
#include "scene/galaxymap/GalaxyMapScene.h"

namespace {

using galaxymapbench::engine;
using galaxymapbench::Match;

void BM_GalaxyMapBuild(benchmark::State& state)
{
    Match match;
    for (auto _ : state) {
        auto scene = std::make_unique<GalaxyMapScene>(engine().root.get(), &match.data);
        scene->build();
        benchmark::DoNotOptimize(scene->getMarkers().size());
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["systems"] = static_cast<double>(match.data.getGalaxy()->getStarsystemMap().size());
}
BENCHMARK(BM_GalaxyMapBuild)->Unit(benchmark::kMillisecond);

void BM_GalaxyMapRefreshMovementLines(benchmark::State& state)
{
    Match match;
    match.addShips(static_cast<int>(state.range(0)));
    GalaxyMapScene scene(engine().root.get(), &match.data);
    scene.build();
    for (auto _ : state) {
        scene.refreshMovementLines();
        benchmark::DoNotOptimize(scene.getMovementLines().size());
    }
    state.counters["lines"] = static_cast<double>(scene.getMovementLines().size());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GalaxyMapRefreshMovementLines)
    ->RangeMultiplier(2)
    ->Range(50, 400)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

// One frame of the galaxy map (GalaxyMapScene::update) of the giant spiral with 8 factions of 0, 25 and 100
// ships each spread over the systems, each on a route, after the round's refresh; the frame with no ship is
// the base the others are read against.
void BM_GalaxyMapFrame(benchmark::State& state)
{
    constexpr int FACTIONS = 8;
    Match match;
    match.addFactions(FACTIONS);
    const int each = static_cast<int>(state.range(0));
    for (int32_t faction = 0; faction < FACTIONS; ++faction)
        match.addShips(each, faction, static_cast<size_t>(faction) * 37);
    GalaxyMapScene scene(engine().root.get(), &match.data);
    scene.build();
    scene.createCamera();
    scene.refreshObjects();
    for (auto _ : state)
        scene.update(0.016f, &match.data);
    state.counters["ships"] = static_cast<double>(each * FACTIONS);
    state.counters["lines"] = static_cast<double>(scene.getMovementLines().size());
    state.SetComplexityN(each * FACTIONS);
}
BENCHMARK(BM_GalaxyMapFrame)->Arg(0)->Arg(25)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace
