// Writing and reading a layout with a module in the network stream form.
#include <benchmark/benchmark.h>

#include <memory>

#include "LayoutBenchWorld.h"
#include "transport/BitStream.h"

// Times a layout's way into the network stream and back, as two separate benchmarks. The read one
// writes the layout once beforehand and then decodes those same bytes in each pass.
static void BM_LayoutStreamWrite(benchmark::State& state)
{
    std::unique_ptr<SpaceshipLayout> layout(layoutbench::world().makeLayout());
    for (auto _ : state) {
        BitStream stream;
        layout->writeToBitStream(stream);
        benchmark::DoNotOptimize(stream.getNumberOfBitsUsed());
    }
}
BENCHMARK(BM_LayoutStreamWrite);

static void BM_LayoutStreamRead(benchmark::State& state)
{
    std::unique_ptr<SpaceshipLayout> layout(layoutbench::world().makeLayout());
    BitStream written;
    layout->writeToBitStream(written);
    for (auto _ : state) {
        // A new stream over the same bytes starts reading at the front again; one kept between
        // passes would already be at its end.
        BitStream stream(written.getData(), written.getNumberOfBytesUsed());
        std::unique_ptr<SpaceshipLayout> read(SpaceshipLayout::SpaceshipLayoutFromStream(stream));
        benchmark::DoNotOptimize(read.get());
    }
}
BENCHMARK(BM_LayoutStreamRead);
