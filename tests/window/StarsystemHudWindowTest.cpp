// The star system's heads-up screen on the real game window: in the home system of a running skirmish the
// screen's frames are drawn over the view (ship list, way back, closed battle bar); a box over the home fleet
// selects it and the battle bar opens with the fleet's command buttons; the pointer over the planet menu's
// opener unfolds the menu (the planet icon of its entry is drawn right of the opener), a click pins it, and
// it stays open once the pointer has left; the self-destruct key opens its question, answered No; the button at the top
// right leads back to the galaxy map. Each stop is kept as a screenshot in the build folder.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "ContentCopy.h"
#include "GameWindowRig.h"

namespace {

// Pixels of the area that differ clearly between the two pictures.
int changedIn(const GameWindowRig::Picture& a, const GameWindowRig::Picture& b, int left, int top, int right,
              int bottom)
{
    int changed = 0;
    for (int y = top; y < bottom && y < a.height && y < b.height; ++y)
        for (int x = left; x < right && x < a.width && x < b.width; ++x) {
            const unsigned char* p = &a.rgb[(static_cast<size_t>(y) * a.width + x) * 3];
            const unsigned char* q = &b.rgb[(static_cast<size_t>(y) * b.width + x) * 3];
            changed += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 90 ? 1 : 0;
        }
    return changed;
}

// The planet icon's land and sea: clearly green or clearly blue pixels in the area.
int planetIconPixels(const GameWindowRig::Picture& picture, int left, int top, int right, int bottom)
{
    int count = 0;
    for (int y = top; y < bottom && y < picture.height; ++y)
        for (int x = left; x < right && x < picture.width; ++x) {
            const unsigned char* c = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
            const bool land = c[1] > 130 && c[0] < 110 && c[2] < 120;
            const bool sea = c[2] > 170 && c[0] < 80 && c[1] > 80 && c[1] < 150;
            count += land || sea ? 1 : 0;
        }
    return count;
}

// The dialog buttons' teal face.
int tealPixels(const GameWindowRig::Picture& picture, int left, int top, int right, int bottom)
{
    int count = 0;
    for (int y = top; y < bottom && y < picture.height; ++y)
        for (int x = left; x < right && x < picture.width; ++x) {
            const unsigned char* c = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
            count += c[0] < 90 && c[1] > 90 && c[2] > 90 && std::abs(c[1] - c[2]) < 25 ? 1 : 0;
        }
    return count;
}

class StarsystemHudWindow : public ::testing::Test {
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

// Over 30 s: a skirmish start and the camera's flight into the home system before the panels are read one by one.
TEST_F(StarsystemHudWindow, TheHudShowsTheFleetsCommandsAndThePlanetMenuUnfoldsAndStaysPinned)
{
    ASSERT_TRUE(rig.enterSkirmish()) << "the skirmish's first round";
    ASSERT_TRUE(rig.enterHomeStarsystem("hud-0-galaxy-map")) << "the home system's view";
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const GameWindowRig::Picture view = rig.picture("hud-1-home-view");
    ASSERT_GT(view.width, 0);
    // The ship list's frame at the right edge (below the place of the mission texts) and the way back above it.
    int frame = 0;
    for (int y = 268; y < 588; ++y)
        frame += view.bright(1061, y) ? 1 : 0;
    EXPECT_GT(frame, 200) << "the ship list's left frame line";

    // A box over the middle of the view selects the home fleet: the battle bar opens with command buttons.
    ASSERT_TRUE(rig.drag(160, 110, 1040, 580));
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const GameWindowRig::Picture selected = rig.picture("hud-2-selected");
    rig.auditGui("starsystem-hud");
    EXPECT_GT(changedIn(view, selected, 258, 615, 842, 655), 200) << "command buttons in the battle bar";

    // The pointer over the planet menu's opener: the entries unfold to its right.
    ASSERT_TRUE(rig.moveTo(27, 82));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const GameWindowRig::Picture unfolded = rig.picture("hud-3-planet-menu");
    rig.auditGui("starsystem-planet-menu");
    EXPECT_GT(planetIconPixels(unfolded, 56, 57, 106, 107), 300) << "the home planet's entry icon";

    // A click pins it: the menu stays open after the pointer has left it.
    ASSERT_TRUE(rig.click(27, 82));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(rig.moveTo(640, 300));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const GameWindowRig::Picture pinned = rig.picture("hud-4-pinned");
    EXPECT_GT(planetIconPixels(pinned, 56, 57, 106, 107), 300) << "the pinned menu's entry icon";

    // The self-destruct key with the fleet still selected: the question opens over the view's middle.
    ASSERT_TRUE(rig.key("Delete"));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const GameWindowRig::Picture asked = rig.picture("hud-5-self-destruction-dialog");
    EXPECT_GT(changedIn(pinned, asked, 490, 210, 790, 300), 3000) << "the self-destruction dialog";
    EXPECT_GT(tealPixels(asked, 566, 272, 714, 290), 800) << "its two buttons";
    // "No" (right of the two buttons at the dialog's foot) closes it and nothing is destroyed.
    ASSERT_TRUE(rig.click(678, 281));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const GameWindowRig::Picture answered = rig.picture("hud-6-answered-no");
    EXPECT_LT(tealPixels(answered, 566, 272, 714, 290), 200) << "the dialog is gone";
    EXPECT_LT(changedIn(pinned, answered, 1066, 270, 1262, 332), 200) << "the ship list keeps its three ships";

    // The way back at the top right: the galaxy map.
    ASSERT_TRUE(rig.click(1186, 54));
    EXPECT_TRUE(rig.waitFor([&] { return rig.logHas("log.txt", "SceneChange from STARSYSTEM to GALAXY_MAP"); }, 20))
        << "back to the galaxy map";
    std::this_thread::sleep_for(std::chrono::seconds(2));
    rig.picture("hud-7-back-on-the-galaxy-map");
    EXPECT_EQ(rig.closeAndWait(), 0);
}

} // namespace
