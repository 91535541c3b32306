/*
 * Tests the two sound engines behind one set of playing calls. The OpenAL engine runs on a
 * loopback device, where sound exists only as far as render asks for it: a test changes a
 * property, renders some milliseconds and compares the level of the samples. Rendering is thus
 * also what moves play positions forward and brings a one-shot to its end. The NullSoundEngine
 * produces no samples and takes its positions from the stepped clock, so they can be checked
 * almost exactly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "AudioTestSupport.h"
#include "audio/device/NullSoundEngine.h"
#include "audio/device/OpenAlSoundEngine.h"

namespace {

const int kRate = 44100;

// The root mean square of one channel (0 left, 1 right) of interleaved stereo frames.
double rms(const std::vector<float>& frames, int channel)
{
    double sum = 0.0;
    // Left and right samples alternate, so there are half as many frames as values.
    const size_t count = frames.size() / 2;
    for (size_t i = 0; i < count; ++i)
        sum += static_cast<double>(frames[i * 2 + channel]) * frames[i * 2 + channel];
    // No frames give 0 instead of a division by zero.
    return count ? std::sqrt(sum / static_cast<double>(count)) : 0.0;
}

// Averages the power of both channels, not their levels, so the result equals the root mean square
// over all the samples.
double level(const std::vector<float>& frames) { return std::sqrt((rms(frames, 0) * rms(frames, 0) + rms(frames, 1) * rms(frames, 1)) / 2.0); }

// 250 ms become 11025 frames; a fraction of a frame is cut off.
size_t framesOf(double ms) { return static_cast<size_t>(ms * kRate / 1000.0); }

// The device takes a changed property at its next mixing step: the first 50 ms after a change are let go.
std::vector<float> settled(OpenAlSoundEngine& engine, double ms)
{
    engine.render(framesOf(50));
    return engine.render(framesOf(ms));
}

} // namespace

class LoopbackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine = OpenAlSoundEngine::openLoopback(kRate);
        ASSERT_NE(nullptr, engine) << "OpenAL Soft's loopback device";
        // With no rolloff, distance does not weaken a sound, so levels depend only on what a test
        // sets.
        engine->setRolloffFactor(0.0f);
    }
    AudioSandbox sandbox;
    std::shared_ptr<OpenAlSoundEngine> engine;
};

TEST_F(LoopbackTest, AToneIsHeardAtTheVolumeItIsGiven)
{
    auto sound = engine->play2D(toneFixture());
    ASSERT_NE(nullptr, sound);
    // A sine of amplitude 0.5 has a root mean square of about 0.35, so 0.1 leaves room for what
    // the mixer does. The volume tests below compare with this measured level instead of a fixed
    // number.
    const double full = level(settled(*engine, 250));
    EXPECT_GT(full, 0.1) << "a sine of amplitude 0.5";
    sound->setVolume(0.5f);
    const double half = level(settled(*engine, 250));
    EXPECT_NEAR(0.5, half / full, 0.03);
    sound->setVolume(0.0f);
    EXPECT_LT(level(settled(*engine, 100)), 1e-4);
}

TEST_F(LoopbackTest, PanMovesTheEnergyBetweenTheChannels)
{
    auto sound = engine->play2D(toneFixture(), true);
    ASSERT_NE(nullptr, sound);
    const std::vector<float> centre = settled(*engine, 200);
    // Compared as a ratio, so the test does not depend on how loud the tone is.
    EXPECT_NEAR(1.0, rms(centre, 0) / rms(centre, 1), 0.1);
    sound->setPan(-1.0f);
    const std::vector<float> left = settled(*engine, 200);
    EXPECT_GT(rms(left, 0), 3.0 * rms(left, 1));
    sound->setPan(1.0f);
    const std::vector<float> right = settled(*engine, 200);
    EXPECT_GT(rms(right, 1), 3.0 * rms(right, 0));
}

TEST_F(LoopbackTest, PlayPositionLengthAndTheEnd)
{
    auto once = engine->play2D(toneFixture());
    auto looped = engine->play2D(toneFixture(), true);
    ASSERT_NE(nullptr, once);
    ASSERT_NE(nullptr, looped);
    EXPECT_NEAR(1000.0, once->getPlayLength(), 1.0);
    EXPECT_EQ(1, once->getSoundSource()->getChannelCount());
    engine->render(framesOf(500));
    // The tolerance is wide because the position moves on in mixing steps, not frame by frame.
    EXPECT_NEAR(500.0, once->getPlayPosition(), 60.0);
    EXPECT_FALSE(once->isFinished());
    // 1200 ms in all, which is past the tone's 1000 ms.
    engine->render(framesOf(700));
    EXPECT_TRUE(once->isFinished()) << "a one-shot ends";
    engine->render(framesOf(2500));
    EXPECT_FALSE(looped->isFinished()) << "a loop never does";
    // After 3700 ms the one-shot is long over, so whatever is heard comes from the loop alone.
    EXPECT_GT(level(engine->render(framesOf(200))), 0.1) << "the stream still plays after its third turn";
    EXPECT_TRUE(looped->setPlayPosition(250.0));
    EXPECT_NEAR(250.0, looped->getPlayPosition(), 60.0);
    looped->stop();
    EXPECT_TRUE(looped->isFinished());
}

TEST_F(LoopbackTest, PausedSoundsWaitAndRemovingTheSourcesStopsEverything)
{
    auto sound = engine->play2D(toneFixture(), true, true);
    ASSERT_NE(nullptr, sound);
    // Rendered without letting a first part go, so that even a short burst at the start would
    // show.
    EXPECT_LT(level(engine->render(framesOf(100))), 1e-4) << "started paused";
    sound->setIsPaused(false);
    EXPECT_GT(level(settled(*engine, 100)), 0.1);
    // With false the engine only looks the source up and does not load it, which makes the null
    // after the removal meaningful.
    EXPECT_NE(nullptr, engine->getSoundSource(toneFixture(), false));
    engine->removeAllSoundSources();
    EXPECT_TRUE(sound->isFinished());
    EXPECT_EQ(nullptr, engine->getSoundSource(toneFixture(), false));
    EXPECT_LT(level(settled(*engine, 100)), 1e-4);
    sound->setVolume(1.0f);  // the handle stays usable and silent
}

TEST_F(LoopbackTest, AMissingFileGivesNoSoundAndALine)
{
    EXPECT_EQ(nullptr, engine->play2D("no/such/file.ogg"));
    EXPECT_EQ(nullptr, engine->play3D("no/such/file.ogg", Ogre::Vector3::ZERO));
    EXPECT_EQ(2u, sandbox.count("SOUND: could not read the Ogg Vorbis file no/such/file.ogg"));
    // This file exists but cannot be decoded, a different road to the same null.
    const std::string notOgg = sandbox.write("noise.ogg", "this is no Ogg Vorbis file");
    EXPECT_EQ(nullptr, engine->play2D(notOgg));
}

TEST_F(LoopbackTest, EffectsAreOfferedOnlyWhenAsked)
{
    auto plain = engine->play2D(toneFixture(), true);
    auto effected = engine->play2D(toneFixture(), true, false, true);
    ASSERT_NE(nullptr, effected);
    // The control exists only for a sound started with the fourth argument set, so callers have to
    // be ready for null.
    EXPECT_EQ(nullptr, plain->getSoundEffectControl());
    ISoundEffectControl* effects = effected->getSoundEffectControl();
    ASSERT_NE(nullptr, effects);
    effects->enableParamEqSoundEffect(440.0f, 12.0f, -15.0f);
    effects->enableWavesReverbSoundEffect(0.0f, -10.0f, 1000.0f, 0.5f);
    effects->enableCompressorSoundEffect(0.0f, 10.0f, 200.0f, -20.0f, 3.0f, 4.0f);
    EXPECT_GT(level(engine->render(framesOf(200))), 0.05) << "still heard";
    effects->disableAllEffects();
}

TEST(NullSoundEngineTest, SoundsRunThroughTheirLengthOnTheClock)
{
    SteppedClock clock;
    NullSoundEngine engine;
    auto once = engine.play2D(toneFixture());
    auto looped = engine.play2D(toneFixture(), true);
    auto paused = engine.play2D(toneFixture(), false, true);
    ASSERT_NE(nullptr, once);
    SteppedClock::advanceMs(600.0);
    EXPECT_NEAR(600.0, once->getPlayPosition(), 1e-6);
    EXPECT_FALSE(once->isFinished());
    once->setPlaybackSpeed(2.0f);
    SteppedClock::advanceMs(200.0);
    // 600 ms at normal speed and 200 ms at double speed add up to exactly the tone's 1000 ms, so
    // reaching the end already counts as finished.
    EXPECT_TRUE(once->isFinished()) << "400 ms more at double speed";
    EXPECT_FALSE(looped->isFinished());
    EXPECT_NEAR(800.0, looped->getPlayPosition(), 1e-6);
    EXPECT_FALSE(paused->isFinished());
    EXPECT_EQ(0.0, paused->getPlayPosition());
    // The engine forgets a sound only when it is both finished and no longer held. The loop and
    // the paused sound are still held and unfinished, which leaves two.
    once.reset();
    engine.update();
    EXPECT_EQ(2u, engine.getSoundCount()) << "the finished sound nobody holds is forgotten";
}
