// The shipped sound files through the real loader: every category has a channel, every race GUI bank holds
// every cue the widgets and GUI files name, and every file a layer names opens and decodes.
#include <gtest/gtest.h>

#include <filesystem>

#include "audio/AudioTestSupport.h"
#include "audio/device/ISoundSource.h"
#include "audio/device/RecordingSoundEngine.h"
#include "audio/sound/SoundChannel.h"
#include "audio/sound/SoundManager.h"

namespace {

class ShippedSoundsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous = std::filesystem::current_path();
        std::filesystem::current_path(VR_CONTENT_DIR);
        manager.reset(new SoundManager(engine, volume, listener, focus, period));
    }
    void TearDown() override
    {
        manager.reset();
        std::filesystem::current_path(previous);
    }

    SteppedClock clock;
    AudioSandbox sandbox;
    std::filesystem::path previous;
    RecordingSoundEngine engine;
    float volume = 1.0f, period = 100.0f;
    Ogre::Vector3 listener = Ogre::Vector3::ZERO, focus = Ogre::Vector3::ZERO;
    std::unique_ptr<SoundManager> manager;
};

TEST_F(ShippedSoundsTest, EveryCategoryHasAChannelAndTheLoaderLogsNothing)
{
    for (int category = 0; category < SOUND_CATEGORY_NONE; ++category)
        EXPECT_NE(manager->getChannel(category), nullptr) << soundCategoryName(category);
    EXPECT_TRUE(sandbox.lines().empty()) << sandbox.lines().front();
    // The GUI sits above the battle, so no battle channel ducks it.
    const float gui = manager->getChannel(44)->getPriority();
    for (int category = 0; category < 43; ++category)
        EXPECT_LT(manager->getChannel(category)->getPriority(), gui) << soundCategoryName(category);
    EXPECT_GT(manager->getChannel(26)->getPriority(), manager->getChannel(20)->getPriority())
        << "explosions duck engines";
}

TEST_F(ShippedSoundsTest, EveryRaceGuiBankHoldsEveryGuiCue)
{
    const char* const cues[] = {"entered", "confirmed", "confirmed_02", "confirmed_03", "abort", "error", "warning",
                                "toggle_on", "toggle_off", "list_over", "list_select", "open", "close",
                                "tabbed_panel", "drag_snap", "drag_start", "drag_loop", "drag_abort",
                                "construction_start"};
    for (const char* race : {"humans", "xor", "arthrox"}) {
        manager->selectSoundbank(race);
        ASSERT_NE(manager->getRaceGuiBank(), nullptr) << race;
        EXPECT_EQ(manager->getRaceGuiBank()->raceGuiBank, race);
        for (const char* cue : cues) {
            const CueDefinition* found = manager->findCue("gui", cue);
            ASSERT_NE(found, nullptr) << race << " " << cue;
            EXPECT_GT(found->minPitch, 0.0f) << race << " " << cue;
            EXPECT_GE(found->maxPitch, found->minPitch) << race << " " << cue;
        }
    }
}

TEST_F(ShippedSoundsTest, EveryFileALayerNamesDecodesAndThreeDimensionalCuesAreMono)
{
    size_t files = 0;
    for (const auto& bank : manager->getSoundbanks())
        for (const auto& cue : bank.second->cues)
            for (const auto& layer : cue.second->layers) {
                EXPECT_FALSE(layer.variants.empty()) << bank.first << " " << cue.first;
                for (const auto& variant : layer.variants)
                    for (const std::string& path : variant) {
                        ++files;
                        ISoundSource* source = engine.getSoundSource(path, true);
                        ASSERT_NE(source, nullptr) << path;
                        EXPECT_GT(source->getPlayLength(), 0.0) << path;
                        if (cue.second->is3D) {
                            EXPECT_EQ(source->getChannelCount(), 1) << path;
                        }
                    }
            }
    EXPECT_GT(files, 0u);
}

} // namespace
