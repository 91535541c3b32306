// Sliders (track, pusher, capture of the mouse, steps, bad input) and progress bars.
#include "ControlsTestSupport.h"

#include <cmath>

#include "gui/ProgressBar.h"
#include "gui/Slider.h"

namespace {

// Operates sliders through simulated mouse input and setValue, then compares the value, the
// pusher's position and the notifications sent. slider() attaches two recorders: this one logs the
// slider's own events, with calls and values growing in step, and the other logs action commands.
// A drag is press, moves and release; the press captures the mouse, so later moves count wherever
// they happen, until the release ends the capture and sends the action. The progress bar test at
// the end borrows the fixture for its textures and overlay.
struct SliderRecorder : SliderListener {
    void valueChanged(SliderEvent& event) override { record("changed", event); }
    void valueSet(SliderEvent& event) override { record("set", event); }
    void sliderReleased(SliderEvent& event) override { record("released", event); }
    void record(const char* what, SliderEvent& event)
    {
        calls.push_back(what);
        values.push_back(event.getValue());
    }
    std::vector<std::string> calls;
    std::vector<float> values;
};

// The 4 px at the left and right ends are where the pusher may not go, so the track starts at 4.
const int TRACK_BORDER[4] = {4, 0, 4, 0};

}  // namespace

class SliderTest : public ControlsTest {
protected:
    // A horizontal slider 200 x 20 at (100, 100): track 4 .. 176, pusher 20 x 20.
    Slider* slider(float initial = 0.0f, const GuiRect& rect = {100, 100, 200, 20})
    {
        auto* made = adopt(new Slider("s", "s", rect, false, atlas(64, 16, 0, 0, 0, 0, TRACK_BORDER),
                                      atlas(32, 32, 0, 0, 0, 0), {0, 0}, initial));
        // Attached after construction, so the recorders start empty whatever the constructor does
        // with the initial value.
        made->addSliderListener(&recorder);
        made->addActionListener(&actions);
        return made;
    }
    int pusherX(const Slider& s) const { return s.getPusher()->getPosition().first; }

    SliderRecorder recorder;
    RecordingActions actions;
};

TEST_F(SliderTest, TrackFromTheBorderAndThePusher)
{
    Slider* s = slider();
    EXPECT_EQ(s->getPusher()->getSize(), (Panel::IntPair{20, 20}));
    EXPECT_EQ(s->getTrackStart(), 4);
    // The track is measured by the pusher's left edge: 200 - 4 (right border) - 20 (pusher) = 176,
    // which leaves 176 - 4 = 172 px of travel.
    EXPECT_EQ(s->getTrackEnd(), 176);
    EXPECT_EQ(s->getTrackLength(), 172u);
}

TEST_F(SliderTest, DraggingBeyondEitherEndGivesOneAndZeroAndTheDragOutlivesTheSlider)
{
    Slider* s = slider(0.0f);
    moveTo(110, 110);  // on the pusher (4 .. 24)
    press();
    EXPECT_TRUE(s->isGrabbed());
    moveTo(700, 400);  // far outside: the capture keeps the drag
    EXPECT_FLOAT_EQ(s->getValue(), 1.0f);
    EXPECT_EQ(pusherX(*s), 176);
    moveTo(0, 0);
    EXPECT_FLOAT_EQ(s->getValue(), 0.0f);
    EXPECT_EQ(pusherX(*s), 4);
    release();  // outside the slider, still its release
    EXPECT_FALSE(s->isGrabbed());
    EXPECT_EQ(recorder.calls.back(), "released");
    // The whole drag, with all its value changes, sends one action.
    EXPECT_EQ(actions.commands.size(), 1u);
    // The capture is gone: a later drag elsewhere does not move it.
    moveTo(500, 500);
    press();
    moveTo(700, 500);
    release();
    EXPECT_FLOAT_EQ(s->getValue(), 0.0f);
}

TEST_F(SliderTest, PressOnTheTrackCentresThePusherPressOnThePusherKeepsTheGrabPoint)
{
    Slider* s = slider(0.0f);
    moveTo(100 + 150, 110);
    press();
    // The mouse is at 150 inside the slider and the pusher is 20 wide, so its left edge goes to
    // 150 - 10 = 140.
    EXPECT_EQ(pusherX(*s), 140);  // its centre under the mouse
    release();
    moveTo(100 + 143, 110);  // 3 px into the pusher
    press();
    EXPECT_EQ(pusherX(*s), 140);
    // The 3 px grab offset is kept: the mouse at 113 puts the pusher at 110.
    moveTo(100 + 143 - 30, 110);
    EXPECT_EQ(pusherX(*s), 110);
    release();
}

TEST_F(SliderTest, StepsSnapToTheNearestStep)
{
    Slider* s = slider(0.0f);
    s->setSteps(5);
    const int p = 4 + static_cast<int>(0.6 * 172);  // 60 % of the track
    moveTo(100 + p + 10, 110);                        // the pusher centre jumps there
    press();
    // With 5 steps the values run from 0 to 4. The pusher lands at 107, and (107 - 4) / 172 * 4 is
    // about 2.4, which snaps to 2.
    EXPECT_FLOAT_EQ(s->getValue(), 2.0f);
    EXPECT_FLOAT_EQ(recorder.values.back(), 2.0f);
    // The pusher snaps as well, from 107 to 2 * 172 / 4 + 4 = 90.
    EXPECT_EQ(pusherX(*s), 2 * 172 / 4 + 4);
    release();
}

TEST_F(SliderTest, SetValueSendsValueSetOnly)
{
    Slider* s = slider(0.0f);
    s->setValue(0.25f);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"set"}));
    // 0.25 * 172 + 4 = 47.
    EXPECT_EQ(pusherX(*s), static_cast<int>(0.25f * 172) + 4);
    EXPECT_TRUE(actions.commands.empty());
}

TEST_F(SliderTest, ALockedSliderIgnoresTheMouse)
{
    Slider* s = slider(0.5f);
    s->locked = true;
    // At 0.5 the pusher stands at 90 .. 110, so this press at 20 hits the bare track and would
    // move an unlocked slider at once.
    moveTo(120, 110);
    press();
    moveTo(250, 110);
    release();
    EXPECT_FLOAT_EQ(s->getValue(), 0.5f);
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_TRUE(actions.commands.empty());
}

// As the one exclusive receiver (a control the player is to use) it sees every event of the screen, but takes
// only those of its own drags.
TEST_F(SliderTest, AnExclusiveSliderIgnoresDragsElsewhereAndKeepsItsOwnCapture)
{
    Slider* s = slider(0.0f);
    manager->addExclusiveMouseReceiver(s->getMouseListener());
    moveTo(500, 500);
    press();
    moveTo(700, 500);
    release();
    EXPECT_FLOAT_EQ(s->getValue(), 0.0f);
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_TRUE(actions.commands.empty());

    moveTo(110, 110);
    press();
    moveTo(700, 400);  // the capture keeps the drag outside the slider
    release();
    EXPECT_FLOAT_EQ(s->getValue(), 1.0f);
    EXPECT_FALSE(s->isGrabbed());
    EXPECT_EQ(actions.commands.size(), 1u);
    // The manager's list still refers to this slider's listener, so it is emptied before the
    // teardown removes the slider.
    manager->clearExclusiveMouseReceivers();
}

TEST_F(SliderTest, ASliderDeletedWhileCapturingLeavesTheDispatcher)
{
    Slider* s = slider(0.0f);
    moveTo(110, 110);
    press();
    ASSERT_TRUE(s->isGrabbed());
    root()->removeChild(s, true);
    moveTo(600, 400);  // the dispatcher must not reach the deleted slider
    release();
    // The one call comes from the press, which reports a change even before the mouse moves; after
    // the removal neither a change nor a release may follow.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"changed"}));
}

TEST_F(SliderTest, BadInputStaysFinite)
{
    // Created before the sliders, so that what they log can be counted at the end.
    GuiLogSandbox logs;
    struct Case {
        const char* what;
        GuiRect rect;
        GuiTextureInfo* pusherTexture;
        int steps;
        float initial;
        int pusherWidth;
    };
    // Whenever the image gives no usable width, the pusher is 20 wide, as high as the slider. The
    // 10 px wide slider keeps its 20 px pusher although it does not fit.
    const Case cases[] = {
        {"no pusher texture", {100, 100, 200, 20}, nullptr, 0, 0.5f, 20},
        {"pusher image of width 0", {100, 100, 200, 20}, atlas(0, 32, 0, 0, 0, 0), 0, 0.5f, 20},
        {"pusher wider than the slider", {100, 100, 10, 20}, atlas(32, 32, 0, 0, 0, 0), 0, 0.5f, 20},
        {"one step", {100, 100, 200, 20}, atlas(32, 32, 0, 0, 0, 0), 1, 0.5f, 20},
        {"initial value not finite", {100, 100, 200, 20}, atlas(32, 32, 0, 0, 0, 0), 0, std::nanf(""), 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The slider lives on the stack, so the root must let go of it, without deleting it,
        // before the loop body ends.
        Slider s("bad", "bad", c.rect, false, atlas(64, 16, 0, 0, 0, 0, TRACK_BORDER), c.pusherTexture, {0, 0},
                 c.initial);
        root()->add(&s);
        s.setSteps(c.steps);
        EXPECT_EQ(s.getPusher()->getSize().first, c.pusherWidth);
        EXPECT_TRUE(std::isfinite(s.getInitialValue()));
        moveTo(c.rect.x + 15, 110);
        press();
        // For the 10 px wide slider this is far outside, so the capture is tested there too.
        moveTo(c.rect.x + 90, 110);
        EXPECT_TRUE(std::isfinite(s.getValue()));
        release();
        // A value that is not a number can also arrive later, after a sound construction.
        s.setValue(std::nanf(""));
        EXPECT_TRUE(std::isfinite(s.getValue()));
        EXPECT_GE(s.getPusher()->getPosition().first, 4);
        root()->removeChild(&s, false);
    }
    const auto lines = logs.lines("logGui.txt");
    // Two lines for all five cases together, although each case is also given a bad value through
    // setValue.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("Slider 'bad'") != std::string::npos; }),
              2);
}

TEST_F(SliderTest, ATrackShorterThanThePusherHoldsItAtTheStart)
{
    Slider* s = slider(0.0f, {100, 100, 10, 20});
    // 10 - 4 - 20 is negative; the length is unsigned and must stop at 0 instead of wrapping to a
    // huge number.
    EXPECT_EQ(s->getTrackLength(), 0u);
    moveTo(105, 110);
    press();
    moveTo(300, 110);
    // With no travel there is no fraction to work out, so the value stays 0 however far the mouse
    // goes.
    EXPECT_FLOAT_EQ(s->getValue(), 0.0f);
    EXPECT_EQ(pusherX(*s), 4);
    release();
}

// Progress bars

TEST_F(SliderTest, ProgressBarForegroundWidth)
{
    struct Case {
        float progress;
        int width;
    };
    // Progress is held to 0 .. 1, and a value that is not a number counts as 0. All cases share
    // one bar, so -0.2 has to shrink it from the full 100.
    const Case cases[] = {{0.5f, 50}, {1.7f, 100}, {-0.2f, 0}, {std::nanf(""), 0}, {0.0f, 0}};
    ProgressBar* bar = adopt(new ProgressBar("p", "p", atlas(8, 8, 0, 0, 0, 0)));
    bar->setBounds(10, 10, 100, 12);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        bar->setProgress(c.progress);
        EXPECT_EQ(bar->getForeground()->getSize(), (Panel::IntPair{c.width, 12}));
    }
    // Set to something other than 0, so that the copy's 0 below is seen to be a fresh start.
    bar->setProgress(0.25f);
    std::unique_ptr<Panel> copy(bar->instantiate("q", "q"));
    auto* copied = dynamic_cast<ProgressBar*>(copy.get());
    ASSERT_NE(copied, nullptr);
    // A second child would mean that the foreground had been both copied and built anew.
    EXPECT_EQ(copied->getChildCount(), 1u);
    EXPECT_EQ(copied->getForegroundTexture(), bar->getForegroundTexture());
    EXPECT_FLOAT_EQ(copied->getProgress(), 0.0f);
}
