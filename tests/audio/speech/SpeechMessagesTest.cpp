// Speech requests and events: the constructors' values, the command and event channel tables, and what
// the manager answers to an empty request, a stop with and without playNext and a quiet message.
#include "audio/speech/SpeechTestSupport.h"

#include "audio/speech/SpeechCommandReceiver.h"

namespace {

// Stands in for a real command receiver. Each override appends its own name to ran, so a test sees
// which handler a channel led to and whether more than one was called.
class CommandLog : public SpeechCommandReceiver {
public:
    void queueKind1(SpeechMessage&) override { ran.push_back("queueKind1"); }
    void queueKind2(SpeechMessage&) override { ran.push_back("queueKind2"); }
    void queueKind3(SpeechMessage&) override { ran.push_back("queueKind3"); }
    void queueKind4(SpeechMessage&) override { ran.push_back("queueKind4"); }
    void interruptAndQueue(SpeechMessage&) override { ran.push_back("interruptAndQueue"); }
    void stopAll(SpeechMessage&) override { ran.push_back("stopAll"); }
    void stopObject(SpeechMessage&) override { ran.push_back("stopObject"); }
    void moveObject(SpeechMessage&) override { ran.push_back("moveObject"); }
    std::vector<std::string> ran;
};

TEST(SpeechMessageTest, ConstructorsSetThePartsValues)
{
    // This default message is the one the stop tests below send on channel 5. Its playNext of true
    // therefore decides what happens to running signals there.
    const SpeechMessage none;
    EXPECT_EQ(none.typeId, 105);
    EXPECT_TRUE(none.playNext);
    EXPECT_FALSE(none.fullVolume);
    EXPECT_EQ(none.priority, -1);
    EXPECT_EQ(none.timeoutMs, -1);
    EXPECT_EQ(none.personaType, -1);
    EXPECT_EQ(none.signalMode, 0);
    EXPECT_FLOAT_EQ(none.pan, -1.0f);
    EXPECT_TRUE(none.content.empty() && none.race.empty() && none.persona.empty());

    // The argument order is persona, content, race. The values differ from the default constructor
    // in nearly every field, playNext and fullVolume being the exact opposite.
    const SpeechMessage texts("p", "c", "xor");
    EXPECT_EQ(texts.persona, "p");
    EXPECT_EQ(texts.content, "c");
    EXPECT_EQ(texts.race, "xor");
    EXPECT_EQ(texts.objectId, -1);
    EXPECT_EQ(texts.priority, 100);
    EXPECT_EQ(texts.timeoutMs, 20000);
    EXPECT_FALSE(texts.playNext);
    EXPECT_TRUE(texts.fullVolume);
    EXPECT_EQ(texts.signalMode, -1);
    EXPECT_EQ(texts.personaType, 0);
    EXPECT_FLOAT_EQ(texts.pan, 0.0f);

    // With a single string the text is the content, not the persona: race falls back to "humans"
    // and persona stays empty.
    const SpeechMessage voiceOver("intro");
    EXPECT_EQ(voiceOver.content, "intro");
    EXPECT_EQ(voiceOver.race, "humans");
    EXPECT_TRUE(voiceOver.persona.empty());
    EXPECT_EQ(voiceOver.priority, 100);

    const SpeechMessage full(7, "s", "r", "c", "o", "p", "arthrox", 50, 5000, true, "arthrox:radio", 2, false, 1,
                             true, Ogre::Vector3(1, 2, 3), 0.5f);
    EXPECT_EQ(full.objectId, 7);
    // The five fields hold one letter each, so joining them in this order gives "srcop" and two
    // swapped constructor arguments would show.
    EXPECT_EQ(full.sender + full.receiver + full.content + full.object + full.persona, "srcop");
    EXPECT_EQ(full.signal, "arthrox:radio");
    EXPECT_EQ(full.signalMode, 2);
    EXPECT_EQ(full.personaType, 1);
    EXPECT_TRUE(full.playNext && full.contentOnly && !full.fullVolume);
    EXPECT_EQ(full.position, Ogre::Vector3(1, 2, 3));
    // clone() answers a pointer to the base type. The cast below is valid only as long as the copy
    // really is a SpeechMessage, and signal is read to show that the derived fields came along.
    std::unique_ptr<GameMessage> copy = full.clone();
    EXPECT_EQ(static_cast<SpeechMessage&>(*copy).signal, "arthrox:radio");
}

TEST(SpeechMessageTest, TheChannelPicksTheCommandAndOthersAreIgnored)
{
    // The position in this list is the channel number, so expected[5] is "stopAll". The order must
    // follow the receiver's channel table.
    const std::vector<std::string> expected = {"queueKind1", "queueKind2", "queueKind3", "queueKind4",
                                               "interruptAndQueue", "stopAll", "stopObject", "moveObject"};
    // Channels -1 and 8 lie just outside the table of 0 to 7. Receiver and dispatcher are new in
    // each pass, so ran holds the result of one broadcast only.
    for (int channel = -1; channel <= 8; ++channel) {
        CommandLog receiver;
        MessageDispatcher sender;
        sender.addReceiver(&receiver, false);
        SpeechMessage message("p", "c", "humans");
        sender.broadcast(message, channel);
        if (channel < 0 || channel > 7)
            EXPECT_TRUE(receiver.ran.empty()) << channel;
        else
            EXPECT_EQ(receiver.ran, std::vector<std::string>{expected[static_cast<size_t>(channel)]}) << channel;
    }
}

TEST(SpeechMessageTest, EventChannelsReachTheirHandlers)
{
    EventLog log;
    MessageDispatcher manager;
    manager.addReceiver(&log, false);
    // Five events go out but four lines are expected, since channel 4 has no handler. The number
    // inside the content shows which event reached which handler.
    for (int channel : {0, 1, 2, 3, 4}) {
        SpeechEventMessage event(channel, "s", "r", "o", "c" + std::to_string(channel));
        manager.broadcast(event, channel);
    }
    EXPECT_EQ(log.story(), (std::vector<std::string>{"stopped:c0", "started:c1", "finished:c2", "dropped:c3"}));
}

class SpeechRequestsTest : public SpeechFixture {};

TEST_F(SpeechRequestsTest, AnEmptyContentIsDroppedAtOnceWithItsIds)
{
    writeStandard();
    make();
    SpeechMessage message = says("p1", "");
    message.objectId = 12;
    message.sender = "numbers:1";
    send(message, 0);
    // send() calls the manager directly and no run() follows, so the event has to be there without
    // an update. ASSERT stops the test before events[0] is read from an empty list.
    ASSERT_EQ(events.events.size(), 1u);
    EXPECT_EQ(events.events[0].channel, 3);
    EXPECT_EQ(events.events[0].objectId, 12);
    EXPECT_EQ(manager->getFreeItemCount(), 25u);
}

TEST_F(SpeechRequestsTest, QueuedRequestsWaitForTheUpdateAndInfoComesOnChannelTwo)
{
    writeStandard();
    make();
    MessageDispatcher sender;
    // Added with true, the manager does not take the request during the broadcast: pending is
    // still empty afterwards, and the message starts within the two updates of run(60).
    sender.addReceiver(manager.get(), true);
    SpeechMessage message = says("n1", "hello", 1);
    message.contentOnly = true;
    sender.broadcast(message, 2);
    EXPECT_TRUE(manager->getPending().empty());
    run(60);
    ASSERT_EQ(events.count(1), 1u);
    EXPECT_EQ(manager->getCurrent()->kind, SPEECH_INFO);
}

TEST_F(SpeechRequestsTest, TheDefaultStopEndsTheSignalsAndWithoutPlayNextTheyRunOn)
{
    writeSignal();
    writeStandard();
    // The event log belongs to the fixture and outlives each manager, so it is cleared before
    // make() builds a fresh one for the second case.
    for (bool playNext : {true, false}) {
        events.events.clear();
        make();
        // A "begin" message holds the channel open for a second after it has finished.
        SpeechMessage message = says("p1", "hello");
        message.contentOnly = true;
        message.signal = "humans:radio";
        message.signalMode = 2;
        send(message, 0);
        // 1100 ms become 37 steps, or 1110 ms: past the end of the one-second tone, yet inside the
        // second for which the signal is held, so it is still looping when the stop arrives.
        run(1100);
        ASSERT_EQ(events.count(2), 1u);
        Signal* signal = manager->getSignals().find("humans:radio");
        ASSERT_EQ(signal->getState(), Signal::LOOPING);
        SpeechMessage stop;
        stop.playNext = playNext;
        send(stop, 5);
        // One check serves both cases: with playNext true the signal must be idle, with false it
        // must be in some other state.
        EXPECT_EQ(signal->getState() == Signal::IDLE, playNext) << playNext;
    }
}

TEST_F(SpeechRequestsTest, TheDefaultStopEndsAPlayingMessage)
{
    writeStandard();
    make();
    SpeechMessage message = says("p1", "hello");
    message.contentOnly = true;
    send(message, 0);
    run(60);
    SpeechMessage stop;
    send(stop, 5);
    run(120);
    // The whole story is compared, so a later "finished" or "dropped" for the stopped message
    // would fail the test too.
    EXPECT_EQ(events.story(), (std::vector<std::string>{"started:hello", "stopped:hello"}));
}

TEST_F(SpeechRequestsTest, AMessageWithoutFullVolumePlaysAtSevenTenths)
{
    writeStandard();
    make();
    for (bool full : {false, true}) {
        SpeechMessage message = says("p1", "hello");
        message.contentOnly = true;
        message.fullVolume = full;
        send(message, 0);
        run(60);
        const std::shared_ptr<NullSound>& sound = engine.getSounds().back();
        // With the fixture volume of 0.8 the expected values are 0.56 for the first pass and 0.8
        // for the second.
        EXPECT_NEAR(sound->getVolume(), volume * (full ? 1.0f : 0.7f), 1e-5) << full;
        // 40 steps make 1200 ms, longer than the tone, so the first message is over before the
        // same manager gets the second one.
        run(1200);
    }
}

} // namespace
