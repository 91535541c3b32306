// The star-system view of the home system in a running skirmish on the real game window: once the galaxy
// map's camera has come to rest over the home system, a double click on its sun opens the system's view; the
// camera-home key shows the sun glowing at the centre with its flare over the sky box and the planets lit in
// their own colours around it, under the GUI's bars; wheel and keys move the camera, and once the camera has
// turned away from the sun no glow is left where it was; the camera-home key brings it back, and a last stop
// zooms in close to the sun. On slow frames the wheel zooms in from the opening view and from camera home
// without losing the scene. Each stop is kept as a screenshot in the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "ContentCopy.h"
#include "GameWindowRig.h"

namespace {

// The sun lies at the world origin, where the camera looks at first: the window's centre.
const int kSun[] = {620, 340, 40, 40};
// Sky above the glow's band, below the bars at the top and right of the home planet, whose plate, ship
// panels and icons draw over the view.
const int kSky[] = {800, 120, 160, 40};

void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(500)); }

int brightPixels(const GameWindowRig& rig, const int (&area)[4], int bound = 300)
{
    int bright = 0;
    for (int y = area[1]; y < area[1] + area[3]; ++y)
        for (int x = area[0]; x < area[0] + area[2]; ++x) {
            const GameWindowRig::Colour c = rig.pixel(x, y);
            bright += c.r + c.g + c.b > bound ? 1 : 0;
        }
    return bright;
}

// Holds a key down in the game's window for the time given (the camera's move keys act while held).
bool holdKey(const GameWindowRig& rig, const std::string& name, double seconds)
{
    const std::string id = std::to_string(rig.window());
    const std::string command = "xdotool windowfocus --sync " + id + " keydown '" + name + "' sleep " +
                                std::to_string(seconds) + " keyup '" + name + "'";
    return std::system(command.c_str()) == 0;
}

// Pixels of the 3-D view (below the top bar, above the bottom bar, away from the sun) in a planet's colours:
// lit, and clearly coloured rather than the grey and white of sky, sun and flare.
int planetPixels(const GameWindowRig::Picture& shot)
{
    int count = 0;
    for (int y = 90; y < 640 && y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            if (std::hypot(x - 640, y - 360) < 140)
                continue;
            const unsigned char* p = &shot.rgb[(static_cast<size_t>(y) * shot.width + x) * 3];
            const int high = std::max({p[0], p[1], p[2]}), low = std::min({p[0], p[1], p[2]});
            count += high > 50 && high - low > 35 ? 1 : 0;
        }
    return count;
}

// Pixels of the 3-D view (between the bars) that something lit covers: sun, planets, ships, their plates. The
// sky box alone leaves almost none.
int litPixels(const GameWindowRig::Picture& shot)
{
    int count = 0;
    for (int y = 90; y < 640 && y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const unsigned char* p = &shot.rgb[(static_cast<size_t>(y) * shot.width + x) * 3];
            count += std::max({p[0], p[1], p[2]}) > 60 ? 1 : 0;
        }
    return count;
}

bool wheel(const GameWindowRig& rig, int button, int clicks)
{
    const std::string command = "xdotool click --window " + std::to_string(rig.window()) + " --repeat " +
                                std::to_string(clicks) + " --delay 60 " + std::to_string(button);
    return std::system(command.c_str()) == 0;
}

class StarsystemViewWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!rig.open(::testing::UnitTest::GetInstance()->current_test_info()->name()))
            GTEST_SKIP() << "no display: run under xvfb-run";
        // The galaxy of the map's orders test: the home system lies in view with room around its sun.
        ASSERT_TRUE(content.fixGalaxySeed(4711));
        if (!frameCap.empty())
            rig.setEnvironment("VARDANE_FRAME_CAP", frameCap);
        rig.setWorkingFolder(content.root);
        ASSERT_TRUE(rig.startToMainMenu({"-log"})) << rig.log("log.txt");
        settle();
    }

    void TearDown() override
    {
        if (HasFailure() && !rig.home().empty())
            rig.keepLogs(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    ContentCopy content;
    GameWindowRig rig;
    // Frames a second the game is held to; the rig's own cap when empty.
    std::string frameCap;
};

// A slow machine's frames (a fifth of a second each), where one frame's zoom step is long.
class SlowStarsystemViewWindow : public StarsystemViewWindow {
protected:
    SlowStarsystemViewWindow() { frameCap = "5"; }
};

// Over 30 s: a skirmish start, the camera's flight to the home system, and each camera move read on its rendered frame.
TEST_F(StarsystemViewWindow, TheHomeSystemShowsItsGlowingSunAndTheCameraTurnsAwayAndComesHome)
{
    ASSERT_TRUE(rig.enterSkirmish()) << "the skirmish's first round";
    ASSERT_TRUE(rig.enterHomeStarsystem("starsystem-0-galaxy-map")) << "the home system's view";

    // Camera home (action 15, key C) looks at the sun from above its plane: the sun's disc is seen at the
    // window's centre, so its glow fades in there over the sky box.
    ASSERT_TRUE(rig.key("c"));
    ASSERT_TRUE(rig.waitFor([&] { return brightPixels(rig, kSun, 500) > 1000; }, 20)) << "the sun glows";
    settle();
    const GameWindowRig::Picture home = rig.picture("starsystem-1-home-system");
    EXPECT_GT(brightPixels(rig, kSun, 500), 1000);
    EXPECT_EQ(brightPixels(rig, kSky, 500), 0) << "the sky box around it stays dark";
    EXPECT_GT(planetPixels(home), 40) << "the planets around the sun, in their colours";

    // The wheel zooms (the glow stays with the sun), the arrow keys move the camera off the sun: the glow
    // and the flare go.
    ASSERT_TRUE(wheel(rig, 5, 4));
    settle();
    rig.screenshot("starsystem-2-zoomed");
    ASSERT_TRUE(holdKey(rig, "Right", 3.0));
    ASSERT_TRUE(rig.waitFor([&] { return brightPixels(rig, kSun, 500) == 0; }, 10)) << "no glow once turned away";
    settle();
    rig.screenshot("starsystem-3-turned-away");
    EXPECT_EQ(brightPixels(rig, kSun, 500), 0);

    // Camera home again: the sun is back at the centre.
    ASSERT_TRUE(rig.key("c"));
    ASSERT_TRUE(rig.waitFor([&] { return brightPixels(rig, kSun, 500) > 1000; }, 10)) << "camera home";
    settle();
    rig.screenshot("starsystem-4-home");
    rig.auditGui("starsystem");

    // Zoomed in towards the sun (the wheel's zoom drifts it off the centre but keeps it in view): kept as a
    // screenshot of the glow seen from close by.
    ASSERT_TRUE(rig.moveTo(640, 360));
    ASSERT_TRUE(wheel(rig, 4, 6));
    settle();
    settle();
    rig.screenshot("starsystem-5-near-sun");
    EXPECT_EQ(rig.closeAndWait(), 0);
}

// Three notches towards the view's centre, from the opening view close over the home planet and from camera
// home, on slow frames: the planet, the sun and the ships stay in view, not the sky box alone.
// Over 30 s: a skirmish start and the home system's view on slowed frames, read after each notch of the wheel.
TEST_F(SlowStarsystemViewWindow, ThreeNotchesOfTheWheelKeepTheSceneInViewFromTheOpeningViewAndFromCameraHome)
{
    ASSERT_TRUE(rig.enterSkirmish()) << "the skirmish's first round";
    ASSERT_TRUE(rig.enterHomeStarsystem("starsystem-zoom-0-galaxy-map")) << "the home system's view";
    settle();
    settle();

    // The wheel is turned where no plate lies, near the window's centre; the zoom has come to rest 1.5 s on.
    const auto threeNotches = [&](const std::string& before, const std::string& after) {
        SCOPED_TRACE(after);
        const GameWindowRig::Picture shot = rig.picture(before);
        const GameWindowRig::Point centre{640, 360};
        const GameWindowRig::Point point = GameWindowRig::darkPoint(shot, {300, 150, 980, 570}, &centre);
        ASSERT_TRUE(rig.moveTo(point.x, point.y));
        settle();
        ASSERT_TRUE(wheel(rig, 4, 3));
        settle();
        settle();
        settle();
        const int lit = litPixels(rig.picture(after));
        std::printf("%s: lit %d before, %d after three notches at %d,%d\n", after.c_str(), litPixels(shot), lit,
                    point.x, point.y);
        EXPECT_GT(lit, 20000) << "more than the sky box is left after the wheel";
    };
    threeNotches("starsystem-zoom-1-opening", "starsystem-zoom-2-opening-wheel");
    ASSERT_TRUE(rig.key("c"));
    ASSERT_TRUE(rig.waitFor([&] { return brightPixels(rig, kSun, 500) > 1000; }, 20)) << "camera home";
    settle();
    threeNotches("starsystem-zoom-3-home", "starsystem-zoom-4-home-wheel");
    EXPECT_EQ(rig.closeAndWait(), 0);
}

} // namespace
