// The colour chooser's ship preview in the real game window, one walk from the skirmish lobby: the chooser
// of the own (human) slot shows a ship in its panel, picking another colour recolours it; then the slot
// turns Arthrox through the race selection and the chooser shows another ship. Each stop kept as a
// screenshot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "GameWindowRig.h"

namespace {

// Element centres of the reference layout (1280 x 720, the window's size).
const int kOwnColourButton[] = {614, 170};
const int kOwnRaceButton[] = {516, 170};
const int kArthroxButton[] = {360, 148};
const int kToLobby[] = {150, 664};
// The chooser hangs in the middle of the window (420 x 440): its ship preview panel (left, top, right,
// bottom), a point of its bare ground below the emblems, its red primary colour and its OK button.
const int kPreview[] = {680, 458, 830, 528};
const int kGround[] = {550, 555};
const int kRed[] = {626, 230};
const int kOkButton[] = {755, 552};

void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(500)); }

int distance(const GameWindowRig::Picture& picture, int x, int y, const GameWindowRig::Colour& colour)
{
    const size_t i = (static_cast<size_t>(y) * picture.width + x) * 3;
    return std::abs(picture.rgb[i] - colour.r) + std::abs(picture.rgb[i + 1] - colour.g) +
           std::abs(picture.rgb[i + 2] - colour.b);
}

// Pixels of the preview panel that are not the chooser's ground: the drawn ship.
int shipPixels(const GameWindowRig::Picture& picture, const GameWindowRig::Colour& ground)
{
    int count = 0;
    for (int y = kPreview[1]; y < kPreview[3]; ++y)
        for (int x = kPreview[0]; x < kPreview[2]; ++x)
            if (distance(picture, x, y, ground) > 40)
                ++count;
    return count;
}

int differingPixels(const GameWindowRig::Picture& a, const GameWindowRig::Picture& b)
{
    int count = 0;
    for (int y = kPreview[1]; y < kPreview[3]; ++y)
        for (int x = kPreview[0]; x < kPreview[2]; ++x) {
            const size_t i = (static_cast<size_t>(y) * a.width + x) * 3;
            if (std::abs(a.rgb[i] - b.rgb[i]) + std::abs(a.rgb[i + 1] - b.rgb[i + 1]) +
                    std::abs(a.rgb[i + 2] - b.rgb[i + 2]) > 40)
                ++count;
        }
    return count;
}

TEST(ColourPreviewWindow, TheChoosersShipOfTheSlotsRaceInItsColours)
{
    GameWindowRig rig;
    if (!rig.open("ColourPreviewWindow"))
        GTEST_SKIP() << "no display: run under xvfb-run";
    ASSERT_TRUE(rig.startToMainMenu({"-log"})) << rig.log("log.txt");
    ASSERT_TRUE(rig.enterLobby()) << (rig.running() ? "the game still runs" : "the game ended");

    ASSERT_TRUE(rig.click(kOwnColourButton[0], kOwnColourButton[1]));
    ASSERT_TRUE(rig.moveTo(640, 60));
    const GameWindowRig::Colour ground = [&] {
        settle();
        return rig.pixel(kGround[0], kGround[1]);
    }();
    GameWindowRig::Picture humans;
    EXPECT_TRUE(rig.waitFor(
        [&] {
            humans = rig.picture("colourpreview-1-humans");
            return shipPixels(humans, ground) > 300;
        },
        20))
        << "a ship in the preview panel";

    ASSERT_TRUE(rig.click(kRed[0], kRed[1]));
    ASSERT_TRUE(rig.moveTo(640, 60));
    GameWindowRig::Picture red;
    EXPECT_TRUE(rig.waitFor(
        [&] {
            red = rig.picture("colourpreview-2-humans-red");
            return differingPixels(humans, red) > 100;
        },
        10))
        << "the ship takes the red primary colour";
    EXPECT_GT(shipPixels(red, ground), 300) << "still a ship";
    ASSERT_TRUE(rig.click(kOkButton[0], kOkButton[1]));
    settle();

    // The own slot turns Arthrox.
    ASSERT_TRUE(rig.click(kOwnRaceButton[0], kOwnRaceButton[1]));
    settle();
    ASSERT_TRUE(rig.click(kArthroxButton[0], kArthroxButton[1]));
    settle();
    ASSERT_TRUE(rig.click(kToLobby[0], kToLobby[1]));
    settle();
    ASSERT_TRUE(rig.click(kOwnColourButton[0], kOwnColourButton[1]));
    ASSERT_TRUE(rig.moveTo(640, 60));
    GameWindowRig::Picture arthrox;
    EXPECT_TRUE(rig.waitFor(
        [&] {
            arthrox = rig.picture("colourpreview-3-arthrox");
            return shipPixels(arthrox, ground) > 300 && differingPixels(red, arthrox) > 300;
        },
        20))
        << "another ship for the Arthrox";
    if (HasFailure())
        rig.keepLogs("ColourPreviewWindow");
    EXPECT_EQ(rig.closeAndWait(), 0);
}

} // namespace
