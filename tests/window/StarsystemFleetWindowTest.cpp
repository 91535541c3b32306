// The home fleet in the home system of a running skirmish on the real game window: the lobby's first slot
// shows the local faction's primary colour; the Empire screen's first planet row leads into the system, and
// once the planet management screen is closed and the camera has gone home, pulled back over the system and
// moved towards the fleet, the ships' hulls show that colour (strong, lit: not black, not the grey of the defaults, not the
// sky's dim nebulae, which are far less saturated). Each stop is kept as a screenshot in the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

#include "GameWindowRig.h"

namespace {

const int kPrimarySwatch[] = {628, 172};
const int kEmpireButton[] = {202, 696};
const int kFirstGoto[] = {538, 208};
const int kPlanetManagementName[] = {50, 48, 220, 26};
const int kPlanetManagementBack[] = {1042, 91};
const int kAway[] = {700, 620};
// The 3-D view between the top bars and the bottom buttons.
const int kViewTop = 75;
const int kViewBottom = 670;

void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(500)); }

struct Hsv {
    float h = 0, s = 0, v = 0;
};

Hsv hsv(int r, int g, int b)
{
    const float red = r / 255.0f, green = g / 255.0f, blue = b / 255.0f;
    const float high = std::max({red, green, blue}), low = std::min({red, green, blue});
    Hsv out;
    out.v = high;
    out.s = high > 0 ? (high - low) / high : 0;
    if (high == low)
        return out;
    const float d = high - low;
    if (high == red)
        out.h = std::fmod((green - blue) / d, 6.0f);
    else if (high == green)
        out.h = (blue - red) / d + 2.0f;
    else
        out.h = (red - green) / d + 4.0f;
    out.h = std::fmod(out.h / 6.0f + 1.0f, 1.0f);
    return out;
}

int brightPixels(const GameWindowRig& rig, const int (&area)[4])
{
    int bright = 0;
    for (int y = area[1]; y < area[1] + area[3]; ++y)
        for (int x = area[0]; x < area[0] + area[2]; ++x) {
            const GameWindowRig::Colour c = rig.pixel(x, y);
            bright += c.r + c.g + c.b > 300 ? 1 : 0;
        }
    return bright;
}

// Pixels of the view in the colour's hue, strongly saturated and lit.
int pixelsOfHue(const GameWindowRig::Picture& picture, const Hsv& colour)
{
    int count = 0;
    for (int y = kViewTop; y < std::min(kViewBottom, picture.height); ++y)
        for (int x = 0; x < picture.width; ++x) {
            const unsigned char* p = &picture.rgb[size_t(y * picture.width + x) * 3];
            const Hsv seen = hsv(p[0], p[1], p[2]);
            const float apart = std::fabs(seen.h - colour.h);
            if (std::min(apart, 1.0f - apart) < 0.07f && seen.s >= 0.7f && seen.v >= 0.3f)
                ++count;
        }
    return count;
}

bool wheel(const GameWindowRig& rig, int button, int clicks)
{
    const std::string command = "xdotool click --window " + std::to_string(rig.window()) + " --repeat " +
                                std::to_string(clicks) + " --delay 60 " + std::to_string(button);
    return std::system(command.c_str()) == 0;
}

// Holds a key down in the game's window (the camera's move keys act while held).
bool holdKey(const GameWindowRig& rig, const std::string& name, double seconds)
{
    const std::string command = "xdotool windowfocus --sync " + std::to_string(rig.window()) + " keydown '" + name +
                                "' sleep " + std::to_string(seconds) + " keyup '" + name + "'";
    return std::system(command.c_str()) == 0;
}

class StarsystemFleetWindow : public ::testing::Test {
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

TEST_F(StarsystemFleetWindow, TheHomeFleetShowsInItsFactionsPrimaryColour)
{
    ASSERT_TRUE(rig.enterLobby());
    settle();
    const GameWindowRig::Picture lobby = rig.picture("fleet-1-lobby");
    ASSERT_GT(lobby.width, kPrimarySwatch[0]);
    const unsigned char* swatch = &lobby.rgb[size_t(kPrimarySwatch[1] * lobby.width + kPrimarySwatch[0]) * 3];
    const Hsv primary = hsv(swatch[0], swatch[1], swatch[2]);
    ASSERT_GE(primary.s, 0.5f) << "the first slot's primary colour is a colour, not a grey";
    ASSERT_TRUE(rig.pressLobbyStart());
    ASSERT_TRUE(rig.waitFor([&] { return rig.logHas("logNetwork.txt", "Client: phase changed to strategy_main"); }, 60));
    settle();

    ASSERT_TRUE(rig.click(kEmpireButton[0], kEmpireButton[1]));
    ASSERT_TRUE(rig.moveTo(kAway[0], kAway[1]));
    settle();
    ASSERT_TRUE(rig.click(kFirstGoto[0], kFirstGoto[1])) << "the home planet's goto";
    ASSERT_TRUE(rig.moveTo(kAway[0], kAway[1]));
    ASSERT_TRUE(rig.waitFor([&] { return brightPixels(rig, kPlanetManagementName) > 20; }, 20));
    ASSERT_TRUE(rig.click(kPlanetManagementBack[0], kPlanetManagementBack[1])) << "back to the view";
    ASSERT_TRUE(rig.moveTo(kAway[0], kAway[1]));
    settle();
    // Camera home, pulled back over the system; the home planet's orbit puts the fleet anywhere, so the camera
    // moves off the centre in each direction until the fleet is in view.
    int seen = 0;
    for (const char* direction : {"", "Left", "Right", "Up", "Down"}) {
        ASSERT_TRUE(rig.key("c")) << "camera home";
        settle();
        ASSERT_TRUE(wheel(rig, 5, 12));
        settle();
        if (*direction)
            ASSERT_TRUE(holdKey(rig, direction, 2.0));
        settle();
        const GameWindowRig::Picture view = rig.picture(std::string("fleet-2-system") + (*direction ? "-" : "") + direction);
        seen = pixelsOfHue(view, primary);
        if (seen >= 4)
            break;
    }
    EXPECT_GE(seen, 4) << "the fleet's hulls in the primary colour";
    EXPECT_EQ(rig.closeAndWait(), 0);
}

} // namespace
