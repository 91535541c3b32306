// The galaxy map's camera on the real game window: a skirmish from the main menu, then the wheel (back
// and forward), an arrow key and a right drag given with xdotool over dark points of the map: each moves
// the rendered map, the arrow key to the left as the camera goes right. And a visit to the home system:
// back on the map the camera stands where the player left it and the Home key works at once. Each stop is
// kept as a screenshot in the build folder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>
#include <thread>

#include "GameWindowRig.h"

namespace {

// The map between the GUI's bars.
const int kMapArea[] = {200, 90, 880, 540};

void settle(int ms = 1500) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Where the bright pixels (suns, the spiral's core) lie: their count, centre and spread.
struct Suns {
    int count = 0;
    double x = 0.0, y = 0.0, spreadX = 0.0, spreadY = 0.0;
};

Suns measure(const GameWindowRig& rig)
{
    Suns s;
    double sx = 0, sy = 0, sxx = 0, syy = 0;
    for (int y = kMapArea[1]; y < kMapArea[1] + kMapArea[3]; y += 3)
        for (int x = kMapArea[0]; x < kMapArea[0] + kMapArea[2]; x += 3) {
            const GameWindowRig::Colour c = rig.pixel(x, y);
            if (c.r + c.g + c.b < 3 * 120)
                continue;
            ++s.count;
            sx += x;
            sy += y;
            sxx += double(x) * x;
            syy += double(y) * y;
        }
    if (s.count == 0)
        return s;
    s.x = sx / s.count;
    s.y = sy / s.count;
    s.spreadX = std::sqrt(std::max(0.0, sxx / s.count - s.x * s.x));
    s.spreadY = std::sqrt(std::max(0.0, syy / s.count - s.y * s.y));
    return s;
}

using Picture = GameWindowRig::Picture;
using Spot = GameWindowRig::Point;

// A dark point of the map, low enough for a drag of 120 pixels upwards: nearest to `near` when given, else
// away from the map's centre, where the home system lies.
Spot quietSpot(const GameWindowRig& rig, const std::string& shot, const Suns* near = nullptr)
{
    const std::vector<int> area{kMapArea[0], kMapArea[1] + 120, kMapArea[0] + kMapArea[2], kMapArea[1] + kMapArea[3]};
    if (near) {
        const Spot centre{static_cast<int>(near->x), static_cast<int>(near->y)};
        return GameWindowRig::darkPoint(rig.picture(shot), area, &centre);
    }
    return GameWindowRig::darkPoint(rig.picture(shot), area, nullptr, {480, 240, 800, 480});
}

// The share of the map's pixels whose brightness changed by more than a quarter between two pictures: the
// camera moved (a still camera changes well under a thousandth, three wheel notches over a sparse part of the
// map about a fiftieth). (The sky's fixed glows and the GUI stay put; which way the suns go under a zoom depends on
// the galaxy the skirmish made, so only the pan's direction is checked.)
double changedShare(const Picture& before, const Picture& after)
{
    if (before.rgb.empty() || after.rgb.empty())
        return 0.0;
    int changed = 0, all = 0;
    for (int y = kMapArea[1]; y < kMapArea[1] + kMapArea[3]; y += 2)
        for (int x = kMapArea[0]; x < kMapArea[0] + kMapArea[2]; x += 2, ++all) {
            const size_t i = (static_cast<size_t>(y) * before.width + x) * 3;
            const int b = before.rgb[i] + before.rgb[i + 1] + before.rgb[i + 2];
            const int a = after.rgb[i] + after.rgb[i + 1] + after.rgb[i + 2];
            // A change a player sees: a sun or lane moving over space, or the spiral's clouds turning (finer
            // than they were, so a turn changes each pixel less).
            changed += std::abs(a - b) > 3 * 40;
        }
    return all ? static_cast<double>(changed) / all : 0.0;
}

// How far the second picture's bright pixels lie to the right of the first's (negative: to the left), from
// their column counts over the map; suns entering or leaving at the edges barely move it.
int horizontalShift(const Picture& before, const Picture& after)
{
    if (before.rgb.empty() || after.rgb.empty())
        return 0;
    auto columns = [](const Picture& picture) {
        std::vector<int> counts(static_cast<size_t>(kMapArea[2]), 0);
        for (int x = 0; x < kMapArea[2]; ++x)
            for (int y = kMapArea[1]; y < kMapArea[1] + kMapArea[3]; ++y)
                counts[static_cast<size_t>(x)] += picture.bright(kMapArea[0] + x, y);
        return counts;
    };
    const std::vector<int> a = columns(before), b = columns(after);
    int bestShift = 0;
    double bestCost = -1.0;
    for (int shift = -250; shift <= 250; ++shift) {
        double cost = 0.0;
        int overlap = 0;
        for (int x = std::max(0, -shift); x < kMapArea[2] && x + shift < kMapArea[2]; ++x, ++overlap)
            cost += std::abs(a[static_cast<size_t>(x)] - b[static_cast<size_t>(x + shift)]);
        if (overlap < kMapArea[2] / 2)
            continue;
        cost /= overlap;
        if (bestCost < 0.0 || cost < bestCost) {
            bestCost = cost;
            bestShift = shift;
        }
    }
    return bestShift;
}

std::string describe(const Suns& s)
{
    return std::to_string(s.count) + " bright at (" + std::to_string(s.x) + ", " + std::to_string(s.y) +
           ") spread " + std::to_string(s.spreadX) + " x " + std::to_string(s.spreadY);
}

class GalaxyCameraWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!rig.open(::testing::UnitTest::GetInstance()->current_test_info()->name()))
            GTEST_SKIP() << "no display: run under xvfb-run";
        ASSERT_TRUE(rig.startToMainMenu({"-log"})) << rig.log("log.txt");
    }
    void TearDown() override
    {
        if (HasFailure() && !rig.home().empty())
            rig.keepLogs(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    bool xdotool(const std::string& actions)
    {
        const std::string id = std::to_string(rig.window());
        return std::system(("xdotool windowfocus --sync " + id + " " + actions).c_str()) == 0;
    }
    bool pointerTo(int x, int y)
    {
        return xdotool("mousemove --window " + std::to_string(rig.window()) + " " + std::to_string(x) + " " +
                       std::to_string(y));
    }

    GameWindowRig rig;
};

// Over 30 s: a skirmish start, then four camera moves each compared on the rendered map.
TEST_F(GalaxyCameraWindow, WheelArrowKeyAndRightDragMoveTheSuns)
{
    ASSERT_TRUE(rig.enterSkirmish()) << (rig.running() ? "the game still runs" : "the game ended");
    // The camera's flight to the home system at the match's start.
    settle(1000);
    const Picture start = rig.picture("galaxycamera-1-start");
    const Suns startSuns = measure(rig);
    ASSERT_GT(startSuns.count, 20) << describe(startSuns);

    // The match opens over the home system, whose plate and ship icons take the pointer's wheel and drags
    // for themselves: the camera is worked from a dark point of the map instead. Six notches back.
    // Each wheel step gets a second go when the first moved nothing: on a loaded machine the camera's opening
    // flight can still hold the input when the notches come.
    const Spot spot = quietSpot(rig, "galaxycamera-1-start");
    Picture overview;
    // The second go turns the wheel over open sky at the lower right, where no plate can stand: a dark plate
    // beside the suns can pass for a quiet spot and takes the wheel for itself.
    const Spot openSky{900, 500};
    for (int attempt = 0; attempt < 2; ++attempt) {
        const Spot at = attempt == 0 ? spot : openSky;
        ASSERT_TRUE(pointerTo(at.x, at.y));
        settle(500);
        ASSERT_TRUE(xdotool("click --repeat 6 --delay 100 5"));
        settle();
        overview = rig.picture("galaxycamera-2-overview");
        if (changedShare(start, overview) > 0.005)
            break;
    }
    EXPECT_GT(changedShare(start, overview), 0.005);

    // Three notches forward from a dark point amid the suns.
    const Suns overviewSuns = measure(rig);
    const Spot zoomAt = quietSpot(rig, "galaxycamera-2-overview", &overviewSuns);
    Picture zoomed;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const Spot at = attempt == 0 ? zoomAt : openSky;
        ASSERT_TRUE(pointerTo(at.x, at.y));
        settle(500);
        ASSERT_TRUE(xdotool("click --repeat 3 --delay 100 4"));
        settle();
        zoomed = rig.picture("galaxycamera-3-zoomed");
        if (changedShare(overview, zoomed) > 0.005)
            break;
    }
    EXPECT_GT(changedShare(overview, zoomed), 0.005);

    // The right arrow held: the camera goes right, the suns go left. A frame longer than the hold (a loaded
    // machine) hears the press and the release together and moves nothing: the key is held longer once more.
    Picture panned;
    std::string held;
    for (const char* hold : {"0.6", "1.5"}) {
        ASSERT_TRUE(xdotool(std::string("keydown Right sleep ") + hold + " keyup Right"));
        held = hold;
        settle();
        panned = rig.picture("galaxycamera-4-panned");
        if (horizontalShift(zoomed, panned) < -20)
            break;
    }
    EXPECT_LT(horizontalShift(zoomed, panned), -20);

    // Back over the suns: the pan may have left the view over empty sky, where a turn changes too few pixels.
    ASSERT_TRUE(xdotool("keydown Left sleep " + held + " keyup Left"));
    settle();
    const Picture back = rig.picture("galaxycamera-4-back");

    // A right drag upwards turns the view towards the horizon; a second drag, downwards, when the first turned
    // nothing (a loaded machine lost its moves, or the view already stood at its pitch limit).
    Picture orbited;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const Spot dragFrom = quietSpot(rig, "galaxycamera-4-back");
        ASSERT_TRUE(pointerTo(dragFrom.x, dragFrom.y));
        // One chain with the button held a few frames at each end: the input layer sums a frame's motion into
        // one move after the frame's presses and releases, so on a slow frame a quick drag's moves all came
        // after its release and turned nothing.
        const int step = attempt == 0 ? -20 : 20;
        // The holds last a second: four games rendering on two cores draw a frame in a few tenths.
        std::string drag = "mousedown 3 sleep 1.0";
        for (int i = 1; i <= 6; ++i)
            drag += " mousemove --window " + std::to_string(rig.window()) + " " + std::to_string(dragFrom.x) + " " +
                    std::to_string(dragFrom.y + step * i) + " sleep 0.15";
        ASSERT_TRUE(xdotool(drag + " sleep 1.0 mouseup 3"));
        settle();
        orbited = rig.picture("galaxycamera-5-orbited");
        if (changedShare(back, orbited) > 0.005)
            break;
    }
    EXPECT_GT(changedShare(back, orbited), 0.005);
    EXPECT_EQ(rig.closeAndWait(), 0);
}

// The home sun of the first round (found by its panel's own ship icon) once it has stood still for two
// looks; false when it is not in the picture or does not come to rest within the seconds.
bool restingHomeSun(GameWindowRig& rig, const std::string& shot, Spot& sun, int seconds = 20)
{
    Spot before{-1, -1};
    int stillFor = 0;
    return rig.waitFor([&] {
        settle(400);
        Spot now{-2, -2};
        if (!GameWindowRig::findHomeSun(rig.picture(shot), now))
            now = {-2, -2};
        stillFor = now.x >= 0 && now.x == before.x && now.y == before.y ? stillFor + 1 : 0;
        before = sun = now;
        return stillFor >= 2;
    }, seconds);
}

bool samePlace(const Spot& a, const Spot& b, int tolerance = 3)
{
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
}

// A visit to the home system and back: the map comes back where the player left it (the camera panned away
// from its home place first), and the Home key flies it home again at once.
TEST_F(GalaxyCameraWindow, BackFromAStarSystemTheMapIsWhereThePlayerLeftItAndTheHomeKeyWorks)
{
    ASSERT_TRUE(rig.enterSkirmish()) << (rig.running() ? "the game still runs" : "the game ended");
    ASSERT_TRUE(rig.moveInPlace(250, 660));
    Spot home;
    ASSERT_TRUE(restingHomeSun(rig, "galaxycamera-return-1-home", home, 40)) << "the camera's flight home";

    // The right arrow held: the map moves left, and the player leaves it from there.
    Spot left = home;
    for (const char* hold : {"0.4", "0.8"}) {
        ASSERT_TRUE(xdotool(std::string("keydown Right sleep ") + hold + " keyup Right"));
        ASSERT_TRUE(restingHomeSun(rig, "galaxycamera-return-2-panned", left)) << "the home sun panned out of view";
        if (left.x < home.x - 20)
            break;
    }
    ASSERT_LT(left.x, home.x - 20) << "the arrow key moved nothing";

    const auto opened = [this] { return rig.logHas("log.txt", "SceneChange from GALAXY_MAP to STARSYSTEM"); };
    for (int attempt = 0; attempt < 3 && !opened(); ++attempt) {
        ASSERT_TRUE(rig.doubleClick(left.x, left.y));
        rig.waitFor(opened, 12);
    }
    ASSERT_TRUE(opened()) << rig.log("log.txt");
    settle();
    rig.screenshot("galaxycamera-return-3-starsystem");

    // The way back at the top right of the star system's view.
    const auto back = [this] { return rig.logHas("log.txt", "SceneChange from STARSYSTEM to GALAXY_MAP"); };
    ASSERT_TRUE(rig.click(1186, 54));
    if (!rig.waitFor(back, 10))
        ASSERT_TRUE(rig.click(1186, 54));
    ASSERT_TRUE(rig.waitFor(back, 10)) << rig.log("log.txt");
    ASSERT_TRUE(rig.moveInPlace(250, 660));
    Spot returned;
    ASSERT_TRUE(restingHomeSun(rig, "galaxycamera-return-4-back", returned)) << "the home sun is not on the map";
    EXPECT_TRUE(samePlace(returned, left)) << "left the map with the home sun at " << left.x << ", " << left.y
                                           << ", came back to it at " << returned.x << ", " << returned.y;

    // The Home key at once: the camera flies back over the home system.
    ASSERT_TRUE(rig.key("Home"));
    Spot again;
    ASSERT_TRUE(restingHomeSun(rig, "galaxycamera-return-5-home-key", again)) << "the home sun is not on the map";
    EXPECT_TRUE(samePlace(again, home)) << "the home key put the home sun at " << again.x << ", " << again.y
                                        << ", the match began with it at " << home.x << ", " << home.y << ", the player left at " << left.x
                                        << ", " << left.y;
    EXPECT_EQ(rig.closeAndWait(), 0);
}

} // namespace
