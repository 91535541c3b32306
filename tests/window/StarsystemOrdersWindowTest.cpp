// Orders in the home system's view of a running skirmish on the real game window: once the view is open, a
// box drawn with the left button over the middle of the view selects the home fleet (their rings draw in),
// and a right click into empty space beside it sends the ships there: the server takes the move order of the
// host's client, and the move lines show. Each stop is kept as a screenshot in the build folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "ContentCopy.h"
#include "GameWindowRig.h"

namespace {

void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(500)); }

// The pointer moved there in small steps (the view's cursor command follows the moves), then the right button.
bool rightClick(const GameWindowRig& rig, int x, int y)
{
    const std::string id = std::to_string(rig.window());
    const std::string command = "xdotool windowfocus --sync " + id + " mousemove --window " + id + " " +
                                std::to_string(x - 6) + " " + std::to_string(y - 6) + " sleep 0.3 mousemove --window " +
                                id + " " + std::to_string(x) + " " + std::to_string(y) +
                                " sleep 0.4 click 3 sleep 0.3";
    return std::system(command.c_str()) == 0;
}

// Pixels that differ clearly between two pictures inside the view (below the top bars).
int changedPixels(const GameWindowRig::Picture& a, const GameWindowRig::Picture& b)
{
    int changed = 0;
    for (int y = 80; y < 640 && y < a.height && y < b.height; ++y)
        for (int x = 0; x < a.width && x < b.width; ++x) {
            const unsigned char* p = &a.rgb[(static_cast<size_t>(y) * a.width + x) * 3];
            const unsigned char* q = &b.rgb[(static_cast<size_t>(y) * b.width + x) * 3];
            changed += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 90 ? 1 : 0;
        }
    return changed;
}

class StarsystemOrdersWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!rig.open(::testing::UnitTest::GetInstance()->current_test_info()->name()))
            GTEST_SKIP() << "no display: run under xvfb-run";
        ASSERT_TRUE(content.fixGalaxySeed(4711));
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
};

TEST_F(StarsystemOrdersWindow, ABoxSelectsTheHomeFleetAndARightClickSendsItThere)
{
    ASSERT_TRUE(rig.enterSkirmish()) << "the skirmish's first round";
    ASSERT_TRUE(rig.enterHomeStarsystem("orders-0-galaxy-map")) << "the home system's view";
    // The view opens on the home planet, the fleet beside it.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const GameWindowRig::Picture view = rig.picture("orders-1-home-view");

    // A box over the middle of the view selects the ships in it; their rings draw in.
    ASSERT_TRUE(rig.drag(160, 110, 1120, 620));
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const GameWindowRig::Picture selected = rig.picture("orders-2-selected");
    EXPECT_GT(changedPixels(view, selected), 30) << "selection rings";

    // A right click into space beside the planet: a move order of the host's client, and its move lines.
    ASSERT_TRUE(rightClick(rig, 1000, 520));
    ASSERT_TRUE(rig.waitFor([&] { return rig.logHas("logNetwork.txt", "taken: command 1,"); }, 20))
        << "the server takes the move";
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const GameWindowRig::Picture moving = rig.picture("orders-3-moving");
    EXPECT_GT(changedPixels(selected, moving), 30) << "move lines and the ships on their way";
    EXPECT_EQ(rig.closeAndWait(), 0);
}

} // namespace
