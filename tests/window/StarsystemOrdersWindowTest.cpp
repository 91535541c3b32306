// Orders in the home system's view of a running skirmish on the real game window: once the view is open, a
// box drawn with the left button over the middle of the view selects the home fleet (their rings draw in),
// and a right click into empty space beside it sends the ships there: the server takes the move order of the
// host's client, and the move lines show. Once the round has ended and the fleet stands in open space, a
// click on one of its hulls (found as grey pixels beside the selection rings) selects that ship alone, and a right click
// elsewhere moves it: the server takes a move of one unit and a new move line shows. Each stop is kept as a
// screenshot in the build folder.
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

// A selection ring's dots: pure green.
bool ringColour(const unsigned char* c) { return c[1] > 150 && c[0] < 50 && c[2] < 70; }

// A selected hull in the open view: the largest patch of grey pixels (bright, hardly any colour) with a
// selection ring's dots beside it, so neither a star, the planet's clouds nor a panel's text counts. The point
// is the patch's pixel nearest to its middle, so it lies on a hull even when the patch is no convex shape.
bool selectedHull(const GameWindowRig::Picture& picture, GameWindowRig::Point& hull)
{
    const int w = picture.width, top = 80, bottom = std::min(590, picture.height), right = std::min(1050, w);
    const auto at = [&](int x, int y) { return &picture.rgb[(static_cast<size_t>(y) * w + x) * 3]; };
    std::vector<char> mask(static_cast<size_t>(w) * picture.height, 0);
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < right; ++x) {
            const unsigned char* c = at(x, y);
            const int high = std::max({c[0], c[1], c[2]}), low = std::min({c[0], c[1], c[2]});
            mask[static_cast<size_t>(y) * w + x] = high > 90 && high - low < 50;
        }
    std::vector<GameWindowRig::Point> best;
    for (size_t seed = 0; seed < mask.size(); ++seed) {
        if (!mask[seed])
            continue;
        std::vector<GameWindowRig::Point> patch, open{{static_cast<int>(seed % w), static_cast<int>(seed / w)}};
        mask[seed] = 0;
        int ringDots = 0;
        while (!open.empty()) {
            const GameWindowRig::Point p = open.back();
            open.pop_back();
            patch.push_back(p);
            // Neighbours two pixels away count: a hull's panel lines and turrets split it into stripes.
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    const int x = p.x + dx, y = p.y + dy;
                    if (x < 0 || y < top || x >= right || y >= bottom)
                        continue;
                    ringDots += ringColour(at(x, y)) ? 1 : 0;
                    if (!mask[static_cast<size_t>(y) * w + x])
                        continue;
                    mask[static_cast<size_t>(y) * w + x] = 0;
                    open.push_back({x, y});
                }
        }
        if (ringDots >= 3 && patch.size() > best.size())
            best = patch;
    }
    if (best.size() < 12)
        return false;
    double mx = 0.0, my = 0.0;
    for (const GameWindowRig::Point& p : best) {
        mx += p.x;
        my += p.y;
    }
    mx /= best.size();
    my /= best.size();
    hull = *std::min_element(best.begin(), best.end(), [&](const GameWindowRig::Point& a, const GameWindowRig::Point& b) {
        return std::hypot(a.x - mx, a.y - my) < std::hypot(b.x - mx, b.y - my);
    });
    return true;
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

// Over 30 s: a skirmish start, the home system's view, and two move orders taken by the server.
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

    // Moves are carried out when the round ends: the round ended, the fleet stands at its goal in open space,
    // and a click on a hull there selects that ship alone: the next right click moves one unit. The
    // pointer pinned first (the game follows relative moves, which drift), then the camera let come to rest.
    const auto rounds = [&] {
        const std::string text = rig.log("logNetwork.txt");
        size_t count = 0;
        for (size_t at = text.find("Client: phase changed to strategy_main"); at != std::string::npos;
             at = text.find("Client: phase changed to strategy_main", at + 1))
            ++count;
        return count;
    };
    const size_t roundsBefore = rounds();
    ASSERT_TRUE(rig.click(1184, 696)) << "End round";
    ASSERT_TRUE(rig.waitFor([&] { return rounds() > roundsBefore; }, 60)) << "the next round";
    ASSERT_TRUE(rig.moveTo(1000, 250));
    std::this_thread::sleep_for(std::chrono::seconds(2));
    GameWindowRig::Point ship;
    ASSERT_TRUE(selectedHull(rig.picture("orders-4-at-rest"), ship)) << "a selected hull in open space";
    // One move from the pinned point: no edge of the window is passed, so the camera stays.
    const std::string id = std::to_string(rig.window());
    ASSERT_EQ(std::system(("xdotool mousemove --window " + id + " " + std::to_string(ship.x) + " " +
                           std::to_string(ship.y) + " sleep 0.3 click 1 sleep 0.5").c_str()),
              0);
    const GameWindowRig::Picture clicked = rig.picture("orders-5-ship-clicked");
    // Candidates over the open view, clear of the HUD's panels (the ship list on the right, the scheme and the
    // command bar at the bottom left, the bars at the top and the bottom), whose dark backgrounds are no space.
    std::vector<GameWindowRig::Point> candidates{{1000, 250}, {1100, 600}, {1200, 200}};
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
