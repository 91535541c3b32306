// The lobby's settings tabs in the real game window: from the start screen into a skirmish lobby, over to
// the galaxy tab, and the galaxy type button turned from spiral to disc; each stop kept as a screenshot.
#include <gtest/gtest.h>

#include <thread>

#include "GameWindowRig.h"

namespace {

// Element centres of the reference layout (1280 x 720, the window's size).
const int kStartScreen[] = {640, 500};
const int kFirstMenuButton[] = {240, 232};  // "Single player", then "New skirmish" in its place
const int kGalaxyTab[] = {792, 592};
const int kTypeButton[] = {496, 618};
// A point of the type button's picture away from its centre: the disc's orange ring, dark beside a spiral.
const int kTypeRing[] = {501, 618};
const GameWindowRig::Colour kDiscOrange{240, 150, 40};

void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(1500)); }

TEST(LobbySettingsWindow, TheGalaxyTypeButtonTurnsASpiralIntoADisc)
{
    GameWindowRig rig;
    if (!rig.open("LobbySettingsWindow"))
        GTEST_SKIP() << "no display: run under xvfb-run";
    ASSERT_TRUE(rig.startToMainMenu({"-log"}))
        << rig.log("log.txt");
    settle();
    ASSERT_TRUE(rig.click(kStartScreen[0], kStartScreen[1]));
    settle();
    ASSERT_TRUE(rig.click(kFirstMenuButton[0], kFirstMenuButton[1]));
    settle();
    ASSERT_TRUE(rig.click(kFirstMenuButton[0], kFirstMenuButton[1]));
    ASSERT_TRUE(rig.waitFor([&] { return rig.logHas("logNetwork.txt", "phase changed to pregame_lobby"); }, 30))
        << (rig.running() ? "the game still runs" : "the game ended");
    settle();
    rig.screenshot("lobbysettings-1-game-tab");
    ASSERT_TRUE(rig.click(kGalaxyTab[0], kGalaxyTab[1]));
    settle();
    rig.screenshot("lobbysettings-2-galaxy-tab");
    EXPECT_FALSE(near(rig.pixel(kTypeRing[0], kTypeRing[1]), kDiscOrange, 40)) << "a new skirmish starts with a spiral";
    ASSERT_TRUE(rig.click(kTypeButton[0], kTypeButton[1]));
    // Away from the button, so its hover look does not hide the picture.
    ASSERT_TRUE(rig.moveTo(640, 400));
    settle();
    rig.screenshot("lobbysettings-3-disc");
    EXPECT_TRUE(near(rig.pixel(kTypeRing[0], kTypeRing[1]), kDiscOrange, 40)) << "the disc picture";
    if (HasFailure())
        rig.keepLogs("LobbySettingsWindow");
    EXPECT_EQ(rig.closeAndWait(), 0);
}

} // namespace
