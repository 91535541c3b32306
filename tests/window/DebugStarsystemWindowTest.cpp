// The debug panel over the star-system view in the real game window, one walk from a skirmish's home
// system: the debug key opens the panel, a layout chosen in its combo box is placed by the next left click
// into the view (a new ship stands there), and the key closes the panel again. Each stop kept as a
// screenshot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "ContentCopy.h"
#include "GameWindowRig.h"

namespace {

// The panel hangs at the right edge, in the middle of the window's height (240 x 324): its area (left, top,
// right, bottom), the combo box of layouts and the first row of its open list.
const int kPanel[] = {1040, 198, 1280, 522};
const int kCombo[] = {1160, 244};
const int kFirstRow[] = {1160, 270};
// Where the layout is placed: open space below the home planet, clear of the HUD.
const int kPlace[] = {420, 560};

void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

int changedPixels(const GameWindowRig::Picture& a, const GameWindowRig::Picture& b, int x0, int y0, int x1, int y1)
{
    int changed = 0;
    for (int y = y0; y < y1 && y < a.height && y < b.height; ++y)
        for (int x = x0; x < x1 && x < a.width && x < b.width; ++x) {
            const unsigned char* p = &a.rgb[(static_cast<size_t>(y) * a.width + x) * 3];
            const unsigned char* q = &b.rgb[(static_cast<size_t>(y) * b.width + x) * 3];
            changed += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60 ? 1 : 0;
        }
    return changed;
}

class DebugStarsystemWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!rig.open(::testing::UnitTest::GetInstance()->current_test_info()->name()))
            GTEST_SKIP() << "no display: run under xvfb-run";
        ASSERT_TRUE(content.fixGalaxySeed(4711));
        rig.setWorkingFolder(content.root);
        ASSERT_TRUE(rig.startToMainMenu({"-log"})) << rig.log("log.txt");
        pause(500);
    }

    void TearDown() override
    {
        if (HasFailure() && !rig.home().empty())
            rig.keepLogs(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    ContentCopy content;
    GameWindowRig rig;
};

// Over 30 s: a skirmish start, the home system's view, and a ship placed and seen by the server.
TEST_F(DebugStarsystemWindow, TheDebugKeyOpensThePanelWhoseChosenLayoutIsPlacedByTheNextClick)
{
    ASSERT_TRUE(rig.enterSkirmish()) << "the skirmish's first round";
    ASSERT_TRUE(rig.enterHomeStarsystem("debugpanel-0-galaxy-map")) << "the home system's view";
    pause(3000);
    const GameWindowRig::Picture view = rig.picture("debugpanel-1-home-view");

    ASSERT_TRUE(rig.key("d"));
    GameWindowRig::Picture open;
    EXPECT_TRUE(rig.waitFor(
        [&] {
            open = rig.picture("debugpanel-2-open");
            return changedPixels(view, open, kPanel[0], kPanel[1], kPanel[2], kPanel[3]) > 5000;
        },
        10))
        << "the debug panel";

    ASSERT_TRUE(rig.clickInPlace(kCombo[0], kCombo[1]));
    pause(1000);
    rig.screenshot("debugpanel-3-layouts");
    ASSERT_TRUE(rig.clickInPlace(kFirstRow[0], kFirstRow[1]));
    pause(1000);
    ASSERT_TRUE(rig.moveInPlace(kPlace[0], kPlace[1]));
    pause(1000);
    const GameWindowRig::Picture before = rig.picture("debugpanel-4-chosen");
    ASSERT_TRUE(rig.clickInPlace(kPlace[0], kPlace[1]));
    ASSERT_TRUE(rig.moveInPlace(kPlace[0] + 200, kPlace[1] + 100));
    EXPECT_TRUE(rig.waitFor(
        [&] {
            return changedPixels(before, rig.picture("debugpanel-5-placed"), kPlace[0] - 80, kPlace[1] - 80,
                                 kPlace[0] + 80, kPlace[1] + 80) > 40;
        },
        10))
        << "the placed ship";

    ASSERT_TRUE(rig.key("d"));
    EXPECT_TRUE(rig.waitFor(
        [&] {
            return changedPixels(open, rig.picture("debugpanel-6-closed"), kPanel[0], kPanel[1], kPanel[2],
                                 kPanel[3]) > 5000;
        },
        10))
        << "the panel closed";
    EXPECT_EQ(rig.closeAndWait(), 0);
}

} // namespace
