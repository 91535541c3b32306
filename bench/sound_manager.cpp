// The sound manager's step with every channel of the shipped presets and 100 to 2,000 active cues (time per
// step, which should grow linearly with the cues), the play path of a pooled cue and the camera's timed cue
// (made per request, triggered every frame). Run from the checkout. The play path reports the heap
// allocations of one play: the cue comes from the channel's pool and a new object's entry in the active
// map from the channel's spare entries, so what it counts is the sound device's own sound object (1).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <fstream>
#include <memory>
#include <string>

#include "audio/SoundMessage.h"
#include "audio/device/NullSoundEngine.h"
#include "audio/sound/SoundChannel.h"
#include "audio/sound/SoundManager.h"

// Every heap allocation of the program, counted (the play benchmark reads it around its timed part).
std::atomic<long> allocations{0};

[[gnu::noinline]] void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

struct Rig {
    NullSoundEngine engine;
    float volume = 1.0f, period = 100.0f;
    Ogre::Vector3 listener = Ogre::Vector3::ZERO, focus = Ogre::Vector3::ZERO;
    std::unique_ptr<SoundManager> manager;
    Rig()
    {
        // Run from the checkout, or name the content folder in VR_CONTENT.
        const char* content = std::getenv("VR_CONTENT");
        static const std::filesystem::path folder = std::filesystem::absolute(content ? content : "content");
        std::filesystem::current_path(folder);
        // Pools of 64 in every channel, so that 2,000 cues fit.
        const std::string presets = (std::filesystem::temp_directory_path() / "vr-bench-sound-presets.xml").string();
        std::string text = "<soundbankPresets>";
        for (int category = 0; category < SOUND_CATEGORY_NONE; ++category)
            text += std::string("<preset><id>") + soundCategoryName(category) +
                    "</id><range>1000</range><priority>" + std::to_string(category) +
                    "</priority><cueCount>64</cueCount><channelMixer><thresholdMin>1</thresholdMin>"
                    "<thresholdMax>4</thresholdMax></channelMixer></preset>";
        std::ofstream(presets) << text << "</soundbankPresets>";
        manager.reset(new SoundManager(engine, volume, listener, focus, period, 15.0f, SoundManager::kConfigPath,
                                       presets));
    }
    // A looping GUI cue per object, spread over the channels by category.
    void fill(int cues)
    {
        for (int i = 0; i < cues; ++i) {
            SoundMessage message(i, "gui", "drag_loop", i % 46);
            message.channel = SoundMessage::PLAY_CUE;
            manager->getSoundReceiver()->handleMessage(message);
        }
    }
    size_t active() const
    {
        size_t n = 0;
        for (const auto& channel : manager->getChannels())
            n += channel->getActiveCount();
        return n;
    }
};

void SoundManagerStep(benchmark::State& state)
{
    Rig rig;
    rig.manager->selectSoundbank("humans");
    rig.fill(static_cast<int>(state.range(0)));
    for (auto _ : state)
        rig.manager->step(15.0f);
    state.counters["active"] = static_cast<double>(rig.active());
    state.SetComplexityN(static_cast<int64_t>(rig.active()));
}
BENCHMARK(SoundManagerStep)->Arg(100)->Arg(500)->Arg(1000)->Arg(2000)->Complexity(benchmark::oN);

void SoundManagerPlay(benchmark::State& state)
{
    Rig rig;
    rig.manager->selectSoundbank("humans");
    int object = 0;
    long counted = 0;
    for (auto _ : state) {
        SoundMessage message(object++, "gui", "confirmed", 44);
        message.channel = SoundMessage::PLAY_CUE;
        const long before = allocations.load(std::memory_order_relaxed);
        rig.manager->getSoundReceiver()->handleMessage(message);
        counted += allocations.load(std::memory_order_relaxed) - before;
        state.PauseTiming();
        rig.manager->stopObjectSounds(message);
        rig.manager->step(1000.0f);
        state.ResumeTiming();
    }
    state.counters["allocations_per_play"] =
        benchmark::Counter(static_cast<double>(counted), benchmark::Counter::kAvgIterations);
}
BENCHMARK(SoundManagerPlay);

// The camera's road: a timed cue made for its play request, then a trigger and a step a frame.
void SoundManagerTimedCue(benchmark::State& state)
{
    Rig rig;
    int object = 100000;
    for (auto _ : state) {
        SoundMessage play(object, "camera", "camera_movement", 44);
        play.channel = SoundMessage::PLAY_CUE;
        rig.manager->getSoundReceiver()->handleMessage(play);
        for (int frame = 0; frame < 10; ++frame) {
            SoundMessage motion(object, "camera", "camera_movement", 0.5f);
            motion.channel = SoundMessage::TRIGGER_CUE;
            rig.manager->getSoundReceiver()->handleMessage(motion);
            rig.manager->step(15.0f);
        }
        state.PauseTiming();
        SoundMessage stop(object++, 1.0f);
        rig.manager->stopObjectSounds(stop);
        rig.manager->step(1000.0f);
        rig.manager->step(15.0f);
        state.ResumeTiming();
    }
}
BENCHMARK(SoundManagerTimedCue);

} // namespace
