// The move order on the real game window: main menu, a skirmish, its start; the camera comes to rest over
// the home system with its info panel beside it; a click on the own ship icon opens the ship list above the
// panel, a click on the first ship chooses it, and a right click on the home sun gives the stop order that
// the server takes. Each stop is kept as a screenshot in the build folder.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "GameWindowRig.h"

namespace {

const int kStartScreen[] = {640, 500};
const int kFirstMenuButton[] = {240, 232};
const int kLobbyStart[] = {1140, 652};
// The camera looks down on the home sun at the window's centre; its info panel starts 15 px right of it
// (152 x 104, vertically centred), the own ship icon centred in its top row, the ship list (200 x 236) above.
// Where the panel's parts lie from the home sun: the info panel starts 15 px right of it (152 x 104,
// vertically centred), the own ship icon centred in its top row left of the flags, the ship list (200 x 236)
// above the panel with its 8-pixel frame and its first ship button.
const int* const kShipIcon = GameWindowRig::SHIP_ICON_FROM_SUN;
const int kShipListFrame[] = {21, -100};
const int kFirstShip[] = {105, -207};
// The rows of the ship list lie 32 pixels apart.
const int kShipRowStep = 32;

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

bool listDrawn(const GameWindowRig& rig, const Point& sun)
{
    const GameWindowRig::Colour c = rig.pixel(sun.x + kShipListFrame[0], sun.y + kShipListFrame[1]);
    return near(c.r, 90) && near(c.g, 120) && near(c.b, 170);
}

class GalaxyMapOrdersWindow : public ::testing::Test {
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
    // A click without the rig's pinning in the corners, which would pan the map under the pointer: the
    // pointer was pinned once before, and OIS follows the relative moves from there.
    bool clickInPlace(int x, int y, int button = 1)
    {
        const std::string id = std::to_string(rig.window());
        return std::system(("xdotool windowfocus --sync " + id + " mousemove --window " + id + " " +
                            std::to_string(x) + " " + std::to_string(y) + " sleep 0.4 click " +
                            std::to_string(button) + " sleep 0.3").c_str()) == 0;
    }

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

    ASSERT_TRUE(clickInPlace(sun.x + kShipIcon[0], sun.y + kShipIcon[1]));
    EXPECT_TRUE(rig.waitFor([&] { return listDrawn(rig, sun); }, 10)) << sun.x << ", " << sun.y;
    rig.screenshot("galaxymap-orders-2-list");

    // A home system high on the screen puts the list's first rows under the resource bar and the research
    // banner (the top 72 pixels), which take the click: the first row below them is chosen.
    int row = sun.y + kFirstShip[1];
    for (int k = 0; k < 2 && row < 80; ++k)
        row += kShipRowStep;
    ASSERT_TRUE(clickInPlace(sun.x + kFirstShip[0], row));
    settle();
    rig.screenshot("galaxymap-orders-3-chosen");
    // The right click once more when a loaded machine lost the first.
    const auto taken = [this] { return rig.logHas("logNetwork.txt", "taken: command 0, 1 units"); };
    ASSERT_TRUE(clickInPlace(sun.x, sun.y, 3));
    if (!rig.waitFor(taken, 10))
        ASSERT_TRUE(clickInPlace(sun.x, sun.y, 3));
    EXPECT_TRUE(rig.waitFor(taken, 10)) << rig.log("logNetwork.txt");
    settle();
    rig.screenshot("galaxymap-orders-4-ordered");
    EXPECT_FALSE(listDrawn(rig, sun));
    EXPECT_EQ(rig.closeAndWait(), 0);
}

} // namespace
