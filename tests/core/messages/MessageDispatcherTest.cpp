/*
 * Checks how a MessageDispatcher hands a message to its receivers, either directly inside the call
 * or as a copy queued for later. Recording receivers append what they handle to a call list shared
 * within the test, which shows order and channel, while their queue counts show the copies still
 * waiting for processMessages(). After a table of plain broadcasts come registration and single
 * sends. The later groups change the receivers from inside a running handler and destroy receivers
 * or dispatchers that are still registered.
 */
#include "core/MessageDispatcher.h"
#include "core/PhaseMessage.h"
#include "core/ValueMessage.h"
#include "core/messages/RecordingReceiver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// queued goes to addReceiver() and consumes to the receiver itself. For a queued receiver consumes
// has no effect on the broadcast, since its handler has not run when broadcast() answers.
struct ReceiverSetup {
    bool queued;
    bool consumes;
};

// One broadcast with its expected outcome. expectedHandled lists the direct receivers in call
// order. expectedQueued needs an entry for each receiver, zeros included, because the checking
// loop reads it by receiver index.
struct DeliveryCase {
    const char* name;
    std::vector<ReceiverSetup> receivers;  // named A, B, C ... in registration order
    bool expectedResult;
    std::vector<std::string> expectedHandled;
    std::vector<size_t> expectedQueued;  // per receiver
};

class BroadcastDelivery : public ::testing::TestWithParam<DeliveryCase> {};

// Registers the receivers of the case in order, broadcasts once, and then checks the answer, the
// direct calls and the number of queued copies.
TEST_P(BroadcastDelivery, StopsAtFirstConsumingDirectReceiverAndQueuesCopies) {
    const DeliveryCase& c = GetParam();
    std::vector<HandledCall> calls;
    // The dispatcher is given raw pointers, so the receivers must keep their addresses while this
    // vector grows. Holding them through unique_ptr ensures that.
    std::vector<std::unique_ptr<RecordingReceiver>> receivers;
    MessageDispatcher dispatcher;
    for (size_t i = 0; i < c.receivers.size(); ++i) {
        // The index gives the letter: receiver 0 is A, receiver 2 is C. The names in
        // expectedHandled rely on this.
        receivers.push_back(std::make_unique<RecordingReceiver>(std::string(1, char('A' + i)), calls,
                                                                c.receivers[i].consumes));
        dispatcher.addReceiver(receivers.back().get(), c.receivers[i].queued);
    }

    ValueMessage message(MSG_BATTLE_VALUE, 1, 2, 3, 4);
    EXPECT_EQ(dispatcher.broadcast(message, 6), c.expectedResult);

    EXPECT_EQ(receiverNames(calls), c.expectedHandled);
    for (const HandledCall& call : calls) {
        // Comparing addresses shows that no copy was made on the direct path. Queued receivers are
        // not drained in this test, so they add nothing to calls.
        EXPECT_EQ(call.address, &message) << "a direct receiver gets the sender's own message";
    }
    for (size_t i = 0; i < receivers.size(); ++i) {
        EXPECT_EQ(receivers[i]->getQueuedCount(), c.expectedQueued[i]) << "receiver " << receivers[i]->name;
    }
}

// In QueuedBeforeStopOnly, A gets its copy, B handles the message and stops the broadcast, and C
// is not reached, which gives the counts 1, 0, 0. In QueuedNeverStops both receivers are set to
// consume, yet both get a copy and the answer is false.
INSTANTIATE_TEST_SUITE_P(
    Cases, BroadcastDelivery,
    ::testing::Values(
        DeliveryCase{"DirectStop", {{false, true}, {false, false}}, true, {"A"}, {0, 0}},
        DeliveryCase{"QueuedThenDirect", {{true, false}, {false, false}}, false, {"B"}, {1, 0}},
        DeliveryCase{"SecondDirectStops", {{false, false}, {false, true}, {false, false}}, true, {"A", "B"}, {0, 0, 0}},
        DeliveryCase{"QueuedBeforeStopOnly", {{true, false}, {false, true}, {true, false}}, true, {"B"}, {1, 0, 0}},
        DeliveryCase{"QueuedNeverStops", {{true, true}, {true, true}}, false, {}, {1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// The stamp does not depend on anyone listening: the channel is 7 afterwards although the
// broadcast reached nobody.
TEST(MessageDispatcher, BroadcastToNoReceiversStampsChannel) {
    MessageDispatcher dispatcher;
    PhaseMessage message(3);
    EXPECT_FALSE(dispatcher.broadcast(message, 7));
    EXPECT_EQ(message.channel, 7);
}

TEST(MessageDispatcher, QueuedCopyCarriesStampedChannelAndPayload) {
    std::vector<HandledCall> calls;
    RecordingReceiver queued("Q", calls);
    MessageDispatcher dispatcher;
    dispatcher.addReceiver(&queued, true);
    int32_t seenValue1 = 0;
    int32_t seenValue2 = 0;
    // The payload is read while the copy is being handled. The cast to a reference throws
    // std::bad_cast if the queued copy is not a ValueMessage, so a lost kind fails the test.
    queued.onHandle = [&](GameMessage& m) {
        auto& value = dynamic_cast<ValueMessage&>(m);
        seenValue1 = value.value1;
        seenValue2 = value.value2;
    };

    {
        ValueMessage message(MSG_BATTLE_VALUE, 11, 12, 13, 14);
        dispatcher.broadcast(message, 5);
        EXPECT_THAT(calls, IsEmpty()) << "queued receivers wait for their owner's drain";
    }  // the sender's message is gone before the copy is handled

    // Only now does the handler run. The channel 5 and the values 13 and 14 must come from the
    // copy, as the original went out of scope with the block above.
    queued.processMessages();
    // An assertion that ends the test is needed here, because the next lines index into calls.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].typeId, MSG_BATTLE_VALUE);
    EXPECT_EQ(calls[0].channel, 5);
    EXPECT_EQ(seenValue1, 13);
    EXPECT_EQ(seenValue2, 14);
}

// A second registration neither adds an entry nor changes the delivery mode. D stays direct and is
// called once, Q stays queued and holds one copy, and the dispatcher counts two receivers after
// four calls.
TEST(MessageDispatcher, RegisteringTwiceKeepsFirstDeliveryFlag) {
    std::vector<HandledCall> calls;
    RecordingReceiver directFirst("D", calls);
    RecordingReceiver queuedFirst("Q", calls);
    MessageDispatcher dispatcher;
    dispatcher.addReceiver(&directFirst, false);
    dispatcher.addReceiver(&directFirst, true);
    dispatcher.addReceiver(&queuedFirst, true);
    dispatcher.addReceiver(&queuedFirst, false);

    PhaseMessage message;
    dispatcher.broadcast(message, 1);

    EXPECT_EQ(dispatcher.getReceiverCount(), 2u);
    EXPECT_THAT(receiverNames(calls), ElementsAre("D"));
    EXPECT_EQ(directFirst.getQueuedCount(), 0u);
    EXPECT_EQ(queuedFirst.getQueuedCount(), 1u);
}

// Adding null, removing null and removing a receiver that was not added are all no-ops. The count
// of 1 and the single call to A show that the valid registration is unaffected.
TEST(MessageDispatcher, NullAndUnregisteredReceiversChangeNothing) {
    std::vector<HandledCall> calls;
    RecordingReceiver a("A", calls);
    RecordingReceiver stranger("S", calls);
    MessageDispatcher dispatcher;
    dispatcher.addReceiver(nullptr, false);
    dispatcher.addReceiver(&a, false);
    dispatcher.removeReceiver(&stranger);
    dispatcher.removeReceiver(nullptr);

    PhaseMessage message;
    dispatcher.broadcast(message, 1);
    EXPECT_EQ(dispatcher.getReceiverCount(), 1u);
    EXPECT_THAT(receiverNames(calls), ElementsAre("A"));
}

TEST(MessageDispatcher, RemovalKeepsOrderOfOthersAndClearEmpties) {
    std::vector<HandledCall> calls;
    RecordingReceiver a("A", calls), b("B", calls), c("C", calls);
    MessageDispatcher dispatcher;
    dispatcher.addReceiver(&a, false);
    dispatcher.addReceiver(&b, false);
    dispatcher.addReceiver(&c, false);
    dispatcher.removeReceiver(&b);
    // Adding B again puts it at the end and not in its former place, hence the order A, C, B.
    dispatcher.addReceiver(&b, false);

    PhaseMessage message;
    dispatcher.broadcast(message, 1);
    EXPECT_THAT(receiverNames(calls), ElementsAre("A", "C", "B"));

    // The list is emptied so that the check after the second broadcast does not see the first
    // one's three calls.
    calls.clear();
    dispatcher.clearReceivers();
    dispatcher.broadcast(message, 1);
    EXPECT_THAT(calls, IsEmpty());
    EXPECT_FALSE(dispatcher.hasReceiver(&a));
}

TEST(MessageDispatcher, SendToUnregisteredLeavesMessageUntouched) {
    std::vector<HandledCall> calls;
    // Set to consume, so that a true answer from sendTo() would give away that the handler had
    // been called.
    RecordingReceiver stranger("S", calls, true);
    MessageDispatcher dispatcher;
    PhaseMessage message;
    EXPECT_FALSE(dispatcher.sendTo(message, 4, &stranger));
    EXPECT_FALSE(dispatcher.sendTo(message, 4, nullptr));
    // The channel keeps its initial -1. This differs from broadcast(), which stamps the channel
    // even when there are no receivers.
    EXPECT_EQ(message.channel, -1);
    EXPECT_THAT(calls, IsEmpty());
}

// sendTo() reaches just the named receiver, so the bystander, although registered first, must not
// appear in calls. Only a direct target can pass its handler's answer back.
TEST(MessageDispatcher, SendToDirectAnswersHandlerResultAndQueuedAnswersFalse) {
    std::vector<HandledCall> calls;
    RecordingReceiver consuming("D", calls, true);
    RecordingReceiver queued("Q", calls, true);
    RecordingReceiver bystander("B", calls);
    MessageDispatcher dispatcher;
    dispatcher.addReceiver(&bystander, false);
    dispatcher.addReceiver(&consuming, false);
    dispatcher.addReceiver(&queued, true);

    PhaseMessage message;
    EXPECT_TRUE(dispatcher.sendTo(message, 4, &consuming));
    EXPECT_EQ(message.channel, 4);
    // The receiver would answer true, but its handler has not run yet, so the sender gets false.
    EXPECT_FALSE(dispatcher.sendTo(message, 9, &queued));
    EXPECT_THAT(receiverNames(calls), ElementsAre("D"));

    queued.processMessages();
    ASSERT_EQ(calls.size(), 2u);
    // calls[0] is the direct call on channel 4, and calls[1] is the drained copy, which carries
    // the channel of its own send.
    EXPECT_EQ(calls[1].channel, 9);
}

// Queuing needs a clone, and a plain GameMessage gives null for one. The queued receiver is then
// skipped, while the direct one still gets the original.
TEST(MessageDispatcher, KindWithoutCopyIsNotQueued) {
    std::vector<HandledCall> calls;
    RecordingReceiver queued("Q", calls);
    RecordingReceiver direct("D", calls);
    MessageDispatcher dispatcher;
    dispatcher.addReceiver(&queued, true);
    dispatcher.addReceiver(&direct, false);

    GameMessage uncopyable(9101);
    EXPECT_FALSE(dispatcher.broadcast(uncopyable, 2));
    EXPECT_FALSE(dispatcher.sendTo(uncopyable, 2, &queued));
    EXPECT_EQ(queued.getQueuedCount(), 0u);
    EXPECT_THAT(receiverNames(calls), ElementsAre("D")) << "the others still get it";
}

// Leaving out the channel means channel 1, and a third argument overrides it. The same message can
// be sent twice because each send stamps it anew.
TEST(MessageDispatcher, ShortFormBroadcastsOnChannelOne) {
    std::vector<HandledCall> calls;
    RecordingReceiver consuming("D", calls, true);
    MessageDispatcher dispatcher;
    dispatcher.addReceiver(&consuming, false);

    PhaseMessage message;
    EXPECT_TRUE(dispatchGameMessage(message, dispatcher));
    EXPECT_EQ(message.channel, 1);
    EXPECT_TRUE(dispatchGameMessage(message, dispatcher, 12));
    EXPECT_EQ(calls.back().channel, 12);
}

// Changes to the receivers from inside a handler: the running broadcast works on the receivers it
// started with, less those removed meanwhile.
TEST(MessageDispatcherMidBroadcast, RemovedReceiverIsNotCalledLaterInIt) {
    std::vector<HandledCall> calls;
    RecordingReceiver a("A", calls), b("B", calls), c("C", calls);
    MessageDispatcher dispatcher;
    dispatcher.addReceiver(&a, false);
    dispatcher.addReceiver(&b, false);
    dispatcher.addReceiver(&c, false);
    // A runs before B, so B is removed while the broadcast is still on its way to it. C, further
    // back, must still be called, neither skipped nor called twice.
    a.onHandle = [&](GameMessage&) { dispatcher.removeReceiver(&b); };

    PhaseMessage message;
    dispatcher.broadcast(message, 1);
    EXPECT_THAT(receiverNames(calls), ElementsAre("A", "C"));
    EXPECT_EQ(dispatcher.getReceiverCount(), 2u);
}

// A leaves and returns while its own handler runs. The new registration counts as added during the
// broadcast, so A is not called a second time in it, and B after it is not lost.
TEST(MessageDispatcherMidBroadcast, SelfRemovalAndReaddingIsNotCalledAgain) {
    std::vector<HandledCall> calls;
    RecordingReceiver a("A", calls), b("B", calls);
    MessageDispatcher dispatcher;
    dispatcher.addReceiver(&a, false);
    dispatcher.addReceiver(&b, false);
    a.onHandle = [&](GameMessage&) {
        dispatcher.removeReceiver(&a);
        dispatcher.addReceiver(&a, false);
    };

    PhaseMessage message;
    dispatcher.broadcast(message, 1);
    EXPECT_THAT(receiverNames(calls), ElementsAre("A", "B"));

    calls.clear();
    // Without the handler the second broadcast leaves the registrations alone and simply shows the
    // order that the first one left behind.
    a.onHandle = nullptr;
    dispatcher.broadcast(message, 1);
    EXPECT_THAT(receiverNames(calls), ElementsAre("B", "A")) << "re-added at the end";
}

// L is registered while the first broadcast runs and is called from the second on. calls is not
// emptied in between, so the last list reads A from the first broadcast, then A and L from the
// second. A's handler adds L again there, which changes nothing.
TEST(MessageDispatcherMidBroadcast, AddedReceiverWaitsForNextBroadcast) {
    std::vector<HandledCall> calls;
    RecordingReceiver a("A", calls), late("L", calls);
    MessageDispatcher dispatcher;
    dispatcher.addReceiver(&a, false);
    a.onHandle = [&](GameMessage&) { dispatcher.addReceiver(&late, false); };

    PhaseMessage message;
    dispatcher.broadcast(message, 1);
    EXPECT_THAT(receiverNames(calls), ElementsAre("A"));
    dispatcher.broadcast(message, 1);
    EXPECT_THAT(receiverNames(calls), ElementsAre("A", "A", "L"));
}

// B is registered as queued, so its count of zero shows that a removed receiver is not given a
// copy either, just as a direct one is not called.
TEST(MessageDispatcherMidBroadcast, ClearingStopsTheRest) {
    std::vector<HandledCall> calls;
    RecordingReceiver a("A", calls), b("B", calls);
    MessageDispatcher dispatcher;
    dispatcher.addReceiver(&a, false);
    dispatcher.addReceiver(&b, true);
    a.onHandle = [&](GameMessage&) { dispatcher.clearReceivers(); };

    PhaseMessage message;
    dispatcher.broadcast(message, 1);
    EXPECT_THAT(receiverNames(calls), ElementsAre("A"));
    EXPECT_EQ(b.getQueuedCount(), 0u);
    EXPECT_EQ(dispatcher.getReceiverCount(), 0u);
}

// The handler of A destroys B while the dispatcher still has it registered. The running broadcast
// must pass over B without touching the freed object and then go on to C.
TEST(MessageDispatcherMidBroadcast, ReceiverDestroyedByEarlierHandlerIsSkipped) {
    std::vector<HandledCall> calls;
    RecordingReceiver a("A", calls), c("C", calls);
    auto doomed = std::make_unique<RecordingReceiver>("B", calls);
    MessageDispatcher dispatcher;
    dispatcher.addReceiver(&a, false);
    dispatcher.addReceiver(doomed.get(), false);
    dispatcher.addReceiver(&c, false);
    a.onHandle = [&](GameMessage&) { doomed.reset(); };

    PhaseMessage message;
    dispatcher.broadcast(message, 1);
    EXPECT_THAT(receiverNames(calls), ElementsAre("A", "C"));
}

// The outer broadcast starts with A, B and C. It calls A, then B, whose handler removes A and
// broadcasts again. The inner one calls B and C, after which C is removed and the outer one has
// nobody left. This gives A, B, B, C, where the last C belongs to the inner broadcast.
TEST(MessageDispatcherMidBroadcast, NestedBroadcastWithRemovalKeepsBothLoopsValid) {
    std::vector<HandledCall> calls;
    RecordingReceiver a("A", calls), b("B", calls), c("C", calls);
    MessageDispatcher dispatcher;
    dispatcher.addReceiver(&a, false);
    dispatcher.addReceiver(&b, false);
    dispatcher.addReceiver(&c, false);
    bool nested = false;
    b.onHandle = [&](GameMessage&) {
        // The inner broadcast calls B again, so the flag has to be set before it starts, or the
        // handler would recurse without end.
        if (nested) {
            return;
        }
        nested = true;
        dispatcher.removeReceiver(&a);
        PhaseMessage inner;
        dispatcher.broadcast(inner, 2);
        dispatcher.removeReceiver(&c);
    };

    PhaseMessage message;
    dispatcher.broadcast(message, 1);
    EXPECT_THAT(receiverNames(calls), ElementsAre("A", "B", "B", "C"));
    calls.clear();
    // The flag is still set, so B's handler returns at once and this broadcast just shows who is
    // left.
    dispatcher.broadcast(message, 1);
    EXPECT_THAT(receiverNames(calls), ElementsAre("B"));
}

// One receiver is registered with two dispatchers, direct in one and queued in the other. Its
// destruction has to remove it from both, and S, added after it, keeps its place and its calls.
TEST(MessageDispatcherLifetime, DestroyedReceiverLeavesEveryDispatcher) {
    std::vector<HandledCall> calls;
    MessageDispatcher first;
    MessageDispatcher second;
    RecordingReceiver stays("S", calls);
    {
        RecordingReceiver gone("G", calls);
        first.addReceiver(&gone, false);
        second.addReceiver(&gone, true);
        first.addReceiver(&stays, false);
    }
    EXPECT_EQ(first.getReceiverCount(), 1u);
    EXPECT_EQ(second.getReceiverCount(), 0u);

    PhaseMessage message;
    first.broadcast(message, 1);
    second.broadcast(message, 1);
    EXPECT_THAT(receiverNames(calls), ElementsAre("S"));
}

// The link has to be undone from the dispatcher's side too: the receiver outlives one of its two
// dispatchers and is destroyed afterwards.
TEST(MessageDispatcherLifetime, DestroyedDispatcherLeavesNoBackPointer) {
    std::vector<HandledCall> calls;
    auto receiver = std::make_unique<RecordingReceiver>("R", calls);
    MessageDispatcher survivor;
    survivor.addReceiver(receiver.get(), false);
    {
        MessageDispatcher gone;
        gone.addReceiver(receiver.get(), true);
    }
    receiver.reset();  // would touch the destroyed dispatcher if it still pointed there
    // Losing one dispatcher must not make the receiver forget the other, from which it still has
    // to remove itself.
    EXPECT_EQ(survivor.getReceiverCount(), 0u);
}

}  // namespace
