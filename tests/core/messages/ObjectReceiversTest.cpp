/*
 * Checks two receivers that turn a message's channel number into a call of a virtual hook, and the
 * event message that carries an object pointer. InterObjectListener calls a general hook and then
 * one handler for channels 0 to 9, while ChannelReceiver has hooks for channels 1 and 2. Both
 * return false from handleMessage, so a dispatcher passes the message on to the next receiver. The
 * recording subclasses override the hooks and note the calls in the order they arrive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ChannelReceiver.h"
#include "core/InterObjectListener.h"
#include "core/IntMessage.h"
#include "core/MessageDispatcher.h"
#include "core/ObjectEventMessage.h"

namespace {

class RecordingObjectListener : public InterObjectListener {
public:
    std::vector<std::string> calls;
    // Notes the channel with the name, so one list shows the order of general hook and channel
    // handler and the channel the hook saw.
    void onObjectEvent(GameMessage& m) override { calls.push_back("hook" + std::to_string(m.channel)); }
    void objectChannel0(GameMessage&) override { calls.push_back("0"); }
    void objectChannel1(GameMessage&) override { calls.push_back("1"); }
    void objectChannel2(GameMessage&) override { calls.push_back("2"); }
    void objectChannel3(GameMessage&) override { calls.push_back("3"); }
    void objectChannel4(GameMessage&) override { calls.push_back("4"); }
    void objectChannel5(GameMessage&) override { calls.push_back("5"); }
    void objectChannel6(GameMessage&) override { calls.push_back("6"); }
    void objectChannel7(GameMessage&) override { calls.push_back("7"); }
    void objectChannel8(GameMessage&) override { calls.push_back("8"); }
    void objectChannel9(GameMessage&) override { calls.push_back("9"); }
};

TEST(InterObjectListenerTest, GeneralHookFirstThenTheChannelsHandlerAndNeverConsumed)
{
    // Runs one below and two above the handled range. Channel 9 gives hook9 then 9; channels -1,
    // 10 and 11 give the general hook alone.
    for (int channel = -1; channel <= 11; ++channel) {
        RecordingObjectListener listener;
        IntMessage message(MSG_DATA, -1, 3, -1);
        message.channel = channel;
        EXPECT_FALSE(listener.handleMessage(message));
        std::vector<std::string> expected{"hook" + std::to_string(channel)};
        if (channel >= 0 && channel <= 9)
            expected.push_back(std::to_string(channel));
        EXPECT_EQ(listener.calls, expected) << channel;
    }
}

TEST(InterObjectListenerTest, DirectBroadcastGoesOnToTheNextReceiver)
{
    RecordingObjectListener first;
    RecordingObjectListener second;
    MessageDispatcher dispatcher;
    // With false the receiver is called during the broadcast instead of through its queue, so the
    // calls can be checked without a drain.
    dispatcher.addReceiver(&first, false);
    dispatcher.addReceiver(&second, false);
    int bullet = 7;
    ObjectEventMessage message(&bullet);
    EXPECT_FALSE(dispatcher.broadcast(message, 1));
    // The second listener is reached only because the first returned false; a consumed message
    // would have stopped there.
    EXPECT_EQ(second.calls, (std::vector<std::string>{"hook1", "1"}));
}

TEST(ObjectEventMessageTest, HeaderAndClonedPointer)
{
    int wreck = 3;
    ObjectEventMessage message(&wreck);
    message.channel = 1;
    std::unique_ptr<GameMessage> copy = message.clone();
    auto* event = dynamic_cast<ObjectEventMessage*>(copy.get());
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->typeId, 216);
    EXPECT_EQ(event->firstId, -1);
    EXPECT_EQ(event->secondId, 3);
    EXPECT_EQ(event->channel, 1);
    EXPECT_EQ(event->value, -1);
    // The clone points to the same object, not to a copy of it, so whoever sends the message must
    // keep the object alive until queued copies are handled.
    EXPECT_EQ(event->object, &wreck);
}

class RecordingChannelReceiver : public ChannelReceiver {
public:
    std::vector<int> first;
    std::vector<int> second;
    // Noting the type id shows that the hook was given the message; the test below counts the
    // entries.
    void onChannel1(GameMessage& m) override { first.push_back(m.typeId); }
    void onChannel2(GameMessage& m) override { second.push_back(m.typeId); }
};

TEST(ChannelReceiverTest, OnlyChannelsOneAndTwoReachAHook)
{
    struct Case {
        int channel;
        size_t first;
        size_t second;
    };
    // Channels 0 and 3 lie just outside the two hooks and must reach neither. A new receiver for
    // each case keeps the counts apart.
    for (const Case& c : {Case{0, 0, 0}, Case{1, 1, 0}, Case{2, 0, 1}, Case{3, 0, 0}}) {
        RecordingChannelReceiver receiver;
        IntMessage message(MSG_UNIT_POSE);
        message.channel = c.channel;
        EXPECT_FALSE(receiver.handleMessage(message));
        EXPECT_EQ(receiver.first.size(), c.first) << c.channel;
        EXPECT_EQ(receiver.second.size(), c.second) << c.channel;
    }
}

} // namespace
