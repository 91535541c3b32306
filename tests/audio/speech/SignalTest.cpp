// Radio signals: a conversation sharing one channel, the end delay, the single mode, the fade-in, an
// unknown key, effects on the voice only, a loop that fails to open, and the audio system's unload.
#include "audio/speech/SpeechTestSupport.h"

#include "audio/AudioSystem.h"
#include "audio/AudioSystemSetup.h"
#include "audio/AudioManagers.h"

namespace {

// Drives a radio signal mostly through the speech queue, and in two tests by calling the Signal
// object itself. The signal and persona files are written first, then make() sets up the manager
// that signal() and queueOver() depend on. Messages name the signal by key, run() moves time on,
// and the checks compare the event log, the signal's state and the sounds held by the engine. The
// last test puts a whole AudioSystem with its own engine in place of the fixture's manager.
class SignalTest : public SpeechFixture {
protected:
    // As the tests use them, mode 2 opens the channel, 3 speaks over the open one, 1 closes it
    // after its message, and 0 opens and closes it around a single message.
    void queueOver(const std::string& content, int mode, const std::string& key = "humans:radio")
    {
        SpeechMessage message = says("p1", content);
        message.contentOnly = true;
        message.signal = key;
        message.signalMode = mode;
        send(message, 0);
    }
    size_t opened(const std::string& file) const
    {
        const std::vector<std::string> paths = played();
        return static_cast<size_t>(std::count(paths.begin(), paths.end(), "media/audio/speech/signals/" + file));
    }
    // The result of find() is dereferenced unchecked, so this needs make() to have run with the
    // signal's file written.
    Signal& signal() { return *manager->getSignals().find("humans:radio"); }
};

TEST_F(SignalTest, BeginHoldAndEndShareOneChannel)
{
    writeSignal();
    writeStandard();
    make();
    queueOver("hello", 2);
    queueOver("full", 3);
    queueOver("hello", 1);
    // A state is noted only when it differs from the last one noted, so 150 steps of 30 ms shrink
    // to the bare sequence of changes.
    std::vector<int> states;
    for (int i = 0; i < 150; ++i) {
        run(30);
        if (states.empty() || states.back() != signal().getState())
            states.push_back(signal().getState());
    }
    EXPECT_EQ(events.count(2), 3u);
    // One opening for three messages shows that the second and third join the running channel
    // instead of starting it again.
    EXPECT_EQ(opened("start.ogg"), 1u);
    // Starting under the first sentence, looping under all three, ending after the third, then idle.
    EXPECT_EQ(states, (std::vector<int>{1, 2, 3, 0}));
}

TEST_F(SignalTest, BeginAloneEndsAfterTheDelayWithItsFadeOut)
{
    // The arguments are the fade-in and the fade-out in milliseconds: no rise here, and a fall
    // over 400 ms.
    writeSignal(0.0f, 400.0f);
    writeStandard();
    make();
    queueOver("hello", 2);
    run(1100);
    ASSERT_EQ(events.count(2), 1u);
    EXPECT_EQ(signal().getState(), Signal::LOOPING);
    EXPECT_TRUE(signal().isEndPending());
    // The end sound already exists but waits paused, so its pause flag tells whether the ending
    // has begun.
    EXPECT_TRUE(signal().getEndSound()->getIsPaused());
    run(900);
    EXPECT_EQ(signal().getState(), Signal::LOOPING);
    // The channel still loops at 1100 + 900 = 2000 ms and is ending at 2240 ms, so the delay must
    // run out between the two.
    run(240);
    ASSERT_EQ(signal().getState(), Signal::ENDING);
    EXPECT_FALSE(signal().getEndSound()->getIsPaused());
    const float gain = signal().getFadeGain();
    EXPECT_LT(gain, 1.0f);
    // At most 240 + 120 = 360 ms have passed since the channel was last seen looping, less than
    // the 400 ms fade, so the gain is still falling here.
    run(120);
    EXPECT_LT(signal().getFadeGain(), gain);
}

TEST_F(SignalTest, SingleWithoutFadeOutStopsTheLoopsAtTheEnd)
{
    writeSignal();
    writeStandard();
    make();
    queueOver("hello", 0);
    run(300);
    ASSERT_EQ(signal().getLoopSounds().size(), 1u);
    // A shared pointer of its own lets the test ask the sound whether it finished after the signal
    // has emptied its list.
    const std::shared_ptr<ISound> loop = signal().getLoopSounds()[0];
    EXPECT_FALSE(loop->isFinished());
    run(900);
    ASSERT_EQ(events.count(2), 1u);
    EXPECT_TRUE(loop->isFinished());
    EXPECT_TRUE(signal().getLoopSounds().empty());
    EXPECT_NE(signal().getState(), Signal::LOOPING);
}

TEST_F(SignalTest, TheLoopsRiseOverTheFadeIn)
{
    writeSignal(500.0f);
    writeStandard();
    make();
    // The queue is bypassed: start() and update() are called directly, so that every step of the
    // fade is exactly 100 ms.
    Signal& radio = signal();
    ASSERT_TRUE(radio.start(0, 1.0f));
    const std::shared_ptr<ISound> loop = radio.getLoopSounds().at(0);
    EXPECT_FLOAT_EQ(loop->getVolume(), 0.0f);
    EXPECT_FALSE(loop->getIsPaused());
    std::vector<float> levels;
    for (int i = 0; i < 6; ++i) {
        radio.update(100.0f);
        levels.push_back(loop->getVolume());
    }
    // With a fade-in of 500 ms each update adds a fifth of the volume, so the third one (i = 2)
    // gives 0.6 of it.
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(levels[static_cast<size_t>(i)], volume * 0.2f * static_cast<float>(i + 1), 1e-4) << i;
    // The sixth update reaches 600 ms, past the fade, and the level must hold at the full volume.
    EXPECT_FLOAT_EQ(levels[5], volume);
    EXPECT_FLOAT_EQ(radio.getStartSound()->getVolume(), volume);
}

TEST_F(SignalTest, AnUnknownKeyPlaysTheVoiceDry)
{
    // The known signal carries an effect on purpose: a voice wrongly matched to it would show an
    // effect control below.
    writeSignal(0.0f, 0.0f, "<compressor><fRatio>4</fRatio></compressor>");
    writeStandard();
    make();
    queueOver("hello", 0, "klingons:radio");
    run(60);
    ASSERT_EQ(events.count(1), 1u);
    EXPECT_EQ(opened("start.ogg"), 0u);
    EXPECT_EQ(engine.getSounds().back()->getSoundEffectControl(), nullptr);
}

TEST_F(SignalTest, TheEffectsGoOnTheVoiceAndTheNoiseStaysDry)
{
    writeSignal(0.0f, 0.0f,
                "<reverbWaves><fReverbMix>-10</fReverbMix></reverbWaves><compressor><fRatio>4</fRatio></compressor>");
    writeStandard();
    make();
    ASSERT_EQ(signal().effects.size(), 2u);
    EXPECT_EQ(signal().effects[0]->type(), 1);
    EXPECT_EQ(signal().effects[1]->type(), 2);
    queueOver("hello", 0);
    run(60);
    ASSERT_EQ(events.count(1), 1u);
    // Sounds are told apart by path: those under the signals folder are channel noise, the others
    // are pieces of the voice.
    for (const auto& sound : engine.getSounds()) {
        const std::string name = sound->getSoundSource()->getName();
        auto* control = static_cast<NullEffectControl*>(sound->getSoundEffectControl());
        if (name.find("/signals/") != std::string::npos) {
            EXPECT_EQ(control, nullptr) << name;
        } else {
            ASSERT_NE(control, nullptr) << name;
            EXPECT_TRUE(control->waves && control->compressor && !control->i3dl2) << name;
        }
    }
}

// A loop that cannot be opened leaves nothing of the channel playing: before, the other sounds played on
// while the inactive signal was no longer advanced.
TEST_F(SignalTest, AChannelThatCannotOpenFullyReleasesEverySound)
{
    writeSignal(0.0f, 0.0f, "", "missing.ogg");
    writeStandard();
    make();
    Signal& radio = signal();
    EXPECT_FALSE(radio.start(0, 1.0f));
    EXPECT_FALSE(radio.isActive());
    EXPECT_EQ(radio.getState(), Signal::IDLE);
    EXPECT_EQ(radio.getStartSound(), nullptr);
    EXPECT_EQ(radio.getEndSound(), nullptr);
    EXPECT_TRUE(radio.getLoopSounds().empty());
    // The engine still lists sounds the signal has let go of, which is how they can be checked
    // after the failed start.
    for (const auto& sound : engine.getSounds())
        EXPECT_TRUE(sound->isFinished());
    // The message still plays, without its signal.
    queueOver("hello", 0);
    run(60);
    EXPECT_EQ(events.count(1), 1u);
}

TEST_F(SignalTest, TheAudioSystemCreatesTicksAndUnloadsTheSpeechManager)
{
    writeSignal();
    writeStandard();
    auto shared = std::make_shared<RecordingSoundEngine>();
    AudioSystemSetup setup = AudioSystemSetup::silent();
    // The lambda hands over the same engine that the test holds, so its recorded calls can be read
    // later.
    setup.createEngine = [shared] { return shared; };
    setup.musicConfigPath = musicConfigFixture();
    AudioSystem audio("en_US", setup);
    SpeechManager* speech = audio.getSpeechManager();
    ASSERT_NE(speech, nullptr);
    EXPECT_EQ(getSpeechManagerReceiver(), speech);
    EXPECT_EQ(SpeechManager::getSingleton(), speech);
    EventLog heard;
    speech->addReceiver(&heard, false);
    MessageDispatcher sender;
    sender.addReceiver(getSpeechManagerReceiver(), true);
    SpeechMessage message = says("p1", "hello");
    message.contentOnly = true;
    message.signal = "humans:radio";
    message.signalMode = 2;
    sender.broadcast(message, 0);
    for (int i = 0; i < 3; ++i) {
        SteppedClock::advanceMs(30.0);
        // Only the audio system is ticked; the message starting shows that it passes the tick on
        // to the speech manager.
        audio.tick();
    }
    ASSERT_EQ(heard.count(1), 1u);
    ASSERT_NE(speech->getSignals().find("humans:radio")->getState(), Signal::IDLE);
    audio.unloadSounds(false);
    EXPECT_EQ(speech->getSignals().find("humans:radio")->getState(), Signal::IDLE);
    EXPECT_NE(std::find(shared->calls.begin(), shared->calls.end(),
                        "removeSoundSource media/audio/speech/signals/start.ogg"),
              shared->calls.end());
    // The log is declared after the audio system and so is destroyed before it; it has to be
    // unregistered while both exist.
    speech->removeReceiver(&heard);
}

} // namespace
