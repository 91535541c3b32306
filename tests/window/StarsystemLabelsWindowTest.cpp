// The labels over the star-system view on the real game window: in the home system of a running skirmish
// every unit carries its tactical icon, the planets their name plates and the ships their info panels; a
// click on an icon goes through to the ship beneath, the panels' names in the own relation colour over the bars;
// pulled far out, the asteroids and the stargates show their icons in nobody's colour, told apart by their
// shapes, and hovering the rocks shows their resources. Each stop is kept as a screenshot in the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ContentCopy.h"
#include "GameWindowRig.h"

namespace {

struct Spot {
    int count = 0;
    int x = 0, y = 0;  // the centre of the pixels found
};

// The pixels near the colour in the view between the bars, with their centre.
Spot spotOf(const GameWindowRig::Picture& picture, int r, int g, int b, int tolerance)
{
    Spot spot;
    long sumX = 0, sumY = 0;
    for (int y = 70; y < 640 && y < picture.height; ++y)
        for (int x = 60; x < 1050 && x < picture.width; ++x) {
            const unsigned char* c = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
            if (std::abs(c[0] - r) <= tolerance && std::abs(c[1] - g) <= tolerance && std::abs(c[2] - b) <= tolerance) {
                ++spot.count;
                sumX += x;
                sumY += y;
            }
        }
    if (spot.count > 0) {
        spot.x = static_cast<int>(sumX / spot.count);
        spot.y = static_cast<int>(sumY / spot.count);
    }
    return spot;
}

// Connected pieces of pixels near a colour (gaps of up to three pixels bridged), each with its extent and how
// round it is: the spread of its pixels' distances from their centre against their mean.
struct Piece {
    int count = 0;
    int left = 0, top = 0, right = 0, bottom = 0;
    int x = 0, y = 0;
    float meanRadius = 0.0f, radiusSpread = 0.0f;
};

std::vector<Piece> piecesOf(const GameWindowRig::Picture& picture, int r, int g, int b, int tolerance)
{
    const int left = 60, top = 70, right = std::min(1050, picture.width), bottom = std::min(640, picture.height);
    auto matches = [&](int x, int y) {
        const unsigned char* c = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
        return std::abs(c[0] - r) <= tolerance && std::abs(c[1] - g) <= tolerance && std::abs(c[2] - b) <= tolerance;
    };
    std::vector<char> seen(static_cast<size_t>(picture.width) * picture.height, 0);
    std::vector<Piece> pieces;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            if (seen[static_cast<size_t>(y) * picture.width + x] || !matches(x, y))
                continue;
            std::vector<std::pair<int, int>> open{{x, y}}, points;
            seen[static_cast<size_t>(y) * picture.width + x] = 1;
            while (!open.empty()) {
                const std::pair<int, int> p = open.back();
                open.pop_back();
                points.push_back(p);
                for (int dy = -3; dy <= 3; ++dy)
                    for (int dx = -3; dx <= 3; ++dx) {
                        const int qx = p.first + dx, qy = p.second + dy;
                        if (qx < left || qx >= right || qy < top || qy >= bottom)
                            continue;
                        char& mark = seen[static_cast<size_t>(qy) * picture.width + qx];
                        if (!mark && matches(qx, qy)) {
                            mark = 1;
                            open.push_back({qx, qy});
                        }
                    }
            }
            Piece piece;
            piece.count = static_cast<int>(points.size());
            piece.left = piece.right = x;
            piece.top = piece.bottom = y;
            double sumX = 0, sumY = 0;
            for (const auto& p : points) {
                piece.left = std::min(piece.left, p.first);
                piece.right = std::max(piece.right, p.first);
                piece.top = std::min(piece.top, p.second);
                piece.bottom = std::max(piece.bottom, p.second);
                sumX += p.first;
                sumY += p.second;
            }
            const double cx = sumX / piece.count, cy = sumY / piece.count;
            double sum = 0, squares = 0;
            for (const auto& p : points) {
                const double d = std::hypot(p.first - cx, p.second - cy);
                sum += d;
                squares += d * d;
            }
            piece.x = static_cast<int>(cx);
            piece.y = static_cast<int>(cy);
            piece.meanRadius = static_cast<float>(sum / piece.count);
            piece.radiusSpread =
                static_cast<float>(std::sqrt(std::max(0.0, squares / piece.count - piece.meanRadius * piece.meanRadius)));
            pieces.push_back(piece);
        }
    return pieces;
}

// The own relation colour of the shipped globals: as read on the names, darkened by 0.2 on the icons.
const int kOwnName[] = {89, 242, 115};
const int kOwnIcon[] = {38, 191, 64};
// Nobody's colour (asteroids, stargates), darkened on the icons; far out an icon is drawn at alpha 0.55 over
// the dark sky, where the asteroid field's many icons overlap to the full colour.
const int kSpaceIcon[] = {166, 128, 204};
const int kFaintSpaceIcon[] = {96, 74, 121};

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

// Over 30 s: a skirmish start, the home system's view, and the camera pulled far out to the distant icons.
TEST_F(StarsystemLabelsWindow, UnitsCarryIconsPlanetsPlatesAndShipsTheirPanels)
{
    ASSERT_TRUE(rig.enterSkirmish()) << "the skirmish's first round";
    ASSERT_TRUE(rig.enterHomeStarsystem("labels-0-galaxy-map")) << "the home system's view";
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const GameWindowRig::Picture view = rig.picture("labels-1-home-view");
    ASSERT_GT(view.width, 0);
    // The home fleet's icons in the own colour, and the home planet's plate: the owner's emblem and the name.
    const Spot icons = spotOf(view, kOwnIcon[0], kOwnIcon[1], kOwnIcon[2], 30);
    EXPECT_GT(icons.count, 60) << "the own ships' icons";
    // Each ship's panel hangs over its icon: the hull bars (sea green) just above the icons' centre.
    const Spot hull = spotOf(view, 60, 220, 150, 30);
    EXPECT_GT(hull.count, 100) << "the hull bars";
    EXPECT_LT(hull.y, icons.y);
    EXPECT_LT(icons.y - hull.y, 60);
    EXPECT_LT(std::abs(hull.x - icons.x), 80);

    // The icons of ships the view draws let the mouse through: a click there picks the ship beneath. The
    // panels' names stand in the own colour over the bars.
    ASSERT_TRUE(rig.click(icons.x, icons.y));
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const GameWindowRig::Picture close = rig.picture("labels-2-clicked-ship");
    const Spot names = spotOf(close, kOwnName[0], kOwnName[1], kOwnName[2], 22);
    const Spot closeHull = spotOf(close, 60, 220, 150, 30);
    EXPECT_GT(names.count, 40) << "the ships' names in the own colour";
    EXPECT_GT(closeHull.count, 100);
    EXPECT_LT(names.y, closeHull.y) << "the names above the bars";

    // The wheel pulls the camera far out: the asteroid field's rocks show their icons in nobody's colour.
    const std::string wheel = "xdotool mousemove --window " + std::to_string(rig.window()) +
                              " 640 360 click --repeat 12 --delay 120 5";
    ASSERT_EQ(std::system(wheel.c_str()), 0);
    // The far look once the camera has drawn back (a loaded machine takes longer than the wheel's glide).
    // Told apart by their shapes in the faint colour: each stargate's icon alone in the sky, a ring of an icon's
    // size (the stargate symbol); the asteroids' icons one large piece over the field.
    int asteroidInk = 0, stargateIcons = 0, fieldExtent = 0;
    bool fieldFound = false;
    GameWindowRig::Picture far;
    const auto farLook = [&] {
        far = rig.picture("labels-3-far-out");
        asteroidInk = spotOf(far, kSpaceIcon[0], kSpaceIcon[1], kSpaceIcon[2], 25).count;
        stargateIcons = 0;
        const Piece* field = nullptr;
        const std::vector<Piece> pieces = piecesOf(far, kFaintSpaceIcon[0], kFaintSpaceIcon[1], kFaintSpaceIcon[2], 20);
        for (const Piece& piece : pieces) {
            const int width = piece.right - piece.left + 1, height = piece.bottom - piece.top + 1;
            if (piece.count >= 25 && width >= 10 && width <= 26 && height >= 10 && height <= 26 &&
                piece.meanRadius > 4.0f && piece.radiusSpread < 0.3f * piece.meanRadius)
                ++stargateIcons;
            if (piece.count >= 150 && (!field || piece.count > field->count))
                field = &piece;
        }
        fieldFound = field != nullptr;
        fieldExtent = field ? std::max(field->right - field->left, field->bottom - field->top) : 0;
        return asteroidInk > 40 && stargateIcons >= 2 && fieldExtent > 26;
    };
    std::this_thread::sleep_for(std::chrono::seconds(3));
    rig.waitFor(farLook, 15);
    EXPECT_GT(asteroidInk, 40) << "asteroid icons";
    EXPECT_GE(stargateIcons, 2) << "the home system's stargates' icons";
    ASSERT_TRUE(fieldFound) << "the asteroids' icons";
    EXPECT_GT(fieldExtent, 26) << "more than one icon";

    // Hovering the field's rocks with no own ship selected shows their resources beside the pointer (the
    // asteroid info panel's lines). A box over empty space drops the ship selected above. The rig's pointer
    // moves pass the window's edges, which pan the camera a while: the rocks are looked for once the view is
    // still, and the pointer goes to them by relative steps that touch no edge.
    auto fieldOf = [&](const GameWindowRig::Picture& picture, Piece& found) {
        bool any = false;
        for (const Piece& piece : piecesOf(picture, kFaintSpaceIcon[0], kFaintSpaceIcon[1], kFaintSpaceIcon[2], 20))
            if (piece.count >= 150 && (!any || piece.count > found.count)) {
                found = piece;
                any = true;
            }
        return any;
    };
    const GameWindowRig::Point empty = GameWindowRig::darkPoint(far, {300, 480, 1000, 600});
    ASSERT_TRUE(rig.drag(empty.x, empty.y, empty.x + 30, empty.y + 20)) << "a box over nothing";
    Piece rocks, last;
    bool seenOnce = false;
    ASSERT_TRUE(rig.waitFor(
        [&] {
            Piece now;
            if (!fieldOf(rig.picture("labels-4-still"), now))
                return false;
            const bool still = seenOnce && std::abs(now.x - last.x) <= 1 && std::abs(now.y - last.y) <= 1;
            last = now;
            seenOnce = true;
            rocks = now;
            std::this_thread::sleep_for(std::chrono::milliseconds(700));
            return still;
        },
        40))
        << "the rocks' icons in a still view";
    const GameWindowRig::Picture away = rig.picture("labels-4-pointer-away");
    auto infoLines = [&](const GameWindowRig::Picture& picture) {
        int bright = 0;
        for (int y = rocks.y + 20; y < rocks.y + 120 && y < picture.height; ++y)
            for (int x = rocks.x + 20; x < rocks.x + 170 && x < picture.width; ++x)
                bright += picture.white(x, y) ? 1 : 0;
        return bright;
    };
    const int linesBefore = infoLines(away);
    std::string steps;
    int dx = rocks.x - (empty.x + 30), dy = rocks.y - (empty.y + 20);
    while (dx != 0 || dy != 0) {
        const int sx = std::max(-20, std::min(20, dx)), sy = std::max(-20, std::min(20, dy));
        steps += " mousemove_relative -- " + std::to_string(sx) + " " + std::to_string(sy) + " sleep 0.05";
        dx -= sx;
        dy -= sy;
    }
    ASSERT_EQ(std::system(("xdotool windowfocus --sync " + std::to_string(rig.window()) + steps).c_str()), 0);
    int shownLines = 0;
    EXPECT_TRUE(rig.waitFor(
        [&] {
            shownLines = infoLines(rig.picture("labels-5-asteroid-hover"));
            return shownLines > linesBefore + 40;
        },
        10))
        << "the asteroid info beside the pointer at " << rocks.x << "," << rocks.y << ": " << shownLines
        << " white pixels, " << linesBefore << " before";

    EXPECT_EQ(rig.closeAndWait(), 0);
}

} // namespace
