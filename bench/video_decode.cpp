// Decoding, converting and blitting the shipped story videos and a full-HD clip, frame by frame on a stepped
// clock: the time per frame should grow with the picture's pixels. The blit is the copy a clip makes into its
// texture's buffer, here into memory of the 32-bit format a render system without 24-bit texels gives. Run from the checkout, or name the content folder in
// VR_CONTENT and the test fixtures' folder (which holds the full-HD clip of tools/make_video) in VR_FIXTURES.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <OgrePixelFormat.h>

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
    const auto width = static_cast<Ogre::uint32>(decoder.getWidth());
    const auto height = static_cast<Ogre::uint32>(decoder.getHeight());
    std::vector<uint8_t> texels(static_cast<size_t>(width) * height * 4);
    const Ogre::PixelBox target(width, height, 1, Ogre::PF_X8R8G8B8, texels.data());
    int64_t frames = 0;
    for (auto _ : state) {
        // One frame period further: one packet decoded, one picture converted and blitted.
        benchClock += 10000000 / 15;
        decoder.update();
        const uint8_t* frame = nullptr;
        size_t size = 0;
        if (decoder.currentFrame(frame, size) && size == static_cast<size_t>(width) * height * 3)
            Ogre::PixelUtil::bulkPixelConversion(
                Ogre::PixelBox(width, height, 1, Ogre::PF_R8G8B8, const_cast<uint8_t*>(frame)), target);
        benchmark::DoNotOptimize(texels.data());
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
