// A running skirmish on the real game window: the main bar with the resources, the round, the time and the
// research label; the round button ends the round; Escape opens and closes the in-game menu; a save under a
// typed name lands in the per-user folder and is reported after the server's answer; "Main menu" returns,
// and "Quit" ends the program with exit code 0. Each stop is kept as a screenshot in the build folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "GameWindowRig.h"

namespace {

// Element centres and areas of the reference layout (1280 x 720, the window's size).
const int kFirstMenuButton[] = {240, 232};  // "Single player", then "New skirmish" in its place
const int kStartScreen[] = {640, 500};
const int kLobbyStart[] = {1140, 652};
const int kNextRound[] = {1184, 695};
const int kRoundCounter[] = {976, 4, 50, 28};  // x, y, width, height
const int kTimeCounter[] = {1166, 4, 100, 28};
const int kResourceAmounts[] = {40, 4, 700, 28};
const int kResearchLabel[] = {444, 45, 392, 20};
const int kPlayerRows[] = {1000, 640, 280, 34};
const int kMenuFramePoint[] = {491, 300};
const int kMenuSave[] = {640, 306};
const int kMenuMainMenu[] = {640, 414};
const int kMenuQuit[] = {640, 468};
const int kNameBox[] = {640, 305};
const int kSaveButton[] = {540, 402};
const int kBackButton[] = {740, 402};
const int kSaveStatus[] = {450, 330, 380, 28};
const int kMessageBoxOk[] = {640, 428};
const int kMainMenuFramePoint[] = {81, 171};
const GameWindowRig::Colour kMenuFrameEdge{120, 150, 200};

void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(1500)); }

int brightPixels(const GameWindowRig& rig, const int (&area)[4])
{
    int bright = 0;
    for (int y = area[1]; y < area[1] + area[3]; ++y)
        for (int x = area[0]; x < area[0] + area[2]; ++x) {
            const GameWindowRig::Colour c = rig.pixel(x, y);
            bright += c.r > 140 && c.g > 140 && c.b > 140 ? 1 : 0;
        }
    return bright;
}

// A fingerprint of the area's pixels: changes when the text drawn there changes.
long areaSignature(const GameWindowRig& rig, const int (&area)[4])
{
    long signature = 0;
    for (int y = area[1]; y < area[1] + area[3]; ++y)
        for (int x = area[0]; x < area[0] + area[2]; ++x) {
            const GameWindowRig::Colour c = rig.pixel(x, y);
            signature = signature * 31 + c.r * 7 + c.g * 3 + c.b;
        }
    return signature;
}

int occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class MainBarWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!rig.open(::testing::UnitTest::GetInstance()->current_test_info()->name()))
            GTEST_SKIP() << "no display: run under xvfb-run";
        ASSERT_TRUE(rig.startToMainMenu({"-log"}))
            << rig.log("log.txt");
        settle();
    }

    void TearDown() override
    {
        if (HasFailure() && !rig.home().empty())
            rig.keepLogs(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    int matchesStarted() { return occurrences(rig.log("logNetwork.txt"), "Client: phase changed to strategy_main"); }

    // Main menu, single player, new skirmish, the lobby's start: the match's first round.
    void startSkirmish(int matchesBefore)
    {
        ASSERT_TRUE(rig.click(kFirstMenuButton[0], kFirstMenuButton[1]));
        settle();
        ASSERT_TRUE(rig.click(kFirstMenuButton[0], kFirstMenuButton[1]));
        ASSERT_TRUE(rig.waitFor([&] { return rig.logHas("logNetwork.txt", "phase changed to pregame_lobby"); }, 30));
        settle();
        ASSERT_TRUE(rig.click(kLobbyStart[0], kLobbyStart[1]));
        ASSERT_TRUE(rig.waitFor([&] { return matchesStarted() > matchesBefore; }, 60))
            << (rig.running() ? "the game still runs" : "the game ended");
        settle();
    }

    // The player's (client 0) readies the server logged while the first round's main phase ran.
    int readiesInFirstRound()
    {
        const std::string log = rig.log("logNetwork.txt");
        const size_t from = log.find("Client: phase changed to strategy_main");
        const size_t to = log.find("Server: phase changed to strategy_post", from);
        if (from == std::string::npos || to == std::string::npos)
            return -1;
        return occurrences(log.substr(from, to - from), "SERVER: client ready: 0\n");
    }

    bool menuShown() const { return near(rig.pixel(kMenuFramePoint[0], kMenuFramePoint[1]), kMenuFrameEdge, 14); }

    GameWindowRig rig;
};

TEST_F(MainBarWindow, TheBarRunsTheRoundAndTheMenuSavesLeavesAndQuits)
{
    ASSERT_TRUE(rig.click(kStartScreen[0], kStartScreen[1]));
    settle();
    startSkirmish(0);
    if (HasFatalFailure())
        return;
    rig.screenshot("mainbar-1-round-one");
    EXPECT_GT(brightPixels(rig, kResourceAmounts), 30) << "resource amounts";
    EXPECT_GT(brightPixels(rig, kRoundCounter), 5) << "the round number";
    EXPECT_GT(brightPixels(rig, kResearchLabel), 30) << "the research label";
    EXPECT_GT(brightPixels(rig, kPlayerRows), 20) << "the own player row";
    const long timeBefore = areaSignature(rig, kTimeCounter);
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    EXPECT_NE(areaSignature(rig, kTimeCounter), timeBefore) << "the time runs down";

    // The round button: one ready on the server, the next round's counter.
    const long roundBefore = areaSignature(rig, kRoundCounter);
    ASSERT_TRUE(rig.click(kNextRound[0], kNextRound[1]));
    ASSERT_TRUE(rig.waitFor([&] { return matchesStarted() >= 2; }, 60)) << "the round did not advance";
    settle();
    rig.screenshot("mainbar-2-round-two");
    EXPECT_EQ(readiesInFirstRound(), 1) << "one ready of the player in the first round's main phase";
    EXPECT_NE(areaSignature(rig, kRoundCounter), roundBefore) << "the round counter changed";

    // Escape opens and closes the menu.
    EXPECT_FALSE(menuShown());
    ASSERT_TRUE(rig.key("Escape"));
    settle();
    rig.screenshot("mainbar-3-menu");
    EXPECT_TRUE(menuShown());
    ASSERT_TRUE(rig.key("Escape"));
    settle();
    EXPECT_FALSE(menuShown()) << "a second Escape closes the menu";
    ASSERT_TRUE(rig.key("Escape"));
    settle();
    ASSERT_TRUE(menuShown());

    // Save under a typed name: the file appears, then the line.
    const std::filesystem::path savegame = rig.userFiles() / "savegames" / "skirmish" / "turn12.xml";
    ASSERT_TRUE(rig.click(kMenuSave[0], kMenuSave[1]));
    settle();
    ASSERT_TRUE(rig.click(kNameBox[0], kNameBox[1]));
    ASSERT_TRUE(rig.type("turn12"));
    settle();
    rig.screenshot("mainbar-4-save-panel");
    const int quietStatus = brightPixels(rig, kSaveStatus);
    // The first click only takes the focus from the name box; the second one saves.
    ASSERT_TRUE(rig.click(kSaveButton[0], kSaveButton[1]));
    ASSERT_TRUE(rig.click(kSaveButton[0], kSaveButton[1]));
    ASSERT_TRUE(rig.waitFor([&] { return std::filesystem::exists(savegame); }, 30)) << "no savegame written";
    settle();
    // The client's own message box tells it too; its OK closes it.
    ASSERT_TRUE(rig.click(kMessageBoxOk[0], kMessageBoxOk[1]));
    settle();
    rig.screenshot("mainbar-5-saved");
    EXPECT_GT(brightPixels(rig, kSaveStatus), quietStatus + 20) << "the saved line";
    EXPECT_GT(std::filesystem::file_size(savegame), 100u);

    // Back, then to the main menu.
    ASSERT_TRUE(rig.click(kBackButton[0], kBackButton[1]));
    settle();
    ASSERT_TRUE(rig.click(kMenuMainMenu[0], kMenuMainMenu[1]));
    settle();
    settle();
    rig.screenshot("mainbar-6-main-menu");
    EXPECT_FALSE(menuShown());
    EXPECT_TRUE(near(rig.pixel(kMainMenuFramePoint[0], kMainMenuFramePoint[1]), kMenuFrameEdge, 12)) << "the main menu";

    // A second skirmish, and Quit from its menu ends the program.
    startSkirmish(matchesStarted());
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(rig.key("Escape"));
    settle();
    ASSERT_TRUE(menuShown());
    ASSERT_TRUE(rig.click(kMenuQuit[0], kMenuQuit[1]));
    EXPECT_EQ(rig.waitForExit(60), 0);
}

} // namespace
