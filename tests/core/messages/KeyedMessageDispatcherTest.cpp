/*
 * Checks a dispatcher that can also send a message to the one receiver stored under a number.
 * Adding a receiver with a key registers it for broadcasts as well, unless it already is, and
 * sendToKey() reaches it only while that registration lasts. Keys and registrations are therefore
 * separate records that can get out of step, and most tests look at such states. The lifetime
 * tests destroy receivers and dispatchers in either order and expect no pointer to be left on the
 * other side.
 */
#include "core/KeyedMessageDispatcher.h"
#include "core/PhaseMessage.h"
#include "core/messages/RecordingReceiver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

TEST(KeyedMessageDispatcher, KeyedReceiverIsRegisteredOnceForDirectDelivery) {
    std::vector<HandledCall> calls;
    RecordingReceiver a("A", calls, true);
    KeyedMessageDispatcher dispatcher;
    dispatcher.addReceiver(&a, 3);
    // A second key for the same receiver adds a key entry but no second registration, so the count
    // stays 1 and the broadcast below calls A once.
    dispatcher.addReceiver(&a, 4);

    PhaseMessage message;
    EXPECT_EQ(dispatcher.getReceiverCount(), 1u);
    EXPECT_TRUE(dispatcher.sendToKey(message, 6, 3));
    // sendToKey() writes the channel it was given into the caller's message before delivery.
    EXPECT_EQ(message.channel, 6);
    EXPECT_TRUE(dispatcher.sendToKey(message, 7, 4));
    EXPECT_TRUE(dispatcher.broadcast(message, 1));
    EXPECT_THAT(receiverNames(calls), ElementsAre("A", "A", "A"));
}

TEST(KeyedMessageDispatcher, AlreadyQueuedReceiverStaysQueued) {
    std::vector<HandledCall> calls;
    RecordingReceiver a("A", calls, true);
    KeyedMessageDispatcher dispatcher;
    dispatcher.addReceiver(&a, true);
    // The type of the second argument decides: a bool registers with the queued flag, an integer
    // is a key. This 0 is therefore key 0 and not false, and it leaves the queued flag from the
    // line above alone.
    dispatcher.addReceiver(&a, 0);

    PhaseMessage message;
    // False although the receiver was found: a queued message has not been handled yet, so there
    // is no result to hand back.
    EXPECT_FALSE(dispatcher.sendToKey(message, 2, 0));
    EXPECT_THAT(calls, IsEmpty());
    EXPECT_EQ(a.getQueuedCount(), 1u);
}

TEST(KeyedMessageDispatcher, NewEntryReplacesKeyButKeepsEarlierReceiverRegistered) {
    std::vector<HandledCall> calls;
    RecordingReceiver a("A", calls), b("B", calls);
    KeyedMessageDispatcher dispatcher;
    dispatcher.addReceiver(&a, 1);
    dispatcher.addReceiver(&b, 1);

    PhaseMessage message;
    dispatcher.sendToKey(message, 0, 1);
    EXPECT_THAT(receiverNames(calls), ElementsAre("B"));
    dispatcher.broadcast(message, 0);
    // The list goes on from the B above: the broadcast adds A and then B, in the order of
    // registration, though A no longer has a key.
    EXPECT_THAT(receiverNames(calls), ElementsAre("B", "A", "B"));
}

struct SilentKeyCase {
    const char* name;
    // True puts null over the receiver under key 5 and sends there; false sends to key 6, which
    // was never used.
    bool registerNullUnderKey;
};

class SendToSilentKey : public ::testing::TestWithParam<SilentKeyCase> {};

TEST_P(SendToSilentKey, DoesNothing) {
    std::vector<HandledCall> calls;
    RecordingReceiver a("A", calls, true);
    KeyedMessageDispatcher dispatcher;
    dispatcher.addReceiver(&a, 5);
    if (GetParam().registerNullUnderKey) {
        dispatcher.addReceiver(nullptr, 5);
    }

    PhaseMessage message;
    EXPECT_FALSE(dispatcher.sendToKey(message, 2, GetParam().registerNullUnderKey ? 5 : 6));
    // Still the value of a new message: with nobody to reach, sendToKey() returns before it writes
    // channel 2.
    EXPECT_EQ(message.channel, -1);
    EXPECT_THAT(calls, IsEmpty());
    EXPECT_TRUE(dispatcher.hasReceiver(&a)) << "a null entry only blanks the key";
}

INSTANTIATE_TEST_SUITE_P(Cases, SendToSilentKey,
                         ::testing::Values(SilentKeyCase{"UnknownKey", false}, SilentKeyCase{"NullEntry", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeyedMessageDispatcher, RemovalErasesFirstKeyEntryAndUnregisters) {
    std::vector<HandledCall> calls;
    RecordingReceiver a("A", calls, true);
    RecordingReceiver b("B", calls, true);
    KeyedMessageDispatcher dispatcher;
    dispatcher.addReceiver(&a, 5);
    dispatcher.addReceiver(&a, 2);
    dispatcher.addReceiver(&b, 9);
    // A is held under 5 and 2. Removal takes out one key entry, the lowest and not the first
    // added, and ends the registration, so the entry under 5 stays but is silent.
    dispatcher.removeReceiver(&a);

    PhaseMessage message;
    EXPECT_FALSE(dispatcher.hasReceiver(&a));
    EXPECT_FALSE(dispatcher.sendToKey(message, 1, 2));
    EXPECT_FALSE(dispatcher.sendToKey(message, 1, 5)) << "the key left behind reaches nobody unregistered";
    EXPECT_TRUE(dispatcher.sendToKey(message, 1, 9));
    EXPECT_THAT(receiverNames(calls), ElementsAre("B"));

    // Registered again, it shows which key entry went: the lowest one.
    dispatcher.addReceiver(&a, false);
    EXPECT_FALSE(dispatcher.sendToKey(message, 1, 2));
    // The old entry under 5 works again as soon as A is registered, without the key being given
    // anew.
    EXPECT_TRUE(dispatcher.sendToKey(message, 1, 5));
    EXPECT_THAT(receiverNames(calls), ElementsAre("B", "A"));
}

TEST(KeyedMessageDispatcherLifetime, DestroyedReceiverLeavesEveryKey) {
    std::vector<HandledCall> calls;
    KeyedMessageDispatcher dispatcher;
    {
        RecordingReceiver gone("G", calls);
        dispatcher.addReceiver(&gone, 1);
        dispatcher.addReceiver(&gone, 2);
        // Erases key 1 and the registration, so the destructor at the end of this block has to
        // find the receiver through the leftover key alone.
        dispatcher.removeReceiver(&gone);  // key 2 still names it
    }
    PhaseMessage message;
    EXPECT_FALSE(dispatcher.sendToKey(message, 0, 1));
    EXPECT_FALSE(dispatcher.sendToKey(message, 0, 2));

    // A new receiver at a reused address must not inherit the old keys.
    RecordingReceiver fresh("F", calls);
    dispatcher.addReceiver(&fresh, false);
    EXPECT_FALSE(dispatcher.sendToKey(message, 0, 2));
    EXPECT_THAT(calls, IsEmpty());
}

TEST(KeyedMessageDispatcherLifetime, DestroyedDispatcherLeavesNoBackPointer) {
    std::vector<HandledCall> calls;
    // Held by pointer, so that the test can destroy the receivers after the dispatcher and at a
    // chosen point.
    auto keyedOnly = std::make_unique<RecordingReceiver>("K", calls);
    auto registered = std::make_unique<RecordingReceiver>("R", calls);
    MessageDispatcher survivor;
    survivor.addReceiver(keyedOnly.get(), false);
    survivor.addReceiver(registered.get(), false);
    {
        KeyedMessageDispatcher dispatcher;
        dispatcher.addReceiver(keyedOnly.get(), 1);
        dispatcher.addReceiver(keyedOnly.get(), 2);
        dispatcher.removeReceiver(keyedOnly.get());  // still held under key 2 only
        // The dispatcher now dies holding one receiver through a key alone and the other through a
        // queued registration; it has to detach from both.
        dispatcher.addReceiver(registered.get(), true);
    }
    PhaseMessage message;
    survivor.broadcast(message, 0);
    EXPECT_THAT(receiverNames(calls), ElementsAre("K", "R")) << "the other dispatcher still reaches both";
    // Each receiver now detaches from what it still holds: a stale pointer would reach the destroyed one.
    keyedOnly.reset();
    registered.reset();
    // Both receivers took themselves off the surviving dispatcher when they were destroyed, which
    // brings its count from 2 to 0.
    EXPECT_EQ(survivor.getReceiverCount(), 0u);
}

}  // namespace
