// The input core on a fake millisecond clock: key repetition and strokes, modifiers, clicks, drags,
// the cursor clamp, and the key and mouse dispatch with their extra listener lists.
#include <gtest/gtest.h>

#include "core/InputCore.h"
#include "core/input/InputTestSupport.h"

namespace {

using Seen = std::vector<std::string>;

const int32_t OIS_A = 0x1E, OIS_B = 0x30, OIS_LSHIFT = 0x2A, OIS_RSHIFT = 0x36, OIS_LALT = 0x38, OIS_RALT = 0xB8;
const int32_t A = 0, B = 1;

class InputCoreTest : public ::testing::Test {
protected:
    InputCoreTest() : input([this] { return time; })
    {
        input.setWindowSize(800, 600);
        input.keyDispatcher.addReceiver(&keys, false);
        input.mouseDispatcher.addReceiver(&mouse, false);
    }
    void frameAt(double ms)
    {
        time = ms;
        input.update();
    }

    double time = 0.0;
    InputCore input;
    RecordingInputListener keys;
    RecordingInputListener mouse;
};

TEST_F(InputCoreTest, HeldKeyRepeatsAfterTheDelayAtMostOncePerFrame)
{
    input.keyPressed(OIS_A);
    // Strokes only more than 300 ms after the press and more than 80 ms after the last one: at 301 and 382;
    // the long gap before 2000 still gives a single one.
    for (double ms : {100.0, 300.0, 301.0, 350.0, 381.0, 382.0, 462.0, 2000.0})
        frameAt(ms);
    time = 2010.0;
    input.keyReleased(OIS_A);
    EXPECT_EQ(keys.seen(), (Seen{"1:0", "3:0", "3:0", "3:0", "2:0", "3:0"}));
    frameAt(3000.0);
    EXPECT_EQ(keys.seen().size(), 6u);
}

TEST_F(InputCoreTest, ReleasingAnEarlierKeyGivesNoStrokeAndStopsRepetition)
{
    input.keyPressed(OIS_A);
    input.keyPressed(OIS_B);
    input.keyReleased(OIS_A);
    frameAt(1000.0);
    EXPECT_EQ(keys.seen(), (Seen{"1:" + std::to_string(A), "1:" + std::to_string(B), "2:0"}));
    EXPECT_TRUE(input.isKeyPressed(B));
    EXPECT_FALSE(input.isKeyPressed(A));
    EXPECT_EQ(input.keyboardState.repeatKey, -1);
}

TEST_F(InputCoreTest, ModifierPairs)
{
    const struct {
        std::vector<int32_t> presses;
        int32_t release;
        int32_t modifiers;
    } cases[] = {
        {{OIS_LSHIFT, OIS_RSHIFT}, OIS_LSHIFT, 1},  // the other shift key still holds bit 1
        {{OIS_LSHIFT}, OIS_LSHIFT, 0},
        {{OIS_LALT, OIS_RALT}, OIS_RALT, 0},  // either alt key clears bit 4
        {{0x1D, 0x9D, OIS_LSHIFT}, 0x1D, 3},  // control pair: one control left
        {{0x1D, OIS_LSHIFT}, 0x1D, 1},
    };
    for (const auto& c : cases) {
        InputCore fresh([] { return 0.0; });
        for (int32_t key : c.presses)
            fresh.keyPressed(key);
        fresh.keyReleased(c.release);
        EXPECT_EQ(fresh.keyboardState.modifiers, c.modifiers) << c.release;
    }
}

TEST_F(InputCoreTest, UnmappedKeysAreHeldAndRepeatedAsUnknown)
{
    input.keyPressed(0x64);  // F13
    frameAt(400.0);
    EXPECT_TRUE(input.isKeyPressed(-2));
    EXPECT_EQ(keys.seen(), (Seen{"1:-2", "3:-2"}));
}

TEST_F(InputCoreTest, TwoAndThreeClicksGiveOneAndTwoDoubleClicks)
{
    const double times[] = {0, 50, 100, 150, 200, 250};
    for (int click = 0; click < 3; ++click) {
        time = times[2 * click];
        input.mousePressed(0);
        time = times[2 * click + 1];
        input.mouseReleased(0);
    }
    EXPECT_EQ(mouse.seen(), (Seen{"2:1", "3:1", "2:1", "3:1", "5:1", "2:1", "3:1", "5:1"}));
}

TEST_F(InputCoreTest, NoDoubleClickWhenLateOrFar)
{
    input.mousePressed(0);
    input.mouseReleased(0);
    time = 600.0;  // past the double-click time of 500 ms
    input.mousePressed(0);
    input.mouseReleased(0);
    time = 700.0;
    input.mouseMoved(10, 0, 0);
    input.mousePressed(1);  // other button, but 10 px away
    input.mouseReleased(1);
    for (const std::string& event : mouse.seen())
        EXPECT_NE(event.substr(0, 2), "5:") << event;
}

TEST_F(InputCoreTest, DragStartsPastThreePixelsWithAButtonHeld)
{
    input.mousePressed(0);
    input.mouseMoved(1, 1, 0);  // 2 px
    input.mouseMoved(1, 1, 0);  // 4 px
    input.mouseReleased(0);
    input.mouseMoved(5, 0, 0);  // no button: a move even while dragging is set
    EXPECT_EQ(mouse.seen(), (Seen{"2:1", "1:0", "4:0", "3:1", "1:0"}));
}

TEST_F(InputCoreTest, CursorStaysInsideTheWindow)
{
    const struct {
        int32_t relX, relY, x, y;
    } cases[] = {{-5000, -5000, 0, 0}, {5000, 5000, 795, 595}, {-100, 0, 695, 595}, {0, -700, 695, 0}};
    for (const auto& c : cases) {
        input.mouseMoved(c.relX, c.relY, 3);
        EXPECT_EQ(input.mouseState.x, c.x);
        EXPECT_EQ(input.mouseState.y, c.y);
        EXPECT_EQ(input.mouseState.relZ, 3);
    }
}

TEST_F(InputCoreTest, KeyDispatchPriorityFirstAndQueuedRemoval)
{
    Seen log;
    RecordingInputListener first("p1.", false, &log), second("p2.", true, &log), normal("n.", false, &log);
    input.keyDispatcher.removeReceiver(&keys);
    input.keyDispatcher.addReceiver(&normal, false);
    input.keyDispatcher.addReceiver(&first, false);  // registered too, but asked once, as a priority listener
    input.addKeyListener(&first);
    input.addKeyListener(&second);
    // A removal requested during a dispatch waits for the next one.
    first.onMessage = [&] { input.removeKeyListener(&second); };
    KeyMessage message(&input.keyboardState, 7, 3);
    EXPECT_TRUE(input.dispatchKeyEvent(message));
    EXPECT_EQ(message.channel, 3);  // the dispatcher leaves the channel as built
    EXPECT_EQ(log, (Seen{"p1.3:7", "p2.3:7"}));
    log.clear();
    first.onMessage = nullptr;
    EXPECT_FALSE(input.dispatchKeyEvent(message));
    EXPECT_EQ(log, (Seen{"p1.3:7", "n.3:7"}));
}

// A listener that leaves and comes back before the next dispatch stays (a tutorial page closed and the next
// one opened in the same frame); one that comes back and leaves again goes.
TEST_F(InputCoreTest, APriorityListenerAddedAfterItsQueuedRemovalStays)
{
    Seen log;
    RecordingInputListener page("page.", true, &log);
    input.addKeyListener(&page);
    input.removeKeyListener(&page);
    input.addKeyListener(&page);
    KeyMessage message(&input.keyboardState, 7, 2);
    EXPECT_TRUE(input.dispatchKeyEvent(message));
    EXPECT_EQ(log, (Seen{"page.2:7"}));
    EXPECT_TRUE(input.keyDispatcher.isPriorityListener(&page));

    log.clear();
    input.removeKeyListener(&page);
    input.addKeyListener(&page);
    input.removeKeyListener(&page);
    EXPECT_FALSE(input.dispatchKeyEvent(message));
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(input.keyDispatcher.isPriorityListener(&page));
    EXPECT_EQ(keys.seen(), (Seen{"2:7"}));
}

TEST_F(InputCoreTest, MouseDispatchListsInOrder)
{
    Seen log;
    RecordingInputListener pre("pre.", false, &log), post("post.", false, &log), normal("n.", false, &log);
    RecordingInputListener both("both.", false, &log);
    input.mouseDispatcher.removeReceiver(&mouse);
    input.mouseDispatcher.addReceiver(&normal, false);
    input.mouseDispatcher.addReceiver(&both, false);
    input.addMouseListener(&pre, true);
    input.addMouseListener(&post, false);
    input.addMouseListener(&both, true);
    input.addMouseListener(&both, false);
    // Queued mid-dispatch: applied again before the post listeners, so post is already gone.
    pre.onMessage = [&] { input.removeMouseListener(&post); };
    MouseMessage message(&input.mouseState, 0, &input.keyboardState, 1);
    EXPECT_FALSE(input.dispatchMouseEvent(message));
    EXPECT_EQ(log, (Seen{"pre.1:0", "both.1:0", "n.1:0", "both.1:0"}));
}

TEST_F(InputCoreTest, ExclusiveListenerGetsEverythingAlone)
{
    Seen log;
    RecordingInputListener holder("x.", false, &log), pre("pre.", false, &log);
    input.addMouseListener(&pre, true);
    input.addExclusiveMouseListener(&holder);
    input.mouseMoved(1, 0, 0);
    EXPECT_EQ(log, (Seen{"x.1:0"}));
    EXPECT_TRUE(mouse.seen().empty());
    input.removeExclusiveMouseListener(&holder);
    input.mouseMoved(1, 0, 0);
    EXPECT_EQ(log, (Seen{"x.1:0", "pre.1:0"}));
    EXPECT_EQ(mouse.seen(), (Seen{"1:0"}));
}

TEST_F(InputCoreTest, DestroyedPriorityListenerIsForgotten)
{
    {
        RecordingInputListener gone;
        input.addKeyListener(&gone);
        input.addMouseListener(&gone, false);
    }
    input.keyPressed(OIS_A);
    input.mouseMoved(1, 0, 0);
    EXPECT_EQ(keys.seen(), (Seen{"1:0"}));
}

TEST_F(InputCoreTest, FedMessagesAreDispatchedAndQueuedReceiversGetCopies)
{
    RecordingInputListener queued;
    input.keyDispatcher.addReceiver(&queued, true);
    KeyMessage message(&input.keyboardState, 5, 1);
    EXPECT_FALSE(input.getReceiver()->handleMessage(message));
    EXPECT_EQ(keys.seen(), (Seen{"1:5"}));
    ASSERT_EQ(queued.getQueuedCount(), 1u);
    queued.processMessages();
    EXPECT_EQ(queued.seen(), (Seen{"1:5"}));
}

}  // namespace
