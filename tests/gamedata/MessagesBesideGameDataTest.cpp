// The small message and receiver classes kept beside the game data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/ChannelSubscriptions.h"
#include "gamedata/ForwardingReceiver.h"
#include "gamedata/PlayerReadyMessage.h"
#include "gamedata/QuitRequestMessageBase.h"
#include "gamedata/SubscriptionListener.h"

namespace {
// Writes down the order in which handleMessage calls its two operations, and lets a test choose
// what consumeMessage answers.
class RecordingForwarder : public ForwardingReceiver {
public:
    explicit RecordingForwarder(bool consumes) : consumes(consumes) {}
    bool consumeMessage(GameMessage&) override
    {
        calls.push_back("consume");
        return consumes;
    }
    void onReady(GameMessage&) override { calls.push_back("ready"); }

    bool consumes;
    std::vector<std::string> calls;
};

// Adds nothing to the base: the subscription test needs only an address to put into the lists.
class NullReceiver : public SubscriptionListener {};
} // namespace

// handleMessage asks consumeMessage first and goes on to onReady only if the message was not
// consumed and its channel is 0. It returns true if either step took the message, so an unconsumed
// message on channel 5 gives false.
TEST(ForwardingReceiverTest, UnconsumedChannelZeroMessagesReachTheReadyOperation)
{
    struct Case {
        const char* what;
        bool consumes;
        int channel;
        bool handled;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"ready broadcast", false, 0, true, {"consume", "ready"}},
        {"connection event", false, 5, false, {"consume"}},
        {"consumed first", true, 0, true, {"consume"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new receiver for each case, so that calls holds nothing from the case before.
        RecordingForwarder receiver(c.consumes);
        PlayerReadyMessage message(3);
        message.channel = c.channel;
        EXPECT_EQ(c.handled, receiver.handleMessage(message));
        EXPECT_EQ(c.calls, receiver.calls);
    }
}

// Without an override consumeMessage takes nothing, so the channel alone decides: 2 gives false, 0
// gives true.
TEST(ForwardingReceiverTest, TheBaseConsumesNothingOffChannelZero)
{
    ForwardingReceiver receiver;
    PlayerReadyMessage message(1);
    message.channel = 2;
    EXPECT_FALSE(receiver.handleMessage(message));
    message.channel = 0;
    EXPECT_TRUE(receiver.handleMessage(message));
}

// Each call removes a single occurrence and then stops. The search goes through firstList, then
// secondList, then the lists kept by key, so the four entries made here need four calls to
// disappear; the test makes three.
TEST(ChannelSubscriptionsTest, RemoveEverywhereTakesOneOccurrenceInListOrder)
{
    NullReceiver a;
    ChannelSubscriptions subscriptions;
    subscriptions.firstList = {&a};
    subscriptions.secondList = {&a};
    subscriptions.add(&a, -1);
    subscriptions.add(&a, 2);

    subscriptions.removeEverywhere(&a);
    EXPECT_TRUE(subscriptions.firstList.empty());
    EXPECT_EQ(1u, subscriptions.secondList.size());
    subscriptions.removeEverywhere(&a);
    EXPECT_TRUE(subscriptions.secondList.empty());
    // The two key lists are counted together, so the test does not fix which of them loses its
    // entry first.
    EXPECT_EQ(2u, subscriptions.getKeyList(-1)->size() + subscriptions.getKeyList(2)->size());
    subscriptions.removeEverywhere(&a);
    EXPECT_EQ(1u, subscriptions.getKeyList(-1)->size() + subscriptions.getKeyList(2)->size());
    // A key that was never added gives a null pointer, not an empty list, so callers have to
    // check.
    EXPECT_EQ(nullptr, subscriptions.getKeyList(4));
}

TEST(PlayerReadyMessageTest, ConstructionAndCloneKeepEveryField)
{
    PlayerReadyMessage ready(7);
    EXPECT_EQ(MSG_PLAYER_READY, ready.typeId);
    EXPECT_EQ(7, ready.firstId);
    EXPECT_EQ(-1, ready.secondId);

    PlayerReadyMessage progress = PlayerReadyMessage::withFloat(0.25f);
    progress.channel = 7;
    progress.intValue = 3;
    auto copy = progress.clone();
    // clone returns a pointer to a base type; the cast proves that the copy kept its real class
    // and was not reduced to the base.
    auto* typed = dynamic_cast<PlayerReadyMessage*>(copy.get());
    ASSERT_NE(nullptr, typed);
    EXPECT_EQ(0.25f, typed->floatValue);
    EXPECT_EQ(3, typed->intValue);
    EXPECT_EQ(7, typed->channel);
    // A message made by withFloat names no player, so its ids stay at -1.
    EXPECT_EQ(-1, typed->firstId);
    EXPECT_EQ(5, PlayerReadyMessage::withInt(5).intValue);

    QuitRequestMessageBase quit;
    EXPECT_EQ(207, quit.typeId);
    EXPECT_EQ(-1, quit.channel);
}
