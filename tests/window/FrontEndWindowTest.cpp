// The player's road from the start screen through the main menu and a skirmish lobby into a running match,
// clicked with xdotool on the real game window; each stop is kept as a screenshot in the build folder.
#include <gtest/gtest.h>

#include <thread>

#include "GameWindowRig.h"
#include "../support/RepairStatus.h"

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
        ASSERT_TRUE(rig.startToMainMenu({"-log"}))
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

// Looks the GUI files give these points (state rows of the button texture, menu and slot frames).
const GameWindowRig::Colour kButtonFace{60, 90, 140};
const GameWindowRig::Colour kMenuFrameEdge{120, 150, 200};
const GameWindowRig::Colour kSlotFrameEdge{90, 120, 170};
const int kButtonFacePoint[] = {140, 222};
const int kMenuFramePoint[] = {81, 171};
const int kBackButtonPoint[] = {140, 340};
const int kFirstSlotEdge[] = {41, 150};
const int kChatInput[] = {1030, 489};
const int kChatSend[] = {1204, 489};
const int kGalaxyCentre[] = {340, 60, 600, 600}; // where the start view shows the galaxy

int brightPixels(const GameWindowRig& rig, const int (&area)[4])
{
    int bright = 0;
    for (int y = area[1]; y < area[1] + area[3]; y += 2)
        for (int x = area[0]; x < area[0] + area[2]; x += 2) {
            const GameWindowRig::Colour c = rig.pixel(x, y);
            bright += c.r > 150 && c.g > 150 && c.b > 150 ? 1 : 0;
        }
    return bright;
}

int occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Over 30 s: the whole road from the start screen into a running match.
TEST_F(FrontEndWindow, SkirmishFromTheStartScreenToARunningMatch)
{
    rig.screenshot("frontend-1-startscreen");
    rig.auditGui("frontend-startscreen");
    EXPECT_FALSE(near(rig.pixel(kButtonFacePoint[0], kButtonFacePoint[1]), kButtonFace, 12)) << "the start screen covers the menu";
    ASSERT_TRUE(rig.click(kStartScreen[0], kStartScreen[1]));
    settle();
    rig.screenshot("frontend-2-mainmenu");
    rig.auditGui("frontend-mainmenu");
    EXPECT_TRUE(near(rig.pixel(kButtonFacePoint[0], kButtonFacePoint[1]), kButtonFace, 12));
    EXPECT_TRUE(near(rig.pixel(kMenuFramePoint[0], kMenuFramePoint[1]), kMenuFrameEdge, 12));
    ASSERT_TRUE(rig.click(kFirstMenuButton[0], kFirstMenuButton[1]));
    settle();
    rig.screenshot("frontend-3-singleplayer");
    rig.auditGui("frontend-singleplayer");
    ASSERT_TRUE(rig.click(kFirstMenuButton[0], kFirstMenuButton[1]));
    ASSERT_TRUE(logNetworkHas("phase changed to pregame_lobby", 30)) << (rig.running() ? "the game still runs" : "the game ended");
    settle();
    EXPECT_TRUE(near(rig.pixel(kFirstSlotEdge[0], kFirstSlotEdge[1]), kSlotFrameEdge, 12)) << "the first faction slot";
    ASSERT_TRUE(rig.click(kChatInput[0], kChatInput[1]));
    ASSERT_TRUE(rig.type("hello"));
    // One click on Send sends the line. Today the focused chat box takes that click for itself (the first
    // click only moves the focus): the step waits for 105.
    ASSERT_TRUE(rig.click(kChatSend[0], kChatSend[1]));
    settle();
    rig.screenshot("frontend-4-lobby");
    rig.auditGui("frontend-lobby");
    // The chat pane's line, not the input box that still holds the words.
    bool sent = false;
    for (const GameWindowRig::ShownText& shown : rig.visibleTexts())
        sent = sent || (shown.contains("hello") && shown.element != "ChatPanel/InputBox");
    repair_status::step(sent, 105, "one click on Send puts the chat line under the faction's name");

    // Back to the single-player panel, and a second skirmish with a new server and client.
    ASSERT_TRUE(rig.click(kLobbyCancel[0], kLobbyCancel[1]));
    settle();
    rig.screenshot("frontend-5-cancelled");
    EXPECT_FALSE(near(rig.pixel(kFirstSlotEdge[0], kFirstSlotEdge[1]), kSlotFrameEdge, 12)) << "the lobby is gone";
    EXPECT_TRUE(near(rig.pixel(kBackButtonPoint[0], kBackButtonPoint[1]), kButtonFace, 12)) << "the single-player panel";
    ASSERT_TRUE(rig.click(kFirstMenuButton[0], kFirstMenuButton[1]));
    ASSERT_TRUE(rig.waitFor([this] { return occurrences(rig.log("logNetwork.txt"), "Client: phase changed to pregame_lobby") >= 2; }, 30))
        << (rig.running() ? "the game still runs" : "the game ended");
    settle();
    rig.screenshot("frontend-6-second-lobby");
    ASSERT_TRUE(rig.click(kLobbyStart[0], kLobbyStart[1]));
    ASSERT_TRUE(logNetworkHas("phase changed to strategy_main", 60)) << (rig.running() ? "the game still runs" : "the game ended");
    settle();
    rig.screenshot("frontend-7-match");
    rig.auditGui("frontend-galaxymap");
    // The match opens on the galaxy map: suns and the spiral's bright core, not a dark empty view.
    EXPECT_GT(brightPixels(rig, kGalaxyCentre), 40) << "the galaxy map under the match";
    EXPECT_FALSE(near(rig.pixel(kFirstSlotEdge[0], kFirstSlotEdge[1]), kSlotFrameEdge, 12)) << "no lobby over the match";
    EXPECT_EQ(rig.closeAndWait(), 0);
}

} // namespace
