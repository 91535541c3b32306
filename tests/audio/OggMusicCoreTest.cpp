/*
 * Checks how OggMusicCore turns theme triggers into playing loops, fades and returns to earlier
 * themes. Most tests run it on a NullSoundEngine, whose sounds advance with the stepped clock, and
 * read the result from the volumes of the sounds still playing. The loopback test renders real
 * samples through OpenAL instead and measures their level, and the last test loads the shipped
 * sound track. A core is created from a description file, which must exist beforehand together
 * with the loops it names.
 */
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "audio/device/NullSoundEngine.h"
#include "audio/device/OpenAlSoundEngine.h"
#include "audio/music/OggMusicCore.h"

namespace {

// A sound track of the tone: base themes 1 (two layers) and 2, event theme 3, and the faulty entries.
const char* const kSoundTrack = R"(<soundtrack>
  <theme id="1" type="1" low="tone.ogg" high="tone.ogg"/>
  <theme id="2" type="3" low="tone.ogg"/>
  <theme id="2" type="1" low="tone.ogg"/>
  <theme id="3" type="3" low="tone.ogg"/>
  <theme id="5" type="1" low="/etc/passwd"/>
  <theme id="6" type="1" low="../tone.ogg"/>
  <theme id="7" type="1" low="missing.ogg"/>
  <theme type="1" low="tone.ogg"/>
</soundtrack>)";

} // namespace

class OggMusicCoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tone lies beside the description because the description names it relative to its
        // own folder.
        sandbox.copy(toneFixture(), "music/tone.ogg");
        description = sandbox.write("music/soundtrack.xml", kSoundTrack);
        // Reads the description at once, so both files have to be in place by now. If it fails,
        // the ASSERT below keeps the test body from running.
        core = OggMusicCore::create(engine, description);
        ASSERT_NE(nullptr, core);
    }
    // The volumes of the engine's sounds that still play, in the order they were started.
    std::vector<float> playing()
    {
        // A theme of two layers adds its low sound first and its high one second, so the index
        // tells the layers apart.
        std::vector<float> volumes;
        for (const auto& sound : engine->getSounds())
            if (!sound->isFinished())
                volumes.push_back(sound->getVolume());
        return volumes;
    }
    void run(double ms)
    {
        // Small steps with an update after each let fades and the end of an event be handled close
        // to the moment they fall due. A time that is no multiple of 50 is rounded up to a whole
        // step.
        for (double done = 0; done < ms; done += 50) {
            SteppedClock::advanceMs(50);
            engine->update();
            core->update();
        }
    }

    SteppedClock clock;
    AudioSandbox sandbox;
    std::shared_ptr<NullSoundEngine> engine = std::make_shared<NullSoundEngine>();
    std::string description;
    std::unique_ptr<OggMusicCore> core;
};

TEST_F(OggMusicCoreTest, ReadsTheDescriptionAndRefusesWhatIsUnsafe)
{
    EXPECT_EQ(1, core->getTypeOfTheme(1));
    // The first entry for id 2 says type 3 and the second type 1.
    EXPECT_EQ(1, core->getTypeOfTheme(2)) << "a theme id given twice keeps the later entry";
    EXPECT_EQ(3, core->getTypeOfTheme(3));
    EXPECT_EQ(0, core->getTypeOfTheme(9));
    EXPECT_EQ(1u, sandbox.count("refused the file name /etc/passwd"));
    EXPECT_EQ(1u, sandbox.count("refused the file name ../tone.ogg"));
    EXPECT_EQ(1u, sandbox.count("missing loop"));
    EXPECT_EQ(1u, sandbox.count("without a valid id and type"));
    EXPECT_EQ(MusicCore::UNKNOWN_THEME, core->triggerMusicTheme(9, 1.0f));
    // A missing file costs the theme its sound but not its entry, so it can be triggered and
    // becomes the current one.
    EXPECT_EQ(MusicCore::OK, core->triggerMusicTheme(7, 1.0f)) << "a silent theme still plays";
    EXPECT_EQ(7, core->getCurrentSnippetId());
    EXPECT_TRUE(playing().empty());
    EXPECT_EQ(1u, sandbox.count("missing loop")) << "logged once";
    EXPECT_EQ(nullptr, OggMusicCore::create(engine, sandbox.files() + "none.xml"));
}

TEST_F(OggMusicCoreTest, ATriggerCrossFadesAndTheIntensityMixesTheHighLayer)
{
    ASSERT_EQ(MusicCore::OK, core->triggerMusicTheme(1, 0.5f));
    // A full fade lasts one second, so the new theme has reached its final volume here.
    run(1000);
    EXPECT_EQ((std::vector<float>{1.0f, 0.5f}), playing()) << "low at full, high at the intensity";
    core->triggerMusicTheme(1, 0.2f);
    EXPECT_EQ((std::vector<float>{1.0f, 0.2f}), playing()) << "the same theme only mixes anew";
    core->setVolume(0.5f);
    // The core's volume scales both layers: 0.5 times 1.0 and 0.5 times 0.2.
    EXPECT_EQ((std::vector<float>{0.5f, 0.1f}), playing());
    core->setVolume(1.0f);
    core->triggerMusicTheme(2, 0.2f);
    run(500);
    const std::vector<float> halfway = playing();
    // Both layers of theme 1 are still fading out while the single layer of theme 2 fades in.
    ASSERT_EQ(3u, halfway.size());
    EXPECT_NEAR(0.5f, halfway[0], 0.01f) << "the old theme halfway out";
    EXPECT_NEAR(0.5f, halfway[2], 0.01f) << "the new one halfway in";
    // Brings the fade to 1100 ms, past its end, so the sounds of the old theme must be gone.
    run(600);
    EXPECT_EQ(std::vector<float>{1.0f}, playing());
    EXPECT_EQ(2, core->getCurrentSnippetId());
}

TEST_F(OggMusicCoreTest, AnEventThemePlaysOnceThenTheBaseThemeReturns)
{
    core->triggerMusicTheme(2, 1.0f);
    run(1000);
    core->triggerMusicTheme(3, 1.0f);
    EXPECT_EQ(3, core->getCurrentSnippetId());
    // Longer than the event by 200 ms, so the core has noticed its end and gone back to the last
    // base theme.
    run(1200);  // the event is one second long
    EXPECT_EQ(2, core->getCurrentSnippetId());
    // Lets the returning theme finish its fade, which leaves one sound at full volume.
    run(1100);
    EXPECT_EQ(std::vector<float>{1.0f}, playing());
}

TEST_F(OggMusicCoreTest, HoldStopMenuAndCutScene)
{
    core->triggerMusicTheme(1, 0.5f);
    core->holdCurrentIntensity(true);
    core->triggerMusicTheme(1, 0.9f);
    EXPECT_FLOAT_EQ(0.5f, core->getIntensity()) << "held";
    core->holdCurrentIntensity(false);

    EXPECT_EQ(MusicCore::OK, core->menuModeEnter(2, 1.0f));
    EXPECT_EQ(2, core->getCurrentSnippetId());
    // Accepted but not played: menu mode shields its theme from ordinary triggers.
    core->triggerMusicTheme(1, 1.0f);
    EXPECT_EQ(2, core->getCurrentSnippetId()) << "the menu theme stays";
    EXPECT_EQ(MusicCore::OK, core->menuModeLeave());
    // The second leave finds no menu mode to end and says so instead of answering OK.
    EXPECT_EQ(MusicCore::NOT_ACTIVE, core->menuModeLeave());

    EXPECT_EQ(MusicCore::OK, core->cutSceneEnter(3, 1.0f));
    EXPECT_TRUE(core->cutSceneIsActive());
    EXPECT_EQ(MusicCore::OK, core->cutSceneLeave(true, false));
    EXPECT_FALSE(core->cutSceneIsActive());
    EXPECT_EQ(1, core->getCurrentSnippetId()) << "back to what played before";

    core->stopMusic(true);
    EXPECT_EQ(-1, core->getCurrentSnippetId());
    EXPECT_TRUE(playing().empty());
    // Stopping cleared the current snippet but not the memory of the base theme, so the core can
    // still return to it.
    EXPECT_EQ(MusicCore::OK, core->returnToBaseTheme(true));
    EXPECT_EQ(1, core->getCurrentSnippetId());
}

TEST(OggMusicCoreLoopbackTest, TheMusicIsHeardAndItsVolumeFollowsTheCore)
{
    AudioSandbox sandbox;
    SteppedClock clock;
    sandbox.copy(toneFixture(), "music/tone.ogg");
    const std::string description =
        sandbox.write("music/soundtrack.xml", R"(<soundtrack><theme id="1" type="1" low="tone.ogg"/></soundtrack>)");
    std::shared_ptr<OpenAlSoundEngine> engine = OpenAlSoundEngine::openLoopback(44100);
    ASSERT_NE(nullptr, engine);
    auto core = OggMusicCore::create(engine, description);
    ASSERT_NE(nullptr, core);
    core->triggerMusicTheme(1, 1.0f);
    // The core's fade follows this clock, while the device moves on only when render is called.
    // One jump of a second therefore completes the fade in before any sample is drawn.
    SteppedClock::advanceMs(1000);
    core->update();
    auto level = [&] {
        // 2205 frames are 50 ms at 44100 Hz and are thrown away; the 4410 measured below are 100
        // ms.
        engine->render(2205);  // the device takes a change at its next mixing step
        const std::vector<float> frames = engine->render(4410);
        double sum = 0;
        for (float f : frames)
            sum += static_cast<double>(f) * f;
        return std::sqrt(sum / static_cast<double>(frames.size()));
    };
    const double full = level();
    // Shows that something is heard at all, and keeps the ratio below from dividing by almost
    // nothing.
    EXPECT_GT(full, 0.1);
    core->setVolume(0.25f);
    EXPECT_NEAR(0.25, level() / full, 0.05);
}

// The shipped sound track holds the intro video's cut-scene theme (mission 1's video goal names 50), and
// entering the cut scene with it plays its loop.
TEST(OggMusicCoreShippedTest, TheIntroVideosCutSceneThemePlays)
{
    SteppedClock clock;
    auto engine = std::make_shared<NullSoundEngine>();
    std::unique_ptr<OggMusicCore> core =
        OggMusicCore::create(engine, std::string(VR_CONTENT_DIR) + "/media/audio/music/soundtrack.xml");
    ASSERT_NE(nullptr, core);
    // The type is checked apart from the entry, since an id missing from the sound track would
    // give 0.
    EXPECT_EQ(MusicCore::THEME_BASE, core->getTypeOfTheme(50));
    EXPECT_EQ(MusicCore::OK, core->cutSceneEnter(50, 1.0f));
    EXPECT_TRUE(core->cutSceneIsActive());
    EXPECT_FALSE(engine->getSounds().empty()) << "no loop plays";
}
