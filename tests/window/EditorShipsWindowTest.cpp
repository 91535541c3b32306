// Ships in the editor on the real game window, started with -editor in a temporary copy of content/: the
// shipped galaxy opened, a star system opened by a double click, the spaceships toggle shows the spawn and
// fleet panels; a category and a layout picked, creating mode on, and a click in the star system puts a ship
// icon at the cursor. The ship designer opens from the panel on a new layout and closes back to the editor,
// and the fleet manager opens on the editor's ships. Each stop is kept as a screenshot.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "ContentCopy.h"
#include "EditorMapSuns.h"
#include "GameWindowRig.h"

namespace {

// Element centres of the reference layout (1280 x 720, the window's size), from gui/overlays/Editor.xml.
const int kOpen[] = {172, 24};
const int kLoadButton[] = {570, 432};
const int kSpaceshipsToggle[] = {1246, 24};
const int kSaveAs[] = {396, 24};
const int kSaveCancel[] = {717, 447};
// The spawn panel lies at (8, 148), below the star-system tool bar; its parts below are offsets of that.
const int kPanel[] = {8, 148};
const int kCategoryRow0[] = {kPanel[0] + 160, kPanel[1] + 150 + 17};
const int kLayoutRow0[] = {kPanel[0] + 160, kPanel[1] + 292 + 17};
const int kRowStep = 23;
// The categories in name order: the two factions', the layouts file's "custom", the spawners' "raiders".
const int kCustomRow = 2;
// The shipped galaxy's layouts have no hull, which shows nothing: the copy's layouts file gets a corvette.
const char* const kCorvette =
    "<layouts category=\"custom\"><layout><id>900</id><name>Corvette</name><internal>false</internal>"
    "<hull>Humans/ShipHull/Corvette</hull><components>"
    "<component><componentId>Humans/Engine/SmallEngine_1</componentId>"
    "<layoutPosition x=\"8\" y=\"5\" orientation=\"horizontal\"/></component>"
    "<component><componentId>Humans/Energy/SmallReactor_1</componentId>"
    "<layoutPosition x=\"8\" y=\"4\" orientation=\"horizontal\"/></component>"
    "</components><modules></modules><version>1</version></layout></layouts>";
const int kCreatingMode[] = {kPanel[0] + 264, kPanel[1] + 476};
const int kOpenDesigner[] = {kPanel[0] + 252, kPanel[1] + 18};
const int kOpenFleetManager[] = {kPanel[0] + 170, kPanel[1] + 541};
const int kDesignerClose[] = {40 + 1056 + 64, 72 + 12 + 14};
const int kFleetManagerClose[] = {40 + 1040 + 70, 76 + 12 + 16};

void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(800)); }

int changedIn(const GameWindowRig::Picture& a, const GameWindowRig::Picture& b, int left, int top, int right,
              int bottom)
{
    if (a.width != b.width || a.height != b.height)
        return 0;
    int changed = 0;
    for (int y = std::max(0, top); y <= std::min(a.height - 1, bottom); ++y)
        for (int x = std::max(0, left); x <= std::min(a.width - 1, right); ++x) {
            const size_t at = (static_cast<size_t>(y) * a.width + x) * 3;
            const int d = std::abs(a.rgb[at] - b.rgb[at]) + std::abs(a.rgb[at + 1] - b.rgb[at + 1]) +
                          std::abs(a.rgb[at + 2] - b.rgb[at + 2]);
            changed += d > 60 ? 1 : 0;
        }
    return changed;
}

// The first sun (its glowing core) on the map right of the file menu's buttons.
bool findSun(const GameWindowRig::Picture& shot, GameWindowRig::Point& sun)
{
    for (const GameWindowRig::Point& found : editor_map::sunsOf(shot))
        if (found.x >= 380 && found.y >= 80 && found.y < 640) {
            sun = found;
            return true;
        }
    return false;
}

// Over 30 s: a ship placed, then the fleet panel, the ship designer and the fleet manager each opened and closed.
TEST(EditorShipsWindow, APlacedShipTheShipDesignerAndTheFleetManager)
{
    GameWindowRig rig;
    if (!rig.open("EditorShipsWindow"))
        GTEST_SKIP() << "no display: run under xvfb-run";
    ContentCopy content;
    ASSERT_TRUE(content.replace("data/editor/EditorLayouts.xml", "<layouts category=\"custom\"/>", kCorvette));
    rig.setWorkingFolder(content.root);
    ASSERT_TRUE(rig.startToMainMenu({"-editor", "-log"})) << rig.log("log.txt");
    settle();

    // The shipped galaxy, then its first sun's star system.
    ASSERT_TRUE(rig.click(kOpen[0], kOpen[1]));
    settle();
    ASSERT_TRUE(rig.click(kLoadButton[0], kLoadButton[1]));
    ASSERT_TRUE(rig.waitFor([&] { return rig.logHas("log.txt", "to GALAXY_MAP"); }, 30)) << rig.log("log.txt");
    ASSERT_TRUE(rig.moveInPlace(640, 400));
    GameWindowRig::Point sun{};
    ASSERT_TRUE(rig.waitFor([&] {
        settle();
        return findSun(rig.picture("editor-ships-0-galaxy"), sun);
    }, 30)) << "no sun drawn";
    settle();
    ASSERT_TRUE(findSun(rig.picture("editor-ships-0-galaxy"), sun));
    ASSERT_TRUE(rig.doubleClick(sun.x, sun.y));
    ASSERT_TRUE(rig.waitFor([&] { return rig.logHas("log.txt", "to STARSYSTEM"); }, 30)) << rig.log("log.txt");
    settle();
    settle();

    // The spaceships toggle shows the spawn panel.
    const GameWindowRig::Picture before = rig.picture("editor-ships-1-starsystem");
    ASSERT_TRUE(rig.clickInPlace(kSpaceshipsToggle[0], kSpaceshipsToggle[1]));
    ASSERT_TRUE(rig.waitFor([&] {
        return changedIn(before, rig.picture("editor-ships-2-panel"), kPanel[0], kPanel[1] + 150, kPanel[0] + 330,
                         kPanel[1] + 590) > 2000;
    }, 10)) << "the spawn panel did not show";
    settle();
    rig.screenshot("editor-ships-2-panel");

    // Save as over the spawn panel: the dialog (at 340, 210, 600 x 270) is drawn above it, its left frame
    // the mirror of its right one.
    ASSERT_TRUE(rig.clickInPlace(kSaveAs[0], kSaveAs[1]));
    settle();
    const GameWindowRig::Picture dialog = rig.picture("editor-ships-2a-save-dialog");
    ASSERT_EQ(dialog.width, 1280);
    int unlike = 0;
    for (int y = 230; y < 460; ++y)
        for (int i = 0; i < 6; ++i) {
            const size_t left = (static_cast<size_t>(y) * dialog.width + 340 + i) * 3;
            const size_t right = (static_cast<size_t>(y) * dialog.width + 939 - i) * 3;
            int d = 0;
            for (int c = 0; c < 3; ++c)
                d += std::abs(dialog.rgb[left + c] - dialog.rgb[right + c]);
            unlike += d > 60 ? 1 : 0;
        }
    EXPECT_LT(unlike, 40) << "the save dialog's left frame is covered (" << unlike << " of 1380 points differ)";
    ASSERT_TRUE(rig.clickInPlace(kSaveCancel[0], kSaveCancel[1]));
    settle();

    // The layouts file's category, its corvette, then creating mode.
    ASSERT_TRUE(rig.clickInPlace(kCategoryRow0[0], kCategoryRow0[1] + kCustomRow * kRowStep));
    settle();
    ASSERT_TRUE(rig.clickInPlace(kLayoutRow0[0], kLayoutRow0[1]));
    settle();
    ASSERT_TRUE(rig.clickInPlace(kCreatingMode[0], kCreatingMode[1]));
    settle();
    rig.screenshot("editor-ships-3-creating");

    // A click in empty space of the star system: a ship icon appears at the cursor.
    GameWindowRig::Picture shot = rig.picture("editor-ships-3-creating");
    const GameWindowRig::Point spot = GameWindowRig::darkPoint(shot, {420, 160, 940, 600});
    // The pointer stands away while the spot is looked at: it must not be taken for the icon.
    ASSERT_TRUE(rig.moveInPlace(spot.x + 120, spot.y + 90));
    settle();
    const GameWindowRig::Picture empty = rig.picture("editor-ships-4-before-click");
    ASSERT_TRUE(rig.moveInPlace(spot.x, spot.y));
    settle();
    ASSERT_TRUE(rig.clickInPlace(spot.x, spot.y));
    ASSERT_TRUE(rig.moveInPlace(spot.x + 120, spot.y + 90));
    int changed = 0;
    EXPECT_TRUE(rig.waitFor([&] {
        changed = changedIn(empty, shot = rig.picture("editor-ships-5-ship"), spot.x - 30, spot.y - 30, spot.x + 30,
                            spot.y + 30);
        return changed >= 40;
    }, 15)) << "no ship icon at (" << spot.x << ", " << spot.y << "): " << changed << " pixels changed\n"
        << rig.log("log.txt");
    settle();
    rig.screenshot("editor-ships-5-ship");

    // The ship designer on a new layout, and back.
    const GameWindowRig::Picture editorView = rig.picture("editor-ships-6-before-designer");
    ASSERT_TRUE(rig.clickInPlace(kOpenDesigner[0], kOpenDesigner[1]));
    ASSERT_TRUE(rig.waitFor([&] {
        return changedIn(editorView, rig.picture("editor-ships-7-designer"), 400, 150, 900, 600) > 20000;
    }, 20)) << "the ship designer did not open";
    settle();
    rig.screenshot("editor-ships-7-designer");
    ASSERT_TRUE(rig.clickInPlace(kDesignerClose[0], kDesignerClose[1]));
    ASSERT_TRUE(rig.waitFor([&] {
        return changedIn(editorView, rig.picture("editor-ships-8-back"), 400, 150, 900, 600) < 2000;
    }, 20)) << "the spawn panel is not back after the designer";
    settle();
    rig.screenshot("editor-ships-8-back");

    // The fleet manager on the editor's fleets and ships.
    ASSERT_TRUE(rig.clickInPlace(kOpenFleetManager[0], kOpenFleetManager[1]));
    ASSERT_TRUE(rig.waitFor([&] {
        return changedIn(editorView, rig.picture("editor-ships-9-fleet-manager"), 400, 150, 900, 600) > 20000;
    }, 20)) << "the fleet manager did not open";
    settle();
    rig.screenshot("editor-ships-9-fleet-manager");
    ASSERT_TRUE(rig.clickInPlace(kFleetManagerClose[0], kFleetManagerClose[1]));
    settle();
    rig.screenshot("editor-ships-10-closed");
}

} // namespace
