// The editor's context panels on the real game window, started with -editor in a temporary copy of content/:
// on the shipped galaxy a right click on a sun opens its star-system panel at the cursor, with Active and
// Explored; in its star system a right click on empty space offers the creation buttons, a new planet's right
// click opens the planet menu beside the cursor, centred vertically, a click on the size slider's far end shows
// the largest size, and a left click on empty space puts the menu away; opened again, its manage button shows
// the planet management screen in place of the editor's overlays (its finances panel slides open there), whose
// Back brings the editor back as it was, the planet hovered again under the pointer. Each stop is kept as a
// screenshot.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "ContentCopy.h"
#include "EditorMapSuns.h"
#include "GameWindowRig.h"

namespace {

// The reference layout (1280 x 720, the window's size), from gui/overlays/Editor.xml.
const int kOpen[] = {172, 24};
const int kLoadButton[] = {570, 432};
const int kQuit[] = {508, 24};
const int kRequestNo[] = {640, 402};
const int kStar[] = {640, 360};
// The unit line of the star-system name panel: it names the hovered unit.
const int kUnitLine[] = {656, 64, 880, 92};
const int kWindow[] = {1280, 720};
// The star-system panel and the planet menu: outer sizes, and where their elements lie inside.
const int kSystemPanel[] = {300, 236};
const int kSystemActive[] = {77, 155};
const int kSystemCancel[] = {243, 205};
const int kPlanetMenu[] = {370, 490};
// The panel over empty space and its Planet button.
const int kEmptyPanel[] = {160, 200};
const int kEmptyPlanet[] = {80, 25};
// The size slider's track runs from x 126 to 276 in the menu, its row at y 372; its label right of it.
const int kSizeSliderEnd[] = {274, 382};
const int kSizeLabel[] = {282, 372, 358, 396};
// The menu's manage button; on the planet management screen (gui/overlays/PlanetManagement.xml) its west
// panel (left, top, right, bottom) and the Back button of its east panel.
const int kManage[] = {301, 419};
const int kPlanetWestPanel[] = {8, 40, 392, 672};
const int kPlanetBack[] = {1042, 91};
// The finances panel's small row, and below it the rows that its opening slides down.
const int kFinancesSmall[] = {100, 331};
const int kRowsBelowFinances[] = {8, 350, 392, 560};
// The editor's menu bar, which the planet screen takes the place of.
const int kMenuBar[] = {0, 0, 1279, 47};

void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(500)); }

bool xdo(const GameWindowRig& rig, const std::string& commands)
{
    const std::string id = std::to_string(rig.window());
    return std::system(("xdotool windowfocus --sync " + id + " " + commands).c_str()) == 0;
}

std::string moveCommand(const GameWindowRig& rig, int x, int y)
{
    return "mousemove --window " + std::to_string(rig.window()) + " " + std::to_string(x) + " " + std::to_string(y);
}

// Straight moves from where the pointer is: pinning it in a corner would pan the map.
bool glide(const GameWindowRig& rig, int x, int y) { return xdo(rig, moveCommand(rig, x, y) + " sleep 0.4"); }

bool clickHere(const GameWindowRig& rig, int x, int y, int button = 1)
{
    return xdo(rig, moveCommand(rig, x, y) + " sleep 0.4 click " + std::to_string(button) + " sleep 0.9");
}

using editor_map::sunsOf;

// Pixels of the box that differ between the two pictures by more than a faint flicker.
int changedIn(const GameWindowRig::Picture& a, const GameWindowRig::Picture& b, int x0, int y0, int x1, int y1)
{
    int count = 0;
    for (int y = std::max(0, y0); y <= std::min(a.height - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(a.width - 1, x1); ++x) {
            const size_t at = (static_cast<size_t>(y) * a.width + x) * 3;
            int difference = 0;
            for (int c = 0; c < 3; ++c)
                difference += std::abs(static_cast<int>(a.rgb[at + c]) - static_cast<int>(b.rgb[at + c]));
            count += difference > 45 ? 1 : 0;
        }
    return count;
}

// The centre of the changed pixels of the box; false for fewer than `least`.
bool changedCentre(const GameWindowRig::Picture& a, const GameWindowRig::Picture& b, int x0, int y0, int x1, int y1,
                   int least, GameWindowRig::Point& centre)
{
    long sx = 0, sy = 0, n = 0;
    for (int y = std::max(0, y0); y <= std::min(a.height - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(a.width - 1, x1); ++x)
            if (changedIn(a, b, x, y, x, y) > 0) {
                sx += x;
                sy += y;
                ++n;
            }
    if (n < least)
        return false;
    centre = {static_cast<int>(sx / n), static_cast<int>(sy / n)};
    return true;
}

// Of the box's border rows and columns, the share of points that changed: a drawn frame changes nearly all.
double frameChange(const GameWindowRig::Picture& a, const GameWindowRig::Picture& b, int x, int y, int w, int h)
{
    int changed = 0, total = 0;
    for (int i = 4; i < w - 4; i += 4) {
        changed += changedIn(a, b, x + i, y + 2, x + i, y + 6) > 0 ? 1 : 0;
        changed += changedIn(a, b, x + i, y + h - 6, x + i, y + h - 2) > 0 ? 1 : 0;
        total += 2;
    }
    for (int i = 4; i < h - 4; i += 4) {
        changed += changedIn(a, b, x + 2, y + i, x + 6, y + i) > 0 ? 1 : 0;
        changed += changedIn(a, b, x + w - 6, y + i, x + w - 2, y + i) > 0 ? 1 : 0;
        total += 2;
    }
    return total ? static_cast<double>(changed) / total : 0.0;
}

} // namespace

// Over 30 s: the shipped galaxy opened, then the map's and a star system's context panels each opened and read on its frame.
TEST(EditorContextWindow, AStarSystemPanelOnTheMapAndThePlanetMenuBesideTheCursor)
{
    GameWindowRig rig;
    if (!rig.open("EditorContextWindow"))
        GTEST_SKIP() << "no display: run under xvfb-run";
    ContentCopy content;
    rig.setWorkingFolder(content.root);
    ASSERT_TRUE(rig.startToMainMenu({"-editor", "-log"})) << rig.log("log.txt");
    settle();
    ASSERT_TRUE(rig.click(kOpen[0], kOpen[1]));
    settle();
    ASSERT_TRUE(rig.click(kLoadButton[0], kLoadButton[1]));
    ASSERT_TRUE(rig.waitFor([&] { return rig.logHas("log.txt", "to GALAXY_MAP"); }, 30)) << rig.log("log.txt");
    // In place: pinning the pointer in the window's corners would pan the map, on a slow frame by more than
    // it pans back, and take suns out of the picture.
    ASSERT_TRUE(rig.moveInPlace(640, 400));
    std::vector<GameWindowRig::Point> suns;
    ASSERT_TRUE(rig.waitFor([&] {
        settle();
        const std::vector<GameWindowRig::Point> now = sunsOf(rig.picture("editor-context-0-galaxy"));
        bool same = now.size() == suns.size() && now.size() == 4;
        for (size_t i = 0; same && i < now.size(); ++i)
            same = std::abs(now[i].x - suns[i].x) <= 1 && std::abs(now[i].y - suns[i].y) <= 1;
        suns = now;
        return same;
    }, 30)) << "the shipped galaxy's four suns are not drawn at rest: " << suns.size() << " found";

    // A right click on a sun: its panel at the cursor, kept inside the window.
    const GameWindowRig::Point sun = suns[0];
    ASSERT_TRUE(glide(rig, sun.x, sun.y));
    settle();
    const GameWindowRig::Picture map = rig.picture("editor-context-1-hovered");
    ASSERT_TRUE(clickHere(rig, sun.x, sun.y, 3));
    const int panelX = std::min(sun.x, kWindow[0] - kSystemPanel[0]);
    const int panelY = std::min(sun.y, kWindow[1] - kSystemPanel[1]);
    double frame = 0.0;
    EXPECT_TRUE(rig.waitFor([&] {
        settle();
        frame = frameChange(map, rig.picture("editor-context-2-starsystem-panel"), panelX, panelY, kSystemPanel[0],
                            kSystemPanel[1]);
        return frame > 0.6;
    }, 15)) << "no star-system panel framed at (" << panelX << ", " << panelY << "): " << frame;
    // Active flips the system's mark; Cancel puts the panel away.
    const GameWindowRig::Picture panel = rig.picture("editor-context-3-before-active");
    ASSERT_TRUE(clickHere(rig, panelX + kSystemActive[0], panelY + kSystemActive[1]));
    EXPECT_TRUE(rig.waitFor([&] {
        settle();
        return changedIn(panel, rig.picture("editor-context-3-active"), panelX + 12, panelY + 140, panelX + 142,
                         panelY + 170) > 30;
    }, 10)) << "the Active button did not change";
    ASSERT_TRUE(clickHere(rig, panelX + kSystemActive[0], panelY + kSystemActive[1]));
    ASSERT_TRUE(clickHere(rig, panelX + kSystemCancel[0], panelY + kSystemCancel[1]));
    EXPECT_TRUE(rig.waitFor([&] {
        settle();
        return frameChange(map, rig.picture("editor-context-4-cancelled"), panelX, panelY, kSystemPanel[0],
                           kSystemPanel[1]) < 0.3;
    }, 10)) << "the star-system panel stayed";

    // Into the star system; a planet right of the star from the tool bar.
    ASSERT_TRUE(glide(rig, sun.x, sun.y));
    ASSERT_TRUE(rig.doubleClick(sun.x, sun.y));
    ASSERT_TRUE(rig.waitFor([&] { return rig.logHas("log.txt", "to STARSYSTEM"); }, 20)) << rig.log("log.txt");
    ASSERT_TRUE(glide(rig, 400, 620));
    settle();
    settle();
    const GameWindowRig::Picture before = rig.picture("editor-context-5-before-planet");
    // A right click over empty space opens the creation panel there; its Planet button makes the planet.
    const int clickX = kStar[0] + 200;
    ASSERT_TRUE(clickHere(rig, clickX, kStar[1], 3));
    EXPECT_TRUE(rig.waitFor([&] {
        settle();
        return frameChange(before, rig.picture("editor-context-5a-creation-panel"), clickX, kStar[1],
                           kEmptyPanel[0], kEmptyPanel[1]) > 0.6;
    }, 10)) << "no creation panel at the cursor";
    ASSERT_TRUE(clickHere(rig, clickX + kEmptyPlanet[0], kStar[1] + kEmptyPlanet[1]));
    ASSERT_TRUE(glide(rig, 400, 620));
    GameWindowRig::Point body{};
    ASSERT_TRUE(rig.waitFor([&] {
        settle();
        return changedCentre(before, rig.picture("editor-context-6-planet"), clickX + 20, kStar[1] - 40, 1270,
                             kStar[1] + 40, 8, body);
    }, 20)) << "no new planet right of the star";

    // Hovered (the unit line above the view names it), then a right click on it: the menu beside the cursor,
    // centred vertically.
    settle();
    const GameWindowRig::Picture resting = rig.picture("editor-context-6a-resting");
    ASSERT_TRUE(glide(rig, body.x, body.y));
    GameWindowRig::Picture hovered;
    ASSERT_TRUE(rig.waitFor([&] {
        settle();
        hovered = rig.picture("editor-context-7-planet-hovered");
        return changedIn(resting, hovered, kUnitLine[0], kUnitLine[1], kUnitLine[2], kUnitLine[3]) > 20;
    }, 10)) << "the planet at (" << body.x << ", " << body.y << ") is not hovered";
    ASSERT_TRUE(xdo(rig, "click 3 sleep 0.9"));
    const int menuX = body.x + kPlanetMenu[0] > kWindow[0] ? body.x - kPlanetMenu[0] : body.x;
    const int menuY = kWindow[1] / 2 - kPlanetMenu[1] / 2;
    GameWindowRig::Picture menu;
    EXPECT_TRUE(rig.waitFor([&] {
        settle();
        menu = rig.picture("editor-context-8-planet-menu");
        frame = frameChange(hovered, menu, menuX, menuY, kPlanetMenu[0], kPlanetMenu[1]);
        return frame > 0.6;
    }, 15)) << "no planet menu framed at (" << menuX << ", " << menuY << ") for a planet at (" << body.x << ", "
            << body.y << "): " << frame;

    // The size slider's far end: the label shows another size.
    ASSERT_TRUE(clickHere(rig, menuX + kSizeSliderEnd[0], menuY + kSizeSliderEnd[1]));
    EXPECT_TRUE(rig.waitFor([&] {
        settle();
        return changedIn(menu, rig.picture("editor-context-9-largest-size"), menuX + kSizeLabel[0],
                         menuY + kSizeLabel[1], menuX + kSizeLabel[2], menuY + kSizeLabel[3]) > 10;
    }, 10)) << "the size label did not change";

    // A left click on empty space puts the menu away.
    const int emptyX = menuX > kWindow[0] / 2 ? 200 : 1100;
    ASSERT_TRUE(clickHere(rig, emptyX, 620));
    EXPECT_TRUE(rig.waitFor([&] {
        settle();
        return frameChange(hovered, rig.picture("editor-context-10-menu-gone"), menuX, menuY, kPlanetMenu[0],
                           kPlanetMenu[1]) < 0.3;
    }, 10)) << "the planet menu stayed";

    // The menu again; its manage button shows the planet management screen in place of the editor's overlays.
    settle();
    const GameWindowRig::Picture editorView = rig.picture("editor-context-11-before-manage");
    ASSERT_TRUE(glide(rig, body.x, body.y));
    ASSERT_TRUE(rig.waitFor([&] {
        settle();
        hovered = rig.picture("editor-context-11a-hovered-again");
        return changedIn(editorView, hovered, kUnitLine[0], kUnitLine[1], kUnitLine[2], kUnitLine[3]) > 20;
    }, 10)) << "the planet is not hovered before the menu opens again";
    ASSERT_TRUE(xdo(rig, "click 3 sleep 0.9"));
    EXPECT_TRUE(rig.waitFor([&] {
        settle();
        menu = rig.picture("editor-context-11b-planet-menu");
        return frameChange(hovered, menu, menuX, menuY, kPlanetMenu[0], kPlanetMenu[1]) > 0.6;
    }, 15)) << "no planet menu the second time";
    ASSERT_TRUE(clickHere(rig, menuX + kManage[0], menuY + kManage[1]));
    int westChanged = 0;
    int barChanged = 0;
    const int westArea = (kPlanetWestPanel[2] - kPlanetWestPanel[0]) * (kPlanetWestPanel[3] - kPlanetWestPanel[1]);
    const int barArea = (kMenuBar[2] - kMenuBar[0]) * (kMenuBar[3] - kMenuBar[1]);
    EXPECT_TRUE(rig.waitFor([&] {
        settle();
        const GameWindowRig::Picture screen = rig.picture("editor-context-12-planet-screen");
        westChanged = changedIn(editorView, screen, kPlanetWestPanel[0], kPlanetWestPanel[1], kPlanetWestPanel[2],
                                kPlanetWestPanel[3]);
        barChanged = changedIn(editorView, screen, kMenuBar[0], kMenuBar[1], kMenuBar[2], kMenuBar[3]);
        return westChanged > westArea / 3 && barChanged > barArea / 10;
    }, 20)) << "no planet screen over the editor: " << westChanged << " of the west panel's pixels and "
            << barChanged << " of the menu bar's changed" << rig.log("log.txt");
    // The finances panel slides open: the GUI animator runs in the editor too.
    const GameWindowRig::Picture closed = rig.picture("editor-context-12a-finances-closed");
    ASSERT_TRUE(clickHere(rig, kFinancesSmall[0], kFinancesSmall[1]));
    ASSERT_TRUE(glide(rig, 700, 600));
    int slid = 0;
    EXPECT_TRUE(rig.waitFor([&] {
        settle();
        slid = changedIn(closed, rig.picture("editor-context-12b-finances-open"), kRowsBelowFinances[0],
                         kRowsBelowFinances[1], kRowsBelowFinances[2], kRowsBelowFinances[3]);
        return slid > 2000;
    }, 15)) << "the finances panel did not open: " << slid << " pixels below it changed";

    // Back: the editor's overlays return over the view as it stood, and the view hears the pointer again.
    ASSERT_TRUE(clickHere(rig, kPlanetBack[0], kPlanetBack[1]));
    ASSERT_TRUE(glide(rig, emptyX, 620));
    GameWindowRig::Picture returned;
    EXPECT_TRUE(rig.waitFor([&] {
        settle();
        returned = rig.picture("editor-context-13-back-in-the-editor");
        westChanged = changedIn(editorView, returned, kPlanetWestPanel[0], kPlanetWestPanel[1], kPlanetWestPanel[2],
                                kPlanetWestPanel[3]);
        barChanged = changedIn(editorView, returned, kMenuBar[0], kMenuBar[1], kMenuBar[2], kMenuBar[3]);
        return westChanged < westArea / 50 && barChanged < barArea / 50;
    }, 20)) << "the editor did not come back as it was: " << westChanged << " of the west panel's pixels and "
            << barChanged << " of the menu bar's differ";
    ASSERT_TRUE(glide(rig, body.x, body.y));
    EXPECT_TRUE(rig.waitFor([&] {
        settle();
        return changedIn(returned, rig.picture("editor-context-14-hovered-after-back"), kUnitLine[0], kUnitLine[1],
                         kUnitLine[2], kUnitLine[3]) > 20;
    }, 10)) << "after the planet screen the planet at (" << body.x << ", " << body.y << ") is not hovered";
    ASSERT_TRUE(glide(rig, emptyX, 620));

    ASSERT_TRUE(clickHere(rig, kQuit[0], kQuit[1]));
    settle();
    ASSERT_TRUE(rig.click(kRequestNo[0], kRequestNo[1]));
    const int code = rig.waitForExit(30);
    if (code != 0)
        rig.keepLogs("EditorContextWindow");
    EXPECT_EQ(code, 0);
}
