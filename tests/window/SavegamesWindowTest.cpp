// The saved games on the real game window, in one walk: a skirmish saved from the in-game menu, back to the
// main menu, the campaign screen (the profile's locked races and the Start button grey until an episode is
// chosen), then the lobby's Load with two more savegames of the profile: the lines drawn, hovered and
// selected, a line's delete button removing its file, and the real save loaded into the lobby. Each stop is
// kept as a screenshot in the build folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "GameWindowRig.h"
#include "../support/RepairStatus.h"

namespace {

// Element centres and areas of the reference layout (1280 x 720, the window's size).
const int kFirstMenuButton[] = {240, 232}; // "Single player", then "New skirmish" in its place
const int kCampaignButton[] = {240, 290};  // "Campaign" below "New skirmish"
const int kMenuSave[] = {640, 306};
const int kMenuMainMenu[] = {640, 414};
const int kNameBox[] = {640, 305};
const int kSaveButton[] = {540, 402};
const int kBackButton[] = {740, 402};
const int kMainMenuFramePoint[] = {81, 171};
const GameWindowRig::Colour kMenuFrameEdge{120, 150, 200};
// The campaign screen: caption areas (x, y, width, height) and buttons.
const int kHumanCaption[] = {180, 188, 180, 20};
// Points of the buttons' faces beside their captions: blue when enabled, grey when disabled.
const int kHumanFace[] = {176, 192};
const int kXorFace[] = {176, 244};
const int kArthroxFace[] = {176, 296};
const int kSecondEpisodeFace[] = {420, 340};
const int kStartFace[] = {914, 646};
const int kLoadFace[] = {676, 646};
const int kFirstEpisode[] = {760, 261};
const int kCampaignBack[] = {270, 652};
// The savegames screen.
const int kLobbyLoad[] = {360, 652};
const int kFirstLine[] = {400, 214};
const int kSecondLine[] = {400, 278};
const int kFirstDelete[] = {800, 212};
const int kSavegamesLoad[] = {1008, 652};
const int kEmptyPoint[] = {1060, 400}; // inside the screen's frame, right of the lines

void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(400)); }

int brightPixels(const GameWindowRig& rig, const int (&area)[4])
{
    int bright = 0;
    for (int y = area[1]; y < area[1] + area[3]; ++y)
        for (int x = area[0]; x < area[0] + area[2]; ++x) {
            const GameWindowRig::Colour c = rig.pixel(x, y);
            bright += c.r > 170 && c.g > 170 && c.b > 170 ? 1 : 0;
        }
    return bright;
}

bool blue(const GameWindowRig::Colour& c) { return c.b > c.r + 40; }
bool grey(const GameWindowRig::Colour& c) { return std::abs(c.r - c.b) < 16 && std::abs(c.g - c.b) < 16; }

int occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Over 30 s: a skirmish saved, back to the menu, the campaign screen and the lobby's savegame list in one walk.
TEST(SavegamesWindow, ASavedSkirmishTheCampaignScreenAndTheLobbysSavegames)
{
    GameWindowRig rig;
    if (!rig.open("SavegamesWindow"))
        GTEST_SKIP() << "no display: run under xvfb-run";
    const std::filesystem::path folder = rig.userFiles() / "savegames" / "skirmish";
    std::filesystem::create_directories(folder);
    for (const char* name : {"alpha.xml", "beta.xml"})
        std::ofstream(folder / name) << "<savegame/>";
    ASSERT_TRUE(rig.startToMainMenu({"-log"})) << rig.log("log.txt");
    ASSERT_TRUE(rig.enterSkirmish()) << rig.log("logNetwork.txt");

    // Saved from the in-game menu, then back to the main menu.
    ASSERT_TRUE(rig.key("Escape"));
    settle();
    ASSERT_TRUE(rig.click(kMenuSave[0], kMenuSave[1]));
    settle();
    ASSERT_TRUE(rig.click(kNameBox[0], kNameBox[1]));
    ASSERT_TRUE(rig.type("realsave"));
    // One click on Save writes the file. Today the focused name box takes that click for itself (the first
    // click only moves the focus): the step waits for 105, and the load of the real save waits with it.
    ASSERT_TRUE(rig.click(kSaveButton[0], kSaveButton[1]));
    const std::filesystem::path saved = folder / "realsave.xml";
    const bool realSave = rig.waitFor([&] { return std::filesystem::exists(saved); }, 15);
    if (repair_status::step(realSave, 105, "one click on Save in the save panel writes the savegame")) {
        settle();
        ASSERT_TRUE(rig.clickText("OK"));
    }
    settle();
    ASSERT_TRUE(rig.click(kBackButton[0], kBackButton[1]));
    settle();
    ASSERT_TRUE(rig.click(kMenuMainMenu[0], kMenuMainMenu[1]));
    ASSERT_TRUE(rig.waitFor(
        [&] { return near(rig.pixel(kMainMenuFramePoint[0], kMainMenuFramePoint[1]), kMenuFrameEdge, 12); }, 30))
        << "the main menu";
    settle();

    // The campaign screen of a new profile: only the human campaign, Start grey until an episode is chosen.
    ASSERT_TRUE(rig.click(kFirstMenuButton[0], kFirstMenuButton[1]));
    settle();
    // A click while the panel still blends in is not taken: clicked again until the screen shows.
    bool campaignShown = false;
    for (int attempt = 0; attempt < 4 && !campaignShown; ++attempt) {
        ASSERT_TRUE(rig.click(kCampaignButton[0], kCampaignButton[1]));
        campaignShown = rig.waitFor([&] { return brightPixels(rig, kHumanCaption) > 20; }, 3);
    }
    if (!campaignShown) {
        rig.screenshot("savegames-0-no-campaign");
        rig.keepLogs("SavegamesWindow");
    }
    ASSERT_TRUE(campaignShown) << "no campaign screen";
    settle();
    rig.screenshot("savegames-0-campaign");
    rig.auditGui("campaign");
    auto at = [&](const int (&point)[2]) { return rig.pixel(point[0], point[1]); };
    EXPECT_TRUE(blue(at(kHumanFace))) << "the human campaign is open";
    EXPECT_TRUE(grey(at(kXorFace))) << "the Xor campaign is not reached";
    EXPECT_TRUE(grey(at(kArthroxFace))) << "the Arthrox campaign is not reached";
    EXPECT_TRUE(grey(at(kSecondEpisodeFace))) << "episode 2 is not reached";
    EXPECT_TRUE(blue(at(kLoadFace)));
    EXPECT_TRUE(grey(at(kStartFace))) << "Start waits for an episode";
    ASSERT_TRUE(rig.click(kFirstEpisode[0], kFirstEpisode[1]));
    EXPECT_TRUE(rig.waitFor([&] { return blue(at(kStartFace)); }, 5)) << "an episode chosen enables Start";
    rig.screenshot("savegames-1-episode-chosen");
    ASSERT_TRUE(rig.click(kCampaignBack[0], kCampaignBack[1]));
    settle();

    // The skirmish lobby's Load lists the three files.
    const int lobbies = occurrences(rig.log("logNetwork.txt"), "phase changed to pregame_lobby");
    ASSERT_TRUE(rig.click(kFirstMenuButton[0], kFirstMenuButton[1]));
    ASSERT_TRUE(rig.waitFor(
        [&] { return occurrences(rig.log("logNetwork.txt"), "phase changed to pregame_lobby") > lobbies; }, 30))
        << "no second lobby";
    settle();
    ASSERT_TRUE(rig.click(kLobbyLoad[0], kLobbyLoad[1]));
    settle();
    ASSERT_TRUE(rig.moveTo(kEmptyPoint[0], kEmptyPoint[1]));
    settle();
    rig.screenshot("savegames-2-list");
    rig.auditGui("lobby-savegames");

    ASSERT_TRUE(rig.moveTo(kFirstLine[0], kFirstLine[1]));
    settle();
    rig.screenshot("savegames-3-hovered");

    ASSERT_TRUE(rig.click(kSecondLine[0], kSecondLine[1]));
    ASSERT_TRUE(rig.moveTo(kEmptyPoint[0], kEmptyPoint[1]));
    settle();
    rig.screenshot("savegames-4-selected");

    ASSERT_TRUE(rig.click(kFirstDelete[0], kFirstDelete[1]));
    ASSERT_TRUE(rig.waitFor([&] { return !std::filesystem::exists(folder / "alpha.xml"); }, 10)) << "alpha.xml stays";
    ASSERT_TRUE(rig.moveTo(kEmptyPoint[0], kEmptyPoint[1]));
    settle();
    rig.screenshot("savegames-5-deleted");
    EXPECT_TRUE(std::filesystem::exists(folder / "beta.xml"));

    // The real save, now the second line, goes to the server and the lobby comes back.
    if (realSave) {
        ASSERT_TRUE(rig.click(kSecondLine[0], kSecondLine[1]));
        settle();
        ASSERT_TRUE(rig.click(kSavegamesLoad[0], kSavegamesLoad[1]));
        EXPECT_TRUE(rig.waitFor([&] { return rig.logHas("logNetwork.txt", "Server:: game saved in file"); }, 20))
            << "the upload did not reach the server";
        settle();
        rig.screenshot("savegames-6-loaded");
        EXPECT_FALSE(rig.logHas("logNetwork.txt", "error loading game"));
    }
    EXPECT_TRUE(rig.running());
    if (HasFailure())
        rig.keepLogs("SavegamesWindow");
}

} // namespace
