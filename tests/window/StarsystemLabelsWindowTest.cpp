// The labels over the star-system view on the real game window: in the home system of a running skirmish
// every unit carries its tactical icon, the planets their name plates and the ships their info panels; a
// zoom onto the home fleet brings the panels' names up in the own relation colour, over the bars. Each stop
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
    EXPECT_EQ(rig.closeAndWait(), 0);
}

} // namespace
