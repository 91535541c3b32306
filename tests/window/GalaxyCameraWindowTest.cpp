// The galaxy map's camera on the real game window: main menu, a skirmish, its start, then the wheel, an
// arrow key and a right drag given with xdotool move the rendered suns as the camera should: zooming in
// spreads them, panning right shifts them left, tilting the view up flattens them. Each stop is kept as a
// screenshot in the build folder.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "GameWindowRig.h"

namespace {

const int kStartScreen[] = {640, 500};
const int kFirstMenuButton[] = {240, 232};
const int kLobbyStart[] = {1140, 652};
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

TEST_F(GalaxyCameraWindow, WheelArrowKeyAndRightDragMoveTheSuns)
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
    settle(2500);
    rig.screenshot("galaxycamera-1-start");
    const Suns start = measure(rig);
    ASSERT_GT(start.count, 20) << describe(start);

    // Three notches forward with the pointer on the map's centre: the suns spread out.
    ASSERT_TRUE(pointerTo(640, 360));
    settle(500);
    const Suns centred = measure(rig);
    ASSERT_TRUE(xdotool("click --repeat 3 --delay 100 4"));
    settle();
    rig.screenshot("galaxycamera-2-zoomed");
    const Suns zoomed = measure(rig);
    EXPECT_GT(zoomed.spreadX, centred.spreadX * 1.1) << describe(centred) << " -> " << describe(zoomed);

    // The right arrow held: the camera goes right, the suns go left.
    ASSERT_TRUE(xdotool("keydown Right sleep 0.6 keyup Right"));
    settle();
    rig.screenshot("galaxycamera-3-panned");
    const Suns panned = measure(rig);
    EXPECT_LT(panned.x, zoomed.x - 20.0) << describe(zoomed) << " -> " << describe(panned);

    // A right drag upwards lifts the view towards the horizon: the map flattens.
    ASSERT_TRUE(xdotool("mousedown 3"));
    for (int y = 350; y >= 230; y -= 20)
        ASSERT_TRUE(pointerTo(640, y));
    ASSERT_TRUE(xdotool("mouseup 3"));
    settle();
    rig.screenshot("galaxycamera-4-orbited");
    const Suns orbited = measure(rig);
    EXPECT_LT(orbited.spreadY, panned.spreadY * 0.9) << describe(panned) << " -> " << describe(orbited);
    EXPECT_EQ(rig.closeAndWait(), 0);
}

} // namespace
