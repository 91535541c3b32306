// A running skirmish on the real game window: the main bar with the resources, the round, the time and the
// research label; the round button ends the round; Escape opens and closes the in-game menu; a save under a
// typed name lands in the per-user folder and is reported after the server's answer; "Main menu" returns,
// and "Quit" ends the program with exit code 0. Each stop is kept as a screenshot in the build folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "GameWindowRig.h"
#include "../support/RepairStatus.h"

namespace {

// Element centres and areas of the reference layout (1280 x 720, the window's size).
const int kFirstMenuButton[] = {240, 232};  // "Single player", then "New skirmish" in its place
const int kStartScreen[] = {640, 500};
const int kLobbyStart[] = {1140, 652};
const int kNextRound[] = {1184, 695};
const int kMenuFramePoint[] = {491, 300};
const int kMenuSave[] = {640, 306};
const int kMenuMainMenu[] = {640, 414};
const int kMenuQuit[] = {640, 468};
const int kNameBox[] = {640, 305};
const int kSaveButton[] = {540, 402};
const int kBackButton[] = {740, 402};
const int kMainMenuFramePoint[] = {81, 171};
const GameWindowRig::Colour kMenuFrameEdge{120, 150, 200};

void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(1500)); }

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
        // Each menu slides in: its button is clicked once its caption has come to rest there.
        ASSERT_TRUE(rig.textStandsAt("Single player", kFirstMenuButton[0], kFirstMenuButton[1], 30));
        ASSERT_TRUE(rig.click(kFirstMenuButton[0], kFirstMenuButton[1]));
        ASSERT_TRUE(rig.textStandsAt("New skirmish", kFirstMenuButton[0], kFirstMenuButton[1], 30));
        ASSERT_TRUE(rig.click(kFirstMenuButton[0], kFirstMenuButton[1]));
        ASSERT_TRUE(rig.waitFor([&] { return rig.logHas("logNetwork.txt", "phase changed to pregame_lobby"); }, 30));
        rig.textsStandStill();
        ASSERT_TRUE(rig.click(kLobbyStart[0], kLobbyStart[1]));
        ASSERT_TRUE(rig.waitFor([&] { return matchesStarted() > matchesBefore; }, 60))
            << (rig.running() ? "the game still runs" : "the game ended");
        rig.textsStandStill();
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

// Over 30 s: two skirmishes started from the menu, a round ended on the server and a save answered by it.
TEST_F(MainBarWindow, TheBarRunsTheRoundAndTheMenuSavesLeavesAndQuits)
{
    ASSERT_TRUE(rig.click(kStartScreen[0], kStartScreen[1]));
    startSkirmish(0);
    if (HasFatalFailure())
        return;
    rig.screenshot("mainbar-1-round-one");
    rig.auditGui("mainbar");
    // The bar read by its words: the starting stock, the round, the research and the own player's row.
    const auto shown = [&](const std::string& element) {
        const std::optional<GameWindowRig::ShownText> text = rig.textOf(element);
        return text ? text->text : std::string();
    };
    const std::string amounts = "MainBarAndButtons/TitleBar/ResourcenPanel/ResAmount";
    EXPECT_EQ(shown(amounts + "2") + " " + shown(amounts + "3") + " " + shown(amounts + "4") + " " +
                  shown(amounts + "5"),
              "400 200 2,000 100")
        << "resource amounts";
    const std::string round = "MainBarAndButtons/TitleBar/ActualRoundCounter";
    EXPECT_EQ(shown(round), "1") << "the round number";
    EXPECT_EQ(shown("MainBarAndButtons/Northpanel/ResearchBar/Label"), "No research project") << "the research label";
    EXPECT_EQ(shown("playernamereadyInfo/0"), "windowtest") << "the own player row";
    const std::string time = "MainBarAndButtons/TitleBar/RemainingTimeCounter";
    const std::string timeBefore = shown(time);
    EXPECT_TRUE(rig.waitFor([&] { return !shown(time).empty() && shown(time) != timeBefore; }, 5))
        << "the time runs down from " << timeBefore;

    // The round button: one ready on the server, the next round's counter.
    ASSERT_TRUE(rig.click(kNextRound[0], kNextRound[1]));
    ASSERT_TRUE(rig.waitFor([&] { return matchesStarted() >= 2; }, 60)) << "the round did not advance";
    rig.waitFor([&] { return shown(round) == "2"; }, 10);
    rig.screenshot("mainbar-2-round-two");
    EXPECT_EQ(readiesInFirstRound(), 1) << "one ready of the player in the first round's main phase";
    EXPECT_EQ(shown(round), "2") << "the round counter";

    // Escape opens and closes the menu.
    EXPECT_FALSE(menuShown());
    ASSERT_TRUE(rig.key("Escape"));
    EXPECT_TRUE(rig.waitFor([&] { return menuShown(); }, 10));
    rig.textsStandStill();
    rig.screenshot("mainbar-3-menu");
    rig.auditGui("ingame-menu");
    ASSERT_TRUE(rig.key("Escape"));
    EXPECT_TRUE(rig.waitFor([&] { return !menuShown(); }, 10)) << "a second Escape closes the menu";
    rig.textsStandStill();
    ASSERT_TRUE(rig.key("Escape"));
    ASSERT_TRUE(rig.waitFor([&] { return menuShown(); }, 10));
    rig.textsStandStill();

    // Save under a typed name: the file appears, then the line.
    const std::filesystem::path savegame = rig.userFiles() / "savegames" / "skirmish" / "turn12.xml";
    ASSERT_TRUE(rig.click(kMenuSave[0], kMenuSave[1]));
    ASSERT_TRUE(rig.findText("Save the game as")) << "the save panel";
    rig.textsStandStill();
    ASSERT_TRUE(rig.click(kNameBox[0], kNameBox[1]));
    ASSERT_TRUE(rig.type("turn12"));
    EXPECT_TRUE(rig.findText("turn12")) << "the typed name";
    rig.screenshot("mainbar-4-save-panel");
    rig.auditGui("ingame-save-panel");
    // One click on Save writes the file and tells so. Today the focused name box takes that click for
    // itself (the first click only moves the focus): the step waits for 105, and the road goes on unsaved.
    ASSERT_TRUE(rig.click(kSaveButton[0], kSaveButton[1]));
    const bool saved = rig.waitFor([&] { return std::filesystem::exists(savegame); }, 15);
    if (repair_status::step(saved, 105, "one click on Save in the save panel writes the savegame")) {
        // The client's own message box tells it too; its OK closes it.
        EXPECT_TRUE(rig.findText("The game has been saved.")) << "the message box";
        ASSERT_TRUE(rig.clickText("OK"));
        rig.waitFor([&] { return !rig.findText("The game has been saved.", 1); }, 10);
        rig.screenshot("mainbar-5-saved");
        EXPECT_TRUE(rig.findText("Savegame 'turn12' saved.")) << "the saved line";
        EXPECT_GT(std::filesystem::file_size(savegame), 100u);
    }

    // Back, then to the main menu.
    ASSERT_TRUE(rig.click(kBackButton[0], kBackButton[1]));
    EXPECT_TRUE(rig.waitFor([&] { return !rig.findText("Save the game as", 1); }, 10)) << "Back closes the panel";
    rig.textsStandStill();
    ASSERT_TRUE(rig.click(kMenuMainMenu[0], kMenuMainMenu[1]));
    rig.waitFor([&] { return near(rig.pixel(kMainMenuFramePoint[0], kMainMenuFramePoint[1]), kMenuFrameEdge, 12); }, 20);
    rig.textsStandStill();
    rig.screenshot("mainbar-6-main-menu");
    EXPECT_FALSE(menuShown());
    EXPECT_TRUE(near(rig.pixel(kMainMenuFramePoint[0], kMainMenuFramePoint[1]), kMenuFrameEdge, 12)) << "the main menu";

    // A second skirmish, and Quit from its menu ends the program.
    startSkirmish(matchesStarted());
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(rig.key("Escape"));
    ASSERT_TRUE(rig.waitFor([&] { return menuShown(); }, 10));
    rig.textsStandStill();
    ASSERT_TRUE(rig.click(kMenuQuit[0], kMenuQuit[1]));
    EXPECT_EQ(rig.waitForExit(60), 0);
}

} // namespace
