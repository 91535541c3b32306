// The labels over the star-system view on the real game window: in the home system of a running skirmish
// every unit carries its tactical icon, the planets their name plates and the ships their info panels; a
// click on an icon goes through to the ship beneath, the panels' names in the own relation colour over the bars;
// pulled far out, the asteroids show their icons in nobody's colour. Each stop
// is kept as a screenshot in the build folder.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "ContentCopy.h"
#include "GameWindowRig.h"

namespace {

// Pixels near a colour (each channel within the tolerance) in the area.
int pixelsNear(const GameWindowRig::Picture& picture, int r, int g, int b, int tolerance, int left, int top,
               int right, int bottom)
{
    int count = 0;
    for (int y = top; y < bottom && y < picture.height; ++y)
        for (int x = left; x < right && x < picture.width; ++x) {
            const unsigned char* c = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
            count += std::abs(c[0] - r) <= tolerance && std::abs(c[1] - g) <= tolerance &&
                             std::abs(c[2] - b) <= tolerance
                         ? 1
                         : 0;
        }
    return count;
}

struct Spot {
    int count = 0;
    int x = 0, y = 0;  // the centre of the pixels found
};

// The pixels near the colour in the view between the bars, with their centre.
Spot spotOf(const GameWindowRig::Picture& picture, int r, int g, int b, int tolerance)
{
    Spot spot;
    long sumX = 0, sumY = 0;
    for (int y = 70; y < 640 && y < picture.height; ++y)
        for (int x = 60; x < 1050 && x < picture.width; ++x) {
            const unsigned char* c = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
            if (std::abs(c[0] - r) <= tolerance && std::abs(c[1] - g) <= tolerance && std::abs(c[2] - b) <= tolerance) {
                ++spot.count;
                sumX += x;
                sumY += y;
            }
        }
    if (spot.count > 0) {
        spot.x = static_cast<int>(sumX / spot.count);
        spot.y = static_cast<int>(sumY / spot.count);
    }
    return spot;
}

// The own relation colour of the shipped globals: as read on the names, darkened by 0.2 on the icons.
const int kOwnName[] = {89, 242, 115};
const int kOwnIcon[] = {38, 191, 64};
// Nobody's colour (asteroids, stargates), darkened on the icons.
const int kSpaceIcon[] = {166, 128, 204};

class StarsystemLabelsWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!rig.open(::testing::UnitTest::GetInstance()->current_test_info()->name()))
            GTEST_SKIP() << "no display: run under xvfb-run";
        ASSERT_TRUE(content.fixGalaxySeed(4711));
        rig.setWorkingFolder(content.root);
        ASSERT_TRUE(rig.startToMainMenu({"-log"})) << rig.log("log.txt");
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }

    void TearDown() override
    {
        if (HasFailure() && !rig.home().empty())
            rig.keepLogs(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    ContentCopy content;
    GameWindowRig rig;
};

TEST_F(StarsystemLabelsWindow, UnitsCarryIconsPlanetsPlatesAndShipsTheirPanels)
{
    ASSERT_TRUE(rig.enterSkirmish()) << "the skirmish's first round";
    ASSERT_TRUE(rig.enterHomeStarsystem("labels-0-galaxy-map")) << "the home system's view";
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const GameWindowRig::Picture view = rig.picture("labels-1-home-view");
    ASSERT_GT(view.width, 0);
    // The home fleet's icons in the own colour, and the home planet's plate: the owner's emblem and the name.
    const Spot icons = spotOf(view, kOwnIcon[0], kOwnIcon[1], kOwnIcon[2], 30);
    EXPECT_GT(icons.count, 60) << "the own ships' icons";
    // Each ship's panel hangs over its icon: the hull bars (sea green) just above the icons' centre.
    const Spot hull = spotOf(view, 60, 220, 150, 30);
    EXPECT_GT(hull.count, 100) << "the hull bars";
    EXPECT_LT(hull.y, icons.y);
    EXPECT_LT(icons.y - hull.y, 60);
    EXPECT_LT(std::abs(hull.x - icons.x), 80);

    // The icons of ships the view draws let the mouse through: a click there picks the ship beneath. The
    // panels' names stand in the own colour over the bars.
    ASSERT_TRUE(rig.click(icons.x, icons.y));
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const GameWindowRig::Picture close = rig.picture("labels-2-clicked-ship");
    const Spot names = spotOf(close, kOwnName[0], kOwnName[1], kOwnName[2], 22);
    const Spot closeHull = spotOf(close, 60, 220, 150, 30);
    EXPECT_GT(names.count, 40) << "the ships' names in the own colour";
    EXPECT_GT(closeHull.count, 100);
    EXPECT_LT(names.y, closeHull.y) << "the names above the bars";

    // The wheel pulls the camera far out: the asteroid field's rocks show their icons in nobody's colour.
    const std::string wheel = "xdotool mousemove --window " + std::to_string(rig.window()) +
                              " 640 360 click --repeat 12 --delay 120 5";
    ASSERT_EQ(std::system(wheel.c_str()), 0);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const GameWindowRig::Picture far = rig.picture("labels-3-far-out");
    EXPECT_GT(spotOf(far, kSpaceIcon[0], kSpaceIcon[1], kSpaceIcon[2], 25).count, 40)
        << "asteroid icons";

    EXPECT_EQ(rig.closeAndWait(), 0);
}

} // namespace
