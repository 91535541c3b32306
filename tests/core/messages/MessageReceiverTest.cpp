/*
 * Checks the queue of a message receiver: posted messages wait until processMessages handles them
 * oldest first and then deletes them. A drain covers just the messages that were waiting when it
 * began, so a handler may post or broadcast to its own receiver without prolonging the running
 * call. Each test notes the handled messages in a local call log through RecordingReceiver.
 * Ownership is checked with a message type that counts its destructions.
 */
#include "core/MessageDispatcher.h"
#include "core/MessageReceiver.h"
#include "core/PhaseMessage.h"
#include "core/messages/RecordingReceiver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

using ::testing::ElementsAre;

namespace {

// Counts its own destruction, to see who deletes queued messages.
class CountedMessage : public GameMessage {
public:
    // The counter is held by reference, so it must outlive each message and its clones; a clone
    // shares the counter and adds to it when it dies.
    CountedMessage(int32_t value, int& destroyed) : GameMessage(9201), value(value), destroyed(destroyed) {}
    ~CountedMessage() override { ++destroyed; }
    std::unique_ptr<GameMessage> clone() const override { return std::make_unique<CountedMessage>(*this); }
    int32_t value;
    int& destroyed;
};

// Returns the channels of the handled messages, which the tests use as labels, not the value field
// of CountedMessage.
std::vector<int32_t> handledValues(const std::vector<HandledCall>& calls) {
    std::vector<int32_t> values;
    for (const HandledCall& call : calls) {
        values.push_back(call.channel);
    }
    return values;
}

TEST(MessageReceiver, DrainHandlesWaitingMessagesOldestFirstAndDeletesThem) {
    std::vector<HandledCall> calls;
    RecordingReceiver receiver("R", calls);
    int destroyed = 0;
    for (int32_t channel : {4, 2, 9}) {
        auto message = std::make_unique<CountedMessage>(0, destroyed);
        message->channel = channel;
        receiver.postMessage(std::move(message));
    }

    receiver.processMessages();
    EXPECT_THAT(handledValues(calls), ElementsAre(4, 2, 9));
    // Three made and three destroyed also shows that posting hands over the message itself: a
    // clone would raise the count.
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(receiver.getQueuedCount(), 0u);
}

TEST(MessageReceiver, MessagePostedDuringDrainWaitsForNextCall) {
    std::vector<HandledCall> calls;
    RecordingReceiver receiver("R", calls);
    // Posting to its own queue from the handler also shows that the lock is free while a handler runs.
    receiver.onHandle = [&](GameMessage& message) {
        // Ends the chain: channel 1 posts 2, 2 posts 3, and 3 posts nothing, so three drains empty
        // the queue.
        if (message.channel < 3) {
            auto next = std::make_unique<PhaseMessage>();
            next->channel = message.channel + 1;
            receiver.postMessage(std::move(next));
        }
    };
    auto first = std::make_unique<PhaseMessage>();
    first->channel = 1;
    receiver.postMessage(std::move(first));

    receiver.processMessages();
    EXPECT_THAT(handledValues(calls), ElementsAre(1));
    // The message for channel 2 is queued but unhandled, although it was posted while the first
    // drain was still running.
    EXPECT_EQ(receiver.getQueuedCount(), 1u);
    receiver.processMessages();
    receiver.processMessages();
    EXPECT_THAT(handledValues(calls), ElementsAre(1, 2, 3));
    EXPECT_EQ(receiver.getQueuedCount(), 0u);
}

TEST(MessageReceiver, BroadcastDuringDrainToItselfWaits) {
    std::vector<HandledCall> calls;
    RecordingReceiver receiver("R", calls);
    MessageDispatcher dispatcher;
    dispatcher.addReceiver(&receiver, true);
    bool reposted = false;
    receiver.onHandle = [&](GameMessage& message) {
        // Without this guard each handled message would broadcast another one, and the queue would
        // never run empty.
        if (!reposted) {
            reposted = true;
            dispatcher.broadcast(message, 8);
        }
    };
    PhaseMessage message;
    dispatcher.broadcast(message, 7);

    receiver.processMessages();
    EXPECT_THAT(handledValues(calls), ElementsAre(7));
    receiver.processMessages();
    EXPECT_THAT(handledValues(calls), ElementsAre(7, 8));
}

TEST(MessageReceiver, DestroyedReceiverDeletesUnhandledMessages) {
    std::vector<HandledCall> calls;
    int destroyed = 0;
    {
        RecordingReceiver receiver("R", calls);
        receiver.postMessage(std::make_unique<CountedMessage>(1, destroyed));
        receiver.postMessage(std::make_unique<CountedMessage>(2, destroyed));
        // A null message is dropped, so the count below stays at two.
        receiver.postMessage(nullptr);
        EXPECT_EQ(receiver.getQueuedCount(), 2u);
    }
    EXPECT_EQ(destroyed, 2);
    EXPECT_TRUE(calls.empty());
}

}  // namespace
