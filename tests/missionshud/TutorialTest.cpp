// The tutorial on the shipped overlays: a page goal in the "Tutorial" panel (Next and Escape complete it once,
// a second page waits), the button goal's blinking of the round button (a hidden overlay completes at once, a
// click completes it and stops the blinking), the validation lines, the overlay wait and the camera wait on
// the test clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/CameraMessage.h"
#include "core/Globals.h"
#include "core/HighResTimer.h"
#include "core/KeyMessage.h"
#include "core/MessageDispatcher.h"
#include "core/Utilities.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/ContentPane.h"
#include "gui/Panel.h"
#include "gui/TextArea.h"
#include "missions/LabelValues.h"
#include "missions/MissionHost.h"
#include "missions/MissionManager.h"
#include "missions/goals/GoalButtonTutorial.h"
#include "missions/goals/GoalCameraTutorial.h"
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

double gClock = 0.0;  // microseconds
double steppedClock() { return gClock; }

struct CameraHost : MissionHost {
    MessageDispatcher* getCameraDispatcher() const override { return &camera; }
    mutable MessageDispatcher camera;
};

class TutorialTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(VR_CONTENT_DIR);
        gClock = 0.0;
        HighResTimer::setTestClock(&steppedClock);
        gui = shippedgui::load();
        TutorialHighlight::getSingleton()->loadAnimations();
        panel = new TutorialPanelControl(gui, gui->getOverlay("Tutorial"));
        panel->init();
        hud = std::make_unique<MissionHud>(gui);
        MissionManager::setGuiAccess(hud.get());
        MissionHost::set(&host);
    }
    void TearDown() override
    {
        MissionHost::set(nullptr);
        MissionManager::setGuiAccess(nullptr);
        hud.reset();
        TutorialHighlight::destroySingleton();
        shippedgui::release();
        MissionManager::destroySingleton();
        Globals::destroySingleton();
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
    bool releaseKey(int code)
    {
        KeyMessage key(nullptr, code, 2);
        return panel->handleMessage(key);
    }

    MissionLogSandbox logs;
    std::filesystem::path previousFolder;
    GuiManager* gui = nullptr;
    TutorialPanelControl* panel = nullptr;
    std::unique_ptr<MissionHud> hud;
    CameraHost host;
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

    FinishRecorder finished;
    first.addReceiver(&finished, false);
    ActionEvent press(TutorialPanelControl::NEXT_COMMAND, 0, nullptr);
    panel->handleAction(press);
    panel->handleAction(press);  // no page any more: nothing
    EXPECT_TRUE(first.completed);
    EXPECT_EQ(finished.heard.size(), 1u);
    EXPECT_FALSE(pageShown());
    EXPECT_FALSE(panel->isActive());
    EXPECT_FALSE(second.completed);

    second.activate();
    EXPECT_EQ(header(), "[second]");
    EXPECT_FALSE(releaseKey(1)) << "another key passes";
    EXPECT_TRUE(releaseKey(TutorialPanelControl::ESCAPE_KEY));
    EXPECT_TRUE(second.completed);
    EXPECT_FALSE(releaseKey(TutorialPanelControl::ESCAPE_KEY)) << "Escape without a page passes";
}

TEST_F(TutorialTest, TheRoundButtonBlinksUntilClickedAndAHiddenBarCompletesAtOnce)
{
    GoalButtonTutorial hidden("hidden");
    hidden.overlayID = "MainBarAndButtons";
    hidden.buttonID = "MainBarAndButtons/Button/NextRound";
    hidden.start();
    EXPECT_TRUE(hidden.completed) << "the bar is hidden: nothing to press";
    EXPECT_EQ(TutorialHighlight::getSingleton()->runningCount(), 0u);

    gui->show("MainBarAndButtons");
    GoalButtonTutorial press("press");
    press.overlayID = hidden.overlayID;
    press.buttonID = hidden.buttonID;
    press.start();
    ASSERT_FALSE(press.completed);
    Button* button = roundButton();
    ASSERT_NE(button, nullptr);
    EXPECT_NE(TutorialHighlight::getSingleton()->findRunning(TutorialHighlight::ANIMATION, button), nullptr);
    const size_t listeners = button->getActionListeners().size();

    ActionEvent click("mainbar/round", 0, button);
    button->fireAction(click);
    EXPECT_TRUE(press.completed);
    EXPECT_EQ(TutorialHighlight::getSingleton()->findRunning(TutorialHighlight::ANIMATION, button), nullptr);
    EXPECT_EQ(button->getActionListeners().size(), listeners - 1);
}

TEST_F(TutorialTest, ValidationNamesTheMissingOverlayControlAndDescription)
{
    GoalButtonTutorial noOverlay("a");
    noOverlay.overlayID = "Nowhere";
    EXPECT_FALSE(noOverlay.validate(nullptr));
    GoalButtonTutorial notAButton("b");
    notAButton.overlayID = "Tutorial";
    notAButton.buttonID = "Tutorial/Header";
    EXPECT_FALSE(notAButton.validate(nullptr));
    GoalButtonTutorial fine("c");
    fine.overlayID = "Tutorial";
    fine.buttonID = "Tutorial/Next";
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

TEST_F(TutorialTest, WaitForOverlayFollowsTheScreenAndNotItsAbsence)
{
    GoalWaitForOverlay open("open");
    open.overlayID = "Tutorial";
    GoalWaitForOverlay closed("closed");
    closed.overlayID = "Tutorial";
    closed.operation = OPERATION_NOT;
    GoalWaitForOverlay none("none");
    none.overlayID = "NoSuchScreen";
    none.operation = OPERATION_NOT;
    EXPECT_FALSE(open.check());
    EXPECT_TRUE(closed.check());
    EXPECT_TRUE(none.check());
    panel->setActive(true);
    EXPECT_TRUE(open.check());
    EXPECT_FALSE(closed.check());
    panel->setActive(false);
}

TEST_F(TutorialTest, TheCameraStepEndsHalfASecondAfterTheLatestTurn)
{
    GoalCameraTutorial turn("turn");
    turn.cameraChannel = GoalCameraTutorial::cameraChannelForType("rotate");
    turn.start();
    CameraMessage zoom;
    host.camera.broadcast(zoom, 3);
    gClock = 2000e3;
    EXPECT_FALSE(turn.check()) << "a zoom is not a turn";
    CameraMessage rotate;
    host.camera.broadcast(rotate, 5);
    gClock += 300e3;
    host.camera.broadcast(rotate, 5);  // restarts the wait
    gClock += 500e3;
    EXPECT_FALSE(turn.check());
    gClock += 1e3;
    EXPECT_TRUE(turn.check());
    turn.stop();
    EXPECT_FALSE(host.camera.hasReceiver(&turn));
    EXPECT_FALSE(turn.check());
}

// The orbit-management wait reads the planet management screen's orbit mode through the mission HUD.
TEST_F(TutorialTest, TheOrbitManagementWaitFollowsThePlanetScreensOrbitMode)
{
    GoalWaitForOrbitManagementActive wait("orbit");
    EXPECT_FALSE(wait.check()) << "no planet management screen";
    auto* planets = new PlanetManagementControl(gui, gui->getOverlay("PlanetManagement"));
    EXPECT_FALSE(wait.check());
    planets->togglePlacementMode();
    EXPECT_TRUE(wait.check());
    planets->togglePlacementMode();
    EXPECT_FALSE(wait.check());
}

} // namespace
