// Looking a global parameter up by group, section and key, as game rules do many times per round.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "core/Globals.h"

namespace {

// A file of 20 groups x 20 sections x 20 keys, written once to the temporary folder.
std::string writeGlobalsFile()
{
    // Every value is the sum of its three indices, so group7, section11, key3 holds 21. The file
    // has 8000 keys.
    const std::string path = (std::filesystem::temp_directory_path() / "vr-globals-bench.xml").string();
    std::ofstream out(path);
    for (int g = 0; g < 20; ++g) {
        out << "<group" << g << ">";
        for (int s = 0; s < 20; ++s) {
            out << "<section" << s << ">";
            for (int k = 0; k < 20; ++k)
                out << "<key" << k << " value=\"" << (g + s + k) << "\"/>";
            out << "</section" << s << ">";
        }
        out << "</group" << g << ">\n";
    }
    return path;
}

// Loads on the first call and keeps the result for all benchmarks here. The file is deleted
// whether or not loading worked; after a failure the flag stays false and the next call writes and
// loads again.
Globals& loadedGlobals()
{
    static Globals globals;
    static bool loaded = false;
    if (!loaded) {
        const std::string path = writeGlobalsFile();
        loaded = globals.load(path);
        std::remove(path.c_str());
    }
    return globals;
}

// The strings are built outside the loop, so only the lookup is timed.
void BM_NumberLookup(benchmark::State& state)
{
    Globals& globals = loadedGlobals();
    const std::string group = "group7", section = "section11", key = "key3";
    for (auto _ : state)
        benchmark::DoNotOptimize(globals.getNumberOrZero(group, section, key));
}
BENCHMARK(BM_NumberLookup);

// Passes literals, so any conversion to the parameter type is part of each timed call.
void BM_NumberLookupFromLiterals(benchmark::State& state)
{
    Globals& globals = loadedGlobals();
    for (auto _ : state)
        benchmark::DoNotOptimize(globals.getNumberOrZero("group7", "section11", "key3"));
}
BENCHMARK(BM_NumberLookupFromLiterals);

// The group and section exist and only the key is missing, as the keys run from key0 to key19.
void BM_MissingKeyLookup(benchmark::State& state)
{
    Globals& globals = loadedGlobals();
    const std::string group = "group7", section = "section11", key = "absent";
    for (auto _ : state)
        benchmark::DoNotOptimize(globals.getNumberOrZero(group, section, key));
}
BENCHMARK(BM_MissingKeyLookup);

// Passes no key. The section it names holds the plain numbers 7 to 26.
void BM_ColourLookup(benchmark::State& state)
{
    Globals& globals = loadedGlobals();
    const std::string group = "group3", section = "section4";
    for (auto _ : state)
        benchmark::DoNotOptimize(globals.getColourValue(group, section));
}
BENCHMARK(BM_ColourLookup);

} // namespace
