// Placing an orbital structure from the home system's view on the real game window, reached as a player does:
// a skirmish started from the main menu, the home system's view, a double click on the own home planet opens
// the planet screen; the orbital tab's first structure (the drydock) dropped on an orbit slot turns to its
// hologram over the 3-D view without being built by the drop; it follows the pointer, a right click cancels
// it, a second one is placed with a left click (its construction shows in the queue); ESC opens the in-game
// menu. Each stop is kept as a screenshot in the
// build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "ContentCopy.h"
#include "GameWindowRig.h"

namespace {

void pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

// The planet screen's east panel at the reference size: the orbital tab (tabs three to a row) and the first
// entry of the shown tab; the three orbit slots above the planet.
const int kOrbitalTab[] = {1120, 184};
const int kFirstEntry[] = {1012, 270};
const int kOrbitSlots[][2] = {{663, 123}, {570, 123}, {756, 123}};
// The construction queue's first tile (left, top, right, bottom).
const int kQueueTile[] = {406, 580, 476, 650};
// A point of the in-game menu's frame and its colour.
const int kMenuFramePoint[] = {491, 300};
const GameWindowRig::Colour kMenuFrameEdge{120, 150, 200};

int occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The white pixels of the area (left, top, right, bottom), with their centre.
int whiteIn(const GameWindowRig::Picture& picture, int left, int top, int right, int bottom, int* cx = nullptr,
            int* cy = nullptr)
{
    int count = 0;
    long sx = 0, sy = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (picture.white(x, y)) {
                ++count;
                sx += x;
                sy += y;
            }
    if (count > 0 && cx && cy) {
        *cx = static_cast<int>(sx / count);
        *cy = static_cast<int>(sy / count);
    }
    return count;
}

int changedPixels(const GameWindowRig::Picture& a, const GameWindowRig::Picture& b, int left, int top, int right,
                  int bottom)
{
    int changed = 0;
    for (int y = top; y < bottom && y < a.height && y < b.height; ++y)
        for (int x = left; x < right && x < a.width && x < b.width; ++x) {
            const unsigned char* p = &a.rgb[(static_cast<size_t>(y) * a.width + x) * 3];
            const unsigned char* q = &b.rgb[(static_cast<size_t>(y) * b.width + x) * 3];
            changed += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60 ? 1 : 0;
        }
    return changed;
}

// The hologram's blue ("/holo" materials: blue over green over little red).
bool holo(const unsigned char* c) { return c[2] > 60 && c[1] > 45 && 2 * c[0] < c[1] && c[2] > c[1] && 10 * c[2] < 16 * c[1]; }

// Pixels of the hologram's blue within 45 pixels of the point in the later picture that the earlier did not have.
int newHoloPixels(const GameWindowRig::Picture& before, const GameWindowRig::Picture& after, int x0, int y0)
{
    int count = 0;
    for (int y = std::max(0, y0 - 45); y < std::min(after.height, y0 + 45); ++y)
        for (int x = std::max(0, x0 - 45); x < std::min(after.width, x0 + 45); ++x) {
            const size_t at = (static_cast<size_t>(y) * after.width + x) * 3;
            count += holo(&after.rgb[at]) && !holo(&before.rgb[at]) ? 1 : 0;
        }
    return count;
}

class StarsystemPlacementWindow : public ::testing::Test {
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

    int slotRebuilds() const { return occurrences(rig.log("logGui.txt"), "planet slots ("); }

    // Drags the tab's first entry onto the orbit slots, one after the other, until the screen leaves its
    // panels for the 3-D view (the orbit mode hides the planet screen's background): true then.
    bool dropFirstEntryOnAnOrbitSlot(const GameWindowRig::Picture& slots)
    {
        for (const auto& slot : kOrbitSlots) {
            if (!rig.drag(kFirstEntry[0], kFirstEntry[1], slot[0], slot[1]))
                return false;
            if (rig.waitFor([&] { return changedPixels(slots, rig.picture("placement-dropped"), 0, 40, 1280, 560) > 20000; }, 5))
                return true;
        }
        return false;
    }

    ContentCopy content;
    GameWindowRig rig;
};

// Over 30 s: a skirmish start, the home system's view and the planet screen before the structure is dragged.
TEST_F(StarsystemPlacementWindow, ADoubleClickedOwnPlanetPlacesAStructureThatFollowsThePointer)
{
    ASSERT_TRUE(rig.enterSkirmish()) << "the skirmish's first round";
    ASSERT_TRUE(rig.enterHomeStarsystem("placement-0-galaxy-map")) << "the home system's view";
    // The home planet's plate (its name, white) hangs a hundred pixels above the planet's centre; the lower
    // part of the planet is clear of the fleet. The plate comes with the first frames of the view, which a
    // loaded machine may be slow to draw.
    int plateX = 0, plateY = 0, plateWhite = 0;
    ASSERT_TRUE(rig.waitFor(
        [&] {
            plateWhite = whiteIn(rig.picture("placement-1-home-view"), 300, 120, 900, 330, &plateX, &plateY);
            return plateWhite > 30;
        },
        20))
        << "the home planet's plate: " << plateWhite << " white pixels";
    const int before = slotRebuilds();
    // The game tells a double click by the frames that hear its two presses: a frame longer than the
    // double-click time in between (a loaded machine) makes it two clicks, and the player clicks again.
    const auto opened = [&] { return slotRebuilds() > before; };
    bool screenOpened = false;
    for (int attempt = 0; attempt < 4 && !screenOpened; ++attempt) {
        ASSERT_TRUE(rig.doubleClick(plateX, plateY + 160));
        screenOpened = rig.waitFor(opened, 12);
    }
    ASSERT_TRUE(screenOpened) << "the planet screen after four double clicks";
    ASSERT_TRUE(rig.moveTo(700, 650));
    pause(1500);
    rig.screenshot("placement-2-planet-screen");
    ASSERT_TRUE(rig.click(kOrbitalTab[0], kOrbitalTab[1]));
    ASSERT_TRUE(rig.moveTo(700, 650));
    pause(1500);
    const GameWindowRig::Picture slots = rig.picture("placement-3-orbital-tab");
    ASSERT_TRUE(dropFirstEntryOnAnOrbitSlot(slots)) << "the shipyard on an orbit slot";
    rig.screenshot("placement-4-orbit-mode");

    // The hologram follows the pointer inside the band.
    ASSERT_TRUE(rig.moveTo(560, 330));
    pause(1000);
    const GameWindowRig::Picture first = rig.picture("placement-5-hologram");
    ASSERT_TRUE(rig.moveTo(720, 330));
    pause(1000);
    const GameWindowRig::Picture moved = rig.picture("placement-6-hologram-moved");
    EXPECT_GT(newHoloPixels(moved, first, 560, 330), 40) << "the hologram at the pointer";
    EXPECT_GT(newHoloPixels(first, moved, 720, 330), 40) << "the hologram moved with the pointer";

    // A right click cancels it: the screen shows its slots again, and its queue is still empty (neither the
    // drop nor the cancel built anything).
    ASSERT_TRUE(xdotool("click 3"));
    GameWindowRig::Picture cancelled;
    EXPECT_TRUE(rig.waitFor(
        [&] {
            cancelled = rig.picture("placement-7-cancelled");
            return changedPixels(slots, cancelled, 0, 40, 1280, 560) < 20000;
        },
        10))
        << "the planet screen's panels back";
    EXPECT_LT(changedPixels(slots, cancelled, kQueueTile[0], kQueueTile[1], kQueueTile[2], kQueueTile[3]), 200)
        << "nothing queued";

    // Again, and a left click builds it where the hologram stands: the order comes back as the queue's tile.
    ASSERT_TRUE(dropFirstEntryOnAnOrbitSlot(slots)) << "the shipyard on an orbit slot again";
    ASSERT_TRUE(rig.moveTo(600, 330));
    pause(800);
    rig.screenshot("placement-8-before-the-click");
    ASSERT_TRUE(xdotool("click 1"));
    EXPECT_TRUE(rig.waitFor(
        [&] {
            return changedPixels(slots, rig.picture("placement-9-built"), kQueueTile[0], kQueueTile[1], kQueueTile[2],
                                 kQueueTile[3]) > 500;
        },
        20))
        << "the construction in the queue";

    // ESC opens the in-game menu over the planet screen.
    ASSERT_TRUE(rig.moveTo(700, 650));
    ASSERT_TRUE(rig.key("Escape"));
    EXPECT_TRUE(rig.waitFor([&] { return near(rig.pixel(kMenuFramePoint[0], kMenuFramePoint[1]), kMenuFrameEdge, 14); }, 10))
        << "the in-game menu";
    rig.screenshot("placement-10-menu");

    EXPECT_EQ(rig.closeAndWait(), 0);
}

} // namespace
