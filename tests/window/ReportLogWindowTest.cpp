// The news of the round and the galaxy map's heads-up screen in a running skirmish on the real game window:
// the galaxy map shows the avoid-systems toggle, which a click turns on (its amber look), so that a click
// on the home sun marks it avoided (a red sun) and a second one unmarks it, and off again; a
// cease-fire offer and a declaration of war through the diplomacy screen become lines of the report log,
// which the main bar's news button opens; the next round's refresh empties the open log, and Escape closes
// it without opening the in-game menu. Each stop is kept as a screenshot in the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>

#include "ContentCopy.h"
#include "GameWindowRig.h"

namespace {

// Element centres and points of the reference layout (1280 x 720, the window's size).
const int kAvoidToggle[] = {103, 60};
const int kAvoidFace[] = {190, 50};  // inside the toggle's frame, clear of its icon and caption
const int kDiplomacyButton[] = {598, 696};
const int kCeasefireButton[] = {401, 192};
const int kWarButton[] = {549, 192};
const int kDiplomacyClose[] = {1158, 101};
const int kNewsButton[] = {862, 696};
const int kNextRound[] = {1184, 695};
const int kLogFrameEdge[] = {321, 300};
const int kMenuFramePoint[] = {491, 300};
const int kAway[] = {640, 620};
// The log's list: the scroll pane's window (left, top, right, bottom) and its first line.
const int kLogList[] = {344, 170, 916, 566};
const int kFirstLine[] = {344, 170, 916, 188};

const GameWindowRig::Colour kAvoidOff{30, 50, 90};
const GameWindowRig::Colour kAvoidOn{150, 80, 20};
const GameWindowRig::Colour kFrameEdge{120, 150, 200};

void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(1500)); }

GameWindowRig::Colour at(const GameWindowRig::Picture& picture, const int (&point)[2])
{
    const unsigned char* c = &picture.rgb[(static_cast<size_t>(point[1]) * picture.width + point[0]) * 3];
    return {c[0], c[1], c[2]};
}

// Light pixels of the area: the white glyphs of the log's lines on its dark frame.
int ink(const GameWindowRig::Picture& picture, const int (&area)[4])
{
    int count = 0;
    for (int y = area[1]; y < area[3] && y < picture.height; ++y)
        for (int x = area[0]; x < area[2] && x < picture.width; ++x) {
            const unsigned char* c = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
            count += c[0] > 170 && c[1] > 170 && c[2] > 170 ? 1 : 0;
        }
    return count;
}

// How much redder than green the sun and its glow are, over a patch around the point: near 0 for a white or
// yellow sun on the blue sky, about 0.1 for the red sun of an avoided system (its core stays white).
double redness(const GameWindowRig::Picture& picture, const GameWindowRig::Point& point)
{
    double sum = 0.0;
    int points = 0;
    for (int y = point.y - 15; y <= point.y + 15; ++y)
        for (int x = point.x - 15; x <= point.x + 15; ++x) {
            if (x < 0 || y < 0 || x >= picture.width || y >= picture.height)
                continue;
            const unsigned char* c = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
            sum += std::max(0, c[0] - c[1]) / 255.0;
            ++points;
        }
    return points == 0 ? 0.0 : sum / points;
}

// Text rows of the area: runs of pixel rows with ink, separated by rows without.
int textRows(const GameWindowRig::Picture& picture, const int (&area)[4])
{
    int rows = 0;
    bool inRow = false;
    for (int y = area[1]; y < area[3] && y < picture.height; ++y) {
        const int band[4] = {area[0], y, area[2], y + 1};
        const bool lit = ink(picture, band) > 0;
        rows += lit && !inRow ? 1 : 0;
        inRow = lit;
    }
    return rows;
}

// The home sun once the map stands still (the same place in two looks in a row).
bool stillHomeSun(GameWindowRig& rig, GameWindowRig::Point& sun)
{
    GameWindowRig::Point before{-1, -1};
    int stillFor = 0;
    return rig.waitFor(
        [&] {
            settle();
            GameWindowRig::Point now{-2, -2};
            if (!GameWindowRig::findHomeSun(rig.picture("reportlog-home-sun"), now))
                now = {-2, -2};
            stillFor = now.x >= 0 && now.x == before.x && now.y == before.y ? stillFor + 1 : 0;
            before = sun = now;
            return stillFor >= 2;
        },
        40);
}

int count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

class ReportLogWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!rig.open(::testing::UnitTest::GetInstance()->current_test_info()->name()))
            GTEST_SKIP() << "no display: run under xvfb-run";
        // One galaxy every run: in a new one a neighbour's plate can cover the home sun and take its clicks.
        ASSERT_TRUE(content.fixGalaxySeed(4711));
        rig.setWorkingFolder(content.root);
        ASSERT_TRUE(rig.startToMainMenu({"-log"})) << rig.log("log.txt");
        settle();
    }

    void TearDown() override
    {
        if (HasFailure() && !rig.home().empty())
            rig.keepLogs(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    GameWindowRig rig;
    ContentCopy content;
};

// Over 30 s: a skirmish start, clicks on the map's sun, and a round ended on the server for its news.
TEST_F(ReportLogWindow, TheAvoidToggleAndTheRoundsNewsFromDiplomacyToTheNextRound)
{
    ASSERT_TRUE(rig.enterSkirmish()) << (rig.running() ? "the game still runs" : "the game ended");
    settle();

    // The galaxy map's heads-up screen: the toggle off. The pointer moves in place from the lobby's start
    // button on: pinning it in the window's corners would pan the map, on a slow frame far enough to take
    // the home sun out of the picture.
    ASSERT_TRUE(rig.moveInPlace(kAway[0], kAway[1]));
    settle();
    GameWindowRig::Picture map = rig.picture("reportlog-1-galaxy-hud");
    EXPECT_TRUE(near(at(map, kAvoidFace), kAvoidOff, 14)) << "the toggle's off look";

    // On after a click. Once the camera is still, a click on the home sun marks it avoided (a red sun) and
    // orders nothing, a second click takes the mark away.
    ASSERT_TRUE(rig.clickInPlace(kAvoidToggle[0], kAvoidToggle[1]));
    ASSERT_TRUE(rig.moveInPlace(kAway[0], kAway[1]));
    GameWindowRig::Point sun;
    ASSERT_TRUE(stillHomeSun(rig, sun)) << "the home sun";
    map = rig.picture("reportlog-2-avoid-on");
    EXPECT_TRUE(near(at(map, kAvoidFace), kAvoidOn, 14)) << "the toggle's on look";
    const double homeRedness = redness(map, sun);
    // The mark goes to the server and back: on a slow machine that takes some frames.
    double shown = homeRedness;
    ASSERT_TRUE(rig.clickInPlace(sun.x, sun.y));
    ASSERT_TRUE(rig.moveInPlace(kAway[0], kAway[1]));
    EXPECT_TRUE(rig.waitFor(
        [&] {
            shown = redness(rig.picture("reportlog-3-sun-avoided"), sun);
            return shown > homeRedness + 0.05;
        },
        15))
        << "the avoided sun is red: " << shown << " against " << homeRedness;
    ASSERT_TRUE(rig.clickInPlace(sun.x, sun.y));
    ASSERT_TRUE(rig.moveInPlace(kAway[0], kAway[1]));
    EXPECT_TRUE(rig.waitFor(
        [&] {
            shown = redness(rig.picture("reportlog-4-sun-unmarked"), sun);
            return shown < homeRedness + 0.03;
        },
        15))
        << "no longer avoided: " << shown << " against " << homeRedness;
    ASSERT_TRUE(rig.click(kAvoidToggle[0], kAvoidToggle[1]));
    ASSERT_TRUE(rig.moveTo(kAway[0], kAway[1]));
    settle();
    EXPECT_TRUE(near(rig.pixel(kAvoidFace[0], kAvoidFace[1]), kAvoidOff, 14)) << "off again";

    // Diplomacy: a cease-fire offer, which the computer takes, then war.
    ASSERT_TRUE(rig.click(kDiplomacyButton[0], kDiplomacyButton[1]));
    settle();
    ASSERT_TRUE(rig.click(kCeasefireButton[0], kCeasefireButton[1]));
    ASSERT_TRUE(rig.moveTo(kAway[0], kAway[1]));
    settle();
    ASSERT_TRUE(rig.click(kWarButton[0], kWarButton[1]));
    ASSERT_TRUE(rig.moveTo(kAway[0], kAway[1]));
    settle();
    ASSERT_TRUE(rig.click(kDiplomacyClose[0], kDiplomacyClose[1]));
    settle();

    // The news button shows the log with a line for each event; the first line has its text.
    ASSERT_TRUE(rig.click(kNewsButton[0], kNewsButton[1]));
    ASSERT_TRUE(rig.moveTo(kAway[0], kAway[1]));
    settle();
    const GameWindowRig::Picture news = rig.picture("reportlog-5-news");
    rig.auditGui("news");
    EXPECT_TRUE(near(at(news, kLogFrameEdge), kFrameEdge, 14)) << "the log's frame";
    EXPECT_GT(ink(news, kFirstLine), 60) << "the first line's text at the top";
    EXPECT_GE(textRows(news, kLogList), 2) << "a line for the offer and one for the war";

    // The round ends; the next round's refresh empties the open log.
    const int roundsBefore = count(rig.log("logNetwork.txt"), "phase changed to strategy_main");
    ASSERT_TRUE(rig.click(kNextRound[0], kNextRound[1]));
    ASSERT_TRUE(rig.waitFor(
        [&] { return count(rig.log("logNetwork.txt"), "phase changed to strategy_main") > roundsBefore; }, 60))
        << rig.log("logNetwork.txt");
    ASSERT_TRUE(rig.moveTo(kAway[0], kAway[1]));
    settle();
    const GameWindowRig::Picture emptied = rig.picture("reportlog-6-next-round");
    EXPECT_TRUE(near(at(emptied, kLogFrameEdge), kFrameEdge, 14)) << "still open";
    EXPECT_EQ(ink(emptied, kLogList), 0) << "emptied by the refresh";

    // Escape closes the log, and only the log.
    ASSERT_TRUE(rig.key("Escape"));
    settle();
    const GameWindowRig::Picture closed = rig.picture("reportlog-7-closed");
    EXPECT_FALSE(near(at(closed, kLogFrameEdge), kFrameEdge, 14)) << "the log is closed";
    EXPECT_FALSE(near(at(closed, kMenuFramePoint), kFrameEdge, 14)) << "the in-game menu stays closed";
    EXPECT_EQ(rig.closeAndWait(), 0);
}

} // namespace
