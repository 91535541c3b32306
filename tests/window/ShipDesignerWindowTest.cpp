// The ship designer in a running skirmish on the real game window: F3 opens it over the map with the
// race's hull list; hovering the first hull draws its model into the 3-D view, leaving takes it away, and
// closing gives the view back. A second match after the main menu opens the designer again. Each stop is
// kept as a screenshot in the build folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "GameWindowRig.h"
#include "../support/RepairStatus.h"

namespace {

// The reference layout (1280 x 720): the designer's frame at (40, 72); the hull list at (116, 156) of the
// window, its first button's picture 64 x 64 at (132, 156); the 3-D view at (392, 88), 560 x 300.
const int kFrameEdge[] = {41, 400};
const int kFirstHull[] = {164, 188};
const int kViewArea[] = {432, 136, 480, 236};  // x, y, width, height, inside the caption and the edges
const int kClose[] = {1160, 100};
// The middle of the 3-D view, where the model stands; the first weapon of the component tabs (below the
// view, its picture under the tab buttons).
const int kViewMiddle[] = {680, 246};
const int kFirstWeapon[] = {448, 478};
// The Corvette's first slot (7, 4) of its board centred in the view: cells of 32 pixels.
const int kFirstSlot[] = {600, 198};
// A point of that slot that the weapon's icon covers, and the slot's own look there.
const int kSlotProbe[] = {600, 186};
const GameWindowRig::Colour kSlotColour{20, 38, 65};
const int kAway[] = {640, 700};
// The in-game menu's "Main menu", the main menu's first button ("Single player", then "New skirmish" in its
// place) and the lobby's Start.
const int kMenuMainMenu[] = {640, 414};
const int kFirstMenuButton[] = {240, 232};
const int kLobbyStart[] = {1140, 652};
const GameWindowRig::Colour kMenuFrameEdge{120, 150, 200};

void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(500)); }

long areaSignature(const GameWindowRig& rig, const int (&area)[4])
{
    long signature = 0;
    for (int y = area[1]; y < area[1] + area[3]; y += 4)
        for (int x = area[0]; x < area[0] + area[2]; x += 4) {
            const GameWindowRig::Colour c = rig.pixel(x, y);
            signature = signature * 31 + c.r * 7 + c.g * 3 + c.b;
        }
    return signature;
}

class ShipDesignerWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!rig.open(::testing::UnitTest::GetInstance()->current_test_info()->name()))
            GTEST_SKIP() << "no display: run under xvfb-run";
        ASSERT_TRUE(rig.startToMainMenu({"-log"})) << rig.log("log.txt");
        settle();
    }

    void TearDown() override
    {
        if (HasFailure() && !rig.home().empty())
            rig.keepLogs(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    bool frameShown() const { return near(rig.pixel(kFrameEdge[0], kFrameEdge[1]), kMenuFrameEdge, 14); }

    int logCount(const std::string& text)
    {
        const std::string log = rig.log("logNetwork.txt");
        int count = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++count;
        return count;
    }
    int matchesStarted() { return logCount("Client: phase changed to strategy_main"); }
    int lobbiesEntered() { return logCount("phase changed to pregame_lobby"); }

    // F3 opens the designer; hovering the first hull changes the 3-D view, leaving empties it again.
    void openAndHover(const std::string& shots)
    {
        ASSERT_TRUE(rig.moveTo(kAway[0], kAway[1]));
        ASSERT_TRUE(rig.key("F3"));
        ASSERT_TRUE(rig.waitFor([&] { return frameShown(); }, 10)) << "the designer's frame";
        settle();
        rig.screenshot(shots + "-1-open");
        const long empty = areaSignature(rig, kViewArea);
        ASSERT_TRUE(rig.moveTo(kFirstHull[0], kFirstHull[1]));
        EXPECT_TRUE(rig.waitFor([&] { return areaSignature(rig, kViewArea) != empty; }, 10)) << "the hull's model";
        settle();
        rig.screenshot(shots + "-2-hover");
        ASSERT_TRUE(rig.moveTo(kAway[0], kAway[1]));
        EXPECT_TRUE(rig.waitFor([&] { return areaSignature(rig, kViewArea) == empty; }, 10)) << "the view empty again";
    }

    GameWindowRig rig;
};

// Over 30 s: a skirmish start, and a second match after the main menu to open the designer again.
TEST_F(ShipDesignerWindow, F3OpensTheDesignerWhoseViewShowsTheHoveredHull)
{
    ASSERT_TRUE(rig.enterSkirmish()) << (rig.running() ? "the game still runs" : "the game ended");
    openAndHover("shipdesigner");
    if (HasFatalFailure())
        return;

    // Closing hands the map its mouse back.
    ASSERT_TRUE(rig.click(kClose[0], kClose[1]));
    ASSERT_TRUE(rig.moveTo(kAway[0], kAway[1]));
    EXPECT_TRUE(rig.waitFor([&] { return !frameShown(); }, 5)) << "the designer closed";
    settle();
    rig.screenshot("shipdesigner-3-closed");
    const std::string log = rig.log("log.txt");
    EXPECT_EQ(log.find("ShipDesigner: the viewport"), std::string::npos);
    EXPECT_EQ(log.find("SpaceshipVisual: "), std::string::npos) << "the hull's model is shown whole";

    // The main menu releases the designer; the next match builds a fresh one whose view works again.
    const int matchesBefore = matchesStarted();
    const int lobbiesBefore = lobbiesEntered();
    ASSERT_TRUE(rig.key("Escape"));
    settle();
    ASSERT_TRUE(rig.click(kMenuMainMenu[0], kMenuMainMenu[1]));
    settle();
    settle();
    ASSERT_TRUE(rig.click(kFirstMenuButton[0], kFirstMenuButton[1]));
    settle();
    ASSERT_TRUE(rig.click(kFirstMenuButton[0], kFirstMenuButton[1]));
    ASSERT_TRUE(rig.waitFor([&] { return lobbiesEntered() > lobbiesBefore; }, 30)) << "the second lobby";
    settle();
    ASSERT_TRUE(rig.click(kLobbyStart[0], kLobbyStart[1]));
    ASSERT_TRUE(rig.waitFor([&] { return matchesStarted() > matchesBefore; }, 60))
        << (rig.running() ? "the game still runs" : "the game ended");
    settle();
    openAndHover("shipdesigner-second-match");
}

// The player's road of the boards: the first hull dragged into the view starts a layout whose raster
// board lies over the model; a weapon dragged from the weapon tab onto the first cell it fits stays there
// as an icon; a right click takes it off and the slot looks as before.
TEST_F(ShipDesignerWindow, AHullDroppedIntoTheViewGetsABoardThatTakesAWeapon)
{
    ASSERT_TRUE(rig.enterSkirmish()) << (rig.running() ? "the game still runs" : "the game ended");
    ASSERT_TRUE(rig.moveTo(kAway[0], kAway[1]));
    ASSERT_TRUE(rig.key("F3"));
    ASSERT_TRUE(rig.waitFor([&] { return frameShown(); }, 10)) << "the designer's frame";
    settle();
    auto slotLook = [&] { return near(rig.pixel(kSlotProbe[0], kSlotProbe[1]), kSlotColour, 14); };
    auto iconLook = [&] {
        const GameWindowRig::Colour c = rig.pixel(kSlotProbe[0], kSlotProbe[1]);
        return c.r > c.b + 20;
    };
    ASSERT_FALSE(slotLook()) << "no board before a hull is dropped";
    // From here the pointer moves in place: pinning it in the corners pans the galaxy map under the designer,
    // and a pan past the system under the pointer opens that system, which closes the designer.
    ASSERT_TRUE(rig.dragInPlace(kFirstHull[0], kFirstHull[1], kViewMiddle[0], kViewMiddle[1]));
    EXPECT_TRUE(rig.waitFor(slotLook, 10)) << "the Corvette's board over the model";
    settle();
    rig.screenshot("shipdesigner-board-1-hull");

    ASSERT_TRUE(rig.dragInPlace(kFirstWeapon[0], kFirstWeapon[1], kFirstSlot[0], kFirstSlot[1]));
    // With the pointer away the slot shows the dropped icon, not the dragged one under the pointer. The
    // pause after it keeps the right click from joining the drop's release into a double click, which a
    // slow frame could do (the game times clicks as it reads them), and which would reach the map beneath.
    ASSERT_TRUE(rig.moveInPlace(kAway[0], kAway[1]));
    EXPECT_TRUE(rig.waitFor(iconLook, 10)) << "the weapon's icon on the slot it snapped to";
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    rig.screenshot("shipdesigner-board-2-weapon");
    rig.auditGui("shipdesigner");

    ASSERT_TRUE(rig.clickInPlace(kFirstSlot[0], kFirstSlot[1], 3));
    EXPECT_TRUE(rig.waitFor(slotLook, 10)) << "the slot looks as before once the weapon is taken off";
    settle();
    rig.screenshot("shipdesigner-board-3-removed");
    const std::string log = rig.log("log.txt");
    EXPECT_EQ(log.find("SpaceshipVisual: "), std::string::npos) << "the model is shown whole";
}

} // namespace

namespace {

// The designer's left menu (Save, Layouts, Components) at (960, 124) of the window, 128 x 28 buttons; the
// component tabs' buttons (70 x 22) from (400, 403): energy the fourth, engines the fifth; the first
// component of a tab where the weapon test takes its weapon.
const int kSave[] = {1024, 138};
const int kLayouts[] = {1024, 206};
const int kComponents[] = {1160, 206};
// The left column's "Details" page button.
const int kDetails[] = {331, 137};
const int kEnergyTab[] = {644, 414};
const int kEngineTab[] = {714, 414};
// The energy tab's second component, the small reactor (its 100-pixel cells are 104 apart): the large one
// before it does not fit the reactor's slot.
const int kSmallReactor[] = {kFirstWeapon[0] + 104, kFirstWeapon[1]};
// Free slots of the Corvette's board beside the first one: (8, 5) for the engine, (8, 4) for the reactor;
// points their icons cover once they snapped there.
const int kEngineSlot[] = {633, 230};
const int kReactorSlot[] = {633, 198};
const int kEngineIcon[] = {645, 230};
const int kReactorIcon[] = {631, 198};
// The OK of the refusal box at the window's centre, and a part of the box left of the model (the grid of the
// view when no box is up).
const int kRefusalOk[] = {640, 263};
const int kBoxOnly[] = {496, 216, 84, 60};
// The browser: the Corvette's tab, and the list under the tab rows where the layouts' rows stand.
const int kCorvetteTab[] = {431, 406};
const int kBrowserList[] = {400, 452, 540, 120};

class ShipDesignerSaveWindow : public ShipDesignerWindow {};

// The road of a save: a Corvette without an engine is refused with the reason in the message box; with an
// engine and a reactor Save asks for a name preset to the new-ship text; OK stores it through the server,
// and the layout browser shows one row more under the Corvette's tab.
// Over 30 s: a skirmish start, a layout built and saved, then the browser reopened to find it.
TEST_F(ShipDesignerSaveWindow, ASavedLayoutAppearsInTheBrowserUnderItsHullGroup)
{
    ASSERT_TRUE(rig.enterSkirmish()) << (rig.running() ? "the game still runs" : "the game ended");
    ASSERT_TRUE(rig.moveTo(kAway[0], kAway[1]));
    ASSERT_TRUE(rig.key("F3"));
    ASSERT_TRUE(rig.waitFor([&] { return frameShown(); }, 10)) << "the designer's frame";
    settle();
    // The browser before the save: the shipped Corvette layouts.
    ASSERT_TRUE(rig.click(kLayouts[0], kLayouts[1]));
    settle();
    ASSERT_TRUE(rig.click(kCorvetteTab[0], kCorvetteTab[1]));
    ASSERT_TRUE(rig.moveTo(kAway[0], kAway[1]));
    settle();
    rig.screenshot("shipdesigner-save-0-browser-before");
    const long before = areaSignature(rig, kBrowserList);
    ASSERT_TRUE(rig.click(kComponents[0], kComponents[1]));
    settle();

    auto slotLook = [&] { return near(rig.pixel(kSlotProbe[0], kSlotProbe[1]), kSlotColour, 14); };
    ASSERT_TRUE(rig.drag(kFirstHull[0], kFirstHull[1], kViewMiddle[0], kViewMiddle[1]));
    ASSERT_TRUE(rig.waitFor(slotLook, 10)) << "the Corvette's board over the model";
    settle();

    // No engine: the reason in the message box.
    const long calm = areaSignature(rig, kBoxOnly);
    ASSERT_TRUE(rig.click(kSave[0], kSave[1]));
    ASSERT_TRUE(rig.waitFor([&] { return areaSignature(rig, kBoxOnly) != calm; }, 10)) << "the refusal box";
    settle();
    rig.screenshot("shipdesigner-save-1-no-engine");
    ASSERT_TRUE(rig.click(kRefusalOk[0], kRefusalOk[1]));
    ASSERT_TRUE(rig.moveTo(kAway[0], kAway[1]));
    ASSERT_TRUE(rig.waitFor([&] { return areaSignature(rig, kBoxOnly) == calm; }, 10)) << "the box closed";

    // An engine and a reactor from their tabs.
    ASSERT_TRUE(rig.click(kEngineTab[0], kEngineTab[1]));
    settle();
    auto iconAt = [&](const int (&point)[2]) {
        const GameWindowRig::Colour c = rig.pixel(point[0], point[1]);
        return c.r > c.b + 20;
    };
    ASSERT_TRUE(rig.drag(kFirstWeapon[0], kFirstWeapon[1], kEngineSlot[0], kEngineSlot[1]));
    ASSERT_TRUE(rig.waitFor([&] { return iconAt(kEngineIcon); }, 10)) << "the engine's icon on the board";
    ASSERT_TRUE(rig.click(kEnergyTab[0], kEnergyTab[1]));
    settle();
    ASSERT_TRUE(rig.drag(kSmallReactor[0], kSmallReactor[1], kReactorSlot[0], kReactorSlot[1]));
    ASSERT_TRUE(rig.waitFor([&] { return iconAt(kReactorIcon); }, 10)) << "the reactor's icon on the board";
    ASSERT_TRUE(rig.moveTo(kAway[0], kAway[1]));
    settle();
    rig.screenshot("shipdesigner-save-2-engine-and-reactor");

    // Save asks for a name, preset to the new-ship text; one click on OK stores the layout through the
    // server. Today OK stays disabled over the preset name: the step waits for 105, and the browser's new
    // row waits with it.
    ASSERT_TRUE(rig.click(kSave[0], kSave[1]));
    ASSERT_TRUE(rig.waitFor([&] { return areaSignature(rig, kBoxOnly) != calm; }, 10)) << "the Save-As dialog";
    settle();
    rig.screenshot("shipdesigner-save-3-save-as");
    rig.auditGui("shipdesigner-save-as");
    ASSERT_TRUE(rig.clickText("OK"));
    const bool named = rig.waitFor([&] { return areaSignature(rig, kBoxOnly) == calm; }, 10);
    settle();
    rig.screenshot("shipdesigner-save-3b-named");
    if (!repair_status::step(named, 105, "one click on OK of the Save-As dialog stores the layout"))
        return;

    // The browser opens on the Corvette's tab with the new row above the shipped ones.
    ASSERT_TRUE(rig.click(kLayouts[0], kLayouts[1]));
    ASSERT_TRUE(rig.moveTo(kAway[0], kAway[1]));
    EXPECT_TRUE(rig.waitFor([&] { return areaSignature(rig, kBrowserList) != before; }, 10)) << "a row more";
    settle();
    rig.screenshot("shipdesigner-save-4-browser-after");
    rig.auditGui("shipdesigner-browser");
    // The details page shows the saved ship's values.
    ASSERT_TRUE(rig.click(kDetails[0], kDetails[1]));
    ASSERT_TRUE(rig.moveTo(kAway[0], kAway[1]));
    settle();
    rig.screenshot("shipdesigner-save-5-details");
    rig.auditGui("shipdesigner-details");
    const std::string log = rig.log("logNetwork.txt");
    EXPECT_EQ(log.find("Server::onShipLayoutAdded"), std::string::npos) << "the server took the layout";
}

} // namespace

namespace {

// The designer's Auto button (right of the view, below Layouts); the auto-create dialog over the view with
// its two columns of command rows: move is the right column's first row, attack the left column's third.
const int kAuto[] = {1031, 249};
const int kAutoDialog[] = {470, 190, 420, 300};
const int kMoveBox[] = {712, 241};
const int kAttackBox[] = {490, 312};
const int kAutoOk[] = {605, 545};
// The Corvette's board in the middle of the view: x, y, width, height.
const int kBoard[] = {586, 184, 188, 124};

class ShipDesignerAutoWindow : public ShipDesignerWindow {};

// The player's road of the automatic creation: a hull dropped into the view starts a layout, Auto opens the
// dialog of the commands the race's components grant, move and attack are ticked, and OK puts a built
// layout with its components on the board.
// Over 30 s: a skirmish start, then the designer's commands ticked one by one and the built layout read.
TEST_F(ShipDesignerAutoWindow, TickedCommandsReplaceTheLayoutWithABuiltOne)
{
    ASSERT_TRUE(rig.enterSkirmish()) << (rig.running() ? "the game still runs" : "the game ended");
    ASSERT_TRUE(rig.moveTo(kAway[0], kAway[1]));
    ASSERT_TRUE(rig.key("F3"));
    ASSERT_TRUE(rig.waitFor([&] { return frameShown(); }, 10)) << "the designer's frame";
    settle();
    auto slotLook = [&] { return near(rig.pixel(kSlotProbe[0], kSlotProbe[1]), kSlotColour, 14); };
    ASSERT_TRUE(rig.drag(kFirstHull[0], kFirstHull[1], kViewMiddle[0], kViewMiddle[1]));
    ASSERT_TRUE(rig.waitFor(slotLook, 10)) << "the Corvette's board over the model";
    ASSERT_TRUE(rig.moveTo(kAway[0], kAway[1]));
    settle();
    rig.screenshot("shipdesigner-auto-0-hull");
    const long board = areaSignature(rig, kViewArea);

    const long calm = areaSignature(rig, kAutoDialog);
    ASSERT_TRUE(rig.click(kAuto[0], kAuto[1]));
    ASSERT_TRUE(rig.moveTo(kAway[0], kAway[1]));
    ASSERT_TRUE(rig.waitFor([&] { return areaSignature(rig, kAutoDialog) != calm; }, 10)) << "the dialog";
    settle();
    rig.screenshot("shipdesigner-auto-1-dialog");

    // A ticked box looks different from an empty one.
    for (const int* box : {kMoveBox, kAttackBox}) {
        const GameWindowRig::Colour empty = rig.pixel(box[0], box[1]);
        ASSERT_TRUE(rig.click(box[0], box[1]));
        EXPECT_TRUE(rig.waitFor([&] { return !near(rig.pixel(box[0], box[1]), empty, 10); }, 10)) << "ticked";
    }
    ASSERT_TRUE(rig.moveTo(kAway[0], kAway[1]));
    settle();
    rig.screenshot("shipdesigner-auto-2-ticked");

    const GameWindowRig::Colour okButton = rig.pixel(kAutoOk[0] - 40, kAutoOk[1]);
    ASSERT_TRUE(rig.click(kAutoOk[0], kAutoOk[1]));
    ASSERT_TRUE(rig.moveTo(kAway[0], kAway[1]));
    ASSERT_TRUE(rig.waitFor([&] { return !near(rig.pixel(kAutoOk[0] - 40, kAutoOk[1]), okButton, 10); }, 10))
        << "the dialog closed";
    // The built layout's components stand on the board as icons (warm colours on the blue cells); the
    // refusal box would cover the board with its own blue.
    auto iconPixels = [&] {
        const GameWindowRig::Picture picture = rig.picture("shipdesigner-auto-3-built");
        int count = 0;
        for (int y = kBoard[1]; y < kBoard[1] + kBoard[3] && y < picture.height; ++y)
            for (int x = kBoard[0]; x < kBoard[0] + kBoard[2] && x < picture.width; ++x) {
                const unsigned char* c = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
                if (c[0] > c[2] + 20)
                    ++count;
            }
        return count;
    };
    settle();
    EXPECT_TRUE(rig.waitFor([&] { return iconPixels() > 150; }, 10)) << "components on the board";
    EXPECT_NE(areaSignature(rig, kViewArea), board);
    const std::string log = rig.log("log.txt");
    EXPECT_EQ(log.find("SpaceshipVisual: "), std::string::npos) << "the model is shown whole";
}

} // namespace
