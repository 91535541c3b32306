// Adding and finding records in the named-object registry: the duplicate-record check must keep add O(1),
// so the cost per record stays flat from 1,000 to 10,000 records.
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/ResourceMananger.h"

namespace {

// Times filling a registry with named records and looking them all up again. Names and records are
// made before the timed loops, so building the strings is not counted. The registry gets pointers
// into a vector that is sized once and outlives it, and both benchmarks release the category with
// false before the registry goes.
struct Record {
    int id = 0;
};

std::vector<std::string> makeNames(int count)
{
    std::vector<std::string> names;
    names.reserve(count);
    for (int i = 0; i < count; ++i)
        names.push_back("Record_" + std::to_string(i));
    return names;
}

void BM_AddRecords(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::vector<std::string> names = makeNames(count);
    std::vector<Record> records(count);
    for (auto _ : state) {
        // The registry is built, filled and released inside the loop, so a round's time covers all
        // three, and each add meets a name not yet in the category.
        ResourceMananger registry;
        for (int i = 0; i < count; ++i)
            registry.addResource("Records", names[i], &records[i]);
        benchmark::DoNotOptimize(registry.getTable<Record>("Records"));
        registry.releaseCategory("Records", false);
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.SetComplexityN(count);
}
BENCHMARK(BM_AddRecords)->RangeMultiplier(10)->Range(1000, 10000)->Complexity(benchmark::oN);

void BM_GetRecords(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::vector<std::string> names = makeNames(count);
    std::vector<Record> records(count);
    ResourceMananger registry;
    // Filling happens before the timed loop, so only the lookups count.
    for (int i = 0; i < count; ++i)
        registry.addResource("Records", names[i], &records[i]);
    for (auto _ : state) {
        for (int i = 0; i < count; ++i)
            benchmark::DoNotOptimize(registry.getResource<Record>("Records", names[i]));
    }
    registry.releaseCategory("Records", false);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_GetRecords)->Arg(10000);

} // namespace
