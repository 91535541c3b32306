// The 3-D move goal and the tactical view in the home system's view of a running skirmish on the real game
// window: with the home fleet selected by a box, holding ALT draws the goal's ring around the point under
// the pointer; shift and upward mouse motion lift the height ring above it; a right click while ALT is held
// sends the ships (the server takes the move); the tactical key (TAB) changes the view with the sky box
// fading out and the sight radii of the own ships laid over it, and pressed again brings it back; the
// console takes the view's commands. Each stop is kept as a screenshot in the build folder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

#include "ContentCopy.h"
#include "GameWindowRig.h"

namespace {

void pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

const unsigned char* at(const GameWindowRig::Picture& picture, int x, int y)
{
    return &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
}

// The goal ring's and the lines' light blue (material "scene/3DMI/structlines", added over space).
bool goalBlue(const unsigned char* c) { return c[2] > 190 && c[1] > 140 && c[1] < 240 && c[0] > 60 && c[0] < 170; }
// The height ring's green (material "scene/3DMI/main"); a selection ring's dots have no red in them.
bool heightGreen(const unsigned char* c) { return c[1] > 190 && c[0] > 55 && c[0] < 140 && c[2] > 70 && c[2] < 175; }

// Pixels of the kind within the box around the point that the earlier picture did not have.
int newPixels(const GameWindowRig::Picture& before, const GameWindowRig::Picture& after, int x0, int y0, int x1,
              int y1, bool (*kind)(const unsigned char*))
{
    int count = 0;
    for (int y = std::max(0, y0); y < std::min(y1, after.height); ++y)
        for (int x = std::max(0, x0); x < std::min(x1, after.width); ++x)
            count += kind(at(after, x, y)) && !kind(at(before, x, y)) ? 1 : 0;
    return count;
}

// The sight rings' teal (the ring texture's green and blue added over space, red at half).
bool sightTeal(const unsigned char* c) { return c[1] > 120 && c[2] > 120 && c[0] + 50 < c[1] && std::abs(c[1] - c[2]) < 30; }
// The engine's yellow warning stripes, drawn where a texture was not found.
bool warningYellow(const unsigned char* c) { return c[0] > 200 && c[1] > 200 && c[2] < 80; }

int countPixels(const GameWindowRig::Picture& picture, bool (*kind)(const unsigned char*))
{
    int count = 0;
    for (int y = 80; y < 640 && y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            count += kind(at(picture, x, y)) ? 1 : 0;
    return count;
}

int whiteIn(const GameWindowRig::Picture& picture, int left, int top, int right, int bottom)
{
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            count += picture.white(x, y) ? 1 : 0;
    return count;
}

// Lines of the text that hold both parts.
int occurrences(const std::string& text, const std::string& part, const std::string& also)
{
    int count = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        count += line.find(part) != std::string::npos && line.find(also) != std::string::npos ? 1 : 0;
        start = end + 1;
    }
    return count;
}

int changedPixels(const GameWindowRig::Picture& a, const GameWindowRig::Picture& b)
{
    int changed = 0;
    for (int y = 80; y < 640 && y < a.height && y < b.height; ++y)
        for (int x = 0; x < a.width && x < b.width; ++x) {
            const unsigned char* p = at(a, x, y);
            const unsigned char* q = at(b, x, y);
            changed += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60 ? 1 : 0;
        }
    return changed;
}

class StarsystemGoalWindow : public ::testing::Test {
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

    bool xdotool(const std::string& steps) const
    {
        const std::string id = std::to_string(rig.window());
        return std::system(("xdotool windowfocus --sync " + id + " " + steps).c_str()) == 0;
    }

    ContentCopy content;
    GameWindowRig rig;
};

// Over 30 s: a skirmish start, the home system's view, then held keys and mouse motion whose rings draw over frames.
TEST_F(StarsystemGoalWindow, AltShowsTheGoalShiftLiftsItARightClickSendsTheShipsAndTabFadesTheSky)
{
    ASSERT_TRUE(rig.enterSkirmish()) << "the skirmish's first round";
    ASSERT_TRUE(rig.enterHomeStarsystem("goal-0-galaxy-map")) << "the home system's view";
    pause(3000);
    ASSERT_TRUE(rig.drag(160, 110, 1120, 620)) << "the box over the home fleet";
    pause(1500);
    const GameWindowRig::Picture selected = rig.picture("goal-1-selected");
    // The goal goes to a point of open space right of the fleet.
    const GameWindowRig::Point wanted{1000, 480};
    const GameWindowRig::Point goal = GameWindowRig::darkPoint(selected, {760, 200, 1060, 560}, &wanted);
    ASSERT_TRUE(rig.moveTo(goal.x, goal.y));
    pause(800);
    const GameWindowRig::Picture before = rig.picture("goal-2-before-alt");

    ASSERT_TRUE(xdotool("keydown Alt_L sleep 1.2"));
    const GameWindowRig::Picture rings = rig.picture("goal-3-alt");
    EXPECT_GT(newPixels(before, rings, goal.x - 120, goal.y - 120, goal.x + 120, goal.y + 120, goalBlue), 20)
        << "the goal's ring around " << goal.x << "," << goal.y;

    // Shift and the mouse moved up: the height ring rises above the goal's.
    ASSERT_TRUE(xdotool("keydown Shift_L sleep 0.3 mousemove_relative -- 0 -6 sleep 0.1 mousemove_relative -- 0 -6 "
                        "sleep 0.1 mousemove_relative -- 0 -6 sleep 0.1 mousemove_relative -- 0 -6 sleep 0.1 "
                        "mousemove_relative -- 0 -6 sleep 0.1 mousemove_relative -- 0 -6 sleep 0.3 keyup Shift_L "
                        "sleep 0.8"));
    const GameWindowRig::Picture lifted = rig.picture("goal-4-lifted");
    EXPECT_GT(newPixels(before, lifted, goal.x - 150, goal.y - 250, goal.x + 150, goal.y - 8, heightGreen), 15)
        << "the height ring above the goal";

    // A right click while ALT is held sends the ships to the lifted goal.
    ASSERT_TRUE(xdotool("click 3 sleep 0.5 keyup Alt_L sleep 0.5"));
    EXPECT_TRUE(rig.waitFor([&] { return rig.logHas("logNetwork.txt", "taken: command 1,"); }, 20))
        << "the server takes the move";
    pause(800);
    const GameWindowRig::Picture sent = rig.picture("goal-5-sent");
    EXPECT_LT(newPixels(before, sent, goal.x - 60, goal.y - 60, goal.x + 60, goal.y + 60, goalBlue), 10)
        << "the goal's ring is gone with ALT";

    // The tactical key: the camera takes the tactical settings and the sky box fades out; again, and it is back.
    ASSERT_TRUE(rig.moveTo(640, 360));
    pause(800);
    const GameWindowRig::Picture normal = rig.picture("goal-6-normal");
    const int tealBefore = countPixels(normal, sightTeal);
    ASSERT_TRUE(rig.key("Tab"));
    // The sight radii: soft teal discs around the own ships, drawn into their texture and laid over the view.
    GameWindowRig::Picture tactical;
    EXPECT_TRUE(rig.waitFor(
        [&] {
            tactical = rig.picture("goal-7-tactical");
            return countPixels(tactical, sightTeal) > std::max(3000, 5 * tealBefore) &&
                   changedPixels(normal, tactical) > 2000;
        },
        20))
        << "the sight radii: " << countPixels(tactical, sightTeal) << " teal pixels, " << tealBefore << " before";
    pause(1500);
    tactical = rig.picture("goal-7-tactical");
    EXPECT_GT(changedPixels(normal, tactical), 2000) << "the tactical view";
    EXPECT_LT(countPixels(tactical, warningYellow), 500) << "no warning stripes where the sight texture belongs";
    ASSERT_TRUE(rig.key("Tab"));
    pause(3000);
    const GameWindowRig::Picture back = rig.picture("goal-8-back");
    EXPECT_GT(changedPixels(tactical, back), 2000) << "the view back from the tactical one";

    // The view's console commands (the console opened by its key): the sky box reload prints its line; fog,
    // far clip and a nebula of this client's own are taken; a near clip of 0 is refused with a line.
    ASSERT_TRUE(rig.key("grave"));
    pause(800);
    const GameWindowRig::Picture console = rig.picture("goal-9-console");
    const int linesBefore = whiteIn(console, 10, 48, 1270, 252);
    ASSERT_TRUE(rig.type("skybox"));
    ASSERT_TRUE(rig.key("Return"));
    EXPECT_TRUE(rig.waitFor([&] { return whiteIn(rig.picture("goal-10-skybox"), 10, 48, 1270, 252) > linesBefore + 30; }, 10))
        << "the reload's line in the console";
    const auto nebulae = [&] { return occurrences(rig.log("log.txt"), "adding spaceunit:", " nebular"); };
    const int nebulaeBefore = nebulae();
    for (const char* line : {"fog mode exp2", "clip far 5000", "clip near 0", "nebular add AsteroidFieldNebular 0;40;0 300"}) {
        ASSERT_TRUE(rig.type(line));
        ASSERT_TRUE(rig.key("Return"));
        pause(300);
    }
    EXPECT_TRUE(rig.waitFor([&] { return rig.logHas("log.txt", "clip near 0: the near distance must be above 0"); }, 10));
    EXPECT_TRUE(rig.waitFor([&] { return nebulae() == nebulaeBefore + 1; }, 10)) << "one nebula added";
    ASSERT_TRUE(rig.key("grave"));
    pause(800);
    rig.screenshot("goal-11-after-the-console");
    EXPECT_TRUE(rig.running());
    EXPECT_EQ(rig.closeAndWait(), 0);
}

} // namespace
