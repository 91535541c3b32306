// Decoding and converting the shipped story videos and a full-HD clip, frame by frame on a stepped clock: the
// time per frame should grow with the picture's pixels. Run from the checkout, or name the content folder in
// VR_CONTENT and the test fixtures' folder (which holds the full-HD clip of tools/make_video) in VR_FIXTURES.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "audio/video/TheoraDecoder.h"

namespace {

int64_t benchClock = 0;

std::filesystem::path shippedVideo(const char* file)
{
    const char* content = std::getenv("VR_CONTENT");
    return std::filesystem::absolute(content ? content : "content") / "media" / "videos" / file;
}

std::filesystem::path fixtureVideo(const char* file)
{
    const char* fixtures = std::getenv("VR_FIXTURES");
    return std::filesystem::absolute(fixtures ? fixtures : "tests/fixtures") / "video" / file;
}

void decodeFrames(benchmark::State& state, const std::filesystem::path& path)
{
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
    decodeFrames(state, shippedVideo("intro.ogv"));
}
void BM_DecodeWideFrame(benchmark::State& state)
{
    decodeFrames(state, shippedVideo("wide.ogv"));
}
void BM_DecodeFullHdFrame(benchmark::State& state)
{
    decodeFrames(state, fixtureVideo("full_hd.ogv"));
}

} // namespace

BENCHMARK(BM_DecodeIntroFrame);
BENCHMARK(BM_DecodeWideFrame);
BENCHMARK(BM_DecodeFullHdFrame);
