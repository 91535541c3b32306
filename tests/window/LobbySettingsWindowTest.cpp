// The lobby in the real game window, one walk: from the start screen into a skirmish lobby; two additional
// trees allowed, the galaxy tab and the type button turned from spiral to disc; the own slot's technology
// cores with two of them chosen (laser and antimatter), and back; the colour chooser with the computer's
// colour greyed, and red picked for the own slot. Each stop kept as a screenshot.
#include <gtest/gtest.h>

#include <thread>

#include "GameWindowRig.h"

namespace {

// Element centres of the reference layout (1280 x 720, the window's size).
const int kGalaxyTab[] = {792, 592};
// The game tab's additional-trees slider (three steps over 86 pixels): its pusher at 0, and step 2.
const int kTreesAtZero[] = {607, 644};
const int kTreesAtTwo[] = {664, 644};
const int kTypeButton[] = {496, 618};
// A point of the type button's picture away from its centre: the disc's orange ring, dark beside a spiral.
const int kTypeRing[] = {501, 618};
const GameWindowRig::Colour kDiscOrange{240, 150, 40};
// The own (first) slot: its technology button and colour button, and its primary colour swatch.
const int kOwnTechButton[] = {560, 170};
const int kOwnColourButton[] = {614, 170};
const int kOwnPrimarySwatch[] = {608, 170};
// The core selection's first and fourth weapon cores (laser, antimatter) and its way back to the lobby.
const int kLaserCore[] = {398, 203};
const int kAntimatterCore[] = {398, 389};
// A point of the plasma core's button beside its caption: usable (teal) until two cores are chosen.
const int kPlasmaFace[] = {230, 312};
// The technology signs of the own and the computer's slot: lit once the own slot has its cores.
const int kOwnTechSign[] = {562, 164};
const int kComputerTechSign[] = {562, 218};
const int kCoresToLobby[] = {260, 642};
// The chooser's primary colour buttons: fourteen in rows of seven from the popup's first cell.
const int kFirstColourCell[] = {454, 212};
const int kComputerColour = 1;  // the computer slot's primary (black)
const int kRed = 3;
const int kOkButton[] = {755, 552};

void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(400)); }

// The centre of a primary colour button, and a point of its frame beside the swatch.
std::pair<int, int> colourCentre(int index)
{
    return {kFirstColourCell[0] + (index % 7) * 50 + 22, kFirstColourCell[1] + (index / 7) * 42 + 18};
}
std::pair<int, int> colourFrame(int index)
{
    const auto centre = colourCentre(index);
    return {centre.first - 19, centre.second};
}

// Over 30 s: four lobby pages in one walk, each click waited for.
TEST(LobbySettingsWindow, GalaxyTypeCoresAndColoursInTheSkirmishLobby)
{
    GameWindowRig rig;
    if (!rig.open("LobbySettingsWindow"))
        GTEST_SKIP() << "no display: run under xvfb-run";
    ASSERT_TRUE(rig.startToMainMenu({"-log"})) << rig.log("log.txt");
    ASSERT_TRUE(rig.enterLobby()) << (rig.running() ? "the game still runs" : "the game ended");
    ASSERT_TRUE(rig.drag(kTreesAtZero[0], kTreesAtZero[1], kTreesAtTwo[0], kTreesAtTwo[1]));
    settle();
    rig.screenshot("lobbysettings-1-game-tab");
    rig.auditGui("lobby-game-tab");

    ASSERT_TRUE(rig.click(kGalaxyTab[0], kGalaxyTab[1]));
    settle();
    rig.screenshot("lobbysettings-2-galaxy-tab");
    rig.auditGui("lobby-galaxy-tab");
    EXPECT_FALSE(near(rig.pixel(kTypeRing[0], kTypeRing[1]), kDiscOrange, 40)) << "a new skirmish starts with a spiral";
    ASSERT_TRUE(rig.click(kTypeButton[0], kTypeButton[1]));
    // Away from the button, so its hover look does not hide the picture.
    ASSERT_TRUE(rig.moveTo(640, 400));
    EXPECT_TRUE(rig.waitFor([&] { return near(rig.pixel(kTypeRing[0], kTypeRing[1]), kDiscOrange, 40); }, 5))
        << "the disc picture";
    rig.screenshot("lobbysettings-3-disc");

    // The technology cores of the own slot, and back to the lobby.
    ASSERT_TRUE(rig.click(kOwnTechButton[0], kOwnTechButton[1]));
    settle();
    ASSERT_TRUE(rig.moveTo(640, 100));
    settle();
    rig.screenshot("lobbysettings-4-cores");
    rig.auditGui("lobby-tech-cores");
    const GameWindowRig::Colour plasmaUsable = rig.pixel(kPlasmaFace[0], kPlasmaFace[1]);
    ASSERT_TRUE(rig.click(kLaserCore[0], kLaserCore[1]));
    settle();
    ASSERT_TRUE(rig.click(kAntimatterCore[0], kAntimatterCore[1]));
    ASSERT_TRUE(rig.moveTo(640, 100));
    settle();
    rig.screenshot("lobbysettings-4b-two-cores");
    EXPECT_FALSE(near(rig.pixel(kPlasmaFace[0], kPlasmaFace[1]), plasmaUsable, 20))
        << "two cores chosen: the others are disabled";
    ASSERT_TRUE(rig.click(kCoresToLobby[0], kCoresToLobby[1]));
    settle();
    rig.screenshot("lobbysettings-5-back-in-lobby");
    EXPECT_FALSE(near(rig.pixel(kOwnTechSign[0], kOwnTechSign[1]), rig.pixel(kComputerTechSign[0], kComputerTechSign[1]), 30))
        << "the own slot's technology sign is on";

    // The colour chooser: the computer's colour greyed beside a free one, then red for the own slot.
    ASSERT_TRUE(rig.click(kOwnColourButton[0], kOwnColourButton[1]));
    ASSERT_TRUE(rig.moveTo(640, 60));
    settle();
    rig.screenshot("lobbysettings-6-chooser");
    rig.auditGui("lobby-colour-chooser");
    const auto taken = colourFrame(kComputerColour);
    const auto free = colourFrame(12);
    const auto alsoFree = colourFrame(13);
    EXPECT_TRUE(near(rig.pixel(free.first, free.second), rig.pixel(alsoFree.first, alsoFree.second), 8))
        << "two free colours look alike";
    EXPECT_FALSE(near(rig.pixel(taken.first, taken.second), rig.pixel(free.first, free.second), 8))
        << "the computer's colour is greyed";
    const auto red = colourCentre(kRed);
    ASSERT_TRUE(rig.click(red.first, red.second));
    settle();
    ASSERT_TRUE(rig.click(kOkButton[0], kOkButton[1]));
    ASSERT_TRUE(rig.moveTo(640, 60));
    settle();
    rig.screenshot("lobbysettings-7-red");
    const GameWindowRig::Colour swatch = rig.pixel(kOwnPrimarySwatch[0], kOwnPrimarySwatch[1]);
    // Under the button's glassy look: red clearly ahead of green and blue (white before).
    EXPECT_GT(swatch.r, swatch.g + 40) << "the own slot's primary colour is red";
    EXPECT_GT(swatch.r, swatch.b + 20) << "the own slot's primary colour is red";
    if (HasFailure())
        rig.keepLogs("LobbySettingsWindow");
    EXPECT_EQ(rig.closeAndWait(), 0);
}

} // namespace
