// The sound manager on OpenAL Soft's loopback device: what is rendered follows the distance fall-off, the
// ducking of a lower channel under a loud higher one, and a timed cue's level.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "audio/AudioTestSupport.h"
#include "audio/SoundMessage.h"
#include "audio/device/OpenAlSoundEngine.h"
#include "audio/sound/SoundChannel.h"
#include "audio/sound/SoundManager.h"

namespace {

// Opens the device and sizes every rendered block. By integer division 44100 * 15 / 1000 is 661,
// the length asked of the engine for each 15 ms step.
const int kRate = 44100;

// Minimum and maximum pitch are both 1, so no pitch variation can disturb a measured level. The
// extra XML goes in ahead of the layers; with loop false the cue ends by itself.
std::string loopCue(const std::string& id, bool is3D, const std::string& extra = "", bool loop = true)
{
    return "<cue><id>" + id + "</id><sound3D>" + (is3D ? "true" : "false") +
           "</sound3D><minPitch>1</minPitch><maxPitch>1</maxPitch>" + extra + "<layers><layer><loop>" +
           (loop ? "true" : "false") + "</loop><files><file>tone.ogg</file></files></layer></layers></cue>";
}

// Presets made here share one range, fade rate and set of mixer thresholds and rates, so channels
// in a test differ only by id, priority and the extra XML.
std::string channel(const std::string& id, int priority, const std::string& extra = "")
{
    return "<preset><id>" + id + "</id><range>100</range><priority>" + std::to_string(priority) +
           "</priority><fadeChangeRate>10</fadeChangeRate><cueCount>4</cueCount>" + extra +
           "<channelMixer><thresholdMin>0.5</thresholdMin><thresholdMax>1.0</thresholdMax><rateDown>50</rateDown>"
           "<rateUp>5000</rateUp></channelMixer></preset>";
}

class SoundMixingLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine = OpenAlSoundEngine::openLoopback(kRate);
        ASSERT_NE(nullptr, engine) << "OpenAL Soft's loopback device";
        // A rolloff factor of 0 switches off OpenAL's own distance attenuation. Otherwise it would
        // multiply with the manager's fall-off and the measured ratio would not be that of the
        // curve.
        engine->setRolloffFactor(0.0f);
        previous = std::filesystem::current_path();
        std::filesystem::create_directories(sandbox.files());
        // The bank, config and preset files are named by relative paths, so the sandbox must be
        // the working directory before build() runs.
        std::filesystem::current_path(sandbox.files());
        sandbox.copy(toneFixture(), "snd/tone.ogg");
    }
    void TearDown() override
    {
        // The manager was built on a reference to the engine, so it goes first, while the engine
        // still exists and the sandbox is still the working directory.
        manager.reset();
        std::filesystem::current_path(previous);
    }
    // Call once per test, before send() or heard(). The three XML files have to be on disk before
    // the manager is constructed with their names.
    void build(const std::string& cues, const std::string& presets)
    {
        sandbox.write("b.xml", "<soundbank><id>b</id><fileDirectory>snd</fileDirectory>" + cues + "</soundbank>");
        // Focus everywhere, so only the fall-off depends on the distance.
        sandbox.write("config.xml", "<sound><focus><volumeMin>1</volumeMin><volumeMax>1</volumeMax></focus>"
                                    "<soundbanks><file>b.xml</file></soundbanks></sound>");
        sandbox.write("presets.xml", "<soundbankPresets>" + presets + "</soundbankPresets>");
        manager.reset(new SoundManager(*engine, volume, listener, focus, period, 15.0f, "config.xml", "presets.xml"));
    }
    // Hands the message straight to the manager's receiver. The category decides which channel
    // plays the cue, so it has to fit the preset the test has built.
    void send(int object, const std::string& cue, int category, int command, float value = 1.0f,
              const Ogre::Vector3& position = Ogre::Vector3::ZERO)
    {
        SoundMessage message(object, "b", cue, category, position, Ogre::Vector3::ZERO, value);
        // The constructor has no argument for the command; it travels in the channel field.
        message.channel = command;
        manager->getSoundReceiver()->handleMessage(message);
    }
    // Steps the manager and the device together for the milliseconds; the RMS of what was rendered.
    double heard(int ms)
    {
        double sum = 0;
        size_t count = 0;
        // Time advances in whole 15 ms steps, rounded up: heard(100) runs 7 steps or 105 ms,
        // heard(200) 14 steps or 210 ms, heard(300) exactly 20.
        for (int done = 0; done < ms; done += 15) {
            // The order matters: the clock moves first, the manager then updates its sounds for
            // that time, and the block rendered last carries the result.
            SteppedClock::advanceMs(15);
            manager->step(15.0f);
            for (float f : engine->render(kRate * 15 / 1000)) {
                sum += static_cast<double>(f) * f;
                ++count;
            }
        }
        // Without samples, as for zero milliseconds, the answer is 0 instead of a division by
        // zero.
        return count ? std::sqrt(sum / static_cast<double>(count)) : 0.0;
    }

    SteppedClock clock;
    AudioSandbox sandbox;
    std::shared_ptr<OpenAlSoundEngine> engine;
    std::filesystem::path previous;
    float volume = 1.0f, period = 100.0f;
    Ogre::Vector3 listener = Ogre::Vector3::ZERO, focus = Ogre::Vector3::ZERO;
    std::unique_ptr<SoundManager> manager;
};

TEST_F(SoundMixingLoopbackTest, TheRenderedLevelFollowsTheFallOffCurve)
{
    // The point at 50 lies on the straight line from 1 at distance 0 to 0 at the range of 100.
    build(loopCue("hum", true),
          channel("engine_fighter", 10, "<fallOffCurve><point><x>50</x><y>0.5</y></point></fallOffCurve>"));
    // Straight ahead of the listener, so the pan does not change the sum of both channels.
    send(1, "hum", 20, SoundMessage::PLAY_CUE, 1.0f, Ogre::Vector3(0, 0, -25));
    // The result is thrown away: these steps let the level settle, so that the start of the sound
    // does not pull down the mean that follows.
    heard(100);
    const double near = heard(300);
    EXPECT_GT(near, 0.05);
    // The first object must be silent before the second one starts, or both hums would add up in
    // the second measurement.
    send(1, "hum", 20, SoundMessage::STOP_OBJECT_SOUNDS);
    heard(100);
    EXPECT_LT(heard(100), 1e-4) << "stopped";
    send(2, "hum", 20, SoundMessage::PLAY_CUE, 1.0f, Ogre::Vector3(0, 0, -75));
    heard(100);
    // 0.75 at 25, 0.25 at 75.
    EXPECT_NEAR(heard(300) / near, 1.0 / 3.0, 0.04);
}

TEST_F(SoundMixingLoopbackTest, ALoudHigherChannelDucksTheLowerOneToATenth)
{
    // The hum loops so that there is something to duck throughout, while the blast plays once so
    // that its end can be waited for.
    build(loopCue("hum", false) + loopCue("blast", false, "", false),
          channel("engine_fighter", 10) + channel("explosion_small", 80));
    send(1, "hum", 20, SoundMessage::PLAY_CUE);
    heard(100);
    const double alone = heard(300);
    EXPECT_GT(alone, 0.05);
    send(2, "blast", 26, SoundMessage::PLAY_CUE);
    // The one-second blast plays over the ducked hum; the hum climbs back slowly once it has ended.
    SoundChannel* blasts = manager->getChannel(26);
    // Single steps notice the end of the blast within 15 ms. The limit of 200 steps, 3 seconds,
    // makes a blast that never ends fail the assertion below instead of hanging the test.
    for (int i = 0; i < 200 && blasts->getActiveCount() > 0; ++i)
        heard(15);
    ASSERT_EQ(blasts->getActiveCount(), 0u);
    // Only 4 steps are measured, because a longer window would take in more of the climb back.
    // Ratios from 0.06 to 0.14 pass.
    EXPECT_NEAR(heard(60) / alone, 0.1, 0.04) << "ducked to a tenth";
    EXPECT_FLOAT_EQ(blasts->getMixerFactor(), 1.0f) << "the blast has ended: the hum climbs back from here";
}

TEST_F(SoundMixingLoopbackTest, ATimedCueIsHeardAtItsLevel)
{
    build(loopCue("motion", false,
                  "<specialFader><fadeInSpeed>100</fadeInSpeed><fadeOutSpeed>200</fadeOutSpeed><hold>5000</hold>"
                  "<silentStart>true</silentStart><minPitch>1</minPitch><maxPitch>1</maxPitch></specialFader>"),
          channel("generic", 10));
    send(1, "motion", 44, SoundMessage::PLAY_CUE);
    heard(100);
    EXPECT_LT(heard(200), 1e-4) << "silent until the first trigger";
    send(1, "motion", 44, SoundMessage::TRIGGER_CUE, 1.0f);
    // The 210 ms rendered here are left out of the measurement, so the fade to the triggered level
    // does not count.
    heard(200);
    const double full = heard(300);
    EXPECT_GT(full, 0.05);
    // Same object and cue as before, so the trigger changes the level of the running sound. RMS
    // grows linearly with gain, so half the level gives a ratio of 0.5, not the 0.25 that power
    // would give.
    send(1, "motion", 44, SoundMessage::TRIGGER_CUE, 0.5f);
    heard(200);
    EXPECT_NEAR(heard(300) / full, 0.5, 0.04);
}

} // namespace
