// The star-system view of the home system in a running skirmish on the real game window: the Empire screen's
// first planet row leads into the system (its planet management screen over it, closed with its back button);
// the camera-home key shows the sun glowing at the centre with its flare over the sky box; wheel and keys move
// the camera, and once the camera has turned away from the sun no glow is left where it was; the camera-home
// key brings it back. Each
// stop is kept as a screenshot in the build folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "GameWindowRig.h"

namespace {

// Element centres and areas of the reference layout (1280 x 720, the window's size).
const int kEmpireButton[] = {202, 696};
const int kFirstGoto[] = {538, 208};
const int kPlanetManagementName[] = {50, 48, 220, 26};
const int kPlanetManagementBack[] = {1042, 91};
// The sun lies at the world origin, where the camera looks at first: the window's centre.
const int kSun[] = {620, 340, 40, 40};
// Sky above the glow's band, below the research bar.
const int kSky[] = {560, 120, 160, 40};
const int kAway[] = {700, 620};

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
        ASSERT_TRUE(rig.startToMainMenu({"-log"})) << rig.log("log.txt");
        settle();
    }

    void TearDown() override
    {
        if (HasFailure() && !rig.home().empty())
            rig.keepLogs(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    GameWindowRig rig;
};

TEST_F(StarsystemViewWindow, TheHomeSystemShowsItsGlowingSunAndTheCameraTurnsAwayAndComesHome)
{
    ASSERT_TRUE(rig.enterSkirmish()) << "the skirmish's first round";
    ASSERT_TRUE(rig.click(kEmpireButton[0], kEmpireButton[1]));
    ASSERT_TRUE(rig.moveTo(kAway[0], kAway[1]));
    settle();
    ASSERT_TRUE(rig.click(kFirstGoto[0], kFirstGoto[1])) << "the home planet's goto";
    ASSERT_TRUE(rig.moveTo(kAway[0], kAway[1]));
    ASSERT_TRUE(rig.waitFor([&] { return brightPixels(rig, kPlanetManagementName) > 20; }, 20))
        << "the planet management screen over the star system";
    ASSERT_TRUE(rig.logHas("log.txt", "SceneChange from GALAXY_MAP to STARSYSTEM"));
    ASSERT_TRUE(rig.click(kPlanetManagementBack[0], kPlanetManagementBack[1])) << "back to the view";
    ASSERT_TRUE(rig.moveTo(kAway[0], kAway[1]));

    // Camera home (action 15, key C) looks at the sun from above its plane: the sun's disc is seen at the
    // window's centre, so its glow fades in there over the sky box.
    ASSERT_TRUE(rig.key("c"));
    ASSERT_TRUE(rig.waitFor([&] { return brightPixels(rig, kSun, 500) > 1000; }, 20)) << "the sun glows";
    settle();
    rig.screenshot("starsystem-1-home-system");
    EXPECT_GT(brightPixels(rig, kSun, 500), 1000);
    EXPECT_EQ(brightPixels(rig, kSky, 500), 0) << "the sky box around it stays dark";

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
    EXPECT_EQ(rig.closeAndWait(), 0);
}

} // namespace
