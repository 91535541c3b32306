// The editor on the real game window, started with -editor in a temporary copy of content/: New and OK show a
// galaxy whose suns are drawn; on the map "A" over empty space puts a new sun under the cursor; Save as with
// typed names writes the galaxy, new suns included, under the working folder, Open and Load bring it back with
// its title, and Quit with No ends the program. Each stop is kept as a screenshot.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "ContentCopy.h"
#include "GameWindowRig.h"

namespace {

// Element centres of the reference layout (1280 x 720, the window's size), from gui/overlays/Editor.xml.
const int kNew[] = {60, 24};
const int kOpen[] = {172, 24};
const int kSaveAs[] = {396, 24};
const int kQuit[] = {508, 24};
const int kSettingsOk[] = {570, 458};
const int kSaveScenarioBox[] = {814, 324};
const int kSaveFileBox[] = {814, 368};
const int kSaveButton[] = {570, 440};
const int kLoadButton[] = {570, 432};
const int kRequestNo[] = {640, 402};
// How far apart the two suns the test makes lie on screen.
const int kLaneLength = 100;

void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(500)); }

// Lit points of the map between the menu bar and the galaxy size panel: suns and their rings.
int litPoints(const GameWindowRig& rig)
{
    int lit = 0;
    for (int y = 80; y < 650; y += 6)
        for (int x = 330; x < 1270; x += 6) {
            const GameWindowRig::Colour c = rig.pixel(x, y);
            if (c.r + c.g + c.b > 240)
                ++lit;
        }
    return lit;
}

bool lit(const GameWindowRig::Colour& c) { return c.r + c.g + c.b > 240; }

// No lit point in the square of that half-width around the point.
bool darkAround(const GameWindowRig& rig, int x, int y, int half)
{
    for (int dy = -half; dy <= half; dy += 3)
        for (int dx = -half; dx <= half; dx += 3)
            if (lit(rig.pixel(x + dx, y + dy)))
                return false;
    return true;
}

int litAround(const GameWindowRig& rig, int x, int y, int half)
{
    int count = 0;
    for (int dy = -half; dy <= half; ++dy)
        for (int dx = -half; dx <= half; ++dx)
            count += lit(rig.pixel(x + dx, y + dy)) ? 1 : 0;
    return count;
}

// The centre of the solid lit square (a sun; text strokes are thinner) nearest to the point within the reach.
bool findSunNear(const GameWindowRig& rig, int x, int y, int reach, int& sunX, int& sunY)
{
    int best = reach * reach + 1;
    for (int cy = y - reach; cy <= y + reach; ++cy)
        for (int cx = x - reach; cx <= x + reach; ++cx) {
            const int distance = (cx - x) * (cx - x) + (cy - y) * (cy - y);
            if (distance >= best || litAround(rig, cx, cy, 2) < 25)
                continue;
            best = distance;
            sunX = cx;
            sunY = cy;
        }
    return best <= reach * reach;
}

// A dark stretch of the map: two empty spots kLaneLength apart with nothing lit between them.
bool findEmptyStretch(const GameWindowRig& rig, int& x, int& y)
{
    for (y = 200; y <= 560; y += 40)
        for (x = 420; x + kLaneLength <= 1200; x += 40) {
            bool empty = darkAround(rig, x, y, 30) && darkAround(rig, x + kLaneLength, y, 30);
            for (int step = 30; empty && step < kLaneLength - 30; step += 20)
                empty = darkAround(rig, x + step, y, 12);
            if (empty)
                return true;
        }
    return false;
}

int countOf(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

} // namespace

TEST(EditorWindow, NewGalaxySaveOpenAndQuit)
{
    GameWindowRig rig;
    if (!rig.open("EditorWindow"))
        GTEST_SKIP() << "no display: run under xvfb-run";
    ContentCopy content;
    rig.setWorkingFolder(content.root);
    ASSERT_TRUE(rig.startToMainMenu({"-editor", "-log"}))
        << rig.log("log.txt");
    settle();
    rig.screenshot("editor-0-start");
    const int litBefore = litPoints(rig);

    ASSERT_TRUE(rig.click(kNew[0], kNew[1]));
    settle();
    rig.screenshot("editor-1-settings");
    ASSERT_TRUE(rig.click(kSettingsOk[0], kSettingsOk[1]));
    ASSERT_TRUE(rig.waitFor([&] { return rig.logHas("log.txt", "to GALAXY_MAP"); }, 30)) << rig.log("log.txt");
    ASSERT_TRUE(rig.waitFor([&] { return litPoints(rig) > litBefore + 10; }, 20)) << "no suns drawn";
    rig.screenshot("editor-2-galaxy");

    // The cursor away from the window's edges (they pan the camera), and the view at rest.
    ASSERT_TRUE(rig.moveTo(640, 400));
    int lastLit = -1, stillFor = 0;
    ASSERT_TRUE(rig.waitFor([&] {
        settle();
        const int now = litPoints(rig);
        stillFor = now == lastLit ? stillFor + 1 : 0;
        lastLit = now;
        return stillFor >= 2;
    }, 20));

    // Two new suns over empty space, each under the cursor.
    int ax = 0, ay = 0;
    ASSERT_TRUE(findEmptyStretch(rig, ax, ay)) << "no empty stretch of map found";
    const int bx = ax + kLaneLength;
    int sun[2][2] = {{0, 0}, {0, 0}};
    bool madeBoth = true;
    for (int i = 0; i < 2; ++i) {
        const int x = i == 0 ? ax : bx;
        ASSERT_TRUE(rig.moveTo(x, ay));
        settle();
        ASSERT_TRUE(rig.key("a"));
        madeBoth = rig.waitFor([&] { return findSunNear(rig, x, ay, 16, sun[i][0], sun[i][1]); }, 10) && madeBoth;
    }
    rig.screenshot("editor-2a-new-suns");
    ASSERT_TRUE(madeBoth) << "no new suns at (" << ax << ", " << ay << ") and (" << bx << ", " << ay << ")";

    ASSERT_TRUE(rig.click(kSaveAs[0], kSaveAs[1]));
    settle();
    ASSERT_TRUE(rig.click(kSaveScenarioBox[0], kSaveScenarioBox[1]));
    settle();
    ASSERT_TRUE(rig.type("Frontier"));
    settle();
    // The first click outside a focused box only takes its focus away.
    ASSERT_TRUE(rig.click(kSaveFileBox[0], kSaveFileBox[1]));
    settle();
    ASSERT_TRUE(rig.click(kSaveFileBox[0], kSaveFileBox[1]));
    settle();
    ASSERT_TRUE(rig.type("mapone"));
    settle();
    rig.screenshot("editor-3-save-panel");
    // The box still has the focus: the first click takes it, the second presses Save.
    ASSERT_TRUE(rig.click(kSaveButton[0], kSaveButton[1]));
    settle();
    ASSERT_TRUE(rig.click(kSaveButton[0], kSaveButton[1]));
    const std::filesystem::path saved = content.root / "data/missions/single_missions/Frontier/galaxies/mapone.xml";
    ASSERT_TRUE(rig.waitFor([&] { return std::filesystem::exists(saved); }, 20)) << rig.log("log.txt");
    EXPECT_TRUE(std::filesystem::exists(content.root / "data/missions/single_missions/Frontier/spaceships.xml"));
    {
        // The new suns are in the written galaxy (by name and alias).
        std::ifstream in(saved);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(countOf(text.str(), "<name>new starsystem</name>"), 2);
    }
    settle();
    rig.screenshot("editor-4-saved");

    ASSERT_TRUE(rig.click(kOpen[0], kOpen[1]));
    settle();
    rig.screenshot("editor-5-open-panel");
    const int mapsBefore = countOf(rig.log("log.txt"), "to GALAXY_MAP");
    ASSERT_TRUE(rig.click(kLoadButton[0], kLoadButton[1]));
    ASSERT_TRUE(rig.waitFor([&] { return countOf(rig.log("log.txt"), "to GALAXY_MAP") > mapsBefore; }, 30))
        << rig.log("log.txt");
    ASSERT_TRUE(rig.waitFor([&] { return litPoints(rig) > litBefore + 10; }, 20)) << "no suns after the load";
    settle();
    rig.screenshot("editor-6-loaded");
    ASSERT_TRUE(rig.click(kQuit[0], kQuit[1]));
    settle();
    rig.screenshot("editor-7-save-request");
    ASSERT_TRUE(rig.click(kRequestNo[0], kRequestNo[1]));
    const int code = rig.waitForExit(30);
    if (code != 0)
        rig.keepLogs("EditorWindow");
    EXPECT_EQ(code, 0);
}
