// Decoding and converting the shipped story videos, frame by frame on a stepped clock: the time per frame
// should grow with the picture's pixels. Run from the checkout, or name the content folder in VR_CONTENT.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "audio/video/TheoraDecoder.h"

namespace {

int64_t benchClock = 0;

void decodeFrames(benchmark::State& state, const char* file)
{
    const char* content = std::getenv("VR_CONTENT");
    const std::filesystem::path path =
        std::filesystem::absolute(content ? content : "content") / "media" / "videos" / file;
    TheoraDecoder decoder([] { return benchClock; });
    if (!decoder.open(path.string())) {
        state.SkipWithError(("cannot open " + path.string()).c_str());
        return;
    }
    benchClock = 0;
    decoder.run();
    int64_t frames = 0;
    for (auto _ : state) {
        // One frame period further: one packet decoded, one picture converted.
        benchClock += 10000000 / 15;
        decoder.update();
        if (decoder.takeEndEvent()) {
            state.PauseTiming();
            decoder.open(path.string());
            benchClock = 0;
            decoder.run();
            state.ResumeTiming();
        }
        ++frames;
    }
    state.counters["pixels"] = static_cast<double>(decoder.getWidth()) * decoder.getHeight();
    state.SetItemsProcessed(frames);
}

void BM_DecodeIntroFrame(benchmark::State& state)
{
    decodeFrames(state, "intro.ogv");
}
void BM_DecodeWideFrame(benchmark::State& state)
{
    decodeFrames(state, "wide.ogv");
}

} // namespace

BENCHMARK(BM_DecodeIntroFrame);
BENCHMARK(BM_DecodeWideFrame);
