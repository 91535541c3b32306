// Each race's campaign on the real game window, from the campaign screen to the next episode offered: with
// the profile at the race's first episode (as the previous race's fourth victory leaves it), Single player,
// Campaign, the race, Episode 1 and Start open the episode without the lobby; its opening dialog and briefing
// run, and, the test's copy of the episode having its last system empty and its briefing leading straight to
// the win (its steps are played in the e2e test of the episodes), the victory comes, the main menu returns,
// and on the campaign screen the race's second episode now takes its click and lights Start. Each stop is
// kept as a screenshot.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ContentCopy.h"
#include "GameWindowRig.h"
#include "MenuRoad.h"

namespace {

using namespace menu_road;

const int kSecondEpisode[] = {760, 359};
const int kMainMenuFrame[] = {81, 171};
const GameWindowRig::Colour kMainMenuFrameEdge{120, 150, 200};

struct RaceRoad {
    const char* race;
    int button[2];                        // the race's campaign button
    const char* prefix;                   // the episode's step ids
    std::vector<std::string> lastEnemies; // the aliases of the ships the win asks to destroy
    const char* toTheWin;                 // the edge the copy changes so that the briefing leads to the win
    const char* toTheWinChanged;
};

class CampaignRoadWindow : public ::testing::TestWithParam<RaceRoad> {};

// Over 30 s: each race's first episode is played to its won end before the campaign screen is read again.
TEST_P(CampaignRoadWindow, TheFirstEpisodeWonFromTheCampaignScreenOffersTheSecond)
{
    const RaceRoad& road = GetParam();
    ContentCopy content;
    const std::string folder = std::string("data/missions/") + road.race + "/episode-01/";
    for (const std::string& alias : road.lastEnemies)
        ASSERT_TRUE(content.removeElementHolding(folder + "galaxies/episode-01.xml", "spaceUnit",
                                                 "<aliasName>" + alias + "</aliasName>"))
            << alias;
    if (*road.toTheWin)
        ASSERT_TRUE(content.replace(folder + "episode-01.graphml", road.toTheWin, road.toTheWinChanged));

    GameWindowRig rig;
    if (!rig.open(std::string("CampaignRoadWindow-") + road.race))
        GTEST_SKIP() << "no display";
    struct KeepLogs {
        GameWindowRig& rig;
        std::string name;
        ~KeepLogs() { rig.keepLogs(name); }
    } keep{rig, std::string("campaign-road-") + road.race};
    rig.setWorkingFolder(content.root);
    const std::filesystem::path profile = rig.userFiles() / "profiles" / "windowtest";
    std::filesystem::create_directories(profile);
    std::ofstream(profile / "User.xml") << "<?xml version=\"1.0\" ?>\n<playerdata><name>windowtest</name>"
                                           "<actualCampaign>" << road.race << "</actualCampaign>"
                                           "<actualEpisode>1</actualEpisode></playerdata>\n";
    ASSERT_TRUE(rig.startToMainMenu({"-log"})) << rig.log("log.txt");
    ASSERT_TRUE(clickUntilChanged(rig, kStartScreen, kHeadline));
    ASSERT_TRUE(clickUntilChanged(rig, kSinglePlayer, kHeadline));
    ASSERT_TRUE(clickUntilChanged(rig, kCampaign, kHeadline));
    ASSERT_TRUE(rig.click(road.button[0], road.button[1]));
    const GameWindowRig::Colour disabled = rig.pixel(kStartEpisode[0], kStartEpisode[1]);
    ASSERT_TRUE(clickUntil(rig, kFirstEpisode,
                           [&] { return !near(rig.pixel(kStartEpisode[0], kStartEpisode[1]), disabled, 12); }))
        << "the race's first episode is open to the profile";
    const std::string shot = std::string("road-") + road.race;
    rig.screenshot(shot + "-1-episodes");
    ASSERT_TRUE(clickUntil(rig, kStartEpisode, [&] { return rig.logHas("logNetwork.txt", "Client: phase changed"); }))
        << rig.log("logNetwork.txt");
    const std::string prefix = road.prefix;
    ASSERT_TRUE(rig.waitFor([&] { return rig.logHas("logMission.txt", "added FlowFragment '" + prefix + "_cinema'"); }, 90))
        << rig.log("logMission.txt");
    EXPECT_TRUE(rig.logHas("logNetwork.txt", "GameFlowClientReady: phase pregame_lobby")) << "no lobby on the way";
    rig.screenshot(shot + "-2-dialog");
    ASSERT_TRUE(rig.waitFor([&] { return rig.logHas("logMission.txt", "added FlowFragment '" + prefix + "_victory'"); }, 90))
        << rig.log("logMission.txt");
    EXPECT_FALSE(rig.logHas("logMission.txt", "added FlowFragment '" + prefix + "_defeat'"));
    rig.screenshot(shot + "-3-victory");
    const auto menuShown = [&] { return near(rig.pixel(kMainMenuFrame[0], kMainMenuFrame[1]), kMainMenuFrameEdge, 12); };
    ASSERT_TRUE(rig.waitFor(menuShown, 40)) << rig.log("log.txt");

    // The campaign screen again: the second episode of the race now opens.
    // Once the menu reads its title it takes clicks.
    EXPECT_TRUE(rig.findText("Main menu", 20).has_value());
    rig.screenshot(shot + "-4-main-menu");
    ASSERT_TRUE(rig.clickText("Single player"));
    ASSERT_TRUE(rig.findText("Campaign", 20).has_value());
    rig.screenshot(shot + "-5-single-player");
    ASSERT_TRUE(clickUntilChanged(rig, kCampaign, kHeadline));
    ASSERT_TRUE(rig.click(road.button[0], road.button[1]));
    const GameWindowRig::Colour stillDisabled = rig.pixel(kStartEpisode[0], kStartEpisode[1]);
    EXPECT_TRUE(clickUntil(rig, kSecondEpisode,
                           [&] { return !near(rig.pixel(kStartEpisode[0], kStartEpisode[1]), stillDisabled, 12); }))
        << "the second episode is offered after the first one's victory";
    rig.screenshot(shot + "-6-second-offered");
    EXPECT_TRUE(rig.running());
}

INSTANTIATE_TEST_SUITE_P(
    Races, CampaignRoadWindow,
    ::testing::Values(
        RaceRoad{"human", {270, 198}, "e01", {"Raider1", "Raider2"}, "", ""},
        RaceRoad{"xor", {270, 257}, "x01", {"Picket1", "Picket2"}, "source=\"n0::n3\" target=\"n0::n10\"",
                 "source=\"n0::n3\" target=\"n0::n80\""},
        RaceRoad{"arthrox", {270, 309}, "a01", {"Probe1", "Probe2"}, "source=\"n0::n3\" target=\"n0::n10\"",
                 "source=\"n0::n3\" target=\"n0::n80\""}),
    [](const ::testing::TestParamInfo<RaceRoad>& info) { return std::string(info.param.race); });

} // namespace
