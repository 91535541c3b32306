// Galaxy generation: generateGalaxy of each shape at the giant size (the spiral with seven arms), the
// galaxy_generation table of every shape by size, and the network write and read of the giant spiral, timed
// per call. Systems get the shipped game's orbit, planet
// and field counts.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "BenchGalaxyGlobals.h"
#include "core/Globals.h"
#include "gamedata/GalaxyCreationParameters.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GalaxyGenerator.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnitIDManager.h"
#include "gamedata/Starsystem.h"
#include "transport/BitStream.h"

namespace {

using benchgalaxy::loadGlobals;

// Size 4 is the top of the range 0 to 4. The arm count is set for every type, though it matters
// only to the spiral.
GalaxyCreationParameters giant(int type)
{
    GalaxyCreationParameters parameters;
    parameters.type = type;
    parameters.size = 4;
    parameters.arms = 7;
    parameters.eccentricity = 0.5f;
    return parameters;
}

// Both id counters are static and would run on from match to match, so they are reset before each
// generation and every match numbers its units and lanes from the same start. The list of homes is
// left empty. The globals must be loaded before this is called.
std::unique_ptr<GameData> generatedMatch(const GalaxyCreationParameters& parameters)
{
    SpaceUnitIDManager::reset();
    GalaxyData::nextStarlaneId = 0;
    auto match = std::make_unique<GameData>("Server");
    std::vector<int32_t> homes;
    match->setGalaxy(generateGalaxy(match.get(), parameters, homes));
    return match;
}

std::unique_ptr<GameData> generatedMatch(int type) { return generatedMatch(giant(type)); }

void BM_GenerateGiantGalaxy(benchmark::State& state)
{
    loadGlobals();
    const int type = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::unique_ptr<GameData> match = generatedMatch(type);
        benchmark::DoNotOptimize(match->getGalaxy());
        // The match is destroyed by hand while the clock is stopped; left to the end of the scope,
        // its destruction would count as generation time.
        state.PauseTiming();
        match.reset();
        state.ResumeTiming();
    }
    state.SetLabel(type == 1 ? "spiral, 7 arms" : type == 2 ? "disc" : "star cluster");
}
BENCHMARK(BM_GenerateGiantGalaxy)->Arg(1)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

// Arguments: type (1 spiral, 0 star cluster, 2 disc), arms (spiral only), size 0..4. Every system is
// generated with its planets and fields, as a new match does.
void BM_GalaxyGeneration(benchmark::State& state)
{
    loadGlobals();
    GalaxyCreationParameters parameters;
    parameters.type = static_cast<int>(state.range(0));
    parameters.arms = static_cast<int>(state.range(1));
    parameters.size = static_cast<int>(state.range(2));
    parameters.eccentricity = 0.5f;
    // These outlive the loop so that the counters after it can report the last generated galaxy.
    size_t systems = 0;
    size_t planets = 0;
    size_t lanes = 0;
    for (auto _ : state) {
        std::unique_ptr<GameData> match = generatedMatch(parameters);
        benchmark::DoNotOptimize(match->getGalaxy());
        state.PauseTiming();
        const GalaxyData* galaxy = match->getGalaxy();
        systems = galaxy->getStarsystemMap().size();
        lanes = galaxy->getStarlanes().size();
        // The planets are summed up system by system, so the sum starts again for each galaxy; the
        // other two counts are simply overwritten.
        planets = 0;
        for (const auto& entry : galaxy->getStarsystemMap())
            planets += entry.second->planets.size();
        match.reset();
        state.ResumeTiming();
    }
    state.counters["systems"] = static_cast<double>(systems);
    state.counters["planets"] = static_cast<double>(planets);
    state.counters["lanes"] = static_cast<double>(lanes);
}

// Registers four shapes with five sizes each, 20 runs in all. The order type, arms, size must
// match both the names given here and the state.range indices in BM_GalaxyGeneration. Shapes
// without arms pass 0 for them.
void galaxyGenerationArguments(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"type", "arms", "size"});
    const int shapes[][2] = {{1, 2}, {1, 7}, {0, 0}, {2, 0}};
    for (const auto& shape : shapes)
        for (int size = 0; size <= 4; ++size)
            benchmark->Args({shape[0], shape[1], size});
}
BENCHMARK(BM_GalaxyGeneration)
    ->Name("galaxy_generation")
    ->Apply(galaxyGenerationArguments)
    ->Unit(benchmark::kMillisecond);

// One galaxy is generated up front and written again and again, each time to a new stream. The
// payload is therefore the size of a single write and does not add up over the iterations.
void BM_WriteGiantSpiral(benchmark::State& state)
{
    loadGlobals();
    std::unique_ptr<GameData> match = generatedMatch(1);
    size_t bytes = 0;
    for (auto _ : state) {
        BitStream stream;
        match->getGalaxy()->writeToBitStream(stream);
        bytes = stream.getNumberOfBytesUsed();
        benchmark::DoNotOptimize(stream.getData());
    }
    state.counters["payload_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteGiantSpiral)->Unit(benchmark::kMillisecond);

// Each iteration reads the same bytes through a new stream, which starts at the beginning, into a
// new and empty galaxy. Setting these up and destroying the copy happen with the clock stopped, so
// only readFromBitStream is timed.
void BM_ReadGiantSpiral(benchmark::State& state)
{
    loadGlobals();
    std::unique_ptr<GameData> match = generatedMatch(1);
    BitStream written;
    match->getGalaxy()->writeToBitStream(written);
    for (auto _ : state) {
        state.PauseTiming();
        BitStream stream(written.getData(), written.getNumberOfBytesUsed());
        auto copy = std::make_unique<GameData>("Client");
        // The galaxy is attached to its game data before it is read, and the plain pointer stays
        // in use for the read after that.
        auto* galaxy = new GalaxyData(copy.get());
        copy->setGalaxy(galaxy);
        state.ResumeTiming();
        const bool ok = galaxy->readFromBitStream(copy.get(), stream);
        benchmark::DoNotOptimize(ok);
        state.PauseTiming();
        // A failed read would make the timing meaningless, so it is reported as an error of the
        // benchmark.
        if (!ok)
            state.SkipWithError("the written galaxy did not read back");
        copy.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReadGiantSpiral)->Unit(benchmark::kMillisecond);

} // namespace
