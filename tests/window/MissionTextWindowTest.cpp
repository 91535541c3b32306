// Scenarios from the main menu on the real game window. The campaign road: Single player, Campaign, Human,
// Episode 1, Start, and the match opens without the lobby. The other scenarios' road: Single player,
// Campaign, the other scenarios, "[mission-01]", Start, the lobby's Start. In each running match the mission
// panel at the right edge shows the briefing, and six seconds later the texts of the next steps. The first
// episode without its raiders is won at once after the briefing and ends on the main menu again; its opening
// dialog shows each speaker beside the view until Escape ends it. Each stop is
// kept as a screenshot.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ContentCopy.h"
#include "GameWindowRig.h"
#include "MenuRoad.h"

namespace {

using namespace menu_road;

// The text lines of the panel: right edge, from 70 px down.
const Area kPanelText = {1020, 78, 1266, 150};
// The main menu's frame (its edge colour).
const int kMainMenuFrame[] = {81, 171};
const GameWindowRig::Colour kMainMenuFrameEdge{120, 150, 200};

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

// Over 30 s: an episode loaded from the campaign screen, and its step texts come six seconds after the briefing.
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
    rig.auditGui("campaign-episode");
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
    rig.auditGui("mission-briefing");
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
    rig.auditGui("scenario-list");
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
// Over 30 s: the episode is played until the server declares it won.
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

// The campaign screen's second human episode (its button below the first one).
const int kSecondEpisode[] = {760, 359};
// The countdown panel of a timed goal: 128 x 32 at (10, 220); its label's text starts at the panel's corner.
const Area kTimerPanel = {10, 220, 138, 252};
const Area kTimerText = {10, 220, 100, 240};

// A glyph of the countdown: the white text's pixels in its own bounding box, over the panel's dark slate.
struct Glyph {
    int width = 0, height = 0;
    std::vector<bool> cells;
};

// A point of a digit: a light grey or white. The slate never reaches it; the digits' anti-aliased top and
// bottom rows over the slate are greys of 150 to 215, which a core of near white missed: a "0" fell apart
// into two strokes and the colon vanished.
bool glyphCore(const GameWindowRig::Picture& picture, int x, int y)
{
    const unsigned char* c = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
    return c[0] >= 150 && c[1] >= 150 && c[2] >= 150;
}

// The glyphs of the text area, left to right: runs of columns holding a core, split at empty columns.
std::vector<Glyph> glyphsOf(const GameWindowRig::Picture& picture, const Area& area)
{
    std::vector<Glyph> glyphs;
    if (picture.width < area.right || picture.height < area.bottom)
        return glyphs;
    auto columnHasCore = [&](int x) {
        for (int y = area.top; y < area.bottom; ++y)
            if (glyphCore(picture, x, y))
                return true;
        return false;
    };
    for (int x = area.left; x < area.right;) {
        if (!columnHasCore(x)) {
            ++x;
            continue;
        }
        const int left = x;
        while (x < area.right && columnHasCore(x))
            ++x;
        int top = area.bottom, bottom = area.top;
        for (int y = area.top; y < area.bottom; ++y)
            for (int column = left; column < x; ++column)
                if (glyphCore(picture, column, y)) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y + 1);
                }
        Glyph glyph;
        glyph.width = x - left;
        glyph.height = bottom - top;
        for (int y = top; y < bottom; ++y)
            for (int column = left; column < x; ++column)
                glyph.cells.push_back(glyphCore(picture, column, y));
        glyphs.push_back(glyph);
    }
    return glyphs;
}

// The same character: the same box and nearly every cell alike (a glyph drawn at another x may shift its
// anti-aliased edge by a cell).
bool sameGlyph(const Glyph& a, const Glyph& b)
{
    if (a.width != b.width || a.height != b.height || a.cells.empty())
        return false;
    size_t alike = 0;
    for (size_t i = 0; i < a.cells.size(); ++i)
        alike += a.cells[i] == b.cells[i] ? 1 : 0;
    return alike * 10 >= a.cells.size() * 9;
}

// "mm:ss" as glyphs: five of them, the colon the narrowest, the minutes "00" two equal glyphs.
bool readsZeroMinutes(const std::vector<Glyph>& glyphs)
{
    return glyphs.size() == 5 && sameGlyph(glyphs[0], glyphs[1]) && glyphs[2].width < glyphs[0].width;
}

// The panel stands at its place: its corners are the dark slate of the tinted glass (white digits on it read
// clearly), the points just outside it are the scene.
bool timerPanelShown(const GameWindowRig::Picture& picture)
{
    auto slate = [&](int x, int y) {
        const unsigned char* c = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
        return c[2] >= 45 && c[2] <= 120 && c[0] < 80 && c[2] >= c[0] + 20;
    };
    if (picture.width < 200 || picture.height < 300)
        return false;
    return slate(kTimerPanel.left + 2, kTimerPanel.top + 2) && slate(kTimerPanel.right - 3, kTimerPanel.top + 2) &&
           slate(kTimerPanel.left + 2, kTimerPanel.bottom - 3) && slate(kTimerPanel.right - 3, kTimerPanel.bottom - 3) &&
           !slate(kTimerPanel.right + 6, kTimerPanel.top + 16) && !slate(kTimerPanel.left + 60, kTimerPanel.bottom + 6);
}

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

// Counted over one screenshot: a pixel query per point would take seconds, longer than a sentence.
int pointsNear(const GameWindowRig& rig, const Area& area, const GameWindowRig::Colour& colour)
{
    const GameWindowRig::Picture picture = rig.picture("dialog-look");
    if (picture.width < area.right || picture.height < area.bottom)
        return 0;
    int n = 0;
    for (int y = area.top; y < area.bottom; y += 3)
        for (int x = area.left; x < area.right; x += 3) {
            const unsigned char* c = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
            n += near(GameWindowRig::Colour{c[0], c[1], c[2]}, colour, 6) ? 1 : 0;
        }
    return n;
}

// The speaking ship's ring, in its light blue (115, 204, 255), in the view right of the panel between the bars.
int speakingMarkPoints(const GameWindowRig& rig, const std::string& shot)
{
    const GameWindowRig::Picture picture = rig.picture(shot);
    if (picture.width < 1280 || picture.height < 720)
        return 0;
    int n = 0;
    for (int y = 90; y < 630; ++y)
        for (int x = 250; x < 1280; ++x) {
            const unsigned char* c = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
            n += std::abs(c[0] - 115) <= 14 && std::abs(c[1] - 204) <= 14 && c[2] >= 240 ? 1 : 0;
        }
    return n;
}

} // namespace

// Episode 2 reached as a player reaches it once episode 1 is won (the profile's campaign progress says
// episode 2): Single player, Campaign, Human, Episode 2, Start. The test's copy of the episode begins with
// the escort (the patrol before it has its own e2e test) and has the flagship start beside the freighter, so
// the escort's thirty-second countdown runs at once: its panel stands at the screen's left with "00:ss" in
// it, and a later picture shows the tens of the seconds down to 0.
// Over 30 s: an episode loaded, and its countdown read on two of its seconds.
TEST(MissionTextWindow, TheSecondEpisodesEscortCountsDownInAPanelAtTheLeft)
{
    ContentCopy content;
    const std::string mission = "data/missions/human/episode-02/episode-02.graphml";
    const std::string galaxy = "data/missions/human/episode-02/galaxies/episode-02.xml";
    ASSERT_TRUE(content.replace(mission, "source=\"n0::start\" target=\"n0::n1\"", "source=\"n0::start\" target=\"n0::n2\""));
    // The flagship's place and its standing destination, 80 units from the freighter at (-300, 0, 200).
    ASSERT_TRUE(content.replace(galaxy, "<position x=\"60.000000\" y=\"0.000000\" z=\"40.000000\" />",
                                "<position x=\"-240.000000\" y=\"0.000000\" z=\"250.000000\" />"));
    ASSERT_TRUE(content.replace(galaxy, "<destination x=\"60.000000\" y=\"0.000000\" z=\"40.000000\" />",
                                "<destination x=\"-240.000000\" y=\"0.000000\" z=\"250.000000\" />"));
    GameWindowRig rig;
    if (!rig.open("MissionEscortWindow"))
        GTEST_SKIP() << "no display";
    // The logs are kept for a failed road too.
    struct KeepLogs {
        GameWindowRig& rig;
        ~KeepLogs() { rig.keepLogs("mission-escort"); }
    } keep{rig};
    rig.setWorkingFolder(content.root);
    const std::filesystem::path profile = rig.userFiles() / "profiles" / "windowtest";
    std::filesystem::create_directories(profile);
    std::ofstream(profile / "User.xml") << "<?xml version=\"1.0\" ?>\n<playerdata><name>windowtest</name>"
                                           "<actualCampaign>human</actualCampaign><actualEpisode>2</actualEpisode>"
                                           "</playerdata>\n";
    ASSERT_TRUE(rig.startToMainMenu({"-log"})) << rig.log("log.txt");
    ASSERT_TRUE(clickUntilChanged(rig, kStartScreen, kHeadline));
    ASSERT_TRUE(clickUntilChanged(rig, kSinglePlayer, kHeadline));
    ASSERT_TRUE(clickUntilChanged(rig, kCampaign, kHeadline));
    ASSERT_TRUE(rig.click(kHumanCampaign[0], kHumanCampaign[1]));
    const GameWindowRig::Colour disabled = rig.pixel(kStartEpisode[0], kStartEpisode[1]);
    ASSERT_TRUE(clickUntil(rig, kSecondEpisode,
                           [&] { return !near(rig.pixel(kStartEpisode[0], kStartEpisode[1]), disabled, 12); }))
        << "episode 2 is open to the profile";
    rig.screenshot("escort-0-episode-2");
    ASSERT_TRUE(clickUntil(rig, kStartEpisode, [&] { return rig.logHas("logNetwork.txt", "Client: phase changed"); }))
        << rig.log("logNetwork.txt");
    ASSERT_TRUE(rig.waitFor([&] { return rig.logHas("logMission.txt", "added FlowFragment 'e02_escort'"); }, 90))
        << rig.log("logMission.txt");

    // The panel with "00:" and two more digits.
    std::vector<Glyph> first;
    ASSERT_TRUE(rig.waitFor(
        [&] {
            const GameWindowRig::Picture picture = rig.picture("escort-1-countdown");
            first = glyphsOf(picture, kTimerText);
            return timerPanelShown(picture) && readsZeroMinutes(first);
        },
        30))
        << "no countdown panel at (10, 220); " << first.size() << " glyphs";
    // Seen within the first twenty seconds: the tens are not yet 0.
    EXPECT_FALSE(sameGlyph(first[3], first[0])) << "the countdown started below ten seconds";

    // Later the tens of the seconds read 0, as the minutes do: fewer than ten seconds left.
    std::vector<Glyph> later;
    EXPECT_TRUE(rig.waitFor(
        [&] {
            const GameWindowRig::Picture picture = rig.picture("escort-2-countdown-later");
            later = glyphsOf(picture, kTimerText);
            return timerPanelShown(picture) && readsZeroMinutes(later) && sameGlyph(later[3], later[0]);
        },
        60))
        << "the countdown did not come down below ten seconds; " << later.size() << " glyphs";
    if (!later.empty())
        EXPECT_TRUE(sameGlyph(later[0], first[0])) << "the minutes' digits changed";
}

// Episode 2 from the campaign screen up to its reinforcements: the test's copy ends the patrol after three
// seconds (the route itself has its e2e test), so the patrol's finish spawns the reinforcement fleet and the
// tug at Haven's dock. Both copies of the match take the four ships (the client's through the server's
// announcements), the escort's text replaces the patrol's at the right edge, and the pictures of the view
// show the new ships.
TEST(MissionTextWindow, TheSecondEpisodesReinforcementsArriveAtTheDockAfterThePatrol)
{
    ContentCopy content;
    const std::string mission = "data/missions/human/episode-02/episode-02.graphml";
    ASSERT_TRUE(content.replace(mission, "MoveOnWaypoints:e02_wp alias:e02_route", "Delay:3000"));
    GameWindowRig rig;
    if (!rig.open("MissionReinforcementWindow"))
        GTEST_SKIP() << "no display";
    struct KeepLogs {
        GameWindowRig& rig;
        ~KeepLogs() { rig.keepLogs("mission-reinforcements"); }
    } keep{rig};
    rig.setWorkingFolder(content.root);
    const std::filesystem::path profile = rig.userFiles() / "profiles" / "windowtest";
    std::filesystem::create_directories(profile);
    std::ofstream(profile / "User.xml") << "<?xml version=\"1.0\" ?>\n<playerdata><name>windowtest</name>"
                                           "<actualCampaign>human</actualCampaign><actualEpisode>2</actualEpisode>"
                                           "</playerdata>\n";
    ASSERT_TRUE(rig.startToMainMenu({"-log"})) << rig.log("log.txt");
    ASSERT_TRUE(clickUntilChanged(rig, kStartScreen, kHeadline));
    ASSERT_TRUE(clickUntilChanged(rig, kSinglePlayer, kHeadline));
    ASSERT_TRUE(clickUntilChanged(rig, kCampaign, kHeadline));
    ASSERT_TRUE(rig.click(kHumanCampaign[0], kHumanCampaign[1]));
    const GameWindowRig::Colour disabled = rig.pixel(kStartEpisode[0], kStartEpisode[1]);
    ASSERT_TRUE(clickUntil(rig, kSecondEpisode,
                           [&] { return !near(rig.pixel(kStartEpisode[0], kStartEpisode[1]), disabled, 12); }))
        << "episode 2 is open to the profile";
    ASSERT_TRUE(clickUntil(rig, kStartEpisode, [&] { return rig.logHas("logNetwork.txt", "Client: phase changed"); }))
        << rig.log("logNetwork.txt");
    ASSERT_TRUE(rig.waitFor([&] { return rig.logHas("logMission.txt", "added FlowFragment 'e02_patrol'"); }, 90))
        << rig.log("logMission.txt");
    std::vector<bool> patrol;
    ASSERT_TRUE(rig.waitFor([&] { return count(patrol = brightPattern(rig, kPanelText)) > 20; }, 30))
        << "no patrol text at the right edge";
    rig.screenshot("reinforcements-1-patrol");

    ASSERT_TRUE(rig.waitFor([&] { return rig.logHas("logMission.txt", "added FlowFragment 'e02_escort'"); }, 60))
        << rig.log("logMission.txt");
    // Each of the four ships entered the server's copy and the client's.
    auto entries = [&](int id) {
        const std::string log = rig.log("log.txt");
        const std::string line = "gameData adding spaceunit: " + std::to_string(id) + " ";
        size_t found = 0;
        for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
            ++found;
        return found;
    };
    EXPECT_TRUE(rig.waitFor(
        [&] {
            for (int id : {10040, 10041, 10042, 10043})
                if (entries(id) < 2)
                    return false;
            return true;
        },
        30))
        << "the server's and the client's copy take each spawned ship";
    EXPECT_FALSE(rig.logHas("logMission.txt", "refused unit")) << rig.log("logMission.txt");
    std::vector<bool> escort;
    EXPECT_TRUE(rig.waitFor(
        [&] {
            escort = brightPattern(rig, kPanelText);
            return count(escort) > 20 && escort != patrol;
        },
        30))
        << "the escort's text replaces the patrol's";
    rig.screenshot("reinforcements-2-escort");
}

// Episode 2's final step won, from the campaign screen: the test's copy begins with the final step, its wait
// for the battle's start cut to three seconds and Tessar empty of raiders (the fight itself and the two raiders
// joining it have their e2e test), so the step's text shows, then the victory's replaces it, the checkpoint is
// written and the main menu comes back eight seconds later.
TEST(MissionTextWindow, TheSecondEpisodesFinalStepWonEndsOnTheMainMenu)
{
    ContentCopy content;
    const std::string mission = "data/missions/human/episode-02/episode-02.graphml";
    const std::string galaxy = "data/missions/human/episode-02/galaxies/episode-02.xml";
    const std::string raiders = "data/missions/human/episode-02/raiders.xml";
    ASSERT_TRUE(content.replace(mission, "source=\"n0::start\" target=\"n0::n1\"", "source=\"n0::start\" target=\"n0::n10\""));
    ASSERT_TRUE(content.replace(mission, "<y:NodeLabel>WaitForBattleStart</y:NodeLabel>", "<y:NodeLabel>Delay:3000</y:NodeLabel>"));
    for (const char* alias : {"<aliasName>Raider3</aliasName>", "<aliasName>Raider4</aliasName>"})
        ASSERT_TRUE(content.removeElementHolding(galaxy, "spaceUnit", alias));
    for (const char* id : {"<id>10050</id>", "<id>10051</id>"})
        ASSERT_TRUE(content.removeElementHolding(raiders, "spaceUnit", id));
    GameWindowRig rig;
    if (!rig.open("MissionFinalWindow"))
        GTEST_SKIP() << "no display";
    struct KeepLogs {
        GameWindowRig& rig;
        ~KeepLogs() { rig.keepLogs("mission-final"); }
    } keep{rig};
    rig.setWorkingFolder(content.root);
    const std::filesystem::path profile = rig.userFiles() / "profiles" / "windowtest";
    std::filesystem::create_directories(profile);
    std::ofstream(profile / "User.xml") << "<?xml version=\"1.0\" ?>\n<playerdata><name>windowtest</name>"
                                           "<actualCampaign>human</actualCampaign><actualEpisode>2</actualEpisode>"
                                           "</playerdata>\n";
    ASSERT_TRUE(rig.startToMainMenu({"-log"})) << rig.log("log.txt");
    ASSERT_TRUE(clickUntilChanged(rig, kStartScreen, kHeadline));
    ASSERT_TRUE(clickUntilChanged(rig, kSinglePlayer, kHeadline));
    ASSERT_TRUE(clickUntilChanged(rig, kCampaign, kHeadline));
    ASSERT_TRUE(rig.click(kHumanCampaign[0], kHumanCampaign[1]));
    const GameWindowRig::Colour disabled = rig.pixel(kStartEpisode[0], kStartEpisode[1]);
    ASSERT_TRUE(clickUntil(rig, kSecondEpisode,
                           [&] { return !near(rig.pixel(kStartEpisode[0], kStartEpisode[1]), disabled, 12); }))
        << "episode 2 is open to the profile";
    ASSERT_TRUE(clickUntil(rig, kStartEpisode, [&] { return rig.logHas("logNetwork.txt", "Client: phase changed"); }))
        << rig.log("logNetwork.txt");
    ASSERT_TRUE(rig.waitFor([&] { return rig.logHas("logMission.txt", "added FlowFragment 'e02_final'"); }, 90))
        << rig.log("logMission.txt");
    std::vector<bool> final;
    EXPECT_TRUE(rig.waitFor([&] { return count(final = brightPattern(rig, kPanelText)) > 20; }, 30))
        << "no text of the final step at the right edge";
    rig.screenshot("final-1-step");

    ASSERT_TRUE(rig.waitFor([&] { return rig.logHas("logMission.txt", "added FlowFragment 'e02_victory'"); }, 60))
        << rig.log("logMission.txt");
    EXPECT_FALSE(rig.logHas("logMission.txt", "added FlowFragment 'e02_defeat'"));
    const std::filesystem::path checkpoint =
        rig.userFiles() / "savegames" / "missions" / "human" / "episode-02" / "checkpoint.xml";
    EXPECT_TRUE(rig.waitFor([&] { return std::filesystem::exists(checkpoint); }, 10)) << checkpoint;
    std::vector<bool> victory;
    EXPECT_TRUE(rig.waitFor(
        [&] {
            victory = brightPattern(rig, kPanelText);
            return count(victory) > 20 && victory != final;
        },
        10))
        << "the victory's text replaces the final step's";
    rig.screenshot("final-2-victory");
    const auto menuShown = [&] {
        return near(rig.pixel(kMainMenuFrame[0], kMainMenuFrame[1]), kMainMenuFrameEdge, 12);
    };
    EXPECT_FALSE(menuShown()) << "still in the match";
    ASSERT_TRUE(rig.waitFor(menuShown, 30)) << rig.log("log.txt");
    rig.screenshot("final-3-main-menu");
    EXPECT_TRUE(rig.running());
}

// The first episode's opening dialog: the commander's portrait with name and sentence at the left edge, the
// pilot's after the commander has spoken with the flagship marked as the speaker, the round button greyed
// meanwhile; Escape ends the dialog before its last sentence, the panel and the mark go and the round button
// takes its click again.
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
    // The commander speaks from the bridge: no ship is marked.
    EXPECT_EQ(speakingMarkPoints(rig, "dialog-1-commander"), 0);
    EXPECT_TRUE(blackRow(rig, 10) && blackRow(rig, 710)) << "no letterbox while the dialog plays";
    const GameWindowRig::Colour disabledRound = rig.pixel(kRoundButton[0], kRoundButton[1]);
    // Once the commander has spoken and paused, the pilot answers in the same panel.
    ASSERT_TRUE(rig.waitFor([&] { return pointsNear(rig, kPortraitArea, kPilotGround) > 100; }, 20))
        << "no pilot portrait after the first sentence";
    // The pilot speaks from the flagship, which wears the speaking ring meanwhile.
    EXPECT_TRUE(rig.waitFor([&] { return speakingMarkPoints(rig, "dialog-2-pilot") > 30; }, 3))
        << "the speaking flagship is not marked";
    EXPECT_EQ(pointsNear(rig, kPortraitArea, kCommanderGround), 0);

    // Escape while the pilot speaks: the commander's closing sentence never comes, the briefing follows.
    ASSERT_TRUE(rig.key("Escape"));
    bool commanderAgain = false;
    EXPECT_TRUE(rig.waitFor(
        [&] {
            commanderAgain = commanderAgain || pointsNear(rig, kPortraitArea, kCommanderGround) > 100;
            return rig.logHas("logMission.txt", "added FlowFragment 'e01_briefing'");
        },
        10))
        << rig.log("logMission.txt");
    EXPECT_FALSE(commanderAgain) << "the dialog went on to its last sentence: Escape did not end it";
    EXPECT_TRUE(rig.waitFor([&] { return pointsNear(rig, kPortraitArea, kPilotGround) == 0; }, 5))
        << "the panel stayed";
    EXPECT_TRUE(rig.waitFor([&] { return !near(rig.pixel(kRoundButton[0], kRoundButton[1]), disabledRound, 8); }, 5))
        << "the round button still looks disabled";
    EXPECT_EQ(speakingMarkPoints(rig, "dialog-3-after-escape"), 0) << "the flagship's speaking ring stayed";
    const auto readies = [&] { return occurrences(rig.log("logNetwork.txt"), "SERVER: client ready: 0\n"); };
    const int readiesBefore = readies();
    ASSERT_TRUE(rig.click(kRoundButton[0], kRoundButton[1]));
    EXPECT_TRUE(rig.waitFor([&] { return readies() > readiesBefore; }, 10)) << rig.log("logNetwork.txt");
    rig.keepLogs("campaign-dialog");
}

// A column of the window from below the top bar to above the main bar, every sampled pixel black: the bar
// beside a video narrower than the window.
bool blackColumn(const GameWindowRig::Picture& picture, int x)
{
    if (picture.width < 1280 || picture.height < 720)
        return false;
    for (int y = 60; y < 660; y += 20) {
        const unsigned char* c = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
        if (c[0] > 6 || c[1] > 6 || c[2] > 6)
            return false;
    }
    return true;
}

// Mission 1 from the scenario list: its intro video (720 x 540) fills the window's height with black bars
// at both sides; Escape skips it and the view is back, the briefing follows with its dialog, the commander's
// portrait at the left edge.
TEST(MissionTextWindow, MissionOnesIntroVideoIsSkippedWithEscapeAndItsBriefingDialogFollows)
{
    GameWindowRig rig;
    if (!rig.open("MissionIntroWindow"))
        GTEST_SKIP() << "no display";
    struct KeepLogs {
        GameWindowRig& rig;
        ~KeepLogs() { rig.keepLogs("mission-intro"); }
    } keep{rig};
    ASSERT_TRUE(rig.startToMainMenu({"-log"})) << rig.log("log.txt");
    ASSERT_TRUE(clickUntilChanged(rig, kStartScreen, kHeadline));
    ASSERT_TRUE(clickUntilChanged(rig, kSinglePlayer, kHeadline));
    ASSERT_TRUE(clickUntilChanged(rig, kCampaign, kHeadline));
    ASSERT_TRUE(clickUntilChanged(rig, kOtherScenarios, kHeadline));
    const GameWindowRig::Colour disabled = rig.pixel(kStartFace[0], kStartFace[1]);
    ASSERT_TRUE(clickUntil(rig, kFirstScenario,
                           [&] { return !near(rig.pixel(kStartFace[0], kStartFace[1]), disabled, 12); }));
    ASSERT_TRUE(clickUntil(rig, kStartScenario,
                           [&] { return rig.logHas("logNetwork.txt", "phase changed to pregame_lobby"); }))
        << rig.log("logNetwork.txt");
    ASSERT_TRUE(clickUntil(rig, kLobbyStart,
                           [&] { return rig.logHas("logNetwork.txt", "Client: phase changed to strategy_main"); }, 3))
        << rig.log("logNetwork.txt");
    ASSERT_TRUE(rig.waitFor([&] { return rig.logHas("logMission.txt", "added FlowFragment 'm01_intro'"); }, 20))
        << rig.log("logMission.txt");

    // The picture between its bars: both sides black, its middle not.
    const auto videoShown = [&](const std::string& shot) {
        const GameWindowRig::Picture picture = rig.picture(shot);
        return blackColumn(picture, 40) && blackColumn(picture, 1240) && !blackColumn(picture, 640);
    };
    ASSERT_TRUE(rig.waitFor([&] { return videoShown("intro-1-video"); }, 10)) << "no video over the view";
    EXPECT_FALSE(rig.logHas("logMission.txt", "added FlowFragment 'm01_briefing'")) << "the video ended by itself";

    // Escape, well before the clip's eight seconds are over: the step ends and the view comes back.
    ASSERT_TRUE(rig.key("Escape"));
    const auto escaped = std::chrono::steady_clock::now();
    ASSERT_TRUE(rig.waitFor([&] { return rig.logHas("logMission.txt", "added FlowFragment 'm01_briefing'"); }, 10))
        << rig.log("logMission.txt");
    EXPECT_LT(std::chrono::steady_clock::now() - escaped, std::chrono::seconds(5)) << "the clip ran to its end";
    EXPECT_TRUE(rig.waitFor([&] { return !videoShown("intro-2-after-escape"); }, 5)) << "the video stayed";
    EXPECT_FALSE(rig.logHas("logMission.txt", "ERROR")) << rig.log("logMission.txt");

    // The briefing's dialog: the commander first.
    EXPECT_TRUE(rig.waitFor([&] { return pointsNear(rig, kPortraitArea, kCommanderGround) > 100; }, 10))
        << "no commander portrait in the briefing";
    rig.screenshot("intro-3-briefing-dialog");
}

