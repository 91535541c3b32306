// The unit registry of the game data: registering and destroying many units, and the star-system scan.
#include <benchmark/benchmark.h>

#include "gamedata/GameData.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"

namespace {
const int kUnits = 10000;

// Gives the units the ids 10000 to 19999 and deals them out over 50 systems, 200 to each.
void fill(GameData& data)
{
    for (int i = 0; i < kUnits; ++i)
        data.addSpaceUnit(new SpaceUnit(10000 + i, SPACEUNIT_SPACESHIP, -1, i % 50, LOCATION_STARSYSTEM,
                                        Ogre::Vector3::ZERO),
                          false);
}

// Building and destroying the empty GameData is timed as well, but is shared among 10000 units.
// One processed item is one unit both added and destroyed.
void BM_AddAndDestroyUnits(benchmark::State& state)
{
    for (auto _ : state) {
        GameData data("Server");
        fill(data);
        for (int i = 0; i < kUnits; ++i)
            data.removeAndDestroySpaceUnit(10000 + i, false);
    }
    state.SetItemsProcessed(state.iterations() * kUnits);
}
BENCHMARK(BM_AddAndDestroyUnits)->Unit(benchmark::kMillisecond);

// System 7 holds the units 10007, 10057 and so on, 200 of the 10000. The result map is reused
// between iterations.
void BM_UnitsInStarsystem(benchmark::State& state)
{
    GameData data("Server");
    fill(data);
    GameData::UnitMap result;
    for (auto _ : state) {
        data.getSpaceUnitsInStarsystem(result, 7);
        benchmark::DoNotOptimize(result.size());
    }
}
BENCHMARK(BM_UnitsInStarsystem)->Unit(benchmark::kMicrosecond);
} // namespace
