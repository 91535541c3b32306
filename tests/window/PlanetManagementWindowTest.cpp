// The planet management screen on the real game window: a skirmish started from the main menu opens the
// screen for the home planet (the road the star-system view will take over); after the first round the
// finances panel opens, the tax shift slider is dragged to its end and released, and the next round, which
// shows the planet's live state again, still shows the shift: the server applied it and the client took its
// answer. Each stop is kept as a screenshot in the build folder.
#include <gtest/gtest.h>

#include <thread>

#include "GameWindowRig.h"

namespace {

const int kNextRound[] = {1184, 695};
// The west panel of the reference layout (the morale panel open): the name row, the finances panel, then,
// with finances open, the tax shift slider from its pusher at step 4 to past its end (step 8), its label,
// and the tax row's space behind a short amount, where the value in force appears in brackets.
const int kPlanetName[] = {50, 48, 220, 26};  // x, y, width, height
const int kFinancesSmall[] = {100, 331};
const int kTaxSliderFrom[] = {244, 329};
const int kTaxSliderTo[] = {330, 329};
const int kTaxLabel[] = {328, 320, 60, 20};
const int kTaxRowTail[] = {270, 364, 120, 20};

void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(1500)); }

int brightPixels(const GameWindowRig& rig, const int (&area)[4])
{
    int bright = 0;
    for (int y = area[1]; y < area[1] + area[3]; y += 2)
        for (int x = area[0]; x < area[0] + area[2]; x += 2) {
            const GameWindowRig::Colour c = rig.pixel(x, y);
            if (c.r + c.g + c.b > 450)
                ++bright;
        }
    return bright;
}

int occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class PlanetManagementWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!rig.open(::testing::UnitTest::GetInstance()->current_test_info()->name()))
            GTEST_SKIP() << "no display: run under xvfb-run";
        rig.setEnvironment("VARDANE_OPEN_HOME_PLANET", "1");
        ASSERT_TRUE(rig.startToMainMenu({"-log"}))
            << rig.log("log.txt");
        settle();
    }

    void TearDown() override
    {
        if (HasFailure() && !rig.home().empty())
            rig.keepLogs(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    GameWindowRig rig;
};

} // namespace

// Over 30 s: a skirmish start and a round ended on the server before the finances panel opens.
TEST_F(PlanetManagementWindow, TheHomePlanetsTaxShiftIsDraggedSentAndConfirmed)
{
    ASSERT_TRUE(rig.enterLobby()) << "the skirmish lobby";
    ASSERT_TRUE(rig.pressLobbyStart());
    ASSERT_TRUE(rig.waitFor([&] { return rig.logHas("logGui.txt", "PlanetManagement: opened for the home planet"); }, 90))
        << "the screen did not open";
    settle();
    rig.screenshot("planetmanagement-1-home-planet");
    rig.auditGui("planet");
    EXPECT_GT(brightPixels(rig, kPlanetName), 20) << "the planet's name";

    // The first round's end fills the planet's figures; the open screen follows the new round.
    ASSERT_TRUE(rig.click(kNextRound[0], kNextRound[1]));
    ASSERT_TRUE(rig.waitFor([&] { return occurrences(rig.log("logNetwork.txt"), "Client: phase changed to strategy_main") >= 2; }, 60));
    settle();
    ASSERT_TRUE(rig.click(kFinancesSmall[0], kFinancesSmall[1]));
    ASSERT_TRUE(rig.moveTo(700, 600));
    settle();
    rig.screenshot("planetmanagement-2-finances");
    rig.auditGui("planet-finances");
    const int labelBefore = brightPixels(rig, kTaxLabel);

    ASSERT_TRUE(rig.drag(kTaxSliderFrom[0], kTaxSliderFrom[1], kTaxSliderTo[0], kTaxSliderTo[1], false));
    rig.screenshot("planetmanagement-3-dragged");
    ASSERT_TRUE(rig.releaseButton());
    // The pointer off the label before it is read.
    ASSERT_TRUE(rig.moveTo(700, 600));
    settle();
    const int labelDragged = brightPixels(rig, kTaxLabel);
    EXPECT_NE(labelDragged, labelBefore) << "the shift's label follows the slider";

    // The next round shows the planet's live state again: the shift holds only if the server's answer came
    // back and the client applied it.
    ASSERT_TRUE(rig.click(kNextRound[0], kNextRound[1]));
    ASSERT_TRUE(rig.waitFor([&] { return occurrences(rig.log("logNetwork.txt"), "Client: phase changed to strategy_main") >= 3; }, 60));
    settle();
    rig.screenshot("planetmanagement-4-confirmed");
    EXPECT_EQ(brightPixels(rig, kTaxLabel), labelDragged) << "the confirmed shift";
    EXPECT_EQ(brightPixels(rig, kTaxRowTail), 0) << "no value in brackets";
    EXPECT_TRUE(rig.running());
}
