// The OIS adapter of the input manager, fed the events of one capture as OIS delivers them on X11: the
// motion summed over the capture comes after the buttons pressed within it.
#include <gtest/gtest.h>

#include <vector>

#include "app/InputManager.h"

namespace {

struct PressRecorder : MessageReceiver {
    explicit PressRecorder(InputCore& input) : input(input) {}
    bool handleMessage(GameMessage& message) override
    {
        if (message.channel == 2)
            presses.push_back({input.mouseState.x, input.mouseState.y});
        return false;
    }
    InputCore& input;
    std::vector<std::pair<int, int>> presses;
};

TEST(InputManagerOis, AClickAfterAMoveInTheSameCaptureLandsWhereThePointerWent)
{
    InputManager input;
    input.setWindowSize(1280, 720);  // the cursor starts in the middle
    PressRecorder recorder(input);
    input.addMouseListener(&recorder, true);

    OIS::MouseState state;
    state.X.rel = 100;  // moved 100 right and 50 down so far, then pressed
    state.Y.rel = 50;
    input.mousePressed(OIS::MouseEvent(nullptr, state), OIS::MB_Left);
    state.X.rel = 130;  // a further 30 right after the press; the capture's closing move reports the sum
    input.mouseMoved(OIS::MouseEvent(nullptr, state));

    ASSERT_EQ(recorder.presses.size(), 1u);
    EXPECT_EQ(recorder.presses[0], std::make_pair(740, 410));
    EXPECT_EQ(input.mouseState.x, 770) << "the motion after the press is passed on once, not twice";
    EXPECT_EQ(input.mouseState.y, 410);
    input.removeMouseListener(&recorder);
}

} // namespace
