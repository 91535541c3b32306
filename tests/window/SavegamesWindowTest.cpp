// The savegames screen on the real game window: a profile with two skirmish savegames, the lobby's Load
// shows both lines (hovered and selected in the screenshots), and a line's delete button removes its file. Each
// stop is kept as a screenshot in the build folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "GameWindowRig.h"

namespace {

// Element centres of the reference layout (1280 x 720, the window's size).
const int kFirstMenuButton[] = {240, 232}; // "Single player", then "New skirmish" in its place
const int kLobbyLoad[] = {360, 652};
const int kFirstLine[] = {400, 196};
const int kSecondLine[] = {400, 240};
const int kFirstDelete[] = {785, 196};
const int kEmptyPoint[] = {1060, 400}; // inside the screen's frame, right of the lines

void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(1500)); }

TEST(SavegamesWindow, TheLobbyListsTheSkirmishSavesAndDeletesOne)
{
    GameWindowRig rig;
    if (!rig.open("SavegamesWindow"))
        GTEST_SKIP() << "no display: run under xvfb-run";
    const std::filesystem::path folder = rig.userFiles() / "savegames" / "skirmish";
    std::filesystem::create_directories(folder);
    for (const char* name : {"alpha.xml", "beta.xml"})
        std::ofstream(folder / name) << "<savegame/>";
    ASSERT_TRUE(rig.startToMainMenu({"-log"}))
        << rig.log("log.txt");
    settle();
    ASSERT_TRUE(rig.click(kFirstMenuButton[0], kFirstMenuButton[1]));
    settle();
    // A click while the menu still blends in is not taken: clicked again until the lobby opens.
    bool inLobby = false;
    for (int attempt = 0; attempt < 4 && !inLobby; ++attempt) {
        ASSERT_TRUE(rig.click(kFirstMenuButton[0], kFirstMenuButton[1]));
        inLobby = rig.waitFor([&] { return rig.logHas("logNetwork.txt", "phase changed to pregame_lobby"); }, 8);
    }
    rig.screenshot("savegames-0-lobby");
    ASSERT_TRUE(inLobby);
    settle();
    ASSERT_TRUE(rig.click(kLobbyLoad[0], kLobbyLoad[1]));
    settle();
    ASSERT_TRUE(rig.moveTo(kEmptyPoint[0], kEmptyPoint[1]));
    settle();
    rig.screenshot("savegames-1-list");

    ASSERT_TRUE(rig.moveTo(kFirstLine[0], kFirstLine[1]));
    settle();
    rig.screenshot("savegames-2-hovered");

    ASSERT_TRUE(rig.click(kSecondLine[0], kSecondLine[1]));
    ASSERT_TRUE(rig.moveTo(kEmptyPoint[0], kEmptyPoint[1]));
    settle();
    rig.screenshot("savegames-3-selected");

    ASSERT_TRUE(rig.click(kFirstDelete[0], kFirstDelete[1]));
    ASSERT_TRUE(rig.waitFor([&] { return !std::filesystem::exists(folder / "alpha.xml"); }, 10)) << "alpha.xml stays";
    settle();
    rig.screenshot("savegames-4-deleted");
    EXPECT_TRUE(std::filesystem::exists(folder / "beta.xml"));
    EXPECT_TRUE(rig.running());
    if (HasFailure())
        rig.keepLogs("SavegamesWindow");
}

} // namespace
