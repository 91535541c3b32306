// The move order on the real game window: main menu, a skirmish on a fixed galaxy, its start; the camera
// comes to rest over the home system with its info panel beside it; a click on the own ship icon opens the
// ship list by the panel, a click on the first ship chooses it, the pointer on a neighbour (found on the
// map, at the end of a lane from home) highlights the
// route there, a right click on the home sun gives the stop order that the server takes, and a double click
// on it flies into the home system's view. Each stop is kept as a screenshot in the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <thread>
#include <vector>

#include "ContentCopy.h"
#include "GameWindowRig.h"

namespace {

const int kStartScreen[] = {640, 500};
const int kFirstMenuButton[] = {240, 232};
const int kLobbyStart[] = {1140, 652};
const int kGalaxySeed = 4711;
// Where the panel's parts lie from the home sun: the info panel starts 15 px right of it (152 x 104,
// vertically centred), the own ship icon centred in its top row left of the flags. The ship list (200 x 236)
// hangs above the panel, or below it where the match's top bars (72 px) leave no room above; its 8-pixel
// frame and its first ship button lie at fixed points of it.
const int* const kShipIcon = GameWindowRig::SHIP_ICON_FROM_SUN;
const int kListAbove = -52 - 236;  // the list's top above the panel, from the sun
const int kListBelow = 52;         // and below it
const int kTopBars = 72;
const int kShipListFrame[] = {21, 188};  // from the sun's x and the list's top
const int kFirstShip[] = {105, 81};

void settle(int ms = 500) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

bool near(int value, int wanted) { return value > wanted - 25 && value < wanted + 25; }

struct Point {
    int x = 0, y = 0;
    bool operator==(const Point& other) const { return x == other.x && y == other.y; }
};

// In the first round only the home system is explored, so the only white icons on the map are its panel's.
bool findHomeSun(const GameWindowRig::Picture& shot, Point& sun)
{
    GameWindowRig::Point found;
    if (!GameWindowRig::findHomeSun(shot, found))
        return false;
    sun = {found.x, found.y};
    return true;
}

int listTop(const Point& sun) { return sun.y + kListAbove >= kTopBars ? sun.y + kListAbove : sun.y + kListBelow; }

bool listDrawn(const GameWindowRig& rig, const Point& sun)
{
    const GameWindowRig::Colour c = rig.pixel(sun.x + kShipListFrame[0], listTop(sun) + kShipListFrame[1]);
    return near(c.r, 90) && near(c.g, 120) && near(c.b, 170);
}

// The brightest point within the radius: a sun's white core.
Point brightest(const GameWindowRig::Picture& shot, const Point& around, int radius)
{
    Point best = around;
    int most = -1;
    for (int y = around.y - radius; y <= around.y + radius; ++y)
        for (int x = around.x - radius; x <= around.x + radius; ++x) {
            if (x < 0 || y < 0 || x >= shot.width || y >= shot.height)
                continue;
            const size_t at = (static_cast<size_t>(y) * shot.width + x) * 3;
            const int sum = shot.rgb[at] + shot.rgb[at + 1] + shot.rgb[at + 2];
            if (sum > most) {
                most = sum;
                best = {x, y};
            }
        }
    return best;
}

// The mean channel sum over the middle half of the straight stretch between two points.
int stretchBrightness(const GameWindowRig::Picture& shot, const Point& a, const Point& b)
{
    long sum = 0;
    int count = 0;
    for (int k = 25; k <= 75; ++k) {
        const int x = a.x + (b.x - a.x) * k / 100;
        const int y = a.y + (b.y - a.y) * k / 100;
        if (x < 0 || y < 0 || x >= shot.width || y >= shot.height)
            continue;
        const size_t at = (static_cast<size_t>(y) * shot.width + x) * 3;
        sum += shot.rgb[at] + shot.rgb[at + 1] + shot.rgb[at + 2];
        ++count;
    }
    return count ? static_cast<int>(sum / count) : 0;
}

// A neighbour of the home system on the galaxy the match got: the sun at the far end of a lane from the
// home sun. Suns are the bright blobs of the map (a white core three pixels across, where a plate's text is
// thinner); those under the top bars, the panel, the list or the main bar, and the home sun's own glow, are
// passed over; of the rest within reach, the one whose stretch from home is brightest (its lane) wins.
bool findNeighbour(const GameWindowRig::Picture& shot, const Point& sun, int listTopY, Point& neighbour)
{
    const auto sumAt = [&shot](int x, int y) {
        const size_t at = (static_cast<size_t>(y) * shot.width + x) * 3;
        return shot.rgb[at] + shot.rgb[at + 1] + shot.rgb[at + 2];
    };
    const auto covered = [&](int x, int y) {
        const bool bars = y < kTopBars || y > 660 || (x > 430 && x < 850 && y < 75);
        const bool panel = x > sun.x - 12 && x < sun.x + 240 && y > std::min(sun.y - 60, listTopY) &&
                           y < std::max(sun.y + 60, listTopY + 250);
        const int dx = x - sun.x, dy = y - sun.y;
        return bars || panel || dx * dx + dy * dy < 60 * 60 || dx * dx + dy * dy > 480 * 480;
    };
    std::vector<Point> suns;
    for (int y = 2; y < shot.height - 2; ++y)
        for (int x = 2; x < shot.width - 2; ++x) {
            if (covered(x, y) || sumAt(x, y) < 690)
                continue;
            bool core = true;
            for (int dy = -1; dy <= 1 && core; ++dy)
                for (int dx = -1; dx <= 1 && core; ++dx)
                    core = sumAt(x + dx, y + dy) >= 600;
            bool known = false;
            for (const Point& other : suns)
                known = known || (std::abs(other.x - x) < 20 && std::abs(other.y - y) < 20);
            if (core && !known)
                suns.push_back({x, y});
        }
    int best = -1;
    for (const Point& candidate : suns) {
        const int brightness = stretchBrightness(shot, sun, candidate);
        if (brightness > best) {
            best = brightness;
            neighbour = candidate;
        }
    }
    // A lane is drawn well above the dark sky (a channel sum of about 70).
    return best > 160;
}

// How much brighter the stretch between two points became (the mean channel sum over its middle half).
int brightening(const GameWindowRig::Picture& before, const GameWindowRig::Picture& after, const Point& a, const Point& b)
{
    long sum = 0;
    int count = 0;
    for (int k = 25; k <= 75; ++k) {
        const int x = a.x + (b.x - a.x) * k / 100;
        const int y = a.y + (b.y - a.y) * k / 100;
        for (int dy = -3; dy <= 3; ++dy) {
            const size_t at = (static_cast<size_t>(y + dy) * before.width + x) * 3;
            sum += (after.rgb[at] + after.rgb[at + 1] + after.rgb[at + 2]) -
                   (before.rgb[at] + before.rgb[at + 1] + before.rgb[at + 2]);
            ++count;
        }
    }
    return count ? static_cast<int>(sum / count) : 0;
}

class GalaxyMapOrdersWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!rig.open(::testing::UnitTest::GetInstance()->current_test_info()->name()))
            GTEST_SKIP() << "no display: run under xvfb-run";
        // One galaxy every run, so a failure can be replayed; where its neighbours lie is read off the map.
        ASSERT_TRUE(content.fixGalaxySeed(kGalaxySeed));
        rig.setWorkingFolder(content.root);
        ASSERT_TRUE(rig.start({"-log"}));
        ASSERT_TRUE(rig.waitFor([this] { return rig.logHas("log.txt", "Finished loading Resource Group TEXTURES_GUI_GENERAL."); }, 120))
            << rig.log("log.txt");
        settle();
    }
    void TearDown() override
    {
        if (HasFailure() && !rig.home().empty())
            rig.keepLogs(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    ContentCopy content;
    GameWindowRig rig;
};

TEST_F(GalaxyMapOrdersWindow, TheShipIconOpensTheListAndARightClickGivesTheOrder)
{
    ASSERT_TRUE(rig.click(kStartScreen[0], kStartScreen[1]));
    settle();
    ASSERT_TRUE(rig.click(kFirstMenuButton[0], kFirstMenuButton[1]));
    settle();
    ASSERT_TRUE(rig.click(kFirstMenuButton[0], kFirstMenuButton[1]));
    ASSERT_TRUE(rig.waitFor([this] { return rig.logHas("logNetwork.txt", "phase changed to pregame_lobby"); }, 30));
    settle();
    ASSERT_TRUE(rig.click(kLobbyStart[0], kLobbyStart[1]));
    ASSERT_TRUE(rig.waitFor([this] { return rig.logHas("logNetwork.txt", "phase changed to strategy_main"); }, 60))
        << (rig.running() ? "the game still runs" : "the game ended");
    // The pointer (white too) out of the way, below the searched band and off the screen edges.
    ASSERT_TRUE(rig.moveTo(250, 660));
    // The camera flies home: the own ship icon stands still once the flight is over.
    Point sun;
    Point before{-1, -1};
    int stillFor = 0;
    ASSERT_TRUE(rig.waitFor([&] {
        settle(400);
        Point now{-2, -2};
        if (!findHomeSun(rig.picture("galaxymap-orders-1-home"), now))
            now = {-2, -2};
        stillFor = now == before && now.x >= 0 ? stillFor + 1 : 0;
        before = now;
        sun = now;
        return stillFor >= 2;
    }, 40));
    EXPECT_FALSE(listDrawn(rig, sun)) << sun.x << ", " << sun.y;

    ASSERT_TRUE(rig.clickInPlace(sun.x + kShipIcon[0], sun.y + kShipIcon[1]));
    EXPECT_TRUE(rig.waitFor([&] { return listDrawn(rig, sun); }, 10)) << sun.x << ", " << sun.y;
    rig.screenshot("galaxymap-orders-2-list");
    rig.auditGui("galaxymap-ship-list");

    // The list stays clear of the top bars, so its first row takes the click.
    ASSERT_GE(listTop(sun), kTopBars);
    ASSERT_TRUE(rig.clickInPlace(sun.x + kFirstShip[0], listTop(sun) + kFirstShip[1]));
    settle();
    const GameWindowRig::Picture chosen = rig.picture("galaxymap-orders-3-chosen");

    // The pointer on the neighbour's sun: the route there is highlighted over its lane.
    Point lanesEnd;
    ASSERT_TRUE(findNeighbour(chosen, sun, listTop(sun), lanesEnd)) << "no lane from " << sun.x << ", " << sun.y;
    const Point neighbour = brightest(chosen, lanesEnd, 12);
    ASSERT_TRUE(rig.moveInPlace(neighbour.x, neighbour.y));
    int gain = 0;
    EXPECT_TRUE(rig.waitFor([&] {
        gain = brightening(chosen, rig.picture("galaxymap-orders-4-route"), sun, neighbour);
        return gain > 40;
    }, 10)) << "the lane " << sun.x << ", " << sun.y << " - " << neighbour.x << ", " << neighbour.y
            << " brightened by " << gain;

    // The right click once more when a loaded machine lost the first.
    const auto taken = [this] { return rig.logHas("logNetwork.txt", "taken: command 0, 1 units"); };
    ASSERT_TRUE(rig.clickInPlace(sun.x, sun.y, 3));
    if (!rig.waitFor(taken, 10))
        ASSERT_TRUE(rig.clickInPlace(sun.x, sun.y, 3));
    EXPECT_TRUE(rig.waitFor(taken, 10)) << rig.log("logNetwork.txt");
    settle();
    rig.screenshot("galaxymap-orders-5-ordered");
    EXPECT_FALSE(listDrawn(rig, sun));

    // A double click on the home sun flies into the home system: the star-system view follows the flight.
    const auto entered = [this] { return rig.logHas("log.txt", "SceneChange from GALAXY_MAP to STARSYSTEM"); };
    ASSERT_TRUE(rig.doubleClick(sun.x, sun.y));
    if (!rig.waitFor(entered, 10))
        ASSERT_TRUE(rig.doubleClick(sun.x, sun.y));
    EXPECT_TRUE(rig.waitFor(entered, 15)) << rig.log("log.txt");
    settle(1000);
    rig.screenshot("galaxymap-orders-6-starsystem");
    rig.auditGui("galaxymap-to-starsystem");
    EXPECT_EQ(rig.closeAndWait(), 0);
}

} // namespace
