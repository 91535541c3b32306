/*
 * Checks how a camera message travels from a MessageDispatcher to the handlers of a
 * CameraListener. A receiver added with false is called during the broadcast, and the channel
 * picks the handler. One added with true holds messages in a queue until processMessages() is
 * called. While a message waits there, a new one that is equal apart from its position is dropped,
 * and CameraSpy records what finally arrives.
 */
#include "core/CameraListener.h"
#include "core/MessageDispatcher.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

using ::testing::ElementsAre;

namespace {

class CameraSpy : public CameraListener {
public:
    bool cameraChannel0(CameraMessage& m) override { return note(0, m); }
    bool cameraChannel1(CameraMessage& m) override { return note(1, m); }
    bool cameraChannel2(CameraMessage& m) override { return note(2, m); }
    bool cameraChannel3(CameraMessage& m) override { return note(3, m); }
    bool cameraChannel4(CameraMessage& m) override { return note(4, m); }
    bool cameraChannel5(CameraMessage& m) override { return note(5, m); }

    std::vector<int> handlers;
    std::vector<Ogre::Vector3> positions;

private:
    // Returns true from every handler, yet the broadcasts in the first test are expected to return
    // false: a handler's result does not reach the caller.
    bool note(int handler, const CameraMessage& m) {
        handlers.push_back(handler);
        positions.push_back(m.position);
        return true;
    }
};

TEST(CameraListener, ChannelsZeroToFiveReachTheirHandlersOthersNone) {
    CameraSpy spy;
    MessageDispatcher dispatcher;
    dispatcher.addReceiver(&spy, false);
    // 6 and -1 lie just outside the handled channels and must add nothing to the list.
    for (int32_t channel : {0, 1, 2, 3, 4, 5, 6, -1}) {
        CameraMessage message(7);
        EXPECT_FALSE(dispatcher.broadcast(message, channel)) << "channel " << channel;
    }
    EXPECT_THAT(spy.handlers, ElementsAre(0, 1, 2, 3, 4, 5));
}

struct CoalesceCase {
    const char* name;
    // Alters the second message before it is sent; null leaves it equal to the first.
    std::function<void(CameraMessage&)> changeSecond;
    int32_t secondChannel;
    // 1 means that the second message was dropped, 2 that both wait.
    size_t expectedQueued;
};

class CameraCoalescing : public ::testing::TestWithParam<CoalesceCase> {};

TEST_P(CameraCoalescing, WaitingEqualEventDropsTheNewOne) {
    const CoalesceCase& c = GetParam();
    CameraSpy spy;
    MessageDispatcher dispatcher;
    dispatcher.addReceiver(&spy, true);

    CameraMessage first(10, Ogre::Vector3(1, 2, 3));
    dispatcher.broadcast(first, 4);
    CameraMessage second(10, Ogre::Vector3(1, 2, 3));
    // Calling an empty std::function would throw, and two of the cases pass null.
    if (c.changeSecond) {
        c.changeSecond(second);
    }
    dispatcher.broadcast(second, c.secondChannel);

    EXPECT_EQ(spy.getQueuedCount(), c.expectedQueued);
    spy.processMessages();
    // An ASSERT, because the next line reads element 0. In OnlyPositionDiffers that element stays
    // (1, 2, 3), and (9, 9, 9) is lost with the dropped message.
    ASSERT_EQ(spy.positions.size(), c.expectedQueued);
    EXPECT_EQ(spy.positions[0], Ogre::Vector3(1, 2, 3)) << "the waiting message keeps its own position";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CameraCoalescing,
    ::testing::Values(
        CoalesceCase{"Identical", nullptr, 4, 1},
        CoalesceCase{"OnlyPositionDiffers", [](CameraMessage& m) { m.position = Ogre::Vector3(9, 9, 9); }, 4, 1},
        CoalesceCase{"OtherChannel", nullptr, 5, 2},
        CoalesceCase{"OtherValue", [](CameraMessage& m) { m.value = 11; }, 4, 2},
        CoalesceCase{"OtherFirstId", [](CameraMessage& m) { m.firstId = 1; }, 4, 2},
        CoalesceCase{"OtherSecondId", [](CameraMessage& m) { m.secondId = 1; }, 4, 2},
        CoalesceCase{"OtherTypeId", [](CameraMessage& m) { m.typeId = 9301; }, 4, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CameraListener, HandledEventNoLongerBlocksAnEqualOne) {
    CameraSpy spy;
    MessageDispatcher dispatcher;
    dispatcher.addReceiver(&spy, true);
    CameraMessage message(3, Ogre::Vector3(1, 1, 1));
    dispatcher.broadcast(message, 2);
    spy.processMessages();
    // Processing emptied the queue, so the same message is accepted again; if the handled one
    // still counted, the queue would stay at 0.
    dispatcher.broadcast(message, 2);
    EXPECT_EQ(spy.getQueuedCount(), 1u);
}

}  // namespace
