// The free-place search on a near-full 20 x 12 layout board: the designer and the default layouts call it
// for every component they place, and a full board is its worst case (every place is tried).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "core/Globals.h"
#include "ships/SlotBoard.h"

namespace {

void useBoardGlobals()
{
    static bool loaded = false;
    if (loaded)
        return;
    const std::string path = "/tmp/vr-slotboard-bench-globals.xml";
    if (std::FILE* file = std::fopen(path.c_str(), "w")) {
        std::fputs("<?xml version=\"1.0\"?>\n<unused/>\n<shipdesigner><layoutBoard><cols value=\"20\"/>"
                   "<rows value=\"12\"/></layoutBoard><componentBoard><cols value=\"6\"/><rows value=\"3\"/>"
                   "</componentBoard></shipdesigner>\n",
                   file);
        std::fclose(file);
    }
    loaded = Globals::getSingleton()->load(path);
}

// Every cell a slot except a 2 x 2 hole in the bottom right corner, occupied elsewhere (the layout marks
// used cells 0).
SlotBoard nearFullBoard(bool leaveHole)
{
    SlotBoard board(20, 12);
    if (leaveHole) {
        for (int row = 10; row < 12; ++row)
            for (int col = 18; col < 20; ++col)
                board.setCell(col, row, 1);
    }
    return board;
}

void BM_SlotBoardFind(benchmark::State& state)
{
    useBoardGlobals();
    const bool found = state.range(0) != 0;
    const SlotBoard board = nearFullBoard(found);
    const SlotBoard component(state.range(1) == 1 ? "1" : "110000110000");
    for (auto _ : state) {
        int32_t x = 0, y = 0;
        benchmark::DoNotOptimize(SlotBoard::findFreePosition(board, component, true, x, y));
        benchmark::DoNotOptimize(x + y);
    }
}

} // namespace

// (hole left, component 1 cell or 2 x 2)
BENCHMARK(BM_SlotBoardFind)->Args({1, 1})->Args({1, 4})->Args({0, 4});
