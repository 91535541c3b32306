// Orders in the home system's view of a running skirmish on the real game window: once the view is open, a
// box drawn with the left button over the middle of the view selects the home fleet (their rings draw in),
// and a right click into empty space beside it sends the ships there: the server takes the move order of the
// host's client, and the move lines show. Then a click on one ship's projected position (where its move line
// begins: the ships are too small on screen to find by their own pixels) selects it alone (its ring), and a
// right click elsewhere moves that one ship: the server takes a move of one unit and a new move line shows.
// Each stop is kept as a screenshot in the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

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

// A move line's colour (its circles' too); the selection rings are a purer green.
bool lineColour(const GameWindowRig::Picture& picture, int x, int y)
{
    const unsigned char* c = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
    return c[1] > 230 && c[0] > 60 && c[0] < 120 && c[2] > 85 && c[2] < 145;
}

// Where a move line begins: its pixel farthest from the order's point, at the ship (the ships themselves
// are too small to find by their pixels); false when no line is drawn.
bool lineStart(const GameWindowRig::Picture& picture, int toX, int toY, GameWindowRig::Point& start)
{
    double farthest = -1.0;
    for (int y = 80; y < 640 && y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (lineColour(picture, x, y) && std::hypot(x - toX, y - toY) > farthest) {
                farthest = std::hypot(x - toX, y - toY);
                start = {x, y};
            }
    return farthest > 0.0;
}

// The first of the candidates with only dark space around it (no hull, planet or orbit line within 12 pixels):
// a right click there is a move into space, not an order on whatever the camera shows there.
bool darkSpot(const GameWindowRig::Picture& picture, const std::vector<GameWindowRig::Point>& candidates,
              GameWindowRig::Point& spot)
{
    for (const GameWindowRig::Point& candidate : candidates) {
        bool dark = true;
        for (int y = candidate.y - 12; dark && y <= candidate.y + 12; ++y)
            for (int x = candidate.x - 12; dark && x <= candidate.x + 12; ++x) {
                if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) {
                    dark = false;
                    break;
                }
                const unsigned char* c = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
                dark = std::max({c[0], c[1], c[2]}) < 70;
            }
        if (dark) {
            spot = candidate;
            return true;
        }
    }
    return false;
}

// The server's log lines of the move orders it took, in order.
std::vector<std::string> takenMoves(const GameWindowRig& rig)
{
    std::vector<std::string> lines;
    const std::string text = rig.log("logNetwork.txt");
    for (size_t at = text.find("taken: command 1,"); at != std::string::npos; at = text.find("taken: command 1,", at + 1)) {
        const size_t begin = text.rfind('\n', at);
        const size_t end = text.find('\n', at);
        lines.push_back(text.substr(begin == std::string::npos ? 0 : begin + 1, end - (begin == std::string::npos ? 0 : begin + 1)));
    }
    return lines;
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

TEST_F(StarsystemOrdersWindow, ABoxSelectsTheHomeFleetAClickOneShipAndRightClicksSendThemThere)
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

    // A click on one ship's place (where its line begins) selects it alone: the next right click moves one unit.
    // The pointer pinned first (the game follows relative moves, which drift), then the camera let come to rest.
    ASSERT_TRUE(rig.moveTo(1000, 250));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    GameWindowRig::Point ship;
    ASSERT_TRUE(lineStart(rig.picture("orders-4-lines"), 1000, 520, ship)) << "a move line";
    // One move from the pinned point: no edge of the window is passed, so the camera stays.
    const std::string id = std::to_string(rig.window());
    ASSERT_EQ(std::system(("xdotool mousemove --window " + id + " " + std::to_string(ship.x) + " " +
                           std::to_string(ship.y) + " sleep 0.3 click 1 sleep 0.5").c_str()),
              0);
    const GameWindowRig::Picture clicked = rig.picture("orders-5-ship-clicked");
    // Candidates over the open view, clear of the HUD's panels (the ship list on the right, the scheme and the
    // command bar at the bottom left, the bars at the top and the bottom), whose dark backgrounds are no space.
    std::vector<GameWindowRig::Point> candidates{{1000, 250}, {1100, 600}, {1200, 460}};
    for (int y = 100; y <= 460; y += 40)
        for (int x = 260; x <= 1020; x += 40)
            candidates.push_back({x, y});
    GameWindowRig::Point goal;
    ASSERT_TRUE(darkSpot(clicked, candidates, goal)) << "a place of empty space for the second move";
    const size_t ordersBefore = takenMoves(rig).size();
    ASSERT_TRUE(rightClick(rig, goal.x, goal.y));
    EXPECT_TRUE(rig.waitFor([&] { return takenMoves(rig).size() > ordersBefore; }, 20)) << "a second move";
    const std::vector<std::string> moves = takenMoves(rig);
    bool oneShip = false;
    for (size_t i = ordersBefore; i < moves.size(); ++i)
        oneShip = oneShip || (moves[i].find("order of client 0 ") != std::string::npos &&
                              moves[i].find("taken: command 1, 1 units") != std::string::npos);
    EXPECT_TRUE(oneShip) << "the host's move of the clicked ship alone (clicked at " << ship.x << "," << ship.y
                         << "): " << moves.back();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_GT(changedPixels(clicked, rig.picture("orders-6-one-moving")), 30) << "the clicked ship's move line";
    EXPECT_EQ(rig.closeAndWait(), 0);
}

} // namespace
