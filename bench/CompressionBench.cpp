// bzip2 both ways on about 1 MB of savegame-like XML, with the compression ratio as a counter.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "network/CompressedPayload.h"

namespace {

// Repetitive elements with varying numbers, the way a saved match looks.
std::string savegameLikeXml() {
    std::string xml = "<?xml version=\"1.0\" ?>\n<savegame version=\"1\">\n";
    // The size is tested before an element is added, so the text ends less than one element beyond
    // 1 MiB, plus the closing tag.
    for (int i = 0; xml.size() < 1024 * 1024; ++i) {
        // The numbers come from the index alone, which keeps the text, and with it the ratio,
        // comparable between runs. Element 1 has faction 1, layout 563 (7919 modulo 613), position
        // 37.25 / 91.5, armor 101 and shield 1.
        xml += "  <spaceunit id=\"" + std::to_string(i) + "\" faction=\"" + std::to_string(i % 8) +
               "\" type=\"spaceship\" layout=\"" + std::to_string((i * 7919) % 613) + "\">\n"
               "    <position x=\"" + std::to_string((i * 37) % 10000) + ".25\" y=\"" +
               std::to_string((i * 91) % 5000) + ".5\" z=\"0\" />\n"
               "    <hitpoints armor=\"" + std::to_string(100 + i % 400) + "\" shield=\"" +
               std::to_string(i % 250) + "\" />\n  </spaceunit>\n";
    }
    return xml + "</savegame>\n";
}

// Built on the first call and shared by both benchmarks, which fetch it ahead of their timed
// loops.
const std::string& fixture() {
    static const std::string xml = savegameLikeXml();
    return xml;
}

void BM_Compress(benchmark::State& state) {
    const std::string& xml = fixture();
    std::vector<uint8_t> packed;
    for (auto _ : state) {
        CompressedPayload::bzip2CompressBuffer(packed, reinterpret_cast<const uint8_t*>(xml.data()), xml.size());
        benchmark::DoNotOptimize(packed.data());
    }
    // Counts the bytes of the plain XML, as the decompression does, so the two throughputs can be
    // compared directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
    // Plain size over packed size: 1,000,000 bytes packed into 100,000 would give 10.
    state.counters["ratio"] = static_cast<double>(xml.size()) / static_cast<double>(packed.size());
}
BENCHMARK(BM_Compress)->Unit(benchmark::kMillisecond);

void BM_Decompress(benchmark::State& state) {
    const std::string& xml = fixture();
    std::vector<uint8_t> packed;
    // Packed once outside the loop, so only the unpacking is timed.
    CompressedPayload::bzip2CompressBuffer(packed, reinterpret_cast<const uint8_t*>(xml.data()), xml.size());
    std::vector<uint8_t> unpacked;
    for (auto _ : state) {
        const bool ok = CompressedPayload::bzip2DecompressBuffer(unpacked, packed.data(), packed.size(),
                                                                 static_cast<int32_t>(xml.size()));
        benchmark::DoNotOptimize(ok);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
    state.counters["ratio"] = static_cast<double>(xml.size()) / static_cast<double>(packed.size());
}
BENCHMARK(BM_Decompress)->Unit(benchmark::kMillisecond);

}  // namespace
