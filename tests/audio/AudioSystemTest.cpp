/*
 * Drives a whole AudioSystem through its command messages and checks the faders, the listener, the
 * music core and the calls that reach the sound engine. The fixture builds the system on a
 * recording engine and core, with time moved by hand: a test sends a command, steps the clock,
 * ticks and reads the result. A few tests use the standard parts instead, one of them measuring
 * the rendered sound on a loopback device. The rest cover start-up without a ready core, a sound
 * track or a sound device.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "AudioTestSupport.h"
#include "audio/AudioManagers.h"
#include "audio/AudioSystem.h"
#include "audio/AudioSystemMessage.h"
#include "audio/MusicMessage.h"
#include "audio/device/OpenAlSoundEngine.h"
#include "audio/device/RecordingSoundEngine.h"
#include "audio/device/SoundDevice.h"
#include "audio/music/MusicManager.h"
#include "audio/music/RecordingMusicCore.h"
#include "core/MessageDispatcher.h"
#include "core/PlayerProfile.h"

namespace {

AudioSystemMessage volume(float value);

} // namespace

// Holds the parts that a system under test shares with the test. Tests keep the system itself in a
// local variable, so it is destroyed before the clock, sandbox and engine here.
class AudioSystemTest : public ::testing::Test {
protected:
    // An audio system on the recording engine and core; the core becomes ready after `readyAfter` questions.
    std::unique_ptr<AudioSystem> make(int readyAfter = 0)
    {
        AudioSystemSetup setup;
        setup.createEngine = [this] {
            // Runs while the system is still being constructed, which is how the test learns that
            // the singleton is already published at that point.
            publishedBeforeInit = AudioSystem::getSingleton() != nullptr;
            return engine;
        };
        setup.createMusicCore = [this, readyAfter](const std::shared_ptr<ISoundEngine>&, const std::string& path) {
            corePath = path;
            auto made = std::unique_ptr<RecordingMusicCore>(new RecordingMusicCore());
            made->readyAfter = readyAfter;
            // Ownership passes to the audio system with the return below, so this pointer is good
            // only as long as that system keeps the core.
            core = made.get();
            return std::unique_ptr<MusicCore>(std::move(made));
        };
        setup.musicConfigPath = musicConfigFixture();
        // Waiting moves the stepped clock instead of sleeping. Without the advance, time would
        // stand still and the limit for a core that never gets ready would not be reached.
        setup.pauseWhileWaiting = [this] {
            ++pauses;
            SteppedClock::advanceMs(10.0);
        };
        return std::unique_ptr<AudioSystem>(new AudioSystem("en_US", setup));
    }

    void send(AudioSystem& audio, int32_t command, AudioSystemMessage message)
    {
        MessageDispatcher dispatcher;
        // Added unqueued, so the command has taken effect when send() returns and the local
        // dispatcher can go.
        dispatcher.addReceiver(audio.getCommandReceiver(), false);
        dispatcher.broadcast(message, command);
    }
    // With the flag set the fader moves to the value; with it clear it returns to the level it
    // remembered, whatever the value says.
    void fade(AudioSystem& audio, int32_t command, float value, bool flag)
    {
        send(audio, command, AudioSystemMessage(value, flag));
    }
    // Ticks every `stepMs` for `totalMs`.
    void run(AudioSystem& audio, double totalMs, double stepMs = 50.0)
    {
        // The clock moves before each tick, so 600 ms in steps of 50 gives twelve ticks that each
        // see 50 ms passed.
        for (double done = 0.0; done < totalMs; done += stepMs) {
            SteppedClock::advanceMs(stepMs);
            audio.tick();
        }
    }

    // Declared first, so the stepped time is in force before the other members are created and
    // until after they are gone.
    SteppedClock clock;
    AudioSandbox sandbox;
    std::shared_ptr<RecordingSoundEngine> engine = std::make_shared<RecordingSoundEngine>();
    RecordingMusicCore* core = nullptr;
    std::string corePath;
    bool publishedBeforeInit = false;
    int pauses = 0;
};

namespace {

// A message where only the value matters; its flag stays clear.
AudioSystemMessage volume(float value)
{
    return AudioSystemMessage(value, Ogre::Vector3::ZERO, Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_Y);
}

} // namespace

TEST_F(AudioSystemTest, StartsPublishedWithRolloffZeroAndTheMusicManagerOnTheCore)
{
    auto audio = make();
    EXPECT_TRUE(publishedBeforeInit);
    EXPECT_EQ(audio.get(), AudioSystem::getSingleton());
    ASSERT_FALSE(engine->calls.empty());
    // The rolloff has to be the very first call the engine gets.
    EXPECT_EQ("setRolloffFactor 0", engine->calls.front());
    EXPECT_EQ("audio/soundtrack.xml", corePath) << "the path of the music configuration";
    EXPECT_EQ(core, audio->getMusicCore());
    EXPECT_FLOAT_EQ(1.0f, core->volume) << "the core starts at the music fader's volume";
    ASSERT_NE(nullptr, audio->getMusicManager());
    EXPECT_EQ(&audio->getMusicManager()->getReceiver(), getMusicManagerReceiver());
    // Destroying the system must also withdraw both global pointers, or messages would go to a
    // dead receiver.
    audio.reset();
    EXPECT_EQ(nullptr, AudioSystem::getSingleton());
    EXPECT_EQ(nullptr, getMusicManagerReceiver());
}

TEST_F(AudioSystemTest, VolumeCommandsClampTheUserSettingsAndMasterScalesEveryKind)
{
    // User volumes are clamped to 0 to 1: 1.5 becomes 1 and -0.2 becomes 0, while 0.4 passes
    // unchanged.
    const struct {
        int32_t command;
        float value;
        float user;
    } cases[] = {{1, 1.5f, 1.0f}, {1, -0.2f, 0.0f}, {1, 0.0f, 0.0f}, {1, 0.4f, 0.4f},
                 {2, 1.5f, 1.0f}, {2, 0.3f, 0.3f},  {3, -1.0f, 0.0f}, {3, 0.7f, 0.7f}};
    for (const auto& c : cases) {
        // A new system for each case, so no volume carries over from the row before.
        auto audio = make();
        send(*audio, c.command, volume(c.value));
        VolumeFader* fader = c.command == 1 ? audio->getMusicFader()
                             : c.command == 2 ? audio->getSpeechFader()
                                              : audio->getSoundFader();
        EXPECT_FLOAT_EQ(c.user, fader->user) << c.command << " " << c.value;
        // The master volume is still 1, so the effective level equals the user's.
        EXPECT_FLOAT_EQ(c.user, fader->effective) << c.command << " " << c.value;
        if (c.command == 1) {
            EXPECT_FLOAT_EQ(c.user, core->volume) << "the music fader sets the core's volume";
        }
    }
    auto audio = make();
    // The user volumes are all 1 here, so each effective level is 2 * 1 = 2, and the core gets
    // that as well.
    send(*audio, 0, volume(2.0f));
    EXPECT_FLOAT_EQ(2.0f, audio->getMasterVolume()) << "not clamped";
    for (VolumeFader* fader : {audio->getMusicFader(), audio->getSpeechFader(), audio->getSoundFader()})
        EXPECT_FLOAT_EQ(2.0f, fader->effective);
    EXPECT_FLOAT_EQ(2.0f, core->volume);
}

TEST_F(AudioSystemTest, TheProfilesVolumesApplyWithTheirOffFlags)
{
    PlayerProfile profile;
    profile.masterVolume = 0.8f;
    profile.musicVolume = 0.5f;
    profile.speechVolume = 0.25f;
    profile.soundVolume = 0.6f;
    profile.soundFxOff = true;
    auto audio = make();
    audio->applyProfileVolumes(profile);
    EXPECT_FLOAT_EQ(0.8f, audio->getMasterVolume());
    EXPECT_FLOAT_EQ(0.5f, audio->getMusicFader()->user);
    // User volume times master: 0.5 * 0.8 = 0.4.
    EXPECT_FLOAT_EQ(0.4f, audio->getMusicFader()->effective);
    EXPECT_FLOAT_EQ(0.4f, core->volume) << "the music is heard at the stored level";
    EXPECT_FLOAT_EQ(0.25f, audio->getSpeechFader()->user);
    EXPECT_FLOAT_EQ(0.0f, audio->getSoundFader()->effective) << "sound effects switched off";
    profile.soundFxOff = false;
    profile.masterVolumeOff = true;
    audio->applyProfileVolumes(profile);
    // The off flags silence only the effective level. The stored 0.6 survives, so switching back
    // on needs no other source for it.
    EXPECT_FLOAT_EQ(0.6f, audio->getSoundFader()->user);
    for (VolumeFader* fader : {audio->getMusicFader(), audio->getSpeechFader(), audio->getSoundFader()})
        EXPECT_FLOAT_EQ(0.0f, fader->effective);
}

TEST_F(AudioSystemTest, IdsPastTheTableAndNonFiniteValuesChangeNothing)
{
    auto audio = make();
    engine->calls.clear();
    // The value 0 would be visible in any volume it reached, as they all stand at 1.
    for (int32_t command : {10, 11, 100, -1})
        send(*audio, command, volume(0.0f));
    send(*audio, 0, volume(std::nanf("")));
    // Clamping infinity would give 1, the value the fader already has, so here it is the count of
    // log lines that proves the message was refused.
    send(*audio, 1, volume(INFINITY));
    fade(*audio, 6, std::nanf(""), true);
    send(*audio, 4, AudioSystemMessage(Ogre::Vector3(NAN, 0, 0), Ogre::Vector3::ZERO, Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_Y));
    EXPECT_FLOAT_EQ(1.0f, audio->getMasterVolume());
    EXPECT_FLOAT_EQ(1.0f, audio->getMusicFader()->user);
    EXPECT_FALSE(audio->getSoundFader()->fading);
    EXPECT_TRUE(engine->calls.empty()) << "no NaN reaches the device";
    EXPECT_EQ(4u, sandbox.count("not finite")) << "one line each";
}

TEST_F(AudioSystemTest, QueuedCommandsWaitForTheTick)
{
    auto audio = make();
    MessageDispatcher dispatcher;
    // Added queued this time, so broadcast() only stores the message and the tick delivers it.
    dispatcher.addReceiver(audio->getCommandReceiver(), true);
    AudioSystemMessage message = volume(0.5f);
    dispatcher.broadcast(message, 3);
    EXPECT_FLOAT_EQ(1.0f, audio->getSoundFader()->user);
    audio->tick();
    EXPECT_FLOAT_EQ(0.5f, audio->getSoundFader()->user);
}

TEST_F(AudioSystemTest, ASecondFadeToKeepsTheFirstRememberedLevel)
{
    auto audio = make();
    VolumeFader* sound = audio->getSoundFader();
    fade(*audio, 6, 0.0f, true);
    run(*audio, 600);
    EXPECT_FLOAT_EQ(0.0f, sound->current);
    EXPECT_FALSE(sound->fading);
    // The fader is still holding from the first fade, so the level to return to stays 1 and is not
    // replaced by the current 0.
    fade(*audio, 6, 0.5f, true);
    run(*audio, 300);
    EXPECT_FLOAT_EQ(0.5f, sound->current);
    EXPECT_FLOAT_EQ(1.0f, sound->remembered);
    fade(*audio, 6, 0.0f, false);
    // The hold ends as soon as the command arrives, not when the fade is over.
    EXPECT_FALSE(sound->holding);
    run(*audio, 300);
    EXPECT_FLOAT_EQ(1.0f, sound->current) << "one fade-back returns to the level before the first fade-to";
}

TEST_F(AudioSystemTest, FadersStepAtTheirOwnCadenceAndAFullFadeTakes500Ms)
{
    auto audio = make();
    VolumeFader* music = audio->getMusicFader();
    fade(*audio, 7, 0.0f, true);
    SteppedClock::advanceMs(20.0);
    audio->tick();
    EXPECT_FLOAT_EQ(1.0f, music->current) << "20 ms after the last step the faders stay";
    SteppedClock::advanceMs(15.0);
    audio->tick();
    EXPECT_NEAR(1.0f - 0.07f, music->current, 1e-5) << "35 ms of fading at 0.002 a millisecond";
    // Steps fall on multiples of 35 ms: the twelfth comes at 420 ms and the next would be due at
    // 455. At 450 ms the level is therefore 1 - 0.002 * 420 = 0.16.
    run(*audio, 415, 5.0);  // 450 ms in all, in 5 ms ticks: the faders still step only every 35 ms
    EXPECT_NEAR(1.0f - 0.002f * 420.0f, music->current, 1e-4) << "the last step came at 420 ms";
    EXPECT_TRUE(music->fading);
    // The remaining 0.16 needs 80 ms at 0.002 a millisecond, so this run completes the fade.
    run(*audio, 100);
    EXPECT_FLOAT_EQ(0.0f, music->current);
    EXPECT_FLOAT_EQ(0.0f, core->volume) << "the music fader drives the core";
    EXPECT_FLOAT_EQ(1.0f, audio->getSpeechFader()->current) << "the others untouched";
}

TEST_F(AudioSystemTest, ListenerAndFocusPointAreMirroredInX)
{
    auto audio = make();
    engine->calls.clear();
    send(*audio, 4, AudioSystemMessage(Ogre::Vector3(10, 2, 3), Ogre::Vector3(1, 0, -1), Ogre::Vector3(5, 0, 0),
                                       Ogre::Vector3(0, 1, 0)));
    EXPECT_EQ(Ogre::Vector3(-10, 2, 3), audio->getListenerPosition());
    ASSERT_EQ(1u, engine->calls.size());
    // All four vectors are mirrored, in the order position, look direction, velocity, up. The -0
    // in the last one is the up vector's x of 0 after negation.
    EXPECT_EQ("setListenerPosition (-10 2 3) (-1 0 -1) (-5 0 0) (-0 1 0)", engine->calls[0]);
    send(*audio, 5, AudioSystemMessage(Ogre::Vector3(4, 5, 6)));
    EXPECT_EQ(Ogre::Vector3(-4, 5, 6), audio->getFocusPoint());
}

TEST_F(AudioSystemTest, UnloadWithTheFlagDropsEverySource)
{
    auto audio = make();
    auto sound = engine->play2D(toneFixture(), true);
    ASSERT_NE(nullptr, sound);
    engine->calls.clear();
    AudioSystemMessage keep = volume(1.0f);
    send(*audio, 9, keep);
    EXPECT_TRUE(engine->calls.empty()) << "flag clear: only what the managers no longer use";
    AudioSystemMessage all(1.0f, true);
    send(*audio, 9, all);
    EXPECT_EQ(std::vector<std::string>{"removeAllSoundSources"}, engine->calls);
    // The test's handle outlives the removed source and then reports it as finished.
    EXPECT_TRUE(sound->isFinished());
    EXPECT_EQ(0u, engine->getSourceCount());
}

TEST_F(AudioSystemTest, ACoreThatNeverGetsReadyIsGivenUpAfterFiveSeconds)
{
    // With -1 the recording core never answers that it is ready.
    auto audio = make(-1);
    EXPECT_EQ(nullptr, audio->getMusicCore());
    EXPECT_EQ(1u, sandbox.count("MUSIC: music core not ready, going on without music"));
    EXPECT_EQ(500, pauses) << "5 s in steps of 10 ms";
    ASSERT_NE(nullptr, audio->getMusicManager()) << "the music manager goes on without a core";
    // Without a core the manager still accepts a theme and keeps its intensity, so callers need no
    // check for missing music.
    audio->getMusicManager()->triggerTheme(3, 0.5f, false);
    EXPECT_FLOAT_EQ(0.5f, audio->getMusicManager()->getIntensity());

    pauses = 0;
    auto ready = make(3);
    EXPECT_NE(nullptr, ready->getMusicCore());
    // One pause for each question answered with no.
    EXPECT_EQ(3, pauses);
}

TEST_F(AudioSystemTest, AMissingSoundTrackLeavesTheGameWithoutMusic)
{
    AudioSystemSetup setup = AudioSystemSetup::standard();
    // The standard setup brings the real music core; just the engine is replaced, so no sound
    // device is needed.
    setup.createEngine = [this] { return engine; };
    setup.musicConfigPath = sandbox.write("music_config.xml", "<musicConfig><psaiPath>audio/none.xml</psaiPath></musicConfig>");
    AudioSystem audio("en_US", setup);
    EXPECT_EQ(nullptr, audio.getMusicCore());
    EXPECT_EQ(1u, sandbox.count("MUSIC: Could not load sound track file: audio/none.xml"));
    EXPECT_NE(nullptr, audio.getMusicManager());
}

TEST_F(AudioSystemTest, TheMusicIsHeardAndFollowsTheMusicFader)
{
    // The game's own parts on the loopback device; the sound track of the fixtures holds the tone as theme 1.
    std::shared_ptr<OpenAlSoundEngine> loopback = OpenAlSoundEngine::openLoopback(44100);
    ASSERT_NE(nullptr, loopback);
    AudioSystemSetup setup = AudioSystemSetup::standard();
    setup.createEngine = [loopback] { return loopback; };
    setup.musicConfigPath = musicConfigFixture();
    AudioSystem audio("en_US", setup);
    ASSERT_NE(nullptr, audio.getMusicCore());
    MessageDispatcher music;
    music.addReceiver(getMusicManagerReceiver(), false);
    MusicMessage theme(1, 1.0f, 0);
    music.broadcast(theme, MusicMessage::TRIGGER_THEME);
    // Lets the given time pass, then returns the root mean square of a short stretch of the mix.
    // This measure is proportional to the volume, so a fader at one half must halve it.
    auto heard = [&](double ms) {
        // Half a second of stepped ticks, with the device's mix rendered alongside.
        for (double done = 0; done < ms; done += 50) {
            SteppedClock::advanceMs(50);
            audio.tick();
            // 2205 frames at 44100 Hz are 50 ms, the same step the clock took, which keeps the
            // device's time level with the game's.
            loopback->render(2205);
        }
        // Another 100 ms, measured after the changes of the loop have settled.
        const std::vector<float> frames = loopback->render(4410);
        double sum = 0;
        for (float f : frames)
            sum += static_cast<double>(f) * f;
        return std::sqrt(sum / static_cast<double>(frames.size()));
    };
    const double full = heard(1100);
    EXPECT_GT(full, 0.1) << "the theme faded in";
    fade(audio, AudioSystemMessage::FADE_MUSIC, 0.5f, true);
    // Half a fade takes 250 ms, so 600 is ample. Dividing by the full level removes the loudness
    // of the tone itself from the comparison.
    EXPECT_NEAR(0.5, heard(600) / full, 0.05);
    fade(audio, AudioSystemMessage::FADE_MUSIC, 0.0f, false);
    EXPECT_NEAR(1.0, heard(600) / full, 0.05) << "faded back";
    send(audio, AudioSystemMessage::SET_MUSIC_VOLUME, volume(0.0f));
    // Setting the user volume acts at once, without a fade, so a short wait is enough.
    EXPECT_LT(heard(100), 1e-4);
}

TEST_F(AudioSystemTest, WithoutADeviceTheSilentEngineTakesOver)
{
    AudioSystemSetup setup = AudioSystemSetup::silent();
    // A factory that returns null stands for a machine without a device; the system must then
    // supply an engine of its own.
    setup.createEngine = [] { return std::shared_ptr<ISoundEngine>(); };
    setup.musicConfigPath = musicConfigFixture();
    AudioSystem audio("en_US", setup);
    ASSERT_NE(nullptr, audio.getEngine());
    EXPECT_EQ("null", audio.getEngine()->getDriverName());
    auto sound = audio.getEngine()->play2D(toneFixture());
    ASSERT_NE(nullptr, sound) << "every call works";
    // The silent engine still reports the real length of the file, so code that waits for the end
    // of a sound keeps its timing.
    EXPECT_NEAR(1000.0, sound->getPlayLength(), 1.0);
}

TEST_F(AudioSystemTest, NoOpenAlDeviceGivesTheSilentEngineAndOneLine)
{
    // OpenAL Soft reads its drivers when it first opens a device; each test runs in a process of its own.
    setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
    std::shared_ptr<ISoundEngine> device = createSoundDevice();
    // Unset again once the device was tried, so it does not affect later code in this process.
    unsetenv("ALSOFT_DRIVERS");
    ASSERT_NE(nullptr, device);
    EXPECT_EQ("null", device->getDriverName());
    EXPECT_EQ(1u, sandbox.count("SOUND: no sound device could be opened; the game runs silently"));
}
