// The move order on the real game window: main menu, a skirmish on a fixed galaxy, its start; the camera
// comes to rest over the home system with its info panel beside it; a click on the own ship icon opens the
// ship list by the panel, where it leaves the system and its neighbours free, a click on the first ship
// chooses it (the blue move cursor shows), the pointer on a neighbour (found on the map, at the end of a lane
// from home) highlights the route there, a right click on the home sun gives the stop order that the server
// takes, and a double click on it flies into the home system's view. And a move over the rounds: sent to a
// neighbour, End round, the hull icon along the lane, the arrival on the neighbour's plate, and from there on
// over two lanes. Each stop is kept as a screenshot in the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "ContentCopy.h"
#include "GameWindowRig.h"

namespace {

const int kStartScreen[] = {640, 500};
const int kFirstMenuButton[] = {240, 232};
const int kLobbyStart[] = {1140, 652};
const int kGalaxySeed = 4711;
// Where the panel's parts lie from a sun: the info panel starts 15 px right of it (152 x 104, vertically
// centred), the own ship icon centred in its top row left of the flags. The ship list (200 x 236) opens above
// the panel, or, where the match's top bars (72 px) leave no room there or it would lie over the system or a
// neighbour, below the panel, right of it or left of the sun; its 8-pixel frame and its first ship button lie
// at fixed points of it.
const int* const kShipIcon = GameWindowRig::SHIP_ICON_FROM_SUN;
const int kPanelLeft = 15;
const int kPanelSize[] = {152, 104};
const int kListSize[] = {200, 236};
const int kTopBars = 72;
const int kShipListFrame[] = {6, 188};  // from the list's left and top
const int kFirstShip[] = {100, 88};  // the middle of its first ship button (170 x 30)
const int kEndRound[] = {1184, 694};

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

// The places the list may take beside the panel of the sun, in the order it tries them, kept in the window.
std::vector<Point> listPlaces(const Point& sun)
{
    const int left = sun.x + kPanelLeft, top = sun.y - kPanelSize[1] / 2;
    const int middle = sun.y - kListSize[1] / 2;
    std::vector<Point> places{{left, top - kListSize[1]},
                              {left, top + kPanelSize[1]},
                              {left + kPanelSize[0], middle},
                              {left - 2 * kPanelLeft - kListSize[0], middle}};
    for (Point& place : places) {
        place.x = std::max(0, std::min(place.x, 1280 - kListSize[0]));
        place.y = std::max(kTopBars, std::min(place.y, 720 - kListSize[1]));
    }
    return places;
}

bool frameAt(const GameWindowRig& rig, const Point& list)
{
    const GameWindowRig::Colour c = rig.pixel(list.x + kShipListFrame[0], list.y + kShipListFrame[1]);
    return near(c.r, 90) && near(c.g, 120) && near(c.b, 170);
}

// The list of the sun's system drawn at one of its places: its left and top.
bool findList(const GameWindowRig& rig, const Point& sun, Point& list)
{
    for (const Point& place : listPlaces(sun))
        if (frameAt(rig, place)) {
            list = place;
            return true;
        }
    return false;
}

bool listDrawn(const GameWindowRig& rig, const Point& sun)
{
    Point list;
    return findList(rig, sun, list);
}

// The blue "GalaxyMove" cursor (its fill about (120, 200, 245)) at the pointer.
int moveCursorPixels(const GameWindowRig::Picture& shot, const Point& pointer)
{
    int count = 0;
    // The game's pointer may lie a few pixels off the one the rig moved.
    for (int y = std::max(0, pointer.y - 12); y < pointer.y + 24 && y < shot.height; ++y)
        for (int x = std::max(0, pointer.x - 12); x < pointer.x + 24 && x < shot.width; ++x) {
            const size_t at = (static_cast<size_t>(y) * shot.width + x) * 3;
            const int r = shot.rgb[at], g = shot.rgb[at + 1], b = shot.rgb[at + 2];
            count += near(r, 120) && near(g, 200) && b > 215;
        }
    return count;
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

// The middle of a sun's white core near a point: the mean of its brightest pixels (a channel sum of 690 and
// more) within 16 pixels.
Point sunCentre(const GameWindowRig::Picture& shot, const Point& near)
{
    long sx = 0, sy = 0;
    int count = 0;
    for (int y = std::max(0, near.y - 16); y <= near.y + 16 && y < shot.height; ++y)
        for (int x = std::max(0, near.x - 16); x <= near.x + 16 && x < shot.width; ++x) {
            const size_t at = (static_cast<size_t>(y) * shot.width + x) * 3;
            if (shot.rgb[at] + shot.rgb[at + 1] + shot.rgb[at + 2] >= 690) {
                sx += x;
                sy += y;
                ++count;
            }
        }
    return count ? Point{static_cast<int>(sx / count), static_cast<int>(sy / count)} : near;
}

// Neighbours of a system on the galaxy the match got: the suns at the far ends of lanes from its sun, the one
// on the brightest stretch first. Suns are the bright blobs of the map (a white core three pixels across,
// where a plate's text is thinner); those under the top bars, the panel, the list or the main bar, and the
// sun's own glow, are passed over. A lane is drawn well above the dark sky (a channel sum of about 70).
std::vector<Point> findNeighbours(const GameWindowRig::Picture& shot, const Point& sun, const Point* list)
{
    const auto sumAt = [&shot](int x, int y) {
        const size_t at = (static_cast<size_t>(y) * shot.width + x) * 3;
        return shot.rgb[at] + shot.rgb[at + 1] + shot.rgb[at + 2];
    };
    const auto covered = [&](int x, int y) {
        const bool bars = y < kTopBars || y > 660 || (x > 430 && x < 850 && y < 75);
        const bool panel = x > sun.x - 12 && x < sun.x + 240 && y > sun.y - 60 && y < sun.y + 60;
        const bool onList = list && x > list->x - 12 && x < list->x + kListSize[0] + 12 && y > list->y - 12 &&
                            y < list->y + kListSize[1] + 12;
        const int dx = x - sun.x, dy = y - sun.y;
        return bars || panel || onList || dx * dx + dy * dy < 60 * 60 || dx * dx + dy * dy > 480 * 480;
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
    std::vector<std::pair<int, Point>> lit;
    for (const Point& candidate : suns) {
        const int brightness = stretchBrightness(shot, sun, candidate);
        if (brightness > 160)
            lit.push_back({brightness, sunCentre(shot, brightest(shot, candidate, 12))});
    }
    std::sort(lit.begin(), lit.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // A core cut by a plate's text may be found twice: one sun each.
    std::vector<Point> out;
    for (const auto& entry : lit) {
        bool same = false;
        for (const Point& other : out)
            same = same || (std::abs(other.x - entry.second.x) < 30 && std::abs(other.y - entry.second.y) < 30);
        if (!same)
            out.push_back(entry.second);
    }
    return out;
}

bool findNeighbour(const GameWindowRig::Picture& shot, const Point& sun, const Point& list, Point& neighbour)
{
    const std::vector<Point> found = findNeighbours(shot, sun, &list);
    if (found.empty())
        return false;
    neighbour = found.front();
    return true;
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

    // Start screen, main menu, "Single player", "New skirmish", the lobby's Start: the match's first round.
    void enterMatch()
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
    }
    // The camera flies home: the own ship icon stands still once the flight is over.
    void waitForHomeSun(Point& sun, const std::string& shot)
    {
        // The pointer (white too) out of the way, below the searched band and off the screen edges.
        ASSERT_TRUE(rig.moveTo(250, 660));
        Point before{-1, -1};
        int stillFor = 0;
        ASSERT_TRUE(rig.waitFor([&] {
            settle(400);
            Point now{-2, -2};
            if (!findHomeSun(rig.picture(shot), now))
                now = {-2, -2};
            stillFor = now == before && now.x >= 0 ? stillFor + 1 : 0;
            before = now;
            sun = now;
            return stillFor >= 2;
        }, 40));
    }
    // A click on the own ship icon of the sun's panel opens its list (a second click when a loaded machine
    // lost the first); then its first ship is chosen.
    void pickFirstShip(const Point& sun, Point& list, const std::string& shot)
    {
        ASSERT_TRUE(rig.clickInPlace(sun.x + kShipIcon[0], sun.y + kShipIcon[1]));
        if (!rig.waitFor([&] { return findList(rig, sun, list); }, 10))
            ASSERT_TRUE(rig.clickInPlace(sun.x + kShipIcon[0], sun.y + kShipIcon[1]));
        ASSERT_TRUE(rig.waitFor([&] { return findList(rig, sun, list); }, 10)) << sun.x << ", " << sun.y;
        rig.screenshot(shot + "-list");
        ASSERT_GE(list.y, kTopBars);
        ASSERT_TRUE(rig.clickInPlace(list.x + kFirstShip[0], list.y + kFirstShip[1]));
        settle();
    }
    int logCount(const std::string& file, const std::string& text) const
    {
        const std::string log = rig.log(file);
        int count = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size()))
            ++count;
        return count;
    }
    // The round button; true once the client is in the next round.
    bool endRound()
    {
        const int rounds = logCount("logNetwork.txt", "phase changed to strategy_main");
        if (!rig.clickInPlace(kEndRound[0], kEndRound[1]))
            return false;
        if (rig.waitFor([&] { return logCount("logNetwork.txt", "phase changed to strategy_main") > rounds; }, 30))
            return true;
        // A loaded machine lost the click.
        return rig.clickInPlace(kEndRound[0], kEndRound[1]) &&
               rig.waitFor([&] { return logCount("logNetwork.txt", "phase changed to strategy_main") > rounds; }, 30);
    }

    ContentCopy content;
    GameWindowRig rig;
};

TEST_F(GalaxyMapOrdersWindow, TheShipIconOpensTheListAndARightClickGivesTheOrder)
{
    enterMatch();
    if (HasFatalFailure())
        return;
    Point sun;
    waitForHomeSun(sun, "galaxymap-orders-1-home");
    if (HasFatalFailure())
        return;
    EXPECT_FALSE(listDrawn(rig, sun)) << sun.x << ", " << sun.y;

    Point list;
    pickFirstShip(sun, list, "galaxymap-orders-2");
    if (HasFatalFailure())
        return;
    rig.auditGui("galaxymap-ship-list");
    const GameWindowRig::Picture chosen = rig.picture("galaxymap-orders-3-chosen");
    // The toggled ship's button under the pointer: the blue move cursor shows.
    EXPECT_GT(moveCursorPixels(chosen, {list.x + kFirstShip[0], list.y + kFirstShip[1]}), 20);

    // The pointer on the neighbour's sun: the route there is highlighted over its lane.
    Point neighbour;
    ASSERT_TRUE(findNeighbour(chosen, sun, list, neighbour)) << "no lane from " << sun.x << ", " << sun.y;
    ASSERT_TRUE(rig.moveInPlace(neighbour.x, neighbour.y));
    int gain = 0;
    EXPECT_TRUE(rig.waitFor([&] {
        gain = brightening(chosen, rig.picture("galaxymap-orders-4-route"), sun, neighbour);
        return gain > 40;
    }, 10)) << "the lane " << sun.x << ", " << sun.y << " - " << neighbour.x << ", " << neighbour.y
            << " brightened by " << gain;

    // The right click once more when a loaded machine lost the first.
    const auto taken = [this] { return rig.logHas("logNetwork.txt", "order of client 0 for faction 0 taken: command 0, 1 units"); };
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

// Pixels of the own hull icon (48 x 48, its hull's picture tinted (0.56, 0.93, 0.56): green above red and blue,
// where the sky, the lanes, the suns and the plates are not) within half an icon of the stretch between two
// suns: their centre, or false when too few for an icon are there.
bool findHullIcon(const GameWindowRig::Picture& shot, const Point& a, const Point& b, Point& icon)
{
    long sx = 0, sy = 0;
    int count = 0;
    const double dx = b.x - a.x, dy = b.y - a.y, length = std::sqrt(dx * dx + dy * dy);
    for (int y = std::min(a.y, b.y) - 30; y <= std::max(a.y, b.y) + 30; ++y)
        for (int x = std::min(a.x, b.x) - 30; x <= std::max(a.x, b.x) + 30; ++x) {
            if (x < 0 || y < 0 || x >= shot.width || y >= shot.height)
                continue;
            const double t = ((x - a.x) * dx + (y - a.y) * dy) / (length * length);
            const double off = std::abs((x - a.x) * dy - (y - a.y) * dx) / length;
            // An icon at either end stands half outside the stretch.
            if (t < -0.25 || t > 1.25 || off > 30.0)
                continue;
            const size_t at = (static_cast<size_t>(y) * shot.width + x) * 3;
            const int r = shot.rgb[at], g = shot.rgb[at + 1], bl = shot.rgb[at + 2];
            // Light green (143, 237, 143), not the teal (50, 130, 123) of a plate's build mark or a dark tile.
            if (g > r + 60 && g > bl + 60) {
                sx += x;
                sy += y;
                ++count;
            }
        }
    if (count < 200)
        return false;
    icon = {static_cast<int>(sx / count), static_cast<int>(sy / count)};
    return true;
}

// The own ship icon (a white triangle: a narrow tip, a body about 13 pixels to each side, sky beside it) in
// the top row of a sun's panel, within a few pixels of its place.
bool shipIconAt(const GameWindowRig::Picture& shot, const Point& sun)
{
    const auto white = [&shot](int x, int y) {
        return x >= 0 && y >= 0 && x < shot.width && y < shot.height && shot.white(x, y);
    };
    for (int y = sun.y + kShipIcon[1] - 18; y <= sun.y + kShipIcon[1] - 2; ++y)
        for (int x = sun.x + kShipIcon[0] - 8; x <= sun.x + kShipIcon[0] + 8; ++x)
            if (white(x, y) && !white(x - 4, y) && !white(x + 4, y) && white(x - 5, y + 10) && white(x + 5, y + 10) &&
                !white(x - 17, y + 10) && !white(x + 17, y + 10) && white(x - 10, y + 18) && white(x + 10, y + 18))
                return true;
    return false;
}

// Whether the panels beside two suns overlap (one lies over the other's icons).
bool panelsOverlap(const Point& a, const Point& b)
{
    return std::abs(a.x - b.x) < kPanelSize[0] && std::abs(a.y - b.y) < kPanelSize[1];
}

// The player's road of a move over the rounds: the first ship of the home list sent to a neighbour, End
// round; its hull icon shows on the lane and goes along it round by round; it arrives, the neighbour's plate
// shows the own ship icon, the ship is picked again from that panel and sent on over two lanes (back through
// home to home's other neighbour), and the server takes both jumps.
// Over 30 s: a skirmish start and a ship's flight over a lane, which takes rounds.
TEST_F(GalaxyMapOrdersWindow, AShipSentOnALaneShowsThereArrivesAndIsSentOnFromItsNewSystem)
{
    enterMatch();
    if (HasFatalFailure())
        return;
    Point home;
    waitForHomeSun(home, "galaxymap-rounds-1-home");
    if (HasFatalFailure())
        return;
    const GameWindowRig::Picture start = rig.picture("galaxymap-rounds-1-home");
    // Home's neighbours on the first round's map: the ship goes to the first, and on to the second.
    // The ship goes to a neighbour whose panel does not lie under home's (its icons would be hidden there),
    // and on to another neighbour of home, which only its sun needs to show for the right click.
    const std::vector<Point> neighbours = findNeighbours(start, home, nullptr);
    Point there{-1, -1}, beyond{-1, -1};
    for (const Point& found : neighbours)
        if (there.x < 0 && !panelsOverlap(found, home))
            there = found;
    for (const Point& found : neighbours)
        if (beyond.x < 0 && !(found == there))
            beyond = found;
    ASSERT_GE(there.x, 0) << "no neighbour with a panel of its own beside " << home.x << ", " << home.y;
    ASSERT_GE(beyond.x, 0) << "a single lane from " << home.x << ", " << home.y;

    Point list;
    pickFirstShip(home, list, "galaxymap-rounds-2");
    if (HasFatalFailure())
        return;
    // The player's own jumps (the host's client and faction are the first; the computer's orders are logged too).
    const auto jumps = [this] { return logCount("logNetwork.txt", "order of client 0 for faction 0 taken: command 2, 1 units"); };
    ASSERT_TRUE(rig.moveInPlace(there.x, there.y));
    settle();
    ASSERT_TRUE(rig.clickInPlace(there.x, there.y, 3));
    ASSERT_TRUE(rig.waitFor([&] { return jumps() >= 1; }, 10)) << rig.log("logNetwork.txt");
    rig.screenshot("galaxymap-rounds-3-ordered");

    // Round by round the hull icon stands on the lane, each round further along, until the ship arrives.
    std::vector<Point> icons;
    bool arrived = false;
    for (int round = 1; round <= 12 && !arrived; ++round) {
        ASSERT_TRUE(endRound()) << "round " << round << ": " << rig.log("logNetwork.txt");
        settle(1500);
        const std::string shot = "galaxymap-rounds-4-round" + std::to_string(round);
        const GameWindowRig::Picture picture = rig.picture(shot);
        Point icon;
        if (findHullIcon(picture, home, there, icon)) {
            icons.push_back(icon);
            // The pointer on the lane beside the icon: the lane's traffic lists the ship with its route's ends.
            if (icons.size() == 1) {
                const Point middle{(home.x + there.x) / 2, (home.y + there.y) / 2};
                ASSERT_TRUE(rig.moveInPlace(middle.x, middle.y));
                settle(1000);
                rig.screenshot("galaxymap-rounds-4-lane-traffic");
            }
        }
        arrived = shipIconAt(picture, there);
    }
    ASSERT_TRUE(arrived) << "no own ship icon on the neighbour's plate at " << there.x << ", " << there.y;
    ASSERT_FALSE(icons.empty()) << "no hull icon on the lane " << home.x << ", " << home.y << " - " << there.x
                                << ", " << there.y;
    for (size_t i = 1; i < icons.size(); ++i)
        EXPECT_FALSE(icons[i] == icons[i - 1]) << "the hull icon stood still at " << icons[i].x << ", " << icons[i].y;
    // The lane's traffic names the ship, where it came from and where it goes: not cut at 150 pixels.
    const GameWindowRig::Picture arrivedShot = rig.picture("galaxymap-rounds-5-arrived");
    Point icon;
    EXPECT_FALSE(findHullIcon(arrivedShot, home, there, icon)) << "a hull icon left on the lane";

    // Picked from its new system's panel and sent on: through home to home's other neighbour.
    Point onward;
    pickFirstShip(there, onward, "galaxymap-rounds-6");
    if (HasFatalFailure())
        return;
    EXPECT_GT(moveCursorPixels(rig.picture("galaxymap-rounds-6-chosen"), {onward.x + kFirstShip[0],
                                                                           onward.y + kFirstShip[1]}),
              20);
    const int before = jumps();
    ASSERT_TRUE(rig.moveInPlace(beyond.x, beyond.y));
    settle();
    ASSERT_TRUE(rig.clickInPlace(beyond.x, beyond.y, 3));
    EXPECT_TRUE(rig.waitFor([&] { return jumps() >= before + 2; }, 10)) << rig.log("logNetwork.txt");
    settle();
    rig.screenshot("galaxymap-rounds-7-sent-on");
    EXPECT_EQ(rig.closeAndWait(), 0);
}

} // namespace
