// The goal types whose listener parts decide something at parse level: a tutorial goal completes itself when
// its element fires, and the camera tutorial restarts its timer only on its chosen channel.
#include <gtest/gtest.h>

#include <memory>

#include "core/CameraMessage.h"
#include "core/MessageDispatcher.h"
#include "missions/GoalFactory.h"
#include "missions/goals/GoalButtonTutorial.h"
#include "missions/goals/GoalCameraTutorial.h"
#include "MissionTestSupport.h"

namespace {

// Creates a tutorial goal from its label and then plays the part of its surroundings, either by
// calling the watched-action handler directly or by broadcasting camera messages through a
// dispatcher. Time stands still unless a test moves this variable, which the timer reads through
// fakeClock as microseconds.
double fakeNow = 0.0;
double fakeClock()
{
    return fakeNow;
}

TEST(GoalListenerPartsTest, WatchedButtonCompletesAndFinishesTheGoalOnce)
{
    MissionLogSandbox log;
    std::unique_ptr<Goal> goal(createGoalFromLabel("ButtonTutorial:b overlayID:Main buttonID:Ok"));
    auto* button = dynamic_cast<GoalButtonTutorial*>(goal.get());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->overlayID, "Main");
    EXPECT_EQ(button->buttonID, "Ok");
    FinishRecorder heard;
    button->addReceiver(&heard, false);
    EXPECT_FALSE(button->check());

    // One call has to set both flags and send the finish message itself, without a caller asking
    // check() first.
    button->onWatchedAction();
    EXPECT_TRUE(button->completed);
    EXPECT_TRUE(button->secondFlag);
    EXPECT_TRUE(button->check());
    ASSERT_EQ(heard.heard.size(), 1u);
    EXPECT_EQ(heard.heard[0].goal, goal.get());
}

TEST(GoalListenerPartsTest, CameraMessagesRestartTheTimerOnlyOnTheChosenChannel)
{
    MissionLogSandbox log;
    std::unique_ptr<Goal> goal(createGoalFromLabel("CameraTutorial:c type:zoom"));
    auto* camera = dynamic_cast<GoalCameraTutorial*>(goal.get());
    ASSERT_NE(camera, nullptr);
    MessageDispatcher sender;
    sender.addReceiver(camera, false);

    CameraMessage rotate;
    EXPECT_FALSE(sender.broadcast(rotate, 5));
    EXPECT_EQ(camera->timer, nullptr);

    // The clock must be installed before the first zoom message, because the timer takes its
    // starting time when that message arrives.
    HighResTimer::setTestClock(&fakeClock);
    fakeNow = 1000.0;
    CameraMessage zoom;
    EXPECT_FALSE(sender.broadcast(zoom, 3)) << "the message is never consumed";
    ASSERT_NE(camera->timer, nullptr);
    fakeNow = 5000.0;
    EXPECT_EQ(camera->timer->getElapsedMicroseconds(), 4000.0);
    // The clock still shows 5000, so a timer that was kept would read 4000 again; 0 proves a
    // restart.
    sender.broadcast(zoom, 3);
    EXPECT_EQ(camera->timer->getElapsedMicroseconds(), 0.0) << "each message starts a new timer";
    // The test clock is not tied to this goal, so later timers would go on reading fakeNow if it
    // stayed installed.
    HighResTimer::setTestClock(nullptr);
    sender.removeReceiver(camera);
}

} // namespace
