// The player's road from the start screen through the main menu and a skirmish lobby into a running match,
// clicked with xdotool on the real game window; each stop is kept as a screenshot in the build folder.
#include <gtest/gtest.h>

#include <thread>

#include "GameWindowRig.h"

namespace {

// Element centres of the reference layout (1280 x 720, the window's size).
const int kStartScreen[] = {640, 500};
const int kFirstMenuButton[] = {240, 232};  // "Single player", then "New skirmish" in its place
const int kThirdMenuButton[] = {240, 348};  // "Back" of the single-player panel
const int kLobbyStart[] = {1140, 652};
const int kLobbyCancel[] = {140, 652};

void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(1500)); }

class FrontEndWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!rig.open(::testing::UnitTest::GetInstance()->current_test_info()->name()))
            GTEST_SKIP() << "no display: run under xvfb-run";
        ASSERT_TRUE(rig.start({"-log"}));
        ASSERT_TRUE(rig.waitFor([this] { return rig.logHas("log.txt", "Finished loading Resource Group TEXTURES_GUI_GENERAL."); }, 120))
            << rig.log("log.txt");
        settle();
    }

    bool logNetworkHas(const std::string& text, int seconds)
    {
        return rig.waitFor([&] { return rig.logHas("logNetwork.txt", text); }, seconds);
    }

    void TearDown() override
    {
        // The logs of a failed road are kept beside the screenshots.
        if (HasFailure() && !rig.home().empty())
            rig.keepLogs(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    GameWindowRig rig;
};

TEST_F(FrontEndWindow, SkirmishFromTheStartScreenToARunningMatch)
{
    rig.screenshot("frontend-1-startscreen");
    ASSERT_TRUE(rig.click(kStartScreen[0], kStartScreen[1]));
    settle();
    rig.screenshot("frontend-2-mainmenu");
    ASSERT_TRUE(rig.click(kFirstMenuButton[0], kFirstMenuButton[1]));
    settle();
    rig.screenshot("frontend-3-singleplayer");
    ASSERT_TRUE(rig.click(kFirstMenuButton[0], kFirstMenuButton[1]));
    ASSERT_TRUE(logNetworkHas("phase changed to pregame_lobby", 30)) << (rig.running() ? "the game still runs" : "the game ended");
    settle();
    rig.screenshot("frontend-4-lobby");
    ASSERT_TRUE(rig.click(kLobbyStart[0], kLobbyStart[1]));
    ASSERT_TRUE(logNetworkHas("phase changed to strategy_main", 60)) << (rig.running() ? "the game still runs" : "the game ended");
    settle();
    rig.screenshot("frontend-5-match");
    EXPECT_EQ(rig.closeAndWait(), 0);
}

} // namespace
