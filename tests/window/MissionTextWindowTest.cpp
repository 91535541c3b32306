// Scenarios from the main menu on the real game window. The campaign road: Single player, Campaign, Human,
// Episode 1, Start, and the match opens without the lobby. The other scenarios' road: Single player,
// Campaign, the other scenarios, "[mission-01]", Start, the lobby's Start. In each running match the mission
// panel at the right edge shows the briefing, and six seconds later the texts of the next steps. The first
// episode without its raiders is won at once after the briefing and ends on the main menu again; its opening
// dialog shows each speaker beside the view until Escape ends it. Each stop is
// kept as a screenshot.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ContentCopy.h"
#include "GameWindowRig.h"

namespace {

// Element centres of the reference layout (1280 x 720, the window's size).
const int kStartScreen[] = {640, 500};
const int kSinglePlayer[] = {240, 232};
const int kCampaign[] = {240, 290};
const int kOtherScenarios[] = {528, 660};
const int kFirstScenario[] = {463, 213};
const int kStartScenario[] = {468, 564};
const int kLobbyStart[] = {1140, 652};
// The campaign screen (its panel at 140, 120): the race buttons, the first episode, Start.
const int kHumanCampaign[] = {270, 198};
const int kFirstEpisode[] = {760, 261};
const int kStartEpisode[] = {1008, 652};

// The text lines of the panel: right edge, from 70 px down.
struct Area {
    int left, top, right, bottom;
};
const Area kPanelText = {1020, 78, 1266, 150};
// The main menu's frame (its edge colour) and the menu's headline, and a point of the scenario panel's Start button (grey until a scenario is chosen).
const int kMainMenuFrame[] = {81, 171};
const GameWindowRig::Colour kMainMenuFrameEdge{120, 150, 200};
const Area kHeadline = {440, 50, 840, 100};
const int kStartFace[] = {360, 552};

// Bright pixels of a coarse grid over the area, as a pattern: white glyphs on the dark panel.
std::vector<bool> brightPattern(const GameWindowRig& rig, const Area& area)
{
    std::vector<bool> pattern;
    for (int y = area.top; y < area.bottom; y += 3)
        for (int x = area.left; x < area.right; x += 3) {
            const GameWindowRig::Colour c = rig.pixel(x, y);
            pattern.push_back(c.r > 170 && c.g > 170 && c.b > 170);
        }
    return pattern;
}

int count(const std::vector<bool>& pattern)
{
    int n = 0;
    for (bool bright : pattern)
        n += bright ? 1 : 0;
    return n;
}

bool clickUntil(GameWindowRig& rig, const int* point, const std::function<bool()>& done, int tries = 4)
{
    for (int attempt = 0; attempt < tries; ++attempt) {
        if (!rig.click(point[0], point[1]))
            return false;
        if (rig.waitFor(done, 3))
            return true;
    }
    return false;
}

// Clicks until the area looks different: a click while the menu still blends in is not taken.
bool clickUntilChanged(GameWindowRig& rig, const int* point, const Area& area, int tries = 4)
{
    const std::vector<bool> before = brightPattern(rig, area);
    return clickUntil(rig, point, [&] { return brightPattern(rig, area) != before; }, tries);
}

// The briefing's text in the panel, then six seconds on another text there; both kept as screenshots.
void expectBriefingThenNextSteps(GameWindowRig& rig, const std::string& prefix)
{
    std::vector<bool> briefing;
    ASSERT_TRUE(rig.waitFor([&] { return count(briefing = brightPattern(rig, kPanelText)) > 20; }, 10))
        << "no text at the right edge";
    rig.screenshot(prefix + "-briefing");
    std::vector<bool> next;
    ASSERT_TRUE(rig.waitFor(
        [&] {
            next = brightPattern(rig, kPanelText);
            return count(next) > 20 && next != briefing;
        },
        20));
    rig.screenshot(prefix + "-next-steps");
}

} // namespace

TEST(MissionTextWindow, TheFirstHumanEpisodeOpensWithoutTheLobbyAndShowsItsStepTexts)
{
    GameWindowRig rig;
    if (!rig.open("MissionTextWindowCampaign"))
        GTEST_SKIP() << "no display";
    ASSERT_TRUE(rig.startToMainMenu({"-log"})) << rig.log("log.txt");
    ASSERT_TRUE(clickUntilChanged(rig, kStartScreen, kHeadline));
    ASSERT_TRUE(clickUntilChanged(rig, kSinglePlayer, kHeadline));
    ASSERT_TRUE(clickUntilChanged(rig, kCampaign, kHeadline));
    rig.screenshot("campaign-1-screen");
    // The human race's episodes, the first one chosen: Start lights up.
    ASSERT_TRUE(rig.click(kHumanCampaign[0], kHumanCampaign[1]));
    const GameWindowRig::Colour disabled = rig.pixel(kStartEpisode[0], kStartEpisode[1]);
    ASSERT_TRUE(clickUntil(rig, kFirstEpisode,
                           [&] { return !near(rig.pixel(kStartEpisode[0], kStartEpisode[1]), disabled, 12); }));
    rig.screenshot("campaign-2-episode");
    // Once the client exists the match is loading: no second click into the loading screen.
    ASSERT_TRUE(clickUntil(rig, kStartEpisode, [&] { return rig.logHas("logNetwork.txt", "Client: phase changed"); }))
        << rig.log("logNetwork.txt");
    ASSERT_TRUE(rig.waitFor([&] { return rig.logHas("logNetwork.txt", "Client: phase changed to strategy_main"); }, 60))
        << rig.log("logNetwork.txt");
    // No lobby click on the way: the client answers the lobby phase with its own ready.
    EXPECT_TRUE(rig.logHas("logNetwork.txt", "GameFlowClientReady: phase pregame_lobby")) << rig.log("logNetwork.txt");
    // The briefing follows the opening dialog over the look at the flagship.
    EXPECT_TRUE(rig.waitFor([&] { return rig.logHas("logMission.txt", "added FlowFragment 'e01_briefing'"); }, 45))
        << rig.log("logMission.txt");
    expectBriefingThenNextSteps(rig, "campaign-3");
    rig.keepLogs("mission-campaign");
}

// From the start screen into the first human episode: Single player, Campaign, Human, Episode 1, Start; true
// once the client exists.
bool startFirstEpisode(GameWindowRig& rig)
{
    if (!clickUntilChanged(rig, kStartScreen, kHeadline) || !clickUntilChanged(rig, kSinglePlayer, kHeadline) ||
        !clickUntilChanged(rig, kCampaign, kHeadline) || !rig.click(kHumanCampaign[0], kHumanCampaign[1]))
        return false;
    const GameWindowRig::Colour disabled = rig.pixel(kStartEpisode[0], kStartEpisode[1]);
    return clickUntil(rig, kFirstEpisode,
                      [&] { return !near(rig.pixel(kStartEpisode[0], kStartEpisode[1]), disabled, 12); }) &&
           clickUntil(rig, kStartEpisode, [&] { return rig.logHas("logNetwork.txt", "Client: phase changed"); });
}

// Every sampled pixel of the row is black: a letterbox bar.
bool blackRow(const GameWindowRig& rig, int y)
{
    for (int x = 8; x < 1280; x += 40) {
        const GameWindowRig::Colour c = rig.pixel(x, y);
        if (c.r > 6 || c.g > 6 || c.b > 6)
            return false;
    }
    return true;
}

// How washed out the view between the bars is: the share of near-white points (every channel above 190) and
// the mean brightness (0..1) over a coarse grid of rows 100 to 620. The sun's glow filling the view (added
// over the ships) whitens most of it or greys it all; dark space with a few ships does neither.
struct Wash {
    double whiteShare = 1.0, brightness = 1.0;
    bool washedOut() const { return whiteShare > 0.1 || brightness > 0.25; }
};

Wash measureWash(const GameWindowRig::Picture& picture)
{
    int points = 0, white = 0;
    double brightness = 0.0;
    for (int y = 100; y < 620 && y < picture.height; y += 4)
        for (int x = 0; x < picture.width; x += 4) {
            const unsigned char* c = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
            ++points;
            white += c[0] > 190 && c[1] > 190 && c[2] > 190 ? 1 : 0;
            brightness += (c[0] + c[1] + c[2]) / (3.0 * 255.0);
        }
    // An empty picture counts as washed out.
    return points == 0 ? Wash{} : Wash{double(white) / points, brightness / points};
}

TEST(MissionTextWindow, TheFirstEpisodeOpensBetweenBlackBarsThatGoAfterItsDialog)
{
    GameWindowRig rig;
    if (!rig.open("MissionCinemaWindow"))
        GTEST_SKIP() << "no display";
    ASSERT_TRUE(rig.startToMainMenu({"-log"})) << rig.log("log.txt");
    ASSERT_TRUE(clickUntilChanged(rig, kStartScreen, kHeadline));
    ASSERT_TRUE(clickUntilChanged(rig, kSinglePlayer, kHeadline));
    ASSERT_TRUE(clickUntilChanged(rig, kCampaign, kHeadline));
    ASSERT_TRUE(rig.click(kHumanCampaign[0], kHumanCampaign[1]));
    const GameWindowRig::Colour disabled = rig.pixel(kStartEpisode[0], kStartEpisode[1]);
    ASSERT_TRUE(clickUntil(rig, kFirstEpisode,
                           [&] { return !near(rig.pixel(kStartEpisode[0], kStartEpisode[1]), disabled, 12); }));
    ASSERT_TRUE(clickUntil(rig, kStartEpisode, [&] { return rig.logHas("logNetwork.txt", "Client: phase changed"); }))
        << rig.log("logNetwork.txt");
    // The bars stand from the intro's start: the top and the bottom eighth black across the window.
    ASSERT_TRUE(rig.waitFor([&] { return rig.logHas("logMission.txt", "added FlowFragment 'e01_intro'"); }, 60))
        << rig.log("logMission.txt");
    ASSERT_TRUE(rig.waitFor([&] { return blackRow(rig, 10) && blackRow(rig, 80) && blackRow(rig, 640) &&
                                         blackRow(rig, 710); }, 5))
        << "no letterbox";
    rig.screenshot("cinema-1-letterbox");
    EXPECT_FALSE(blackRow(rig, 360)) << "the view shows between the bars";
    // Half a second in, the camera turns to the flagship; the bars stay.
    ASSERT_TRUE(rig.waitFor([&] { return rig.logHas("logMission.txt", "added FlowFragment 'e01_cinema'"); }, 5))
        << rig.log("logMission.txt");
    EXPECT_TRUE(blackRow(rig, 10) && blackRow(rig, 710));
    // The sun stays out of that view: its glow, still up from the opening look, fades within a second and
    // the ships stand against dark space.
    Wash wash;
    EXPECT_TRUE(rig.waitFor([&] { return !(wash = measureWash(rig.picture("cinema-2-flagship"))).washedOut(); }, 3))
        << "the view on the flagship is washed out: near-white share " << wash.whiteShare << ", brightness "
        << wash.brightness;
    // When the opening dialog is over they are gone and the briefing stands in the panel.
    ASSERT_TRUE(rig.waitFor([&] { return rig.logHas("logMission.txt", "added FlowFragment 'e01_briefing'"); }, 45))
        << rig.log("logMission.txt");
    EXPECT_TRUE(rig.waitFor([&] { return !(blackRow(rig, 10) && blackRow(rig, 710)); }, 5)) << "the bars stayed";
    rig.screenshot("cinema-3-briefing");
    rig.keepLogs("mission-cinema");
}

TEST(MissionTextWindow, AScenarioFromTheMenuShowsItsStepTextsAtTheRightEdge)
{
    GameWindowRig rig;
    if (!rig.open("MissionTextWindow"))
        GTEST_SKIP() << "no display";
    ASSERT_TRUE(rig.startToMainMenu({"-log"})) << rig.log("log.txt");
    EXPECT_TRUE(rig.logHas("logMission.txt", "loading scenario info: ")) << rig.log("logMission.txt");

    ASSERT_TRUE(clickUntilChanged(rig, kStartScreen, kHeadline));
    ASSERT_TRUE(clickUntilChanged(rig, kSinglePlayer, kHeadline));
    rig.screenshot("mission-0-singleplayer");
    // The scenario list opens with the campaign screen; a build without it leaves the button disabled.
    if (!clickUntilChanged(rig, kCampaign, kHeadline, 2)) {
        rig.screenshot("mission-0-no-campaign");
        GTEST_SKIP() << "the Campaign button opens nothing in this build";
    }
    rig.screenshot("mission-1-campaign");
    ASSERT_TRUE(clickUntilChanged(rig, kOtherScenarios, kHeadline));
    rig.screenshot("mission-1-other-scenarios");
    // "[mission-01]" is playable: its galaxy is there. Choosing it enables Start.
    const GameWindowRig::Colour disabled = rig.pixel(kStartFace[0], kStartFace[1]);
    ASSERT_TRUE(clickUntil(rig, kFirstScenario,
                           [&] { return !near(rig.pixel(kStartFace[0], kStartFace[1]), disabled, 12); }));
    rig.screenshot("mission-2-scenarios");
    ASSERT_TRUE(clickUntil(rig, kStartScenario,
                           [&] { return rig.logHas("logNetwork.txt", "phase changed to pregame_lobby"); }))
        << rig.log("logNetwork.txt");
    rig.screenshot("mission-3-lobby");
    ASSERT_TRUE(clickUntil(rig, kLobbyStart,
                           [&] { return rig.logHas("logNetwork.txt", "Client: phase changed to strategy_main"); }, 3))
        << rig.log("logNetwork.txt");
    EXPECT_TRUE(rig.logHas("logMission.txt", "added FlowFragment ")) << rig.log("logMission.txt");

    expectBriefingThenNextSteps(rig, "mission-4");
    rig.keepLogs("mission");
}

// The shipped first episode with its two raiders taken out of the galaxy file: once the briefing is over the
// Tessar goal holds at its first check, the victory step shows its text, writes the checkpoint and eight
// seconds later the main menu stands again, whose buttons work as before the match.
TEST(MissionTextWindow, TheFirstEpisodeWonEndsOnTheMainMenuAgain)
{
    ContentCopy content;
    const std::string galaxy = "data/missions/human/episode-01/galaxies/episode-01.xml";
    ASSERT_TRUE(content.removeElementHolding(galaxy, "spaceUnit", "<aliasName>Raider1</aliasName>"));
    ASSERT_TRUE(content.removeElementHolding(galaxy, "spaceUnit", "<aliasName>Raider2</aliasName>"));
    GameWindowRig rig;
    if (!rig.open("MissionVictoryWindow"))
        GTEST_SKIP() << "no display";
    rig.setWorkingFolder(content.root);
    ASSERT_TRUE(rig.startToMainMenu({"-log"})) << rig.log("log.txt");
    ASSERT_TRUE(startFirstEpisode(rig)) << rig.log("logNetwork.txt");
    ASSERT_TRUE(rig.waitFor([&] { return rig.logHas("logMission.txt", "added FlowFragment 'e01_victory'"); }, 90))
        << rig.log("logMission.txt");
    EXPECT_FALSE(rig.logHas("logMission.txt", "added FlowFragment 'e01_defeat'"));
    const std::filesystem::path checkpoint =
        rig.userFiles() / "savegames" / "missions" / "human" / "episode-01" / "checkpoint.xml";
    EXPECT_TRUE(rig.waitFor([&] { return std::filesystem::exists(checkpoint); }, 10)) << checkpoint;
    EXPECT_TRUE(rig.waitFor([&] { return count(brightPattern(rig, kPanelText)) > 20; }, 5)) << "no victory text";
    rig.screenshot("victory-1-text");
    const auto menuShown = [&] {
        return near(rig.pixel(kMainMenuFrame[0], kMainMenuFrame[1]), kMainMenuFrameEdge, 12);
    };
    EXPECT_FALSE(menuShown()) << "still in the match";
    // Eight seconds after the victory the match is gone and the main menu is back.
    ASSERT_TRUE(rig.waitFor(menuShown, 30)) << rig.log("log.txt");
    rig.screenshot("victory-2-main-menu");
    EXPECT_FALSE(count(brightPattern(rig, kPanelText)) > 20) << "the mission panel stayed";
    // The menu takes clicks again: Single player opens its page.
    EXPECT_TRUE(clickUntilChanged(rig, kSinglePlayer, kHeadline));
    rig.screenshot("victory-3-single-player");
    EXPECT_TRUE(rig.running());
    rig.keepLogs("mission-victory");
}

namespace {

// The dialog's transmission panel at the left edge below the upper bar, and the grounds of two portraits.
const Area kPortraitArea = {40, 100, 220, 280};
const GameWindowRig::Colour kCommanderGround{36, 52, 92};
const GameWindowRig::Colour kPilotGround{30, 70, 70};
const int kRoundButton[] = {1184, 695};

int occurrences(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

int pointsNear(const GameWindowRig& rig, const Area& area, const GameWindowRig::Colour& colour)
{
    int n = 0;
    for (int y = area.top; y < area.bottom; y += 3)
        for (int x = area.left; x < area.right; x += 3)
            n += near(rig.pixel(x, y), colour, 6) ? 1 : 0;
    return n;
}

} // namespace

// The first episode's opening dialog: the commander's portrait with name and sentence at the left edge, the
// pilot's after the commander has spoken, the round button greyed meanwhile; Escape ends the dialog, the
// panel goes and the round button takes its click again.
TEST(MissionTextWindow, TheFirstEpisodeOpensWithItsDialogThatEscapeEnds)
{
    GameWindowRig rig;
    if (!rig.open("CampaignDialogWindow"))
        GTEST_SKIP() << "no display";
    ASSERT_TRUE(rig.startToMainMenu({"-log"})) << rig.log("log.txt");
    ASSERT_TRUE(startFirstEpisode(rig)) << rig.log("logNetwork.txt");
    ASSERT_TRUE(rig.waitFor([&] { return rig.logHas("logMission.txt", "added FlowFragment 'e01_cinema'"); }, 90))
        << rig.log("logMission.txt");
    ASSERT_TRUE(rig.waitFor([&] { return pointsNear(rig, kPortraitArea, kCommanderGround) > 100; }, 10))
        << "no commander portrait";
    rig.screenshot("dialog-1-commander");
    EXPECT_TRUE(blackRow(rig, 10) && blackRow(rig, 710)) << "no letterbox while the dialog plays";
    const GameWindowRig::Colour disabledRound = rig.pixel(kRoundButton[0], kRoundButton[1]);
    // Once the commander has spoken and paused, the pilot answers in the same panel.
    ASSERT_TRUE(rig.waitFor([&] { return pointsNear(rig, kPortraitArea, kPilotGround) > 100; }, 20))
        << "no pilot portrait after the first sentence";
    rig.screenshot("dialog-2-pilot");
    EXPECT_EQ(pointsNear(rig, kPortraitArea, kCommanderGround), 0);

    ASSERT_TRUE(rig.key("Escape"));
    EXPECT_TRUE(rig.waitFor([&] { return rig.logHas("logMission.txt", "added FlowFragment 'e01_briefing'"); }, 10))
        << rig.log("logMission.txt");
    EXPECT_TRUE(rig.waitFor([&] { return pointsNear(rig, kPortraitArea, kPilotGround) == 0; }, 5))
        << "the panel stayed";
    EXPECT_TRUE(rig.waitFor([&] { return !near(rig.pixel(kRoundButton[0], kRoundButton[1]), disabledRound, 8); }, 5))
        << "the round button still looks disabled";
    rig.screenshot("dialog-3-after-escape");
    const auto readies = [&] { return occurrences(rig.log("logNetwork.txt"), "SERVER: client ready: 0\n"); };
    const int readiesBefore = readies();
    ASSERT_TRUE(rig.click(kRoundButton[0], kRoundButton[1]));
    EXPECT_TRUE(rig.waitFor([&] { return readies() > readiesBefore; }, 10)) << rig.log("logNetwork.txt");
    rig.keepLogs("campaign-dialog");
}
