// The tutorial on the shipped overlays: a page goal in the "Tutorial" panel (Next and Escape complete it once,
// a second page waits), the button goal's blinking of the round button (a hidden overlay completes at once, a
// click completes it and stops the blinking), the slider goal on the Empire screen's tax slider (only that
// slider takes the mouse until it is moved), the validation lines, the overlay wait and the camera wait on
// the test clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/CameraMessage.h"
#include "core/Globals.h"
#include "core/HighResTimer.h"
#include "core/KeyMessage.h"
#include "core/KeyboardState.h"
#include "core/MessageDispatcher.h"
#include "core/MouseMessage.h"
#include "core/MouseState.h"
#include "core/Utilities.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/ContentPane.h"
#include "gui/Panel.h"
#include "gui/Slider.h"
#include "gui/TextArea.h"
#include "missions/LabelValues.h"
#include "missions/MissionHost.h"
#include "missions/MissionManager.h"
#include "missions/goals/GoalButtonTutorial.h"
#include "missions/goals/GoalCameraTutorial.h"
#include "missions/goals/GoalSliderTutorial.h"
#include "missions/goals/GoalTutorial.h"
#include "missions/goals/GoalWaitForOrbitManagementActive.h"
#include "missions/goals/GoalWaitForOverlay.h"
#include "missions/hud/MissionHud.h"
#include "missions/hud/TutorialHighlight.h"
#include "missions/hud/TutorialPanelControl.h"
#include "screens/PlanetManagementControl.h"
#include "../missions/MissionTestSupport.h"
#include "support/ShippedGui.h"

namespace {

// Drives tutorial goals against the shipped overlays and checks when each one completes, what it
// highlights and who may take the mouse meanwhile. A started goal reaches the panel and the
// screens through the HUD registered with MissionManager, and the camera through the registered
// MissionHost. Input comes in as messages, actions fired on a control, or mouse events routed
// through the GUI. Time is this variable alone, so waiting means adding to it. Tear-down clears
// the registered pointers before their targets go.
double gClock = 0.0;  // microseconds
// A plain function, because the timer takes a function pointer; that is why the time it returns
// lives outside the fixture.
double steppedClock() { return gClock; }

// A mission host with a camera dispatcher of its own, so that a test can broadcast camera messages
// and see whether a goal is still registered for them.
struct CameraHost : MissionHost {
    MessageDispatcher* getCameraDispatcher() const override { return &camera; }
    // Mutable because the const getter above hands it out for registering and broadcasting.
    mutable MessageDispatcher camera;
};

class TutorialTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(VR_CONTENT_DIR);
        gClock = 0.0;
        // Installed before the GUI and the goals exist, so that none of them sees the real time.
        HighResTimer::setTestClock(&steppedClock);
        gui = shippedgui::load();
        TutorialHighlight::getSingleton()->loadAnimations();
        panel = new TutorialPanelControl(gui, gui->getOverlay("Tutorial"));
        panel->init();
        hud = std::make_unique<MissionHud>(gui);
        // Goals look up the HUD and the host through these global registrations, so both have to
        // be in place before a test starts one.
        MissionManager::setGuiAccess(hud.get());
        MissionHost::set(&host);
    }
    void TearDown() override
    {
        // The host is a member of the fixture and the HUD is destroyed two lines on, so the global
        // pointers to them are cleared first.
        MissionHost::set(nullptr);
        MissionManager::setGuiAccess(nullptr);
        hud.reset();
        TutorialHighlight::destroySingleton();
        shippedgui::release();
        MissionManager::destroySingleton();
        Globals::destroySingleton();
        // Null takes the stepped clock out again, so that it does not stay in force for later
        // tests.
        HighResTimer::setTestClock(nullptr);
        std::filesystem::current_path(previousFolder);
    }
    std::string header() const { return wideToUtf8(gui->getTextArea("Tutorial/Header")->getSourceText()); }
    bool pageShown() const { return gui->getElement("Tutorial/MainPanel")->isVisible(); }
    Button* roundButton() const
    {
        return dynamic_cast<Button*>(
            gui->getOverlay("MainBarAndButtons")->findByName("MainBarAndButtons/Button/NextRound"));
    }
    // Hands a key straight to the panel on channel 2. The result tells whether the panel consumed
    // it: false lets the key pass on.
    bool releaseKey(int code)
    {
        KeyMessage key(nullptr, code, 2);
        return panel->handleMessage(key);
    }
    // The receivers that alone get the GUI's mouse (this GUI has no cursor, so none of its own).
    const std::vector<MessageReceiver*>& mouseTakers() const
    {
        return gui->getMouseDispatcher().getExclusiveReceivers();
    }
    // A move onto the element's centre, then a press and a drag to the given fraction of its width and a
    // release there, routed into the GUI as the input core does.
    void drag(Panel* element, float toFraction)
    {
        // Position and size are read anew for each drag, in the screen pixels that the mouse state
        // uses as well.
        const Panel::IntPair at = element->getScreenPixelPosition();
        const Panel::IntPair size = element->getSize();
        mouse.x = at.first + size.first / 2;
        mouse.y = at.second + size.second / 2;
        sendMouse(1);
        mouse.buttons = 1;
        sendMouse(2);
        // Only x changes, so the drag stays on the element's middle line. With 0.9 and a width of
        // 200 it goes from 100 to 180 pixels past the left edge.
        mouse.x = at.first + static_cast<int>(static_cast<float>(size.first) * toFraction);
        sendMouse(4);
        // The button is cleared before the release is sent: the message carries a pointer to the
        // shared mouse state, which has to hold the new state by then.
        mouse.buttons = 0;
        sendMouse(3);
    }
    void sendMouse(int channel)
    {
        // The channels as drag uses them are 1 for a move, 2 for a press, 4 for a drag and 3 for a
        // release; a move names button 0, the others button 1.
        MouseMessage message(&mouse, channel == 1 ? 0 : 1, &keys, channel);
        gui->filterMouseEvent(message);
    }

    MissionLogSandbox logs;
    std::filesystem::path previousFolder;
    GuiManager* gui = nullptr;
    TutorialPanelControl* panel = nullptr;
    std::unique_ptr<MissionHud> hud;
    CameraHost host;
    MouseState mouse;
    KeyboardState keys;
};

TEST_F(TutorialTest, APageShowsUntilNextAndTheFollowingPageWaitsForIt)
{
    GoalTutorial first("first");
    first.nameKey = "[first]";
    first.descriptionKey = "[first_desc]";
    GoalTutorial second("second");
    second.nameKey = "[second]";
    first.start();
    second.start();  // the panel is taken: no page for it
    EXPECT_EQ(panel->getPage(), &first);
    EXPECT_EQ(header(), "[first]");
    EXPECT_TRUE(pageShown());
    EXPECT_TRUE(panel->isActive());

    // Counts completions, so that a second press of Next which completed the goal again would
    // show.
    FinishRecorder finished;
    first.addReceiver(&finished, false);
    ActionEvent press(TutorialPanelControl::NEXT_COMMAND, 0, nullptr);
    panel->handleAction(press);
    panel->handleAction(press);  // no page any more: nothing
    EXPECT_TRUE(first.completed);
    EXPECT_EQ(finished.heard.size(), 1u);
    EXPECT_FALSE(pageShown());
    EXPECT_FALSE(panel->isActive());
    // Closing the first page does not bring up the waiting one by itself; the second goal has to
    // be activated for that.
    EXPECT_FALSE(second.completed);

    second.activate();
    EXPECT_EQ(header(), "[second]");
    EXPECT_FALSE(releaseKey(1)) << "another key passes";
    // Escape completes the page just as Next does, and it is consumed only while a page is up.
    EXPECT_TRUE(releaseKey(TutorialPanelControl::ESCAPE_KEY));
    EXPECT_TRUE(second.completed);
    EXPECT_FALSE(releaseKey(TutorialPanelControl::ESCAPE_KEY)) << "Escape without a page passes";
}

TEST_F(TutorialTest, TheRoundButtonBlinksUntilClickedAndAHiddenBarCompletesAtOnce)
{
    GoalButtonTutorial hidden("hidden");
    hidden.overlayID = "MainBarAndButtons";
    hidden.buttonID = "MainBarAndButtons/Button/NextRound";
    // The overlay has not been shown yet, so the goal completes inside start and leaves no
    // animation behind.
    hidden.start();
    EXPECT_TRUE(hidden.completed) << "the bar is hidden: nothing to press";
    EXPECT_EQ(TutorialHighlight::getSingleton()->runningCount(), 0u);

    // The same overlay and button as before, now visible, so this goal has to wait for the click.
    gui->show("MainBarAndButtons");
    GoalButtonTutorial press("press");
    press.overlayID = hidden.overlayID;
    press.buttonID = hidden.buttonID;
    press.start();
    ASSERT_FALSE(press.completed);
    Button* button = roundButton();
    ASSERT_NE(button, nullptr);
    EXPECT_NE(TutorialHighlight::getSingleton()->findRunning(TutorialHighlight::ANIMATION, button), nullptr);
    EXPECT_EQ(mouseTakers(), (std::vector<MessageReceiver*>{button->getMouseListener()}))
        << "while it blinks only the round button takes the mouse";
    // Counted after the start, so the goal's own listener is included; one fewer afterwards means
    // that it has removed itself.
    const size_t listeners = button->getActionListeners().size();

    ActionEvent click("mainbar/round", 0, button);
    // Fires the action on the button directly, so the completion is tested apart from the routing
    // of the mouse.
    button->fireAction(click);
    EXPECT_TRUE(press.completed);
    EXPECT_EQ(TutorialHighlight::getSingleton()->findRunning(TutorialHighlight::ANIMATION, button), nullptr);
    EXPECT_EQ(button->getActionListeners().size(), listeners - 1);
    EXPECT_TRUE(mouseTakers().empty()) << "the whole screen takes the mouse again";
}

TEST_F(TutorialTest, TheTaxSliderAloneTakesTheMouseUntilItIsMoved)
{
    gui->show("Empire");
    Slider* tax = gui->getSlider("Empire/Income/Tax/Slider");
    Slider* trade = gui->getSlider("Empire/Income/Trade/Slider");
    ASSERT_NE(tax, nullptr);
    ASSERT_NE(trade, nullptr);
    GoalSliderTutorial move("move");
    move.overlayID = "Empire";
    // The goal finds its slider by element name within the overlay, so the name is taken from the
    // slider itself.
    move.sliderID = tax->getName();
    move.start();
    ASSERT_FALSE(move.completed);
    EXPECT_NE(TutorialHighlight::getSingleton()->findRunning(TutorialHighlight::ANIMATION, tax), nullptr);
    EXPECT_EQ(mouseTakers(), (std::vector<MessageReceiver*>{tax->getMouseListener()}));
    const size_t listeners = tax->getActionListeners().size();

    // The gesture is complete and lands on a visible slider, so only the exclusive receiver keeps
    // it from working; the same drag succeeds at the end.
    drag(trade, 0.9f);
    EXPECT_FALSE(move.completed) << "another slider of the screen ignores the mouse";
    EXPECT_FLOAT_EQ(trade->getValue(), 0.0f);
    EXPECT_FLOAT_EQ(tax->getValue(), 0.0f) << "a drag elsewhere does not move the highlighted slider";

    drag(tax, 0.9f);
    EXPECT_TRUE(move.completed);
    // The drag ends at 0.9 of the width. The loose bound of 0.5 leaves room for the slider's own
    // geometry and still proves a move to the right.
    EXPECT_GT(tax->getValue(), 0.5f);
    EXPECT_EQ(TutorialHighlight::getSingleton()->findRunning(TutorialHighlight::ANIMATION, tax), nullptr);
    EXPECT_EQ(tax->getActionListeners().size(), listeners - 1);
    EXPECT_TRUE(mouseTakers().empty());
    // Repeating the blocked drag shows that the goal gave the mouse back, and not just that the
    // list of receivers is empty.
    drag(trade, 0.9f);
    EXPECT_GT(trade->getValue(), 0.5f) << "the rest of the screen takes the mouse again";
}

// Nothing to move (the screen closed, or no such slider in it): the goal completes at once, without blinking.
TEST_F(TutorialTest, ASliderGoalWithoutAVisibleSliderCompletesAtOnce)
{
    struct Case {
        const char* name;
        bool shown;
        const char* slider;
    };
    // The closed screen has to come first: the second case shows the Empire overlay and nothing
    // hides it again.
    for (const Case& c : {Case{"screen closed", false, "Empire/Income/Tax/Slider"},
                          Case{"no such slider", true, "Empire/Income/Nothing/Slider"}}) {
        SCOPED_TRACE(c.name);
        if (c.shown)
            gui->show("Empire");
        GoalSliderTutorial move("move");
        move.overlayID = "Empire";
        move.sliderID = c.slider;
        FinishRecorder finished;
        // Registered before the start because the goal completes during it; a receiver added later
        // would hear nothing.
        move.addReceiver(&finished, false);
        move.start();
        EXPECT_TRUE(move.completed);
        EXPECT_EQ(finished.heard.size(), 1u);
        EXPECT_EQ(TutorialHighlight::getSingleton()->runningCount(), 0u);
        EXPECT_TRUE(mouseTakers().empty());
    }
}

TEST_F(TutorialTest, ValidationNamesTheMissingOverlayControlAndDescription)
{
    GoalButtonTutorial noOverlay("a");
    // The button is left unset, yet the log gets one line for this goal: validation stops at the
    // missing overlay.
    noOverlay.overlayID = "Nowhere";
    EXPECT_FALSE(noOverlay.validate(nullptr));
    GoalButtonTutorial notAButton("b");
    notAButton.overlayID = "Tutorial";
    // This element exists but is a text area, so finding the name is not enough; it is reported
    // like a missing button.
    notAButton.buttonID = "Tutorial/Header";
    EXPECT_FALSE(notAButton.validate(nullptr));
    GoalButtonTutorial fine("c");
    fine.overlayID = "Tutorial";
    fine.buttonID = "Tutorial/Next";
    // A valid goal logs nothing, which the exact list below confirms: four failures, four lines,
    // in the order of the calls.
    EXPECT_TRUE(fine.validate(nullptr));
    GoalWaitForOverlay wait("d");
    wait.overlayID = "Nowhere";
    EXPECT_FALSE(wait.validate(nullptr));
    GoalTutorial page("e");
    EXPECT_FALSE(page.validate(nullptr));
    EXPECT_EQ(logs.lines(), (std::vector<std::string>{
                                "ERROR: can't find Overlay 'Nowhere' for GoalButtonTutorial 'a'",
                                "ERROR: can't find Button 'Tutorial/Header' for GoalButtonTutorial 'b'",
                                "ERROR: can't find Overlay 'Nowhere' for GoalWaitForOverlay 'd'",
                                "ERROR: missing Description for GoalTutorial 'e'"}));
}

TEST_F(TutorialTest, SliderValidationWantsTheScreenAndASliderOfThatName)
{
    struct Case {
        const char* overlay;
        const char* slider;
        bool valid;
        // Null stands for a case that must log nothing.
        const char* line;
    };
    const Case cases[] = {
        {"Empire", "Empire/Income/Tax/Slider", true, nullptr},
        {"Nowhere", "Empire/Income/Tax/Slider", false,
         "ERROR: can't find Overlay 'Nowhere' for GoalSliderTutorial 'g'"},
        {"Empire", "Empire/Income/Nothing/Slider", false,
         "ERROR: can't find Slider 'Empire/Income/Nothing/Slider' for GoalSliderTutorial 'g'"},
        {"Empire", "Empire/WorkPlane/Close", false,  // a button, not a slider
         "ERROR: can't find Slider 'Empire/WorkPlane/Close' for GoalSliderTutorial 'g'"},
        {"Empire", "", false, "ERROR: can't find Slider '' for GoalSliderTutorial 'g'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.overlay) + " / " + c.slider);
        // The log collects across the cases, so it is emptied to compare each case with its own
        // line.
        logs.clear();
        GoalSliderTutorial goal("g");
        goal.overlayID = c.overlay;
        goal.sliderID = c.slider;
        EXPECT_EQ(goal.validate(nullptr), c.valid);
        EXPECT_EQ(logs.lines(), c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{});
    }
}

TEST_F(TutorialTest, WaitForOverlayFollowsTheScreenAndNotItsAbsence)
{
    GoalWaitForOverlay open("open");
    open.overlayID = "Tutorial";
    GoalWaitForOverlay closed("closed");
    closed.overlayID = "Tutorial";
    // NOT turns the check round: the goal is met while the overlay is not visible.
    closed.operation = OPERATION_NOT;
    GoalWaitForOverlay none("none");
    none.overlayID = "NoSuchScreen";
    // An overlay that does not exist counts as not visible, so the negated wait is met at once
    // instead of blocking for ever.
    none.operation = OPERATION_NOT;
    EXPECT_FALSE(open.check());
    EXPECT_TRUE(closed.check());
    EXPECT_TRUE(none.check());
    // Activating the panel makes its overlay visible, and both goals follow without having been
    // started, as check reads the current state.
    panel->setActive(true);
    EXPECT_TRUE(open.check());
    EXPECT_FALSE(closed.check());
    panel->setActive(false);
}

TEST_F(TutorialTest, TheCameraStepEndsHalfASecondAfterTheLatestTurn)
{
    GoalCameraTutorial turn("turn");
    // The goal listens on one camera channel. For "rotate" this has to be the channel 5 used
    // below, so the zoom sent on channel 3 does not count.
    turn.cameraChannel = GoalCameraTutorial::cameraChannelForType("rotate");
    turn.start();
    CameraMessage zoom;
    host.camera.broadcast(zoom, 3);
    // The clock runs in microseconds, so this is two seconds: ample time for the wait to end if
    // the zoom had started it.
    gClock = 2000e3;
    EXPECT_FALSE(turn.check()) << "a zoom is not a turn";
    CameraMessage rotate;
    host.camera.broadcast(rotate, 5);
    gClock += 300e3;
    host.camera.broadcast(rotate, 5);  // restarts the wait
    // The turns come at 2.0 and 2.3 seconds, so the clock now shows 2.8, exactly half a second
    // after the latest. That is not enough yet; one millisecond more, at 2.801, is.
    gClock += 500e3;
    EXPECT_FALSE(turn.check());
    gClock += 1e3;
    EXPECT_TRUE(turn.check());
    turn.stop();
    // Stopping removes the goal from the dispatcher, which would otherwise keep a pointer to a
    // local object, and it also ends the satisfied state.
    EXPECT_FALSE(host.camera.hasReceiver(&turn));
    EXPECT_FALSE(turn.check());
}

// The orbit-management wait reads the planet management screen's orbit mode through the mission HUD.
TEST_F(TutorialTest, TheOrbitManagementWaitFollowsThePlanetScreensOrbitMode)
{
    GoalWaitForOrbitManagementActive wait("orbit");
    EXPECT_FALSE(wait.check()) << "no planet management screen";
    auto* planets = new PlanetManagementControl(gui, gui->getOverlay("PlanetManagement"));
    // The screen now exists but its orbit mode is off, which has to read the same as no screen at
    // all.
    EXPECT_FALSE(wait.check());
    planets->togglePlacementMode();
    EXPECT_TRUE(wait.check());
    // The goal does not latch: once the mode is off again, the check is false again.
    planets->togglePlacementMode();
    EXPECT_FALSE(wait.check());
}

} // namespace
