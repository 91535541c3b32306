// Route searches across a large generated grid galaxy: time per search, and heap allocations per search
// once the open heap has grown (the route list's own nodes are the only ones left).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/RouteFinder.h"
#include "gamedata/Starlane.h"
#include "gamedata/Starsystem.h"

namespace {
std::atomic<long long> allocations{0};
}

void* operator new(std::size_t size)
{
    ++allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// The replaced new allocates with malloc, so free is the matching release; GCC cannot see the pairing.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

// A side x side grid of systems, each joined to its right and lower neighbour, slightly jittered.
struct GridGalaxy {
    explicit GridGalaxy(int side) : data("Server")
    {
        auto* galaxy = new GalaxyData(&data);
        data.setGalaxy(galaxy);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                auto* system = new Starsystem(&data, id(x, y, side), L"S");
                system->position = Ogre::Vector3(x * 10.0f + (y % 3), 0.0f, y * 10.0f + (x % 2));
                galaxy->addStarsystem(system);
            }
        int32_t lane = 1;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                if (x + 1 < side)
                    galaxy->addStarlane(new Starlane(lane++, id(x, y, side), id(x + 1, y, side)));
                if (y + 1 < side)
                    galaxy->addStarlane(new Starlane(lane++, id(x, y, side), id(x, y + 1, side)));
            }
        galaxy->registerStarlanes();
        faction = new Faction(&data);
        faction->id = 0;
        for (const auto& entry : galaxy->getStarsystemMap())
            faction->exploredStarsystems.insert(entry.first);
        data.addFaction(faction);
    }
    static int32_t id(int x, int y, int side) { return 1 + y * side + x; }

    GameData data;
    Faction* faction;
};

void BM_RouteSearch(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    GridGalaxy grid(side);
    GalaxyData* galaxy = grid.data.getGalaxy();
    Starsystem* start = galaxy->getStarsystem(GridGalaxy::id(0, 0, side));
    Starsystem* goal = galaxy->getStarsystem(GridGalaxy::id(side - 1, side - 1, side));
    RouteFinder* finder = RouteFinder::getSingleton();
    RouteFinder::SystemList route;
    finder->search(galaxy, grid.faction, start, goal, route); // grows the open heap once
    long long before = allocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(finder->search(galaxy, grid.faction, start, goal, route));
    }
    state.counters["allocations_per_search"] =
        benchmark::Counter(static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations()));
    state.counters["route_length"] = static_cast<double>(route.size());
    state.counters["systems"] = static_cast<double>(side * side);
    RouteFinder::destroySingleton();
}
BENCHMARK(BM_RouteSearch)->Arg(32)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace
