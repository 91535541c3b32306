// The speech manager's queue: refused personas, priority order, playNext, voice-over fades, time-outs,
// the persona rotation and what happens when every item of the pool is in use.
#include "audio/speech/SpeechTestSupport.h"

namespace {

// Exercises the order in which queued messages are played. One persona has phrases named by single
// letters, so the event log reads as a short sequence. queue() sends a message with its priority
// and time-out, run() lets time pass, and the events tell what happened: channel 0 is stopped, 1
// started, 2 finished and 3 dropped. Most tests first give A time to start, because the rules
// concern what waits behind a playing message. Each message takes an item from a fixed pool, so
// the free count at the end shows whether all came back.
class SpeechManagerTest : public SpeechFixture {
protected:
    // Pilot "p1" of the humans with one-recording phrases A to F.
    void writeLetters()
    {
        std::vector<FixturePhrase> phrases;
        // Each phrase has a single recording, so no random variant comes into play. P is the
        // letter used for playNext messages.
        for (const char* id : {"A", "B", "C", "D", "E", "F", "P"})
            phrases.push_back({id, {std::string("v") + id}, {}, {}});
        writePersona("en_US", "p1", "humans", "pilot", true, phrases);
        writeOverview("en_US", {"p1.xml"});
    }
    // The default time-out of 20000 ms is longer than any run here, so messages expire only where
    // a test sets a shorter one.
    void queue(const std::string& content, int priority, bool playNext = false, int timeout = 20000)
    {
        SpeechMessage message = says("p1", content);
        message.contentOnly = true;
        message.priority = priority;
        message.playNext = playNext;
        message.timeoutMs = timeout;
        send(message, 0);
    }
    std::vector<std::string> started() const
    {
        std::vector<std::string> order;
        for (const HeardEvent& e : events.events)
            if (e.channel == 1)
                order.push_back(e.content);
        return order;
    }
};

TEST_F(SpeechManagerTest, APersonaThatCannotBeFoundIsRefusedWithItsLine)
{
    writeLetters();
    make();
    // Each case fails one step later in the lookup: the race is unknown, then the type has no such
    // persona list, then the name is not in the list.
    const struct {
        std::string race;
        int type;
        std::string persona;
        std::string line;
    } cases[] = {
        {"klingons", 0, "p1", "SPEECH: Race klingons could not be found in persona list. Persona is p1."},
        {"humans", 2, "p1", "SPEECH: given PersonaType could not be mapped to persona p1."},
        {"humans", 0, "nobody", "SPEECH: Persona nobody could not be found for race humans"},
    };
    for (const auto& c : cases) {
        events.events.clear();
        SpeechMessage message(c.persona, "A", c.race);
        message.personaType = c.type;
        send(message, 0);
        // Nothing is run before these checks: the refusal, its log line and the dropped event all
        // happen while the message is being sent, and no item stays taken.
        EXPECT_EQ(sandbox.count(c.line), 1u) << c.line;
        EXPECT_EQ(events.story(), std::vector<std::string>{"dropped:A"}) << c.line;
        EXPECT_EQ(manager->getFreeItemCount(), 25u);
        EXPECT_TRUE(manager->getPending().empty());
    }
}

TEST_F(SpeechManagerTest, WaitingMessagesStartByPriorityBehindThePlayingOne)
{
    writeLetters();
    for (bool withD : {false, true}) {
        events.events.clear();
        // A new manager for each pass starts with an empty queue and a full pool.
        make();
        queue("A", 100);
        run(60);
        queue("B", 10);
        queue("C", 50);
        if (withD)
            queue("D", 20);
        run(5000);
        // A new message goes to the end, and the earlier waiting ones are sorted as it arrives.
        // With B (10) and C (50) alone, C is still last. When D (20) comes, C moves ahead of B,
        // while D stays behind both.
        EXPECT_EQ(started(), withD ? (std::vector<std::string>{"A", "C", "B", "D"})
                                   : (std::vector<std::string>{"A", "B", "C"}));
        EXPECT_EQ(events.count(2), withD ? 4u : 3u);
        EXPECT_EQ(manager->getFreeItemCount(), 25u);
    }
}

TEST_F(SpeechManagerTest, APlayNextMessageStopsThePlayingOneAndComesRightAfterIt)
{
    writeLetters();
    make();
    queue("A", 10);
    run(60);
    queue("B", 50);
    // P has a lower priority than B, so it can only get ahead of it through playNext. The playing
    // A is reported as stopped, not finished.
    queue("P", 10, true);
    run(3000);
    EXPECT_EQ(events.story(), (std::vector<std::string>{"started:A", "stopped:A", "started:P", "finished:P",
                                                        "started:B", "finished:B"}));
}

// The playing message keeps the front place when a later message sorts the waiting ones, so that a
// playNext message still comes directly after it.
TEST_F(SpeechManagerTest, SortingTheWaitingMessagesLeavesThePlayingOneInFront)
{
    writeLetters();
    make();
    queue("A", 10);
    run(60);
    queue("B", 50);
    queue("C", 20);
    // A has the lowest priority of the three and still holds index 0, because it is already
    // playing.
    ASSERT_EQ(manager->getPending()[0]->content, "A");
    queue("P", 10, true);
    run(5000);
    EXPECT_EQ(started(), (std::vector<std::string>{"A", "P", "B", "C"}));
    // Just one message was cut off, namely A when P arrived.
    EXPECT_EQ(events.count(0), 1u);
}

TEST_F(SpeechManagerTest, AnInterruptedVoiceOverFadesWhileTheNextStarts)
{
    writeStandard();
    copyTone("media/audio/speech/en_US/story/v1.ogg");
    copyTone("media/audio/speech/en_US/story/v2.ogg");
    make();
    SpeechMessage first("v1");
    send(first, 4);
    run(200);
    ASSERT_EQ(events.story(), std::vector<std::string>{"started:v1"});
    // The first voice-over's sound is kept here because back() will return a newer sound once the
    // second one starts.
    const std::shared_ptr<NullSound> fadingSound = engine.getSounds().back();
    SpeechMessage second("v2");
    send(second, 4);
    run(90);
    EXPECT_EQ(events.story(), (std::vector<std::string>{"started:v1", "started:v2"}));
    // The interrupted message has moved to a list of its own, which lets the next one start before
    // the fade is over.
    ASSERT_EQ(manager->getFading().size(), 1u);
    const float before = fadingSound->getVolume();
    run(300);
    EXPECT_LT(fadingSound->getVolume(), before);
    run(2500);
    EXPECT_TRUE(manager->getFading().empty());
    // Neither a stopped nor a finished event for the faded one.
    EXPECT_EQ(events.story(), (std::vector<std::string>{"started:v1", "started:v2", "finished:v2"}));
    // The item of the faded message must come back as well, even though no event marks its end.
    EXPECT_EQ(manager->getFreeItemCount(), 25u);
}

TEST_F(SpeechManagerTest, AWaitingMessagePastItsTimeoutIsDroppedAndMinusOneNeverExpires)
{
    writeLetters();
    make();
    queue("A", 100);
    run(60);
    // B may wait 500 ms: it is still there after 450 ms and gone after 450 + 120 = 570 ms, while A
    // is playing all along.
    queue("B", 50, false, 500);
    queue("C", 40, false, -1);
    run(450);
    EXPECT_EQ(events.count(3), 0u);
    run(120);
    EXPECT_EQ(events.story(), (std::vector<std::string>{"started:A", "dropped:B"}));
    // C was queued with -1 and outlives B, then starts once A is done.
    run(3000);
    EXPECT_EQ(started(), (std::vector<std::string>{"A", "C"}));
    // A message that has started is never timed out.
    EXPECT_EQ(events.count(2), 2u);
}

TEST_F(SpeechManagerTest, PersonaNamesRotateThroughTheirList)
{
    writePersona("en_US", "a", "xor", "pilot", false);
    writePersona("en_US", "b", "xor", "pilot", false);
    writePersona("en_US", "c", "xor", "pilot", false);
    writePersona("en_US", "solo", "xor", "notification", false);
    writeOverview("en_US", {"a.xml", "b.xml", "c.xml", "solo.xml"});
    make();
    std::vector<std::string> names;
    // Four calls on a list of three show the wrap: a, b, c and then a again.
    for (int i = 0; i < 4; ++i)
        names.push_back(manager->nextPersonaName("xor", 0));
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c", "a"}));
    // A list with one entry keeps returning it.
    EXPECT_EQ(manager->nextPersonaName("xor", 1), "solo");
    EXPECT_EQ(manager->nextPersonaName("xor", 1), "solo");
    // A type without personas and a race that was never loaded both give an empty name, not an
    // error.
    EXPECT_EQ(manager->nextPersonaName("xor", 2), "");
    EXPECT_EQ(manager->nextPersonaName("humans", 0), "");
}

// With every item in use, the newest of the lowest waiting messages below the new one gives up its item;
// when none is lower, the new message is dropped.
TEST_F(SpeechManagerTest, AFullPoolTakesTheItemOfTheLowestNewestWaitingMessage)
{
    writeLetters();
    // The fourth argument limits the pool to four items. Since make() is not used, the event log
    // has to be added by hand.
    manager.reset(new SpeechManager(engine, volume, "en_US", 4));
    manager->addReceiver(&events, false);
    queue("A", 50);
    run(60);
    queue("B", 10);
    queue("C", 10);
    queue("D", 30);
    ASSERT_EQ(manager->getFreeItemCount(), 0u);
    // B and C are both lowest at 10, below E's 20. C is the newer of the two, so it is dropped and
    // its item goes to E.
    queue("E", 20);
    EXPECT_EQ(events.story(), (std::vector<std::string>{"started:A", "dropped:C"}));
    // No waiting message is below 5, so F itself is dropped and the queue stays as it was.
    queue("F", 5);
    EXPECT_EQ(events.story(), (std::vector<std::string>{"started:A", "dropped:C", "dropped:F"}));
    run(6000);
    // D (30) was sorted ahead of B (10) when E arrived, and E took the last place. The refused F
    // caused no further sorting, so E (20) still starts after B.
    EXPECT_EQ(started(), (std::vector<std::string>{"A", "D", "B", "E"}));
    EXPECT_EQ(manager->getFreeItemCount(), 4u);
}

} // namespace
