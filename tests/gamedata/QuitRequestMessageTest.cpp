/*
 * Checks the quit request's defaults, its copies and its passage through a listener. The mode
 * lives beside the ids inherited from the general message, so copying has to carry both, whether
 * by clone() or by the copy constructor.
 */
#include <gtest/gtest.h>

#include <memory>

#include "gamedata/QuitRequestMessage.h"
#include "gamedata/SubscriptionListener.h"

namespace {

TEST(QuitRequestMessageTest, StartsAsAQuitWithoutIds)
{
    QuitRequestMessage quit;
    EXPECT_EQ(207, quit.typeId);
    EXPECT_EQ(-1, quit.firstId);
    EXPECT_EQ(-1, quit.secondId);
    EXPECT_EQ(-1, quit.channel);
    EXPECT_EQ(QuitRequestMessage::MODE_QUIT, quit.getMode());
}

TEST(QuitRequestMessageTest, ACloneKeepsModeAndIdsAndIsSeenThroughItsBase)
{
    QuitRequestMessage request(QuitRequestMessage::MODE_PENDING_MISSION);
    request.firstId = 12;
    request.secondId = 3;
    request.channel = 5;
    // clone() returns the general message type and the unique_ptr owns the result, so the mode is
    // reachable only after a cast.
    std::unique_ptr<GameMessage> clone = request.clone();
    // The client reads the mode through the base.
    auto* base = dynamic_cast<QuitRequestMessageBase*>(clone.get());
    // A failed dynamic_cast yields null, so the test has to stop here before base is used.
    ASSERT_NE(nullptr, base);
    EXPECT_EQ(1, base->getMode());
    EXPECT_EQ(207, clone->typeId);
    EXPECT_EQ(12, clone->firstId);
    EXPECT_EQ(3, clone->secondId);
    EXPECT_EQ(5, clone->channel);

    QuitRequestMessage copy(request);
    EXPECT_EQ(1, copy.getMode());
    EXPECT_EQ(12, copy.firstId);
}

TEST(QuitRequestMessageTest, ThePlainSubscriptionListenerLeavesTheMessageAsItIs)
{
    // The participants and the server carry the interface without acting on any of its four notifications.
    class Plain : public SubscriptionListener {};
    // An empty subclass can be instantiated only while all four notifications have default bodies;
    // making one pure would break this line.
    Plain listener;
    QuitRequestMessage request(QuitRequestMessage::MODE_PENDING_MISSION);
    // One id is set and the channel keeps its default, so a listener altering either would show.
    request.firstId = 4;
    listener.onNotification0(request);
    listener.onNotification1(request);
    listener.onNotification2(request);
    listener.onNotification3(request);
    EXPECT_EQ(4, request.firstId);
    EXPECT_EQ(-1, request.channel);
    EXPECT_EQ(1, request.getMode());
}

} // namespace
